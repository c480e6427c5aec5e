// The registrar every hot-key owner shares: one table over every command, from the states of the
// switch, the stored record, the library and the settings application's answers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <cmath>

#include <QTemporaryDir>

#include "app/hot_keys/hot_key_registrar.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_hot_keys.h"
#include "settings/hot_key_record.h"
#include "tests/support/log_capture.h"
#include "tests/support/sim_scenarios.h"

namespace {

constexpr const char* kRegistrarIdentifier = "Zentile.hotkey.warpMouseCursor";

struct RegistrarReportLog : app::HotKeyRegistrarReports {
  bool quickTimeConflict = false, reportSeen = false;
  int reports = 0, unregisterNotices = 0;
  std::optional<platform::PlistDictionary> lastUnregistered;
  bool isQuickTimePlayerHotKey(const platform::KeyCombo&) override { return quickTimeConflict; }
  std::optional<platform::HotKeyRefusal> lastReason;
  bool reportRegisterError(const std::string&, const platform::KeyCombo&,
                           std::optional<platform::HotKeyRefusal> refusal) override {
    ++reports;
    lastReason = refusal;
    return reportSeen;
  }
  void didUnregister(const std::optional<platform::PlistDictionary>& record) override {
    ++unregisterNotices;
    lastUnregistered = record;
  }
};

enum class StoredRecord { Absent, Usable, NoHotKey };
enum class Library { Free, HeldElsewhere, Conflict };

struct RegistrarCase {
  const char* command;
  bool switchBefore;
  StoredRecord record;
  Library library;
  bool registeredBefore;
  bool reportSeen;
  // Expectations.
  bool switchAfter;
  bool registeredAfter;
  int reports;
  int unregisterNotices;
  bool returnsRecord;
};

class HotKeyRegistrarTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    platform::SettingsStore::Options o;
    o.directory = dir.path().toStdString();
    o.watch = false;
    o.shared = false;
    store = platform::SettingsStore::open("org.zentile.Zentile", o);
    auto owned = std::make_unique<RegistrarReportLog>();
    reports = owned.get();
    registrar = std::make_unique<app::HotKeyRegistrar>(*store, std::move(owned));
    registrar->add(app::OwnedHotKey::named("warpMouseCursor",
                                           [this](const platform::HotKeyEvent& e) { heard.push_back(e.pressed); }));
  }
  void TearDown() override {
    registrar.reset();
    SimDesktopTest::TearDown();
  }
  platform::sim::SimHotKeys& library() { return *static_cast<platform::sim::SimHotKeys*>(desk().backend().hotKeys); }
  bool registered() { return library().hotKeyWithIdentifier(kRegistrarIdentifier).has_value(); }

  const platform::KeyCombo combo{13, platform::kHotKeyCmdKey | platform::kHotKeyOptionKey};
  QTemporaryDir dir;
  std::shared_ptr<platform::SettingsStore> store;
  RegistrarReportLog* reports = nullptr;
  std::unique_ptr<app::HotKeyRegistrar> registrar;
  std::vector<bool> heard;
};

