// The open list's control row on the simulated desktop through the real controller: a dialog's
// buttons and its text's scroll position fill the row; an overtaken request is dropped while the
// main thread goes on (the look-up never waits for it); a busy application leaves the row empty
// and its window listed, a window gone is taken out; an application kind without its script falls
// back to the window's own buttons, one with a look-up shows its images, tool tips and track; the
// item menu's switch and the per-application entry write their settings; a window whose process
// owns a media player shows the player's controls and track and follows its change notices; its
// knob pressed while a look-up runs is dragged, and the drag's value reaches the player.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "core/localization.h"
#include "core/model/model.h"
#include "features/window_list/window_list_controller.h"
#include "platform/sim/sim_areas.h"
#include "settings/preferences_controller.h"
#include "tests/app/app_delegate_fixture.h"
#include "tests/features/window_list/window_list_sim_fixture.h"
#include "ui/control_row_widgets.h"

namespace {

using platform::AXElement;
using platform::AXValue;
using platform::PlistValue;
using platform::Rect;
using platform::sim::Element;
using platform::sim::LogKind;
using window_list::WindowListWindowRecord;

// The list panel with real control-row widgets; the detail area's selection change is the test's.
class ControlRowListPanels final : public window_list_test::ShowingListPanels {
 public:
  ControlRowListPanels() {
    for (auto& b : buttons) b = new ui::WLControlButton(&host);
    left = new ui::WLControlSliderButton(&host);
    slider = new ui::WLControlSlider(1300, &host);
    right = new ui::WLControlSliderButton(&host);
  }
  window_list::WindowListControlRow controlRow() const override { return {buttons, left, slider, right}; }
  void controlRowSwitched(bool on) override { switched.push_back(on); }
  void setSelectionControlsHandler(SelectionControlsHandler h) override { handler = std::move(h); }
  void showSelectedTitle(const std::string& t) override { title = t; }
  // A change with no sender (forced), as the detail area makes it.
  void selectionDidChange() override {
    if (handler) handler(selected ? selected() : nullptr, false, true);
  }

