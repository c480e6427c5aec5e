// The hub in front of the hot-key owners: which owner an identifier reaches, the delegate's own
// hot keys, handing a record back and the temporary disabling of hot keys a panel took over.
#include <algorithm>
#include <map>
#include <set>

#include "app/app_texts.h"
#include "composition/feature_set.h"
#include "core/localization.h"
#include "features/window_list/window_list_controller.h"
#include "platform/keys.h"
#include "settings/hot_key_catalogue.h"
#include "settings/hot_key_conflict_reports.h"
#include "settings/hot_key_display_names.h"
#include "settings/hot_key_names.h"
#include "settings/hot_key_record.h"
#include "settings/my_user_registration_defaults.h"
#include "tests/app/app_delegate_fixture.h"
#include "tests/support/log_capture.h"

namespace app_test {
namespace {

class HotKeyHubTest : public AppDelegateTest {
 protected:
  void TearDown() override {
    core::resetLocalizationTable();
    AppDelegateTest::TearDown();
  }
};

TEST_F(HotKeyHubTest, IdentifiersReachTheirOwners) {
  auto& d = make();
  const std::pair<const char*, app::FeatureController*> routes[] = {
      {"Zentile.hotkey.windowList", &rec->windowList},
      {"Zentile.hotkey.windowListPreviousWindow", &rec->windowList},
      {"Zentile.hotkey.hotKeyCycleWindowsAlt2", &rec->desktopWindows},
      {"Zentile.hotkey.sendWindowToBackmost", &rec->mouseOperation},
      {"Zentile.hotkey.focusWindowDisplayPrimary", &rec->focusWindow},
      {"Zentile.hotkey.warpMouseCursor", &rec->warpMouseCursor},
      {"Zentile.hotkey.popupMenuBarContextMenu", &rec->menuBar},
      {"Zentile.hotkey.quickTimePlayerForward", &rec->quickTimePlayer},
      {"Zentile.hotkey.stageManagerAddStageNumber6", &rec->stageManager},
      {"Zentile.hotkey.stageManagerPreviousStageAdd", &rec->stageManager},
      {"Zentile.hotkey.windowOperationAssist", &rec->assist},
      {"Zentile.hotkey.windowOperationGrid", &rec->tweak},
      {"Zentile.hotkey.windowOperationTweak", &rec->tweak},
      {"Zentile.hotkey.windowOperationLeft", &rec->windowOperation},
      {"Zentile.hotkey.windowOperationPresetItem2", &rec->windowOperation},  // a family's member
      {"Zentile.hotkey.windowOperation", nullptr},                           // the family's bare prefix
      {"Zentile.hotkey.moveMouseCursor", nullptr},                           // the delegate's own
      {"Zentile.hotkey.hotCorner", nullptr},
      {"Zentile.hotkey.WindowList", nullptr},  // compared exactly
      {"windowList", nullptr},
  };
  for (const auto& [identifier, owner] : routes) EXPECT_EQ(d.hotKeyOwner(identifier), owner) << identifier;
  EXPECT_FALSE(d.updateControllerHotkey("unregister2", "Zentile.hotkey.hotCorner").has_value());
}

TEST_F(HotKeyHubTest, TheDelegatesOwnHotKeysGoThroughItsRegistrar) {
  auto& d = make();
  for (const char* id : {"Zentile.hotkey.moveMouseCursor", "Zentile.hotkey.recentlyMinimizedWindow"})
    d.updateControllerHotkey("initial", id);
  EXPECT_EQ(hotKeys().allHotKeys(),
            std::vector<std::string>({"Zentile.hotkey.moveMouseCursor", "Zentile.hotkey.recentlyMinimizedWindow"}));
  // Handing the record back unregisters and switches off; a second time the record is still there.
  auto record = d.unregisterHotKeyForIdentifier("Zentile.hotkey.moveMouseCursor");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->keyCode, 46);
  EXPECT_FALSE(store->boolForKey("FlagMoveMouseCursorShortCut"));
  EXPECT_TRUE(d.unregisterHotKeyForIdentifier("Zentile.hotkey.moveMouseCursor"));
  EXPECT_EQ(hotKeys().allHotKeys(), std::vector<std::string>({"Zentile.hotkey.recentlyMinimizedWindow"}));
  EXPECT_FALSE(d.unregisterHotKeyForIdentifier("Zentile.hotkey.windowList"));  // the stand-in serves nothing
}

TEST_F(HotKeyHubTest, AKeyHeldElsewhereAtStartUpStaysOnAndIsNamedInOneMessage) {
  // Control-Option-Command-M, the pointer move's default, held by another program.
  const platform::KeyCombo combo{46,
                                 platform::kHotKeyControlKey | platform::kHotKeyOptionKey | platform::kHotKeyCmdKey};
  hotKeys().holdElsewhere(combo);
  core::setLocalizationTable({{std::string(app::texts::kRefusedHotKeysMessage.key), "Keys in use"},
                              {std::string(app::texts::kRefusedHotKeysInformativeFormat.key), "Held: %@"},
                              {std::string(app::texts::kRefusedHotKeysManagerNote.key), "See the manual"}});
  auto& d = make();
  d.applicationDidFinishLaunching();
  rt.drain();
  EXPECT_FALSE(hotKeys().hotKeyWithIdentifier("Zentile.hotkey.moveMouseCursor").has_value());
  EXPECT_TRUE(store->boolForKey("FlagMoveMouseCursorShortCut")) << "tried again at the next start";
  std::vector<platform::AlertRequest> refusals;
  for (const auto& alert : ui().alerts())
    if (alert.messageText == core::localizedString(app::texts::kRefusedHotKeysMessage)) refusals.push_back(alert);
  ASSERT_EQ(refusals.size(), 1u);
  const std::string identifier = "Zentile.hotkey.moveMouseCursor";
  EXPECT_EQ(refusals[0].informativeText,
            "Held: " + settings::hotKeyStringForKeyCombo(combo) + "  " +
                settings::shortCutHotKeyNameForIdentifier(identifier).value_or(identifier) + "\n\nSee the manual");
}

// A stored key code that is no key, and two of Zentile's own keys on one combination, are told as
// what they are, each in its part of the one message, never as keys another program holds.
TEST_F(HotKeyHubTest, AKeyThatIsNoKeyOrThatAnotherOfZentilesHasIsToldAsSuch) {
  using platform::PlistValue;
  const platform::ModifierFlags flags =
      platform::kModifierControl | platform::kModifierOption | platform::kModifierCommand;
  const platform::KeyCombo shared{40, platform::hotKeyModifiersFromFlags(flags)};
  for (const char* name : {"MoveMouseCursor", "HideMouseCursor", "RecentlyMinimizedWindow"})
    store->set(std::string("Flag") + name + "ShortCut", PlistValue::boolean(true));
  store->set("moveMouseCursorHotKey", settings::HotKeyRecord::withKey(99999999, flags, "", "").toPlist());
  store->set("hideMouseCursorHotKey", settings::HotKeyRecord::withKey(40, flags, "k", "k").toPlist());
  store->set("recentlyMinimizedWindowHotKey", settings::HotKeyRecord::withKey(40, flags, "k", "k").toPlist());
  core::setLocalizationTable({{std::string(app::texts::kRefusedHotKeysMessage.key), "Keys in use"},
                              {std::string(app::texts::kUnusableHotKeysMessage.key), "Keys not usable"},
                              {std::string(app::texts::kSharedHotKeysInformativeFormat.key), "Shared: %@"},
                              {std::string(app::texts::kSharedHotKeyLineFormat.key), "%@ %@ with %@"},
                              {std::string(app::texts::kNoSuchKeyInformativeFormat.key), "No key: %@"},
                              {std::string(app::texts::kNoSuchKeyLineFormat.key), "%@ %@"}});
  zentile_test::LogCapture log("zentile.app");
  auto& d = make();
  d.applicationDidFinishLaunching();
  rt.drain();
  const auto name = [](const std::string& identifier) {
    return settings::shortCutHotKeyNameForIdentifier(identifier).value_or(identifier);
  };
  std::vector<platform::AlertRequest> told;
  for (const auto& alert : ui().alerts())
    if (alert.messageText == "Keys not usable" || alert.messageText == "Keys in use") told.push_back(alert);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].messageText, "Keys not usable");
  // Whichever of the two registered first holds the combination.
  const bool hideFirst = hotKeys().hotKeyWithIdentifier("Zentile.hotkey.hideMouseCursor").has_value();
  const std::string second = hideFirst ? "Zentile.hotkey.recentlyMinimizedWindow" : "Zentile.hotkey.hideMouseCursor";
  const std::string first = hideFirst ? "Zentile.hotkey.hideMouseCursor" : "Zentile.hotkey.recentlyMinimizedWindow";
  EXPECT_EQ(told[0].informativeText, "Shared: " + settings::hotKeyStringForKeyCombo(shared) + " " + name(second) +
                                         " with " + name(first) +
                                         "\n\nNo key: " + name("Zentile.hotkey.moveMouseCursor") + " 99999999");
  EXPECT_EQ(log.count("held by another program"), 0) << log.text();
  for (const char* switchKey :
       {"FlagMoveMouseCursorShortCut", "FlagHideMouseCursorShortCut", "FlagRecentlyMinimizedWindowShortCut"})
    EXPECT_TRUE(store->boolForKey(switchKey)) << switchKey;
}

