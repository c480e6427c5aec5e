// The simulated user-interface services: scripted alerts, notices and panels, the beep and sounds
// on virtual time, status items with their place and appearance changes.
#include <gmock/gmock.h>

#include "platform/sim/sim_areas.h"
#include "platform/ui_services.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

class UiServicesTest : public TwoDisplaysDockBottom {
 protected:
  sim::SimUiServices& ui() { return sim::simUiServices(desk()); }
};

TEST_F(UiServicesTest, AlertsAnswerFromTheScriptInOrder) {
  AlertRequest withBox;
  withBox.messageText = "Quit?";
  withBox.buttons = {"Quit", "Cancel"};
  withBox.showsSuppressionButton = true;
  AlertRequest withoutBox = withBox;
  withoutBox.showsSuppressionButton = false;

  ui().scriptAlert({{kAlertFirstButtonReturn + 1, true}, 0});
  ui().scriptAlert({{kAlertFirstButtonReturn + 1, true}, 0});
  struct Case {
    const AlertRequest* request;
    int button;
    bool suppressed;
  } cases[] = {
      {&withBox, 1001, true},
      {&withoutBox, 1001, false},  // no box to tick: a scripted tick cannot come through
      {&withBox, 1000, false},     // nothing scripted: the default button
  };
  for (const auto& c : cases) {
    const AlertResponse r = uiServices().runModalAlert(*c.request);
    EXPECT_EQ(r.button, c.button);
    EXPECT_EQ(r.suppressed, c.suppressed);
  }
  EXPECT_EQ(ui().alerts().size(), 3u);
  EXPECT_EQ(ui().alerts()[0].messageText, "Quit?");
}

TEST_F(UiServicesTest, AlertWaitsInTheModalPanelModeOnly) {
  ui().scriptAlert({{kAlertFirstButtonReturn, false}, 1.0});
  std::vector<std::string> fired;
  auto timer = [&](RunLoopMode mode, const char* name) {
    TimerOptions o;
    o.interval = 0.5;
    o.mode = mode;
    return runtime().scheduleTimer(o, [&fired, name](Timer&) { fired.push_back(name); });
  };
  auto t1 = timer(RunLoopMode::Default, "default");
  auto t2 = timer(RunLoopMode::Common, "common");
  const double start = rt.uptime();
  uiServices().runModalAlert({});
  EXPECT_DOUBLE_EQ(rt.uptime() - start, 1.0);
  EXPECT_THAT(fired, ElementsAre("common"));
}

// An alert nobody asked for is modeless: it returns at once as closed unanswered (its escape
// button's), holding no run-loop pass, and leaves the scripted answer to the next alert.
TEST_F(UiServicesTest, AnUnaskedAlertReturnsAtOnceAndLeavesTheScript) {
  ui().scriptAlert({{kAlertFirstButtonReturn + 1, false}, 1.0});
  AlertRequest unasked;
  unasked.messageText = "Held keys";
  unasked.buttons = {"OK", "Later"};
  unasked.escapeButton = 1;
  unasked.takesFocus = false;
  const double start = rt.uptime();
  EXPECT_EQ(uiServices().runModalAlert(unasked).button, kAlertFirstButtonReturn + 1);
  unasked.escapeButton = -1;
  EXPECT_EQ(uiServices().runModalAlert(unasked).button, 0);
  EXPECT_EQ(rt.uptime(), start);
  EXPECT_EQ(uiServices().runModalAlert({}).button, kAlertFirstButtonReturn + 1) << "the script waited";
  EXPECT_EQ(ui().alerts().size(), 3u);
}

// A notice returns at once, holding no run-loop pass, and is closed by its closer, at once when
// closed before it shows.
TEST_F(UiServicesTest, NoticesReturnAtOnceAndCloseByTheirCloser) {
  AlertRequest open;
  open.messageText = "No tray";
  open.closer = std::make_shared<AlertCloser>();
  AlertRequest late = open;
  late.messageText = "Gone before";
  late.closer = std::make_shared<AlertCloser>();
  late.closer->close();
  const double start = rt.uptime();
  uiServices().showNotice(open);
  uiServices().showNotice(late);
  EXPECT_EQ(rt.uptime(), start);
  open.closer->close();
  EXPECT_THAT(log().texts({sim::LogKind::Other}),
              ElementsAre("notice \"No tray\"", "notice closed \"Gone before\"", "notice closed \"No tray\""));
  EXPECT_EQ(ui().notices().size(), 1u);
  EXPECT_TRUE(ui().alerts().empty());
}