  QWidget host;
  std::array<ui::WLControlButton*, 3> buttons{};
  ui::WLControlSliderButton *left = nullptr, *right = nullptr;
  ui::WLControlSlider* slider = nullptr;
  SelectionControlsHandler handler;
  std::function<const WindowListWindowRecord*()> selected;
  std::vector<bool> switched;
  std::string title;
};

class ListControlsSimTest : public window_list_test::WindowListSimTest<ControlRowListPanels> {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    scene().app("Editor", {{"Notes", Rect{100, 100, 600, 400}}});
    scene().app("Viewer", {{"Photo", Rect{300, 200, 500, 400}}});
    notes = desk().windowElement(windowNumber("Notes"));
    // Notes is a dialog: OK (default) and Cancel, and a text whose scroll bar is at the top.
    ok = button(notes, "OK", Rect{480, 350, 90, 30});
    cancel = button(notes, "Can\ncel", Rect{380, 350, 90, 30});
    desk().editElement(notes, [this](Element& e) {
      e.subrole = "AXDialog";
      e.attributes["AXDefaultButton"] = AXValue(ok);
      e.attributes["AXCancelButton"] = AXValue(cancel);
    });
    const AXElement area = desk().addElement(notes, "AXScrollArea", Rect{0, 20, 600, 300});
    const AXElement bar = desk().addElement(area, "AXScrollBar", Rect{585, 20, 15, 300},
                                            {{"AXValue", AXValue(0.0)}, {"AXOrientation", "AXVerticalOrientation"}});
    desk().editElement(area, [bar](Element& e) { e.attributes["AXVerticalScrollBar"] = AXValue(bar); });
    scrollArea = area;
    // Photo shows a sheet with one button.
    const AXElement sheet = desk().windowElement(desk().addSheet(windowNumber("Photo"), platform::Size{300, 120}));
    button(sheet, "Discard", Rect{200, 80, 90, 30});
  }
  void TearDown() override {
    delegate.reset();
    list.reset();
    core::resetLocalizationTable();
    WindowListSimTest::TearDown();
  }
  AXElement button(const AXElement& parent, const std::string& title, Rect frame) {
    return desk().addElement(parent, "AXButton", frame, {{"AXTitle", AXValue(title)}, {"AXEnabled", AXValue(true)}});
  }
  platform::WindowNumber windowNumber(const std::string& title) {
    for (const platform::sim::Window& w : desk().stack())
      if (w.title == title) return w.number;
    ADD_FAILURE() << "no window " << title;
    return 0;
  }
  void open() {
    store->set("FlagWindowListKeep", PlistValue::boolean(true));
    store->set("FlagWindowListEnableController", PlistValue::boolean(true));
    makeList();
    panels.selected = [this]() -> const WindowListWindowRecord* {
      return list->shownListModel().selectedItem() ? list->shownListModel().selectedItem()->dict : nullptr;
    };
    ASSERT_NO_FATAL_FAILURE(launchAndOpenList(true));
    ASSERT_TRUE(model->runningOpenWindowList.load());
  }
  // Selects the item titled `title` from the rows, as the detail area reports it.
  const WindowListWindowRecord* select(const std::string& title) {
    window_list::ListModel& shown = list->shownListModel();
    for (std::size_t i = 0; i < shown.items.size(); ++i)
      if (shown.items[i].dict && shown.items[i].dict->title == title) {
        shown.selection = i;
        list->windowListSelectionControls(shown.items[i].dict, true, true);
        return shown.items[i].dict;
      }
    ADD_FAILURE() << "no item " << title;
    return nullptr;
  }
  // "title" per button with "*" when enabled, then the slider ("slider 100*", "slider 50").
  std::string row() const {
    std::string out;
    for (ui::WLControlButton* b : panels.buttons)
      out += b->text().toStdString() + (b->shownEnabled() ? "*" : "") + " | ";
    out += "slider " + std::to_string(panels.slider->value()) + (panels.slider->isEnabled() ? "*" : "");
    return out;
  }
  // Notes selected, then `title` again, each row filled: the row of `title` read anew.
  void selectAnew(const std::string& title) {
    for (const std::string& t : {std::string("Notes"), title}) {
      select(t);
      rt.advance(0.1);
      rt.drain();
    }
  }
  bool locked() const { return panels.buttons[0]->disableFlag() && panels.slider->disableFlag(); }
  // Clips with "clip.webm", whose process owns the media player kClipsPlayer, playing "Song" by
  // "Artist" at volume 30.
  static constexpr const char* kClipsPlayer = "org.mpris.MediaPlayer2.clips";
  platform::sim::SimMediaPlayers& addClipsPlayer() {
    scene().app("Clips", {{"clip.webm", Rect{150, 120, 640, 360}}});
    auto& players = platform::sim::simMediaPlayers(desk());
    platform::sim::SimMediaPlayer clips;
    clips.state = {platform::MediaPlayback::Playing, "Song", "Artist", 30, platform::MediaLoop::None};
    players.addPlayer(desk().window(windowNumber("clip.webm"))->pid, kClipsPlayer, clips);
    return players;
  }

  AXElement notes, ok, cancel, scrollArea;
};