TEST_F(HotKeyHubTest, DisabledHotKeysComeBackInOrderWhenThePanelCloses) {
  auto& d = make();
  d.reEnableTemporarilyDisabledHotKeys();  // nothing listed: nothing sent
  const std::vector<std::string> ids = {"Zentile.hotkey.hideMouseCursor", "Zentile.hotkey.recentlyMinimizedWindowMenu"};
  for (const auto& id : ids) d.updateControllerHotkey("initial", id);
  d.temporarilyDisableHotKey(platform::HotKeyEvent{});  // without identifier: nothing
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) d.temporarilyDisableHotKey(platform::HotKeyEvent{*it, {}, true});
  EXPECT_TRUE(hotKeys().allHotKeys().empty());
  EXPECT_EQ(d.temporarilyDisabledHotKeyIdentifierArray(), std::vector<std::string>(ids.rbegin(), ids.rend()));
  d.reEnableTemporarilyDisabledHotKeys();
  EXPECT_EQ(hotKeys().allHotKeys(), std::vector<std::string>(ids.rbegin(), ids.rend()));
  EXPECT_TRUE(d.temporarilyDisabledHotKeyIdentifierArray().empty());
}

// Panels that can show (and show nothing): a list that cannot show takes no hot key.
class ShowablePanels final : public window_list::WindowListPanels {
 public:
  core::OwnWindow* listPanel() const override { return nullptr; }
  core::OwnWindow* previousWindowPanel() const override { return nullptr; }
  bool showList(const window_list::OpenedList&) override { return false; }
  void setAppearance(std::int32_t) override {}
  void setOrderPopUp(const window_list::OrderPopUp&) override {}
  void changeList() override {}
};