// The place observers hear each change of the status items' place on the main queue, and no more
// once removed.
TEST_F(UiServicesTest, StatusItemPlaceObserversHearEachChange) {
  int told = 0;
  const int token = uiServices().addStatusItemPlaceObserver([&] { ++told; });
  ui().setStatusItemsHavePlace(false);
  EXPECT_EQ(told, 0) << "on the main queue";
  rt.drain();
  ui().setStatusItemsHavePlace(false);  // no change, no word
  rt.drain();
  EXPECT_EQ(told, 1);
  uiServices().removeStatusItemPlaceObserver(token);
  ui().setStatusItemsHavePlace(true);
  rt.drain();
  EXPECT_EQ(told, 1);
}

// A placed item shows unless the test hides its place; our own windows show unless set hidden.
TEST_F(UiServicesTest, StatusItemsAndOwnWindowsShowUnlessSetHidden) {
  const std::shared_ptr<StatusItem> item = uiServices().createStatusItem();
  EXPECT_TRUE(item->isShown());
  ui().setStatusItemsShown(false);
  EXPECT_TRUE(item->hasPlace());
  EXPECT_FALSE(item->isShown());
  ui().setStatusItemsShown(true);
  ui().setStatusItemsHavePlace(false);
  EXPECT_FALSE(item->isShown()) << "no place, nothing shown";
  EXPECT_TRUE(uiServices().ownWindowShown(7));
  ui().setOwnWindowShown(7, false);
  EXPECT_FALSE(uiServices().ownWindowShown(7));
  EXPECT_FALSE(uiServices().ownWindowShown(0));
}

TEST_F(UiServicesTest, PanelsAreCancelledUnlessScripted) {
  ui().scriptOpenPanel(std::vector<std::string>{"/Users/user/a.json"});
  ui().scriptSavePanel(std::string("/Users/user/export.json"));
  EXPECT_EQ(uiServices().runOpenPanel({}), (std::vector<std::string>{"/Users/user/a.json"}));
  EXPECT_EQ(uiServices().runOpenPanel({}), std::nullopt);
  EXPECT_EQ(uiServices().runSavePanel({}), "/Users/user/export.json");
  EXPECT_EQ(uiServices().runSavePanel({}), std::nullopt);
}

TEST_F(UiServicesTest, BeepAndSoundsOnVirtualTime) {
  uiServices().beep();
  uiServices().beep();
  EXPECT_EQ(ui().beepCount(), 2);

  EXPECT_EQ(uiServices().loadSound("/System/Library/Sounds/None.aiff"), nullptr);
  sim::simWorkspace(desk()).addFile("/System/Library/Sounds/Pop.aiff");
  ui().setSoundDuration("/System/Library/Sounds/Pop.aiff", 0.3);
  auto pop = uiServices().loadSound("/System/Library/Sounds/Pop.aiff");
  ASSERT_NE(pop, nullptr);
  pop->setVolume(0.25f);
  EXPECT_TRUE(pop->play());
  EXPECT_FALSE(pop->play()) << "already playing";
  rt.advance(0.3);
  EXPECT_FALSE(pop->isPlaying());
  EXPECT_TRUE(pop->play());
  pop->stop();
  EXPECT_FALSE(pop->isPlaying());
  EXPECT_THAT(log().texts({sim::LogKind::Sound}),
              ElementsAre("beep", "beep", "play /System/Library/Sounds/Pop.aiff volume 0.25",
                          "play /System/Library/Sounds/Pop.aiff volume 0.25", "stop /System/Library/Sounds/Pop.aiff"));
}