TEST_F(ListControlsSimTest, ADialogFillsTheRowWithItsButtonsAndTheTextsScrollPosition) {
  open();
  const WindowListWindowRecord* record = select("Notes");
  EXPECT_TRUE(locked()) << "locked from the selection until the look-up is applied";
  EXPECT_TRUE(list->controlFields().runningWindowListSetController);
  rt.advance(0.1);
  rt.drain();
  EXPECT_EQ(row(), "1 | Cancel* | OK* | slider 100*") << "the title loses its line feed; the tool tip keeps it";
  EXPECT_EQ(panels.buttons[1]->toolTip().toStdString(), "Can\ncel");
  EXPECT_EQ(panels.buttons[2]->buttonElement(), ok);
  EXPECT_EQ(panels.left->image(), "ScrollDown11Template");
  EXPECT_EQ(panels.right->image(), "ScrollUp11Template");
  EXPECT_FALSE(locked());
  EXPECT_FALSE(list->controlFields().runningWindowListSetController);
  EXPECT_EQ(record->scrollElement, scrollArea);
  EXPECT_DOUBLE_EQ(list->controlFields().beforeWindowListControlSliderValue, 100);
  ASSERT_TRUE(list->controlFields().windowListControllerSetDict);
  EXPECT_EQ(list->controlFields().windowListControllerSetDict->number, record->number);
  // The probe's role read comes before the search.
  const auto reads = log().textsFor(record->pid, {LogKind::Read});
  const auto search = std::find(reads.begin(), reads.end(), "read AXDefaultButton");
  ASSERT_NE(search, reads.end());
  EXPECT_EQ(*(search - 1), "read AXRole");

  // Reselecting the record the row shows from the rows leaves it unlocked and asks nothing, also
  // after the window was moved to another desktop and renamed.
  const std::uint64_t generation = list->controlFields().controlRequestGeneration->load();
  list->shownListModel().selectedItem()->dict->spaces = window_list::kPlaceOffScreen;
  select("Notes");
  list->shownListModel().selectedItem()->dict->title = "Notes 2";
  list->windowListSelectionControls(list->shownListModel().selectedItem()->dict, true, true);
  EXPECT_FALSE(locked());
  EXPECT_EQ(list->controlFields().controlRequestGeneration->load(), generation);
  record = list->shownListModel().selectedItem()->dict;
  // A forced request with an older count still refills the row.
  panels.buttons[2]->setDefaultTitle("stale");
  panels.buttons[2]->updateEnabledTitleImage();
  ++*list->mutableControlFields().controlRequestGeneration;
  list->windowListSetController({*record, generation, true});
  rt.drain();
  EXPECT_EQ(row(), "1 | Cancel* | OK* | slider 100*");
}

TEST_F(ListControlsSimTest, AnOvertakenRequestIsDroppedAndNoLookUpWaitsForTheMainThread) {
  open();
  rt.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Stepped);
  rt.clearWaits();
  select("Notes");
  rt.advance(0.1);
  ASSERT_GE(rt.pendingBackground(), 1u) << "the look-up for Notes is under way";
  // The main thread goes on while it runs: time passes, the user selects Photo.
  rt.advance(1.0);
  rt.drain();
  EXPECT_TRUE(locked());
  EXPECT_EQ(row(), "1 | 2 | 3 | slider 50") << "nothing applied before a look-up ends";
  select("Photo");
  rt.advance(0.1);
  rt.runBackground();
  rt.drain();
  EXPECT_EQ(row(), "1 | 2 | Discard* | slider 50") << "only the newest request reaches the row";
  EXPECT_FALSE(locked());
  EXPECT_TRUE(rt.waits().empty()) << "nothing slept or waited";
  ASSERT_TRUE(list->controlFields().windowListControllerSetDict);
  EXPECT_EQ(list->controlFields().windowListControllerSetDict->title, "Photo");
}

