// window_list_ui_fixture.h: what the tests of the real list panels share: the program with the real
// list controller drawing on the real panels (Qt widgets), made before it starts and let go first.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "features/window_list/panel/list_panel.h"
#include "features/window_list/window_list_controller.h"
#include "tests/app/app_delegate_fixture.h"

namespace window_list_test {

class WindowListUiTest : public app_test::AppDelegateTest {
 protected:
  void TearDown() override {
    releaseList();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.windowListController = list.get();
    return c;
  }
  // The model, the panels (allowed to show) and the list controller on them.
  void makeListOnPanels() {
    makeModel();
    panels = std::make_unique<window_list::ListPanels>(*model, *preferences, 1300);
    panels->setCanShow(true);
    list = std::make_unique<window_list::WindowListController>(*model, *preferences, panels.get());
  }
  // Starts the program and lets its start-up settle.
  void launch() {
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    rt.drain();
    rt.advance(2.0);
    rt.drain();
  }
  // The program, the list and its panels go, in that order.
  void releaseList() {
    delegate.reset();
    list.reset();
    panels.reset();
  }

  std::unique_ptr<window_list::ListPanels> panels;
  std::unique_ptr<window_list::WindowListController> list;
};

}  // namespace window_list_test
