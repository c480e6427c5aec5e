// window_list_sim_fixture.h: what the tests of the open list on the simulated desktop share: a list
// panel that shows on a stub window, and a fixture that starts the program with the real list
// controller on such panels and opens the list with its hot key.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "features/window_list/window_list_controller.h"
#include "tests/app/app_delegate_fixture.h"

namespace window_list_test {

// The list panel at its plainest: showing it makes its stub window visible; the rest is the test's.
class ShowingListPanels : public window_list::WindowListPanels {
 public:
  core::OwnWindow* listPanel() const override { return const_cast<app_test::StubPanel*>(&panel); }
  core::OwnWindow* previousWindowPanel() const override { return nullptr; }
  bool showList(const window_list::OpenedList&) override {
    panel.visible = true;
    return true;
  }
  void setAppearance(std::int32_t) override {}
  void setOrderPopUp(const window_list::OrderPopUp&) override {}
  void changeList() override {}

  app_test::StubPanel panel;
};

// The program with the real list controller drawing on `panels` (list panels of the test's own).
template <class Panels>
class WindowListSimTest : public app_test::AppDelegateTest {
 protected:
  void TearDown() override {
    delegate.reset();
    list.reset();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.windowListController = list.get();
    return c;
  }
  // The model and the list controller on `panels`, before the program starts.
  void makeList() {
    makeModel();
    list = std::make_unique<window_list::WindowListController>(*model, *preferences, &panels);
  }
  // Starts the program (with `bindKeys`, the key assignments bound at start, as the program does),
  // lets its start-up settle, and opens the list with its hot key.
  void launchAndOpenList(bool bindKeys) {
    makeDelegate();
    if (bindKeys) preferences->awakeFromNib();
    delegate->applicationDidFinishLaunching();
    rt.drain();
    rt.advance(2.0);
    rt.drain();
    ASSERT_TRUE(hotKeys().press("Zentile.hotkey.windowList"));
    rt.drain();
  }
  int beeps() const { return static_cast<int>(desk_->log().texts({platform::sim::LogKind::Sound}).size()); }

  Panels panels;
  std::unique_ptr<window_list::WindowListController> list;
};

}  // namespace window_list_test