TEST_F(ListControlsSimTest, ABusyApplicationLeavesTheRowEmptyAndAGoneWindowLeavesTheList) {
  open();
  select("Notes");
  rt.advance(0.1);
  rt.drain();
  ASSERT_EQ(row(), "1 | Cancel* | OK* | slider 100*");

  // Slower than the probe's 0.1 s: not proof of anything, the row empties and the window stays.
  platform::sim::Behaviour slow;
  slow.answerDelay = 0.5;
  desk().setBehaviour(desk().appByName("Editor")->pid, slow);
  list->windowListSetController(
      {*list->shownListModel().selectedItem()->dict, ++*list->mutableControlFields().controlRequestGeneration, false});
  rt.drain();
  EXPECT_EQ(row(), "1 | 2 | 3 | slider 50");
  EXPECT_FALSE(locked());
  // The list's records (the items are rebuilt from them).
  const auto titles = [this] {
    std::vector<std::string> out;
    for (const WindowListWindowRecord& r : *list->shownListModel().records) out.push_back(r.title);
    return out;
  };
  const auto busy = titles();
  EXPECT_NE(std::find(busy.begin(), busy.end(), "Notes"), busy.end());

  // Gone: its element answers that it is invalid, and the item leaves the list.
  desk().setBehaviour(desk().appByName("Editor")->pid, {});
  desk().closeWindow(windowNumber("Notes"));
  list->windowListSetController(
      {*list->shownListModel().selectedItem()->dict, ++*list->mutableControlFields().controlRequestGeneration, false});
  rt.drain();
  const auto after = titles();
  EXPECT_EQ(std::find(after.begin(), after.end(), "Notes"), after.end());
  EXPECT_NE(std::find(after.begin(), after.end(), "Photo"), after.end());
}

TEST_F(ListControlsSimTest, ApplicationKindsFallBackWithoutTheirScriptAndShowWhatTheirLookUpGives) {
  platform::sim::AppSpec safari{"Safari", "com.apple.Safari", "", platform::ActivationPolicy::Regular, {}, {}};
  safari.windows.push_back(platform::sim::WindowSpec{"Start Page", Rect{50, 60, 700, 500}});
  desk().addApp(safari);
  platform::sim::AppSpec music{"Music", "com.apple.Music", "", platform::ActivationPolicy::Regular, {}, {}};
  music.windows.push_back(platform::sim::WindowSpec{"Music", Rect{80, 90, 700, 500}});
  desk().addApp(music);
  const AXElement sheet = desk().windowElement(desk().addSheet(windowNumber("Start Page"), platform::Size{300, 120}));
  button(sheet, "Stay", Rect{200, 80, 90, 30});
  open();

  // Without its script the browser window falls back to the accessibility search.
  select("Start Page");
  rt.advance(0.1);
  rt.drain();
  EXPECT_EQ(row(), "1 | 2 | Stay* | slider 50");

  // The music player's look-up settles both: images instead of titles, the right-click text in
  // the tool tip, the track shown as the window's title.
  window_list::ApplicationControlsInput seen;
  list->setApplicationControlsLookup([&seen](const window_list::ApplicationControlsInput& in,
                                             window_list::WindowListControlState& s) {
    seen = in;
    for (std::size_t i = 0; i < 3; ++i) {
      s.buttons[i].defaultTitle = "";
      s.buttons[i].defaultEnabled = true;
    }
    s.buttons[1].defaultImage = "Pause11Template";
    s.buttons[1].toolTip = "Pause";
    s.buttons[1].rightToolTip = "Stop";
    s.buttons[1].rightEnabled = true;
    s.slider = {
        40, 40, true, window_list::WindowListSliderKind::volume, "VolumeDown11Template", "", "VolumeUp11Template", ""};
    s.trackText = "  Song - Artist\n";
    return window_list::ApplicationControlsSettled{true, true};
  });
  const WindowListWindowRecord* player = select("Music");
  rt.advance(0.1);
  rt.drain();
  EXPECT_EQ(seen.kind, window_list::WindowListControlKind::musicApp);
  EXPECT_EQ(seen.number, player->number);
  EXPECT_EQ(row(), "* | * | * | slider 40*");
  EXPECT_EQ(panels.buttons[1]->shownImage(), "Pause11Template");
  EXPECT_EQ(panels.buttons[1]->toolTip().toStdString(), window_list::controlToolTip("Pause", "Stop"));
  EXPECT_EQ(list->controlFields().iTunesTrackString, "Song - Artist");
  EXPECT_EQ(panels.title, "Song - Artist");
  EXPECT_FALSE(player->scrollElement) << "no scroll area: the record carries none";
}