TEST_F(HotKeyRegistrarTest, EveryCommandFollowsTheTable) {
  using R = StoredRecord;
  using L = Library;
  const RegistrarCase cases[] = {
      // command, S, R, library, registered, report seen -> S, registered, reports, notices, record
      {"initial", false, R::Usable, L::Free, false, false, false, false, 0, 0, false},
      {"initial", true, R::Usable, L::Free, false, false, true, true, 0, 0, false},
      {"initial", true, R::Absent, L::Free, false, false, false, false, 0, 0, false},
      {"initial", true, R::NoHotKey, L::Free, false, false, false, false, 0, 0, false},
      {"initial", true, R::Usable, L::Conflict, false, false, false, false, 0, 0, false},
      // Held by another program at start-up: the switch stays on and the key is listed as refused.
      {"initial", true, R::Usable, L::HeldElsewhere, false, false, true, false, 0, 0, false},
      {"beginRecording", true, R::Usable, L::Free, true, false, true, false, 0, 0, false},
      {"beginRecording", false, R::Absent, L::Free, false, false, false, false, 0, 0, false},
      {"endRecording", true, R::Usable, L::Free, false, false, true, true, 0, 0, false},
      {"endRecording", false, R::Usable, L::Free, false, false, false, false, 0, 0, false},
      {"endRecording", true, R::NoHotKey, L::Free, false, false, true, false, 0, 0, false},
      {"endRecording", true, R::Usable, L::HeldElsewhere, false, false, false, false, 1, 0, false},
      {"endRecording", true, R::Usable, L::HeldElsewhere, false, true, true, false, 1, 0, false},
      {"endRecording", true, R::Usable, L::Conflict, false, false, false, false, 1, 0, false},
      {"enableShortCut", false, R::Usable, L::Free, true, false, false, false, 0, 0, false},
      {"enableShortCut", true, R::Usable, L::Free, false, false, true, true, 0, 0, false},
      {"enableShortCut", true, R::Usable, L::Conflict, true, true, true, false, 1, 0, false},
      {"register", false, R::Usable, L::Free, false, false, true, true, 0, 0, false},
      {"register", false, R::Absent, L::Free, false, false, true, false, 0, 0, false},
      {"register", false, R::Usable, L::Conflict, false, true, false, false, 0, 0, false},
      {"register", true, R::Usable, L::HeldElsewhere, false, true, false, false, 0, 0, false},
      {"unregister", true, R::Usable, L::Free, true, false, false, false, 0, 1, false},
      {"unregister", false, R::Absent, L::Free, false, false, false, false, 0, 1, false},
      {"unregister2", true, R::Usable, L::Free, true, false, false, false, 0, 0, true},
      {"unregister2", false, R::Usable, L::Free, true, false, false, false, 0, 0, true},
      {"unregister2", true, R::Absent, L::Free, false, false, false, false, 0, 0, false},
      {"temporarilyDisable", true, R::Usable, L::Free, true, false, true, false, 0, 0, false},
      {"reEnableTemporarily", true, R::Usable, L::Free, false, false, true, true, 0, 0, false},
      {"reEnableTemporarily", true, R::Usable, L::Conflict, false, false, true, true, 0, 0, false},
      {"reEnableTemporarily", true, R::Usable, L::HeldElsewhere, false, false, true, false, 0, 0, false},
      {"reEnableTemporarily", false, R::Usable, L::Free, false, false, false, false, 0, 0, false},
      {"register2", true, R::Usable, L::Free, false, false, true, false, 0, 0, false},  // not understood here
      {"noSuchCommand", true, R::Usable, L::Free, false, false, true, false, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " switch " + (c.switchBefore ? "on" : "off") + " record " +
                 std::to_string(static_cast<int>(c.record)) + " library " +
                 std::to_string(static_cast<int>(c.library)));
    library().unregisterHotKey(kRegistrarIdentifier);
    library().holdElsewhere(combo, false);
    if (c.registeredBefore) {
      ASSERT_TRUE(library().registerHotKey({kRegistrarIdentifier, combo, {}, false}));
    }
    if (c.library == Library::HeldElsewhere) library().holdElsewhere(combo);
    store->set("FlagWarpMouseCursorShortCut", platform::PlistValue::boolean(c.switchBefore));
    if (c.record == StoredRecord::Absent) store->remove("warpMouseCursorHotKey");
    else
      store->set(
          "warpMouseCursorHotKey",
          c.record == StoredRecord::Usable
              ? settings::HotKeyRecord::withKey(13, platform::kModifierCommand | platform::kModifierOption, "w", "w")
                    .toPlist()
              : settings::HotKeyRecord::none().toPlist());
    *reports = RegistrarReportLog{};
    reports->quickTimeConflict = c.library == Library::Conflict;
    reports->reportSeen = c.reportSeen;

    app::HotKeyRegistrar::takeRefusedHotKeys();
    const auto result = registrar->updateHotKeyRegister(c.command, kRegistrarIdentifier);
    const auto refused = app::HotKeyRegistrar::takeRefusedHotKeys();
    const bool refusedAtStart = std::string(c.command) == "initial" && c.switchBefore &&
                                c.record == StoredRecord::Usable && c.library == Library::HeldElsewhere;
    ASSERT_EQ(refused.size(), refusedAtStart ? 1u : 0u);
    if (refusedAtStart) {
      EXPECT_EQ(refused[0].identifier, kRegistrarIdentifier);
      EXPECT_EQ(refused[0].combo, combo);
    }

    EXPECT_EQ(store->boolForKey("FlagWarpMouseCursorShortCut"), c.switchAfter);
    EXPECT_EQ(registered(), c.registeredAfter);
    if (c.registeredAfter) {
      EXPECT_EQ(*library().hotKeyWithIdentifier(kRegistrarIdentifier), combo);
    }
    EXPECT_EQ(reports->reports, c.reports);
    EXPECT_EQ(reports->unregisterNotices, c.unregisterNotices);
    EXPECT_EQ(result.has_value(), c.returnsRecord);
    if (c.returnsRecord) {
      EXPECT_EQ(settings::HotKeyRecord::fromPlist(platform::PlistValue::dictionary(*result)).keyCode, 13);
    }
    if (std::string(c.command) == "unregister") {
      EXPECT_EQ(reports->lastUnregistered.has_value(), c.record != StoredRecord::Absent);
    }
  }
}

