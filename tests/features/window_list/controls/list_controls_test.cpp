// The control row's pure rules as tables: the kind a record gets, the complete image names, the
// tool tip with its right-click text, the panel's frame when the row is switched, and the own
// panels' buttons found through the owning features' hooks.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/localization.h"
#include "features/window_list/controls/control_row_frame.h"
#include "features/window_list/controls/list_controls_model.h"
#include "features/window_list/controls/own_panel_controls.h"

namespace {

using platform::Rect;
using window_list::WindowListControlKind;
using window_list::WindowListWindowRecord;

TEST(ListControlsRules, TheKindFollowsThePlaceThenTheIdentifier) {
  struct Case {
    std::int32_t spaces;
    const char* identifier;
    WindowListControlKind kind;
    const char* mediaPlayer = "";  // the player the row's look-up found for the window's process
    bool video = false;            // that player plays video
  };
  const char* player = "org.mpris.MediaPlayer2.clips";
  // clang-format off
  const Case cases[] = {
    {0, "com.apple.Music",            WindowListControlKind::ownPanel},  // the place comes first
    {1, "com.apple.Music",            WindowListControlKind::none},      // the Show Desktop item
    {5, "com.apple.Safari",           WindowListControlKind::none},      // any other pseudo item
    {2, "com.apple.Music",            WindowListControlKind::musicApp},
    {3, "com.apple.iTunes",           WindowListControlKind::windowButtons},  // not this system's player
    {4, "com.apple.QuickTimePlayerX", WindowListControlKind::quickTimePlayer},
    {2, "com.apple.Safari",           WindowListControlKind::safari},
    {2, "com.google.Chrome",          WindowListControlKind::chrome},
    {2, "com.spotify.client",         WindowListControlKind::spotify},
    {2, "",                           WindowListControlKind::windowButtons},
    {4, "org.example.xterm",          WindowListControlKind::windowButtons},
    // A process with a media player: right after the music application, before the other kinds.
    {3, "org.example.clips",          WindowListControlKind::mediaPlayer, player},
    {2, "com.apple.QuickTimePlayerX", WindowListControlKind::mediaPlayer, player},
    {2, "com.apple.Music",            WindowListControlKind::musicApp, player},
    {0, "org.example.clips",          WindowListControlKind::ownPanel, player},
    {1, "org.example.clips",          WindowListControlKind::none, player},
    // One that plays video keeps the kind: the record's video controls choose its faces and actions.
    {4, "org.example.films",          WindowListControlKind::mediaPlayer, player, true},
    {2, "com.apple.Music",            WindowListControlKind::musicApp, player, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    WindowListWindowRecord r;
    r.spaces = c.spaces;
    r.identifier = c.identifier;
    r.mediaPlayer = c.mediaPlayer;
    if (c.video) r.mediaVideo = window_list::MediaVideoControls{};
    EXPECT_EQ(window_list::controlKindFor(r, "com.apple.Music"), c.kind)
        << c.spaces << " " << c.identifier << " " << c.mediaPlayer;
  }
  WindowListWindowRecord noIdentifier;
  noIdentifier.spaces = 2;
  EXPECT_EQ(window_list::controlKindFor(noIdentifier, ""), WindowListControlKind::windowButtons)
      << "an empty identifier is never the music player";
}

TEST(ListControlsRules, ImageNamesTakeTheSystemAndTheForm) {
  struct Case {
    const char* base;
    std::int32_t version;
    bool templateForm, pushed;
    const char* name;
  };
  // clang-format off
  const Case cases[] = {
    {"PlayerPrevious", 1100, true,  false, "PlayerPrevious11Template"},
    {"PlayerPrevious", 1015, true,  false, "PlayerPreviousTemplate"},
    {"VolumeDown",     1300, false, true,  "VolumeDownPush11Image"},
    {"VolumeDown",     1014, false, true,  "VolumeDownPushImage"},
    {"VolumeDown",     1300, false, false, "VolumeDown11Image"},
    {"ScrollUp",       1300, true,  true,  "ScrollUp11Template"},  // templates have no pressed picture
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(window_list::controlImageName(c.base, c.version, c.templateForm, c.pushed), c.name);
}

TEST(ListControlsRules, TheToolTipJoinsTheRightClickText) {
  core::setLocalizationTable({{"leftBracketString", " ("},
                              {"rightBracketString", ")"},
                              {"secondaryClickString_windowListSetController_WindowListController", "Right click: "}});
  EXPECT_EQ(window_list::controlToolTip("Play", "Stop"), "Play\n (Right click: Stop)");
  EXPECT_EQ(window_list::controlToolTip("", "Stop"), "Right click: Stop");
  EXPECT_EQ(window_list::controlToolTip("Play", ""), "Play");
  EXPECT_EQ(window_list::controlToolTip("", ""), "");
  core::resetLocalizationTable();
}

TEST(ListControlsRules, TheSwitchGrowsAroundTheMidpointAndShrinksUnderTheLowerOne) {
  const Rect screen{0, 0, 1440, 900};
  struct Case {
    const char* name;
    Rect panel, visible;
    bool on;
    Rect frame;
  };
  // clang-format off
  const Case cases[] = {
    // The list's own openings: off at 163, on at 133 (x and width stay).
    {"on, centred",            Rect{126, 163, 1187, 604}, Rect{0, 70, 1440, 808}, true,  Rect{126, 133, 1187, 634}},
    {"off, dock at the bottom", Rect{126, 133, 1187, 634}, Rect{0, 70, 1440, 808}, false, Rect{126, 163, 1187, 604}},
    // A visible frame whose midpoint lies lower: the top edge follows that midpoint, so the two
    // switches do not bring the panel back to where it was.
    {"off, lower visible mid",  Rect{126, 133, 1187, 634}, Rect{0, 0, 1440, 850},  false, Rect{126, 138, 1187, 604}},
    {"on again",               Rect{126, 138, 1187, 604}, Rect{0, 0, 1440, 850},  true,  Rect{126, 133, 1187, 634}},
    {"odd height rounds up",   Rect{10, 100, 500, 401},   Rect{0, 0, 1440, 900},  true,  Rect{10, 235, 500, 431}},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(window_list::controlRowSwitchedFrame(c.panel, screen, c.visible, c.on), c.frame) << c.name;
}

// ---- own panels

class OwnPanelsWindow final : public core::OwnWindow {
 public:
  std::uint32_t windowNumber() const override { return 1; }
  bool isVisible() const override { return visible; }
  bool isKeyWindow() const override { return false; }
  bool canBecomeKey() const override { return true; }
  int level() const override { return 0; }
  bool ignoresMouseEvents() const override { return false; }
  platform::Rect frame() const override { return {}; }
  void close() override {}
  OwnWindow* attachedSheet() const override { return sheet; }
  bool isMiniaturized() const override { return minimized; }
  bool visible = true, minimized = false;
  OwnWindow* sheet = nullptr;
};

// One feature's panels by name.
class OwnPanelsOwner final : public window_list::OwnPanelControlHooks {
 public:
  const core::OwnWindow* controlPanelWindow(std::string_view name) const override {
    const auto it = windows.find(std::string(name));
    return it == windows.end() ? nullptr : it->second;
  }
  std::optional<window_list::OwnPanelButtonState> controlPanelButton(std::string_view name) const override {
    const auto it = buttons.find(std::string(name));
    if (it == buttons.end()) return std::nullopt;
    return it->second;
  }
  void sendControlPanelAction(std::string_view, std::string_view) override {}
  const core::OwnWindow* controlPanelAlertWindow(std::string_view alert) const override {
    return alert == alertName ? alertWindow : nullptr;
  }
  std::vector<window_list::OwnPanelButtonState> controlPanelAlertButtons(std::string_view alert) const override {
    return alert == alertName ? alertButtons : std::vector<window_list::OwnPanelButtonState>{};
  }
  std::map<std::string, const core::OwnWindow*> windows;
  std::map<std::string, window_list::OwnPanelButtonState> buttons;
  std::string alertName;
  const core::OwnWindow* alertWindow = nullptr;
  std::vector<window_list::OwnPanelButtonState> alertButtons;
};

class OwnPanelsSaveSheets final : public window_list::SavePanelControlHooks {
 public:
  bool isSavePanel(const core::OwnWindow& sheet) const override { return &sheet == savePanel; }
  void cancelSavePanel(const core::OwnWindow&) override {}
  const core::OwnWindow* savePanel = nullptr;
};

// Titles of buttons 1 to 3 ("-" none) with a "*" after an enabled one.
std::string ownRow(const window_list::OwnPanelControlButtons& b) {
  std::string out;
  for (const auto& button : b) {
    if (!out.empty()) out += " | ";
    out += button ? button->title + (button->enabled ? "*" : "") : "-";
  }
  return out;
}

TEST(ListControlsRules, OwnPanelsOfferTheirOwnOrTheirSheetsButtons) {
  core::setLocalizationTable({{"cancelString", "Cancel"}, {"closeString", "Close"}});
  OwnPanelsWindow quit, reboot, favorite, sendKey, alert, preset, presetItem, save, stray;
  OwnPanelsOwner tools, menuBar, presets;
  tools.windows = {{"quitAllAppWindow", &quit}, {"rebootAppWindow", &reboot}};
  tools.buttons = {{"quitAllAppCancelButton", {"Don't Quit", true}},
                   {"quitAllAppOKButton", {"Quit All", false}},
                   {"rebootAppCancelButton", {"Cancel", true}},
                   {"rebootAppRebootButton", {"Restart", true}}};
  menuBar.windows = {{"editFavoriteMenuBarItemPanel", &favorite}, {"favoriteItemSendKeyWindow", &sendKey}};
  menuBar.buttons = {{"editFavoriteMenuBarItemOKButton", {"Done", true}},
                     {"favoriteItemSendKeyCancelButton", {"Cancel", true}},
                     {"favoriteItemSendKeyOKButton", {"OK", true}}};
  menuBar.alertName = "editFavoriteMenuBarItemCloseAlert";
  menuBar.alertWindow = &alert;
  menuBar.alertButtons = {{"Save", true}, {"Don't Save", true}, {"Cancel", false}, {"More", true}};
  presets.windows = {{"editWindowOperationPresetItemPanel", &preset}, {"windowOperationPresetItemWindow", &presetItem}};
  presets.buttons = {{"windowOperationPresetItemCancelButton", {"Cancel", true}},
                     {"windowOperationPresetItemOKButton", {"Add", true}}};
  presets.alertName = "editWindowOperationPresetItemCloseAlert";
  presets.alertWindow = &alert;
  presets.alertButtons = {{"Close", true}};
  OwnPanelsSaveSheets saving;
  saving.savePanel = &save;
  const window_list::WindowListControlHooks hooks{&tools, &menuBar, &presets, &saving, nullptr};

  struct Case {
    const char* name;
    OwnPanelsWindow* window;
    OwnPanelsWindow* sheet;
    const char* row;
  };
  // clang-format off
  const Case cases[] = {
    {"quit panel",                   &quit,     nullptr,     "- | Don't Quit* | Quit All"},
    {"quit panel with a sheet",      &quit,     &stray,      "- | - | Close*"},
    {"restart panel",                &reboot,   nullptr,     "- | Cancel* | Restart*"},
    {"favourite editor",             &favorite, nullptr,     "- | - | Done*"},
    {"favourite editor's key sheet", &favorite, &sendKey,    "- | Cancel* | OK*"},
    {"favourite editor's alert",     &favorite, &alert,      "Cancel | Don't Save* | Save*"},
    {"favourite editor, other sheet", &favorite, &stray,     "- | - | -"},
    {"preset editor's item sheet",   &preset,   &presetItem, "- | Cancel* | Add*"},
    {"preset editor's alert",        &preset,   &alert,      "- | - | Close*"},
    {"save panel comes first",       &quit,     &save,       "- | - | Cancel*"},
    {"a panel of no feature",        &stray,    nullptr,     "- | - | -"},
  };
  // clang-format on
  for (const Case& c : cases) {
    c.window->sheet = c.sheet;
    EXPECT_EQ(ownRow(window_list::ownPanelControlButtons(hooks, c.window)), c.row) << c.name;
    c.window->sheet = nullptr;
  }

  // The save panel may be the sheet's own sheet.
  sendKey.sheet = &save;
  favorite.sheet = &sendKey;
  EXPECT_EQ(ownRow(window_list::ownPanelControlButtons(hooks, &favorite)), "- | - | Cancel*");
  favorite.sheet = nullptr;
  // A panel neither visible nor minimised, no panel, and hooks not given: nothing.
  quit.visible = false;
  EXPECT_EQ(ownRow(window_list::ownPanelControlButtons(hooks, &quit)), "- | - | -");
  quit.minimized = true;
  EXPECT_EQ(ownRow(window_list::ownPanelControlButtons(hooks, &quit)), "- | Don't Quit* | Quit All");
  EXPECT_EQ(ownRow(window_list::ownPanelControlButtons(hooks, nullptr)), "- | - | -");
  EXPECT_EQ(ownRow(window_list::ownPanelControlButtons({}, &quit)), "- | - | -");
  core::resetLocalizationTable();
}

}  // namespace