TEST_F(ListControlsSimTest, AWindowWhoseProcessOwnsAMediaPlayerShowsThePlayerAndFollowsItsNotices) {
  auto& players = addClipsPlayer();
  const char* kPlayer = kClipsPlayer;
  // Another process's player: its notices are not this row's.
  players.addPlayer(desk().window(windowNumber("Photo"))->pid, "org.mpris.MediaPlayer2.other", {});
  open();

  const WindowListWindowRecord* record = select("clip.webm");
  rt.advance(0.1);
  rt.drain();
  EXPECT_EQ(row(), "* | * | * | slider 30*");
  EXPECT_EQ(panels.buttons[1]->shownImage(), "Pause11Template");
  EXPECT_EQ(panels.title, "Song - Artist") << "the track in place of the window's title";
  EXPECT_EQ(record->mediaPlayer, kPlayer);
  EXPECT_EQ(list->controlFields().iTunesTrackString, "") << "the music player's track is another";

  // The player changes by itself: its notice brings the new track and the play image.
  players.editPlayer(kPlayer, [](platform::sim::SimMediaPlayer& p) {
    p.state.title = "Next Song";
    p.state.playback = platform::MediaPlayback::Paused;
  });
  players.announceChange("org.mpris.MediaPlayer2.other");
  rt.drain();
  EXPECT_EQ(panels.title, "Song - Artist");
  players.announceChange(kPlayer);
  players.announceChange(kPlayer);
  rt.drain();
  EXPECT_EQ(panels.title, "Next Song - Artist");
  EXPECT_EQ(panels.buttons[1]->shownImage(), "Play11Template");

  // Once it plays video it gets the video player's controls and keeps the window's title; its
  // notices bring the play-pause face and the loop status the loop toggle turns from.
  players.editPlayer(kPlayer, [](platform::sim::SimMediaPlayer& p) { p.state.video = true; });
  select("Notes");
  rt.advance(0.1);
  rt.drain();
  record = select("clip.webm");
  rt.advance(0.1);
  rt.drain();
  EXPECT_EQ(row(), "* | * | * | slider 30*");
  EXPECT_EQ(panels.title, "clip.webm");
  ASSERT_TRUE(record->mediaVideo);
  EXPECT_EQ(record->mediaVideo->looping, false);
  players.editPlayer(kPlayer, [](platform::sim::SimMediaPlayer& p) {
    p.state.loop = platform::MediaLoop::Track;
    p.state.playback = platform::MediaPlayback::Playing;
  });
  players.announceChange(kPlayer);
  rt.drain();
  EXPECT_EQ(record->mediaVideo->looping, true);
  EXPECT_EQ(panels.buttons[1]->shownImage(), "Pause11Template");
  EXPECT_EQ(panels.title, "clip.webm");

  // A player that does not answer leaves the row empty (no script, no search stands in).
  players.editPlayer(kPlayer, [](platform::sim::SimMediaPlayer& p) { p.busy = true; });
  selectAnew("clip.webm");
  EXPECT_EQ(row(), "1 | 2 | 3 | slider 50");
  EXPECT_EQ(record->mediaPlayer, "");
}

// The knob pressed, moved or let go at `x` (the slider's own points), as the pointer does it.
void knobPointer(ui::WLControlSlider& slider, QEvent::Type type, double x) {
  const QPointF at(x, slider.height() / 2.0);
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, at, slider.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(&slider, &e);
}