// A stored record that cannot be used (edited or imported) registers nothing at start but keeps its
// switch, with a line in the log, so that the key works once it is recorded again; a bare key the
// recorder refuses counts as such a record, a function key alone does not.
TEST_F(HotKeyRegistrarTest, AnUnusableRecordAtStartKeepsTheSwitchAndIsLogged) {
  using platform::PlistValue;
  const auto record = [](PlistValue keyCode, PlistValue flags) {
    return PlistValue::dictionary({{"keyCode", keyCode}, {"modifierFlags", flags}});
  };
  const struct {
    const char* what;
    PlistValue stored;
    bool registers;
  } cases[] = {
      {"an empty record", PlistValue::dictionary({}), false},
      {"a negative key code", record(PlistValue::integer(-5), PlistValue::integer(0)), false},
      {"a key code that is no number", record(PlistValue::real(std::nan("")), PlistValue::integer(0)), false},
      {"A without a modifier", record(PlistValue::integer(platform::kVK_ANSI_A), PlistValue::integer(0)), false},
      {"Space with Caps Lock alone",
       record(PlistValue::integer(platform::kVK_Space), PlistValue::integer(platform::kModifierCapsLock)), false},
      {"F5 alone", record(PlistValue::integer(platform::kVK_F5), PlistValue::integer(0)), true},
  };
  for (const auto& c : cases) {
    library().unregisterHotKey(kRegistrarIdentifier);
    store->set("FlagWarpMouseCursorShortCut", PlistValue::boolean(true));
    store->set("warpMouseCursorHotKey", c.stored);
    zentile_test::LogCapture log("zentile.app");
    registrar->updateHotKeyRegister("initial", kRegistrarIdentifier);
    EXPECT_EQ(registered(), c.registers) << c.what;
    EXPECT_TRUE(store->boolForKey("FlagWarpMouseCursorShortCut")) << c.what;
    EXPECT_EQ(log.count("cannot be used; the hot key stays switched on"), c.registers ? 0 : 1) << c.what << log.text();
  }
}

