// window_list_controller_sim_fixture.h: the window list controller in the real application delegate
// on the simulated desktop, over panels that record what the controller asks of them.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <array>

#include "app/app_texts.h"
#include "core/localization.h"
#include "features/window_list/window_list_controller.h"
#include "platform/bundle_identity.h"
#include "platform/events.h"
#include "platform/notifications/peer_check.h"
#include "settings/hot_key_record.h"
#include "tests/app/app_delegate_fixture.h"
#include "tests/features/window_list/window_list_sim_fixture.h"

namespace window_list_controller_tests {

using platform::PlistValue;
using platform::sim::LogKind;

// The list's panels as the controller sees them: each opening is recorded and the panel shows
// when asked to.
// The list panel: closing it runs its close handler, as the real panel's closing does.
class ClosingListPanel final : public app_test::StubPanel {
 public:
  void close() override {
    visible = false;
    if (onClose) onClose();
  }
  void makeKeyWindow() override { ++madeKey; }
  std::function<void()> onClose;
  int madeKey = 0;  // how often the controller made it key
};

// A background, collapse, strip or icon panel: closing it hides it and tells its handler.
class ClosingFadingPanel final : public window_list::FadingPanel {
 public:
  std::uint32_t windowNumber() const override { return number; }
  bool isVisible() const override { return visible; }
  bool isKeyWindow() const override { return false; }
  bool canBecomeKey() const override { return false; }
  int level() const override { return 0; }
  bool ignoresMouseEvents() const override { return false; }
  platform::Rect frame() const override { return {}; }
  void close() override {
    visible = false;
    if (onClose) onClose();
  }
  double alphaValue() const override { return alpha; }
  void setAlphaValue(double a) override { alpha = a; }
  std::uint32_t number = 0;
  bool visible = false;
  double alpha = 1;
  std::function<void()> onClose;
};

class RecordedListPanels final : public window_list::WindowListPanels {
 public:
  core::OwnWindow* listPanel() const override { return const_cast<ClosingListPanel*>(&panel); }
  core::OwnWindow* previousWindowPanel() const override { return const_cast<ClosingListPanel*>(&previous); }
  std::uint32_t listPanelNumber() const override { return panel.visible ? panel.number : 0; }
  double listAlpha() const override { return alpha; }
  void setListAlpha(double a) override { alpha = a; }
  std::vector<window_list::FadingPanel*> backgroundPanels() const override {
    std::vector<window_list::FadingPanel*> out;
    for (const auto& b : backgrounds) out.push_back(const_cast<ClosingFadingPanel*>(&b));
    return out;
  }
  window_list::FadingPanel* expandOffPanel() const override { return const_cast<ClosingFadingPanel*>(&expandOff); }
  void removeBackgroundPanels() override { backgrounds.clear(); }
  double previousWindowAlpha() const override { return previousAlpha; }
  void setPreviousWindowAlpha(double a) override { previousAlpha = a; }
  std::vector<window_list::FadingPanel*> previousWindowSidePanels() const override {
    std::vector<window_list::FadingPanel*> out;
    for (const auto& side : sides) out.push_back(const_cast<ClosingFadingPanel*>(&side));
    return out;
  }
  bool toggleFilterSegment(bool application) override {
    toggled.push_back(application ? "application" : "space");
    return true;
  }
  bool showList(const window_list::OpenedList& list) override {
    std::vector<std::string> titles;
    for (std::size_t i : list.placement.listed) titles.push_back(list.records[i].title);
    openings.push_back({list.senderCode, titles});
    // Shown and made key, as the real panel's showing does, unless the focus it asks for is lost.
    panel.visible = shows;
    panel.key = shows && showsKey;
    if (panel.key && keyStatus) keyStatus(panel, true);
    return shows;
  }
  void drawListAhead(const window_list::OpenedList& list) override {
    std::vector<std::string> titles;
    for (std::size_t i : list.placement.listed) titles.push_back(list.records[i].title);
    std::sort(titles.begin(), titles.end());
    drawnAhead.push_back({list.senderCode, titles});
    drawnAheadWhileOpen = drawnAheadWhileOpen || panel.visible;
  }
  void setAppearance(std::int32_t tag) override { appearance = tag; }
  void setOrderPopUp(const window_list::OrderPopUp& popUp) override { orderPopUp = popUp; }
  void changeList() override { ++rebuilds; }
  bool showPreviousWindow(window_list::ListModel& candidates) override {
    previousShown.push_back(candidates.items.size());
    previous.visible = true;
    previousSelection = candidates.selection;
    return true;
  }
  void previousWindowSelectionChanged(window_list::ListModel& candidates) override {
    previousSelection = candidates.selection;
  }
  void setKeyStatusHandler(KeyStatusHandler handler) override { keyStatus = std::move(handler); }
  KeyStatusHandler keyStatus;              // the controller's, as the panels tell it of key changes
  std::vector<std::size_t> previousShown;  // the candidates' count at each showing
  std::size_t previousSelection = 0;