TEST_F(UiServicesTest, StatusItemClicksAndFrame) {
  auto item = uiServices().createStatusItem();
  std::vector<int> buttons;
  item->setClickHandler([&](int button, std::uint64_t) { buttons.push_back(button); });
  const Rect f = item->frame();
  EXPECT_EQ(f.maxY(), 900) << "in the primary display's menu bar";
  EXPECT_EQ(f.size.height, 25);

  auto& sim = *ui().statusItems().at(0);
  sim.click(1);
  EXPECT_TRUE(buttons.empty());
  rt.drain();
  item->setVisible(false);
  sim.click(0);
  rt.drain();
  EXPECT_THAT(buttons, ElementsAre(1)) << "a hidden item takes no clicks";
  EXPECT_EQ(item->frame(), Rect());
}

TEST_F(UiServicesTest, AppearanceObserversAndSharedContrastFact) {
  int changes = 0;
  uiServices().addAppearanceObserver([&] { ++changes; });
  Appearance dark;
  dark.dark = true;
  ui().setAppearance(dark);
  ui().setAppearance(dark);  // no change, no notice
  AccessibilityDisplayOptions o;
  o.increaseContrast = true;
  ui().setAccessibilityDisplayOptions(o);
  rt.drain();
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(uiServices().appearance().dark);
  EXPECT_TRUE(accessibility().interfaceIncreaseContrastEnabled()) << "one fact with the accessibility interface";

  EXPECT_FALSE(uiServices().selectInputSource("com.apple.CharacterPaletteIM")) << "not selectable";
  EXPECT_EQ(uiServices().currentInputSource().identifier, "com.apple.keylayout.US");
}

}  // namespace

namespace {

// Its observers hear each change on the main queue, and nothing when it is told what it was.
TEST_F(UiServicesTest, TheSimulatedDesktopCompositesUnlessToldAndTellsOfEachChange) {
  EXPECT_TRUE(platform::uiServices().translucentWindowsAvailable());
  std::vector<bool> heard;
  const int observer = platform::uiServices().addTranslucencyObserver(
      [&] { heard.push_back(platform::uiServices().translucentWindowsAvailable()); });
  ui().setTranslucentWindowsAvailable(false);
  EXPECT_FALSE(platform::uiServices().translucentWindowsAvailable());
  ui().setTranslucentWindowsAvailable(false);
  rt.drain();
  ui().setTranslucentWindowsAvailable(true);
  rt.drain();
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  platform::uiServices().removeTranslucencyObserver(observer);
  ui().setTranslucentWindowsAvailable(false);
  rt.drain();
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(UiServicesTest, AnOwnWindowKeepsTheInputRegionLastGiven) {
  EXPECT_FALSE(ui().ownWindowInputRegion(7).has_value()) << "the whole window takes the pointer";
  platform::uiServices().setOwnWindowInputRegion(7, {QRect(0, 0, 60, 80), QRect(), QRect(60, 40, 60, 40)});
  EXPECT_EQ(ui().ownWindowInputRegion(7), (std::vector<QRect>{QRect(0, 0, 60, 80), QRect(60, 40, 60, 40)}));
  platform::uiServices().setOwnWindowInputRegion(7, {});
  EXPECT_EQ(ui().ownWindowInputRegion(7), std::vector<QRect>{}) << "no input at all";
  platform::uiServices().setOwnWindowInputRegion(0, {QRect(0, 0, 1, 1)});
  EXPECT_FALSE(ui().ownWindowInputRegion(0).has_value());
}

TEST_F(UiServicesTest, AnOwnWindowTakesTheKeyAppearanceFromAnother) {
  ui().setOwnKeyAppearanceWindow(7);
  EXPECT_TRUE(uiServices().ownWindowHasKeyAppearance(7));
  EXPECT_FALSE(uiServices().ownWindowHasKeyAppearance(9));
  EXPECT_TRUE(uiServices().acquireOwnWindowKeyAppearance(9));
  EXPECT_FALSE(uiServices().ownWindowHasKeyAppearance(7));
  EXPECT_TRUE(uiServices().ownWindowHasKeyAppearance(9));
  // No window: refused, and nothing is written.
  EXPECT_FALSE(uiServices().acquireOwnWindowKeyAppearance(0));
  EXPECT_FALSE(uiServices().ownWindowHasKeyAppearance(0));
  EXPECT_THAT(log().texts({sim::LogKind::Window}), ElementsAre("acquireKeyAppearance 9"));
}

}  // namespace