// A record the file holds with a member the store cannot decode is the user's key all the same:
// whatever the default, the switch stays on, nothing is registered in its place, and once the
// record is repaired the user's key works.
TEST_F(HotKeyRegistrarTest, ARecordTheStoreCannotDecodeKeepsTheSwitchAndNoDefaultTakesItsPlace) {
  using platform::PlistValue;
  const std::string userRecord =
      R"({"dict": {"keyCode": {"int32": 14}, "modifierFlags": {"int64": "1572864"}, "characters": {"string": "e"}, )"
      R"("charactersIgnoringModifiers": {"string": "e"}, "extra": {"foo": 1}}})";
  const struct {
    const char* what;
    PlistValue registeredDefault;
  } cases[] = {
      {"default without a key", settings::HotKeyRecord::none().toPlist()},
      {"default with a key",
       settings::HotKeyRecord::withKey(13, platform::kModifierCommand | platform::kModifierOption, "w", "w").toPlist()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/org.zentile.Zentile.json";
    {
      std::ofstream out(path);
      out << R"({"format": "zentile-settings", "version": 1, "values": {"FlagWarpMouseCursorShortCut": )"
          << R"({"bool": true}, "warpMouseCursorHotKey": )" << userRecord << "}}";
    }
    platform::SettingsStore::Options o;
    o.directory = folder.path().toStdString();
    o.watch = false;
    o.shared = false;
    auto domain = platform::SettingsStore::open("org.zentile.Zentile", o);
    domain->registerDefaults(
        {{"warpMouseCursorHotKey", c.registeredDefault}, {"FlagWarpMouseCursorShortCut", PlistValue::boolean(false)}});
    app::HotKeyRegistrar own(*domain, nullptr);
    own.add(app::OwnedHotKey::named("warpMouseCursor", {}));
    library().unregisterHotKey(kRegistrarIdentifier);
    zentile_test::LogCapture log("zentile.app");
    own.updateHotKeyRegister("initial", kRegistrarIdentifier);
    EXPECT_FALSE(registered());
    EXPECT_TRUE(domain->boolForKey("FlagWarpMouseCursorShortCut"));
    EXPECT_EQ(log.count("warpMouseCursorHotKey) cannot be used; the hot key stays switched on"), 1) << log.text();
    EXPECT_TRUE(app::HotKeyRegistrar::takeRefusedHotKeys().empty()) << "not a key another program holds";
    // Another write keeps the record in the file; repaired there, it is the key at the next start.
    domain->set("FlagDock", PlistValue::boolean(true));
    ASSERT_TRUE(domain->synchronize());
    std::string text;
    {
      std::ifstream in(path);
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t extra = text.find(R"(, "extra": {"foo": 1})");
    ASSERT_NE(extra, std::string::npos) << text;
    text.erase(extra, std::string(R"(, "extra": {"foo": 1})").size());
    {
      std::ofstream out(path, std::ios::trunc);
      out << text;
    }
    domain->reloadFromDisk();
    own.updateHotKeyRegister("beginRecording", kRegistrarIdentifier);
    own.updateHotKeyRegister("initial", kRegistrarIdentifier);
    ASSERT_TRUE(registered());
    EXPECT_EQ(library().hotKeyWithIdentifier(kRegistrarIdentifier)->keyCode, 14);
    library().unregisterHotKey(kRegistrarIdentifier);
  }
}

TEST_F(HotKeyRegistrarTest, ForeignIdentifiersAndRegister2ForHotKeysThatTakeIt) {
  store->set("FlagWarpMouseCursorShortCut", platform::PlistValue::boolean(true));
  store->set(
      "warpMouseCursorHotKey",
      settings::HotKeyRecord::withKey(13, platform::kModifierCommand | platform::kModifierOption, "w", "w").toPlist());
  EXPECT_FALSE(registrar->updateHotKeyRegister("unregister2", "Zentile.hotkey.windowList").has_value());
  EXPECT_FALSE(registrar->updateHotKeyRegister("initial", "Zentile.hotkey.windowList").has_value());
  EXPECT_TRUE(library().allHotKeys().empty());

  auto grid = app::OwnedHotKey::named("windowOperationGrid", {});
  EXPECT_EQ(grid.recordKey, "windowOperationGridHotKey");
  EXPECT_EQ(grid.switchKey, "FlagWindowOperationGridShortCut");
  grid.understandsRegister2 = true;
  registrar->add(grid);
  store->set("windowOperationGridHotKey",
             settings::HotKeyRecord::withKey(5, platform::kModifierControl, "g", "g").toPlist());
  // Switch off: register2 does not turn it on, unlike register.
  registrar->updateHotKeyRegister("register2", grid.identifier);
  EXPECT_FALSE(library().hotKeyWithIdentifier(grid.identifier));
  EXPECT_FALSE(store->boolForKey(grid.switchKey));
  store->set(grid.switchKey, platform::PlistValue::boolean(true));
  registrar->updateHotKeyRegister("register2", grid.identifier);
  EXPECT_TRUE(library().hotKeyWithIdentifier(grid.identifier));
}

TEST_F(HotKeyRegistrarTest, ARecordOfTheWrongKindReadsAsTheRegisteredDefault) {
  const auto registeredRecord =
      settings::HotKeyRecord::withKey(13, platform::kModifierCommand | platform::kModifierOption, "w", "w").toPlist();
  store->registerDefaults({{"warpMouseCursorHotKey", registeredRecord}});
  store->set("FlagWarpMouseCursorShortCut", platform::PlistValue::boolean(true));
  struct Case {
    const char* what;
    platform::PlistValue stored;
    bool registeredAfter;
  };
  const Case cases[] = {
      {"a number", platform::PlistValue::integer(13), true},
      {"a string", platform::PlistValue::string("cmd-w"), true},
      {"a list", platform::PlistValue::array({platform::PlistValue::integer(13)}), true},
      // A record with bad members stays unusable: no default is put in its place.
      {"a record without a key code",
       platform::PlistValue::dictionary({{"modifierFlags", platform::PlistValue::integer(0)}}), false},
  };
  for (const Case& c : cases) {
    library().unregisterHotKey(kRegistrarIdentifier);
    store->set("warpMouseCursorHotKey", c.stored);
    registrar->updateHotKeyRegister("initial", kRegistrarIdentifier);
    EXPECT_EQ(registered(), c.registeredAfter) << c.what;
    if (c.registeredAfter) {
      EXPECT_EQ(*library().hotKeyWithIdentifier(kRegistrarIdentifier), combo) << c.what;
      EXPECT_TRUE(store->boolForKey("FlagWarpMouseCursorShortCut")) << c.what;
    }
    store->set("FlagWarpMouseCursorShortCut", platform::PlistValue::boolean(true));
  }
}

TEST_F(HotKeyRegistrarTest, ReleasesReachOnlyOwnersThatAskForThem) {
  std::vector<bool> pointerHeard;
  registrar->add(app::OwnedHotKey::named(
      "moveMouseCursor", [&](const platform::HotKeyEvent& e) { pointerHeard.push_back(e.pressed); }, true));
  store->set("FlagWarpMouseCursorShortCut", platform::PlistValue::boolean(true));
  store->set("warpMouseCursorHotKey",
             settings::HotKeyRecord::withKey(13, platform::kModifierCommand, "w", "w").toPlist());
  store->set("FlagMoveMouseCursorShortCut", platform::PlistValue::boolean(true));
  store->set("moveMouseCursorHotKey",
             settings::HotKeyRecord::withKey(46, platform::kModifierControl, "m", "m").toPlist());
  registrar->registerAllInitial();
  for (const char* id : {kRegistrarIdentifier, "Zentile.hotkey.moveMouseCursor"}) {
    ASSERT_TRUE(library().press(id));
    ASSERT_TRUE(library().release(id));
  }
  rt.drain();
  EXPECT_EQ(heard, std::vector<bool>({true}));
  EXPECT_EQ(pointerHeard, std::vector<bool>({true, false}));
}

}  // namespace

// Setting hot keys aside while the owner's panel has the keyboard, and the recording commands that
// arrive meanwhile: each case starts with the key registered (or not) and the panel shown.
TEST_F(HotKeyRegistrarTest, SetAsideHotKeysComeBackWhenThePanelGoes) {
  auto owned = app::OwnedHotKey::named("windowListAlt1", [](const platform::HotKeyEvent&) {});
  owned.canBeSetAside = true;
  registrar->add(owned);
  const std::string id = owned.identifier;
  bool panelShows = true;
  registrar->setPanelShows([&panelShows] { return panelShows; });
  const auto recordOf = [](int keyCode) {
    return settings::HotKeyRecord::withKey(keyCode, platform::kModifierCommand, "x", "x").toPlist();
  };
  const platform::KeyCombo combo13{13, platform::kHotKeyCmdKey}, combo14{14, platform::kHotKeyCmdKey};

  struct SetAsideCase {
    const char* name;
    bool registeredBefore;  // the hot key (key 13) is registered, switch on
    std::function<void()> whilePanelShows;
    bool refuseAtClose;
    // Expectations.
    bool setAsideWhileShown, registeredWhileShown, switchAfter;
    std::optional<platform::KeyCombo> registeredAfter;
  };
  const SetAsideCase cases[] = {
      {"set aside and back", true, [&] { registrar->setAside(id); }, false, true, false, true, combo13},
      {"not registered: nothing", false, [&] { registrar->setAside(id); }, false, false, false, true, std::nullopt},
      {"a hot key of no panel", true, [&] { registrar->setAside(kRegistrarIdentifier); }, false, false, true, true,
       combo13},
      {"recorded anew: parked", true,
       [&] {
         registrar->setAside(id);
         registrar->updateHotKeyRegister("beginRecording", id);
         store->set("windowListAlt1HotKey", recordOf(14));
         registrar->updateHotKeyRegister("endRecording", id);
       },
       false, true, false, true, combo14},
      {"switched on: parked", false,
       [&] {
         store->set("FlagWindowListAlt1ShortCut", platform::PlistValue::boolean(false));
         registrar->updateHotKeyRegister("register", id);
       },
       false, true, false, true, combo13},
      {"taken away: dropped", true,
       [&] {
         registrar->setAside(id);
         registrar->updateHotKeyRegister("unregister", id);
       },
       false, false, false, false, std::nullopt},
      // A refusal the user did not ask for keeps the switch; the log tells it.
      {"refused at close", true, [&] { registrar->setAside(id); }, true, true, false, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    panelShows = true;
    library().unregisterHotKey(id);
    library().unregisterHotKey(kRegistrarIdentifier);
    library().holdElsewhere(combo13, false);
    store->set("FlagWindowListAlt1ShortCut", platform::PlistValue::boolean(true));
    store->set("windowListAlt1HotKey", recordOf(13));
    if (c.registeredBefore) {
      ASSERT_TRUE(library().registerHotKey({id, combo13, {}, false}));
    }
    c.whilePanelShows();
    EXPECT_EQ(registrar->isSetAside(id), c.setAsideWhileShown);
    EXPECT_EQ(library().hotKeyWithIdentifier(id).has_value(), c.registeredWhileShown);
    panelShows = false;
    if (c.refuseAtClose) library().holdElsewhere(combo13);
    zentile_test::LogCapture log("zentile.app");
    registrar->registerSetAside();
    EXPECT_EQ(log.count("could not be registered again; it stays switched on"), c.refuseAtClose ? 1 : 0) << log.text();
    EXPECT_FALSE(registrar->isSetAside(id));
    EXPECT_EQ(library().hotKeyWithIdentifier(id), c.registeredAfter);
    EXPECT_EQ(store->boolForKey("FlagWindowListAlt1ShortCut"), c.switchAfter);
  }
}

namespace {

// What the held list says of the warp hot key: its record, or nothing.
std::optional<settings::HeldHotKeyRecord> heldWarpKey() {
  for (const auto& r : app::HotKeyRegistrar::heldHotKeys())
    if (r.identifier == kRegistrarIdentifier) return r;
  return std::nullopt;
}

TEST_F(HotKeyRegistrarTest, AHeldKeyIsListedUntilItRegistersIsSwitchedOffOrLosesItsKey) {
  int changes = 0;
  app::HotKeyRegistrar::setHeldHotKeysChanged([&changes] { ++changes; });
  store->set("FlagWarpMouseCursorShortCut", platform::PlistValue::boolean(true));
  store->set(
      "warpMouseCursorHotKey",
      settings::HotKeyRecord::withKey(13, platform::kModifierCommand | platform::kModifierOption, "w", "w").toPlist());
  const settings::HeldHotKeyRecord held{kRegistrarIdentifier,
                                        13,
                                        platform::kModifierCommand | platform::kModifierOption,
                                        "",
                                        platform::HotKeyRefusal::HeldElsewhere,
                                        ""};

  // Held by another program at start: listed, told once; trying again while it is held tells nothing.
  library().holdElsewhere(combo);
  registrar->updateHotKeyRegister("initial", kRegistrarIdentifier);
  EXPECT_EQ(heldWarpKey(), held);
  EXPECT_EQ(changes, 1);
  registrar->updateHotKeyRegister("reEnableTemporarily", kRegistrarIdentifier);
  EXPECT_EQ(heldWarpKey(), held);
  EXPECT_EQ(changes, 1);

  // Freed and switched on again: registered, off the list.
  library().holdElsewhere(combo, false);
  registrar->updateHotKeyRegister("enableShortCut", kRegistrarIdentifier);
  EXPECT_TRUE(registered());
  EXPECT_EQ(heldWarpKey(), std::nullopt);
  EXPECT_EQ(changes, 2);

  // Another of Zentile's own hot keys has the combination: listed with it as the holder.
  library().unregisterHotKey(kRegistrarIdentifier);
  ASSERT_TRUE(library().registerHotKey({"Zentile.hotkey.other", combo, {}, false}));
  registrar->updateHotKeyRegister("initial", kRegistrarIdentifier);
  ASSERT_TRUE(heldWarpKey());
  EXPECT_EQ(heldWarpKey()->holder, "Zentile.hotkey.other");
  library().unregisterHotKey("Zentile.hotkey.other");

  // Switched off, or left without a key: off the list, though never registered.
  registrar->updateHotKeyRegister("unregister", kRegistrarIdentifier);
  EXPECT_EQ(heldWarpKey(), std::nullopt);
  library().holdElsewhere(combo);
  store->set("FlagWarpMouseCursorShortCut", platform::PlistValue::boolean(true));
  registrar->updateHotKeyRegister("initial", kRegistrarIdentifier);
  ASSERT_TRUE(heldWarpKey());
  store->set("warpMouseCursorHotKey", settings::HotKeyRecord::none().toPlist());
  registrar->updateHotKeyRegister("endRecording", kRegistrarIdentifier);
  EXPECT_EQ(heldWarpKey(), std::nullopt);
  library().holdElsewhere(combo, false);
  app::HotKeyRegistrar::setHeldHotKeysChanged(nullptr);
}

TEST_F(HotKeyRegistrarTest, EachRefusalIsMarkedReportedAndListedWithItsOwnReason) {
  using platform::HotKeyRefusal;
  struct Case {
    const char* name;
    std::int32_t keyCode;
    HotKeyRefusal reason;
    const char* holder;
  } cases[] = {
      {"another program holds it", 13, HotKeyRefusal::HeldElsewhere, ""},
      {"another of Zentile's keys has it", 13, HotKeyRefusal::TakenHere, "Zentile.hotkey.other"},
      {"no key of this keyboard", 0x10000, HotKeyRefusal::NoSuchKey, ""},
  };
  const auto flags = platform::kModifierCommand | platform::kModifierOption;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::KeyCombo keys{c.keyCode, combo.modifiers};
    if (c.reason == HotKeyRefusal::HeldElsewhere) library().holdElsewhere(keys);
    if (c.reason == HotKeyRefusal::TakenHere) {
      ASSERT_TRUE(library().registerHotKey({c.holder, keys, {}, false}));
    }
    store->set("FlagWarpMouseCursorShortCut", platform::PlistValue::boolean(true));
    store->set("warpMouseCursorHotKey", settings::HotKeyRecord::withKey(c.keyCode, flags, "w", "w").toPlist());
    const settings::HeldHotKeyRecord held{kRegistrarIdentifier, c.keyCode, flags, c.holder, c.reason, ""};

    // At the start: marked and listed for the notice with its reason.
    (void)app::HotKeyRegistrar::takeRefusedHotKeys();
    registrar->updateHotKeyRegister("initial", kRegistrarIdentifier);
    EXPECT_EQ(heldWarpKey(), held);
    const auto refused = app::HotKeyRegistrar::takeRefusedHotKeys();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].reason, c.reason);
    EXPECT_EQ(refused[0].holder, c.holder);

    // Switched on in the settings, which show the report: it carries the same reason.
    reports->reportSeen = true;
    reports->lastReason.reset();
    registrar->updateHotKeyRegister("enableShortCut", kRegistrarIdentifier);
    EXPECT_EQ(reports->lastReason, c.reason);
    EXPECT_EQ(heldWarpKey(), held);

    registrar->updateHotKeyRegister("unregister", kRegistrarIdentifier);
    EXPECT_EQ(heldWarpKey(), std::nullopt);
    library().holdElsewhere(keys, false);
    library().unregisterHotKey(c.holder);
  }
}