  struct Opening {
    std::int32_t senderCode;
    std::vector<std::string> titles;
  };
  std::vector<Opening> openings;
  std::vector<Opening> drawnAhead;  // the lists drawn while closed, titles sorted
  bool drawnAheadWhileOpen = false;
  bool shows = false;
  bool showsKey = true;  // false: the showing's focus request loses, as against a focus given later
  ClosingListPanel panel, previous;
  double alpha = 1, previousAlpha = 1;
  std::vector<ClosingFadingPanel> backgrounds;
  ClosingFadingPanel expandOff;
  std::array<ClosingFadingPanel, 3> sides;  // the count strip and the two icon panels
  std::vector<std::string> toggled;
  std::int32_t appearance = 0;
  window_list::OrderPopUp orderPopUp;
  int rebuilds = 0;
};

// The application tools' hide-others as the list asks it, passed to the shell's recorder.
class RecordedApplicationHiding : public window_list::ApplicationHiding {
 public:
  explicit RecordedApplicationHiding(app::ApplicationController& tools) : tools_(tools) {}
  void hideAllApp() override { tools_.hideAllApp(); }

 private:
  app::ApplicationController& tools_;
};

class WindowListControllerSimTest : public window_list_test::WindowListSimTest<RecordedListPanels> {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    scene().app("Editor",
                {{"Notes", platform::Rect{100, 100, 600, 400}}, {"Draft", platform::Rect{200, 150, 500, 300}}});
    scene().app("Viewer", {{"Photo", platform::Rect{300, 200, 500, 400}}});
    favoritePath = dir.filePath("Editor.app").toStdString();
    QFile(QString::fromStdString(favoritePath)).open(QIODevice::WriteOnly);
  }
  // The delegate with the real list controller, woken as at start-up.
  void start() {
    // The controller is made with the settings object the delegate gets, before the delegate.
    makeList();
    hiding = std::make_unique<RecordedApplicationHiding>(rec->application);
    list->setApplicationHiding(hiding.get());
    wireList();
    panels.panel.onClose = [this] { list->windowWillClose(&panels.panel, app::CloseReason::SelfWindowWillClose); };
    panels.previous.onClose = [this] {
      list->windowWillClose(&panels.previous, app::CloseReason::SelfWindowWillClose);
    };
    preferencesExecutable = platform::executableOfProcess(::getpid()).value_or("");
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    rt.drain();
    // The window tracking's first build of the shared window list.
    rt.advance(2.0);
    rt.drain();
    log().clear();
  }
  // The features beside the list a test gives it, as composition/main.cpp does, before the program starts.
  virtual void wireList() {}
  std::vector<std::string> hotKeyLog() const { return desk_->log().texts({LogKind::HotKey}); }
  bool registered(const std::string& id) { return hotKeys().hotKeyWithIdentifier(id).has_value(); }
  void setHotKey(const std::string& name, int keyCode, platform::ModifierFlags flags) {
    store->set("Flag" + std::string(1, static_cast<char>(std::toupper(name[0]))) + name.substr(1) + "ShortCut",
               PlistValue::boolean(true));
    store->set(name + "HotKey", settings::HotKeyRecord::withKey(keyCode, flags, "k", "k").toPlist());
  }

  std::unique_ptr<RecordedApplicationHiding> hiding;
  std::string favoritePath;
  const std::string kList = "Zentile.hotkey.windowList", kAlt1 = "Zentile.hotkey.windowListAlt1";
};

}  // namespace window_list_controller_tests