// The real controllers in every member of the delegate's set, made and wired as the program makes
// them (the window list's panels a stand-in that shows nothing).
struct RealControllers {
  RealControllers(core::Model& m, settings::PreferencesController& p) : features(m, p, &panels) {}
  app::FeatureControllers set() { return features.set(); }
  ShowablePanels panels;
  app::FeatureSet features;
};

class HotKeyHubWiringTest : public HotKeyHubTest {
 protected:
  app::OrvanAppDelegate& makeWired() {
    makeModel();
    real = std::make_unique<RealControllers>(*model, *preferences);
    return makeDelegate();
  }
  app::FeatureControllers controllers() override { return real->set(); }
  void TearDown() override {
    delegate.reset();
    real.reset();
    HotKeyHubTest::TearDown();
  }
  std::unique_ptr<RealControllers> real;
};

// Two presets of all applications with keys of their own (Control-F5, Control-F6).
platform::PlistValue presetWithHotKey(const std::string& title, int keyCode) {
  using platform::PlistValue;
  return PlistValue::dictionary(
      {{"title", PlistValue::string(title)},
       {"shortcut", PlistValue::boolean(true)},
       {"hotkey", PlistValue::dictionary({{"keyCode", PlistValue::integer(keyCode)},
                                          {"modifierFlags", PlistValue::integer(platform::kModifierControl)}})}});
}