TEST_F(HotKeyRegistrarTest, AKeyRegisteredWithoutARegistrarIsMarkedAndListedByItsName) {
  const std::string preset = "Zentile.hotkey.windowOperationPresetItem2";
  library().holdElsewhere(combo);
  ASSERT_FALSE(library().registerHotKey({preset, combo, {}, false}));
  (void)app::HotKeyRegistrar::takeRefusedHotKeys();
  zentile_test::LogCapture log("zentile.app");
  const auto refusal = app::HotKeyRegistrar::noteRefused(preset, combo, "Left half", true);
  EXPECT_EQ(refusal.reason, platform::HotKeyRefusal::HeldElsewhere);
  EXPECT_EQ(log.count("the hot key " + preset + " (Left half) is held by another program"), 1) << log.text();
  const auto markOf = [&] {
    std::optional<settings::HeldHotKeyRecord> mark;
    for (const auto& r : app::HotKeyRegistrar::heldHotKeys())
      if (r.identifier == preset) mark = r;
    return mark;
  };
  ASSERT_TRUE(markOf());
  EXPECT_EQ(markOf()->name, "Left half");
  const auto listed = app::HotKeyRegistrar::takeRefusedHotKeys();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].name, "Left half");

  // A later pass (the editor closed) marks it again but adds nothing to the start's notice.
  app::HotKeyRegistrar::noteRefused(preset, combo, "Left half", false);
  EXPECT_TRUE(app::HotKeyRegistrar::takeRefusedHotKeys().empty());
  app::HotKeyRegistrar::forgetHeld(preset);
  EXPECT_FALSE(markOf());
  library().holdElsewhere(combo, false);
}

}  // namespace