// A press on the knob while a look-up of the row is under way (the row locked) starts the drag:
// the look-up's result leaves the knob under the pointer, and the drag's value reaches the player,
// also when the knob was let go before the look-up ended.
TEST_F(ListControlsSimTest, AKnobPressedWhileALookUpRunsIsDraggedAndItsValueReachesThePlayer) {
  auto& players = addClipsPlayer();
  const char* kPlayer = kClipsPlayer;
  open();
  ui::WLControlSlider& slider = *panels.slider;
  slider.setGeometry(0, 0, 216, 16);

  const struct {
    const char* name;
    bool letGoDuringTheLookUp;
  } cases[] = {{"let go after the look-up", false}, {"let go while it runs", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    players.editPlayer(kPlayer, [](platform::sim::SimMediaPlayer& p) { p.state.volume = 30; });
    selectAnew("clip.webm");
    ASSERT_EQ(row(), "* | * | * | slider 30*");

    rt.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Stepped);
    list->requestWindowListControls(true);
    ASSERT_GE(rt.pendingBackground(), 1u) << "the look-up is under way";
    ASSERT_TRUE(locked());
    const double knob = slider.knobRect().center().x();
    knobPointer(slider, QEvent::MouseButtonPress, knob);
    EXPECT_TRUE(slider.isSliderDown()) << "the press was swallowed";
    knobPointer(slider, QEvent::MouseMove, knob + 80);
    const int dragged = slider.value();
    EXPECT_GT(dragged, 50) << "the knob did not follow the pointer";
    if (c.letGoDuringTheLookUp) knobPointer(slider, QEvent::MouseButtonRelease, knob + 80);
    rt.runBackground();
    rt.drain();
    EXPECT_FALSE(locked());
    EXPECT_EQ(slider.value(), dragged) << "the look-up's result put the knob back";
    if (!c.letGoDuringTheLookUp) knobPointer(slider, QEvent::MouseButtonRelease, knob + 80);
    rt.runBackground();
    rt.drain();
    EXPECT_EQ(players.player(kPlayer).state.volume, dragged);
    EXPECT_FALSE(slider.isSliderDown());

    // The release's own refresh shows the player's new volume.
    rt.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Inline);
    rt.advance(1.0);
    rt.drain();
    EXPECT_EQ(row(), "* | * | * | slider " + std::to_string(dragged) + "*");
  }
}

TEST_F(ListControlsSimTest, TheItemMenusEntriesSwitchTheRowAndTakeAnApplicationOut) {
  open();
  select("Notes");
  rt.advance(0.1);
  rt.drain();
  ASSERT_EQ(row(), "1 | Cancel* | OK* | slider 100*");

  // Off: the setting flips, the panel shrinks, the detail area empties the row.
  list->windowListEnableDisableController();
  rt.drain();
  EXPECT_FALSE(store->value("FlagWindowListEnableController").toBool(true));
  EXPECT_EQ(panels.switched, std::vector<bool>{false});
  EXPECT_EQ(row(), "1 | 2 | 3 | slider 50");
  list->windowListEnableDisableController();
  rt.advance(0.1);
  rt.drain();
  EXPECT_EQ(panels.switched, (std::vector<bool>{false, true}));
  EXPECT_EQ(row(), "1 | Cancel* | OK* | slider 100*") << "on again: the row is set up anew";

  // Taking the application out writes one entry (home abbreviated) and empties the row; twice
  // writes nothing more; giving it back removes it and fills the row again.
  const std::string path = list->shownListModel().selectedItem()->dict->path;
  list->windowListAddRemoveController(0);
  list->windowListAddRemoveController(0);
  rt.drain();
  const PlistValue written = store->value("NotWindowListControllerAppList");
  ASSERT_EQ(written.toArray().size(), 1u);
  EXPECT_EQ(written.toArray()[0]["path"].toString(), path);
  EXPECT_EQ(row(), "1 | 2 | 3 | slider 50");
  list->windowListAddRemoveController(1);
  rt.advance(0.1);
  rt.drain();
  EXPECT_TRUE(store->value("NotWindowListControllerAppList").toArray().empty());
  EXPECT_EQ(row(), "1 | Cancel* | OK* | slider 100*");
  list->windowListAddRemoveController(7);  // no such action
  EXPECT_TRUE(store->value("NotWindowListControllerAppList").toArray().empty());
}

}  // namespace