// Every identifier a controller claims reaches that controller and no other, every hot key of the
// registry reaches an owner, and the hot keys registered at start-up (the presets' numbered keys
// among them) are each quieted through the hub and come back.
TEST_F(HotKeyHubWiringTest, EveryIdentifierAControllerCanRegisterHasExactlyOneOwner) {
  using platform::PlistValue;
  store->set("WindowOperationPresetDict",
             PlistValue::dictionary({{"all", PlistValue::array({presetWithHotKey("One", platform::kVK_F5),
                                                                presetWithHotKey("Two", platform::kVK_F6)})}}));
  auto& d = makeWired();
  EXPECT_TRUE(d.refusedHotKeyClaims().empty()) << d.refusedHotKeyClaims().front();
  std::map<std::string, std::vector<app::FeatureController*>> claimedBy;
  // The identifiers a controller claims are the catalogue's rows of one owner, every one of them:
  // a registrar that registers an identifier without a row, or a row of another owner, fails here.
  std::map<std::string, int> claimsOfOwner;
  const auto rowsOf = [](std::string_view owner) {
    std::set<std::string> ids;
    for (const settings::HotKeyCatalogueRow* row : settings::hotKeyCatalogueRowsOf(owner))
      ids.insert(settings::hotKeyIdentifier(row->name));
    return ids;
  };
  for (app::FeatureController* controller : d.controllers().all()) {
    ASSERT_NE(controller, nullptr) << "a member of the set without its real controller";
    const app::HotKeyClaims claims = controller->hotKeyClaims();
    for (const std::string& id : claims.identifiers) {
      claimedBy[id].push_back(controller);
      EXPECT_EQ(d.hotKeyOwner(id), controller) << id;
    }
    if (claims.identifiers.empty()) continue;
    ++claimsOfOwner[claims.owner];
    EXPECT_EQ(std::set<std::string>(claims.identifiers.begin(), claims.identifiers.end()), rowsOf(claims.owner))
        << "the claims of \"" << claims.owner << "\" against its catalogue rows";
  }
  // Every owner in the catalogue registers through one controller, the delegate's own ("app") aside.
  for (const settings::HotKeyCatalogueRow& row : settings::hotKeyCatalogue()) {
    if (row.owner == "app") continue;
    EXPECT_EQ(claimsOfOwner[std::string(row.owner)], 1) << row.name << " of " << row.owner;
  }
  const std::set<std::string> delegatesOwn = rowsOf("app");
  EXPECT_EQ(delegatesOwn.size(), 4u) << "the pointer's two and the recently minimised windows' two";
  // Every hot key of the registry is one owner's by name, not only by a family it falls into: a
  // family's owner has no registrar entry for a name it does not list.
  settings::RegistryFacts facts;
  facts.systemVersion = {13, 0, 0};
  for (const std::string& id : settings::MyUserRegistrationDefaults::buildHotKeyIdentifierArray(facts)) {
    if (delegatesOwn.count(id)) {
      EXPECT_EQ(claimedBy.count(id), 0u) << id;
      EXPECT_EQ(d.hotKeyOwner(id), nullptr) << id;
      continue;
    }
    ASSERT_EQ(claimedBy[id].size(), 1u) << id;
    EXPECT_EQ(d.hotKeyOwner(id), claimedBy[id].front()) << id;
  }
  // And every hot key a controller registers has its row in the catalogue, which the registry's
  // lists (what an Import registers again), the defaults and the display names read.
  std::set<std::string> catalogued;
  for (const settings::HotKeyCatalogueRow& row : settings::hotKeyCatalogue())
    catalogued.insert(settings::hotKeyIdentifier(row.name));
  for (const auto& [id, owners] : claimedBy) EXPECT_TRUE(catalogued.count(id)) << id << " has no catalogue row";

  d.applicationDidFinishLaunching();
  rt.drain();
  const std::vector<std::string> registered = hotKeys().allHotKeys();
  for (const char* id : {"Zentile.hotkey.windowOperationPresetItem1", "Zentile.hotkey.windowOperationPresetItem2"}) {
    EXPECT_EQ(std::count(registered.begin(), registered.end(), id), 1) << id;
    EXPECT_EQ(d.hotKeyOwner(id), d.controllers().windowOperationController) << id;
  }
  for (const std::string& id : delegatesOwn) EXPECT_EQ(std::count(registered.begin(), registered.end(), id), 1) << id;
  // Who holds a preset's key is told by the preset's title.
  const auto title = settings::HotKeyReportSources::fromModel(*model).presetHotKeyTitle;
  EXPECT_EQ(title("Zentile.hotkey.windowOperationPresetItem2"), "Two");
  EXPECT_EQ(title("Zentile.hotkey.windowOperationPresetItem3"), std::nullopt);
  // As a panel that took the keys over: each goes quiet through its owner, and all come back.
  for (const std::string& id : registered) {
    d.temporarilyDisableHotKey(platform::HotKeyEvent{id, {}, true});
    EXPECT_FALSE(hotKeys().hotKeyWithIdentifier(id).has_value()) << id << " still registered";
  }
  EXPECT_TRUE(hotKeys().allHotKeys().empty());
  d.reEnableTemporarilyDisabledHotKeys();
  std::vector<std::string> back = hotKeys().allHotKeys(), before = registered;
  std::sort(back.begin(), back.end());
  std::sort(before.begin(), before.end());
  EXPECT_EQ(back, before);

  // Handing a preset's key back frees it and turns that preset's key off where it is stored.
  const auto record = d.unregisterHotKeyForIdentifier("Zentile.hotkey.windowOperationPresetItem1");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->keyCode, platform::kVK_F5);
  EXPECT_FALSE(hotKeys().hotKeyWithIdentifier("Zentile.hotkey.windowOperationPresetItem1").has_value());
  const auto stored = store->object("WindowOperationPresetDict").toDictionary().at("all").toArray();
  EXPECT_FALSE(stored[0].toDictionary().at("shortcut").toBool());
  EXPECT_TRUE(stored[1].toDictionary().at("shortcut").toBool());
}

}  // namespace
}  // namespace app_test
