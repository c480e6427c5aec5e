// The list's saved-state rules on a private settings store with the registered defaults: the
// current set's remove-or-write, the default set saved and restored, the favourite's stored form
// and message, the recent-use sections and the order pop-up.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/localization.h"
#include "features/window_list/order/list_state.h"
#include "features/window_list/window_list_controller.h"
#include "platform/settings_store/settings_store.h"
#include "settings/my_user_registration_defaults.h"

namespace {

using platform::PlistValue;
using window_list::FilterBar;

class ListStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SettingsStore::Options o;
    o.directory = dir.path().toStdString();
    o.watch = false;
    o.shared = false;
    store = platform::SettingsStore::open("org.zentile.Zentile", o);
    settings::MyUserRegistrationDefaults::registerDefaults(*store);
  }
  std::vector<std::string> storedKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : store->storedValues()) keys.push_back(key);
    return keys;
  }
  // A bar with desktops 1 and 2 and the full-screen segment, and the applications Alpha and Beta.
  static FilterBar bar() {
    FilterBar b;
    b.spaceTags = {0, -1, 1, 2, -2};
    b.appSegments = {{0, ""}, {-1, ""}, {101, "Alpha"}, {102, "Beta"}};
    return b;
  }
  static std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    std::string name = path.substr(slash + 1);
    return name.substr(0, name.rfind('.'));
  }
  QTemporaryDir dir;
  std::shared_ptr<platform::SettingsStore> store;
};

TEST_F(ListStateTest, TheCurrentSetAtItsDefaultsLeavesNoKeyAndOtherwiseIsWritten) {
  window_list::saveCurrentSet(*store, FilterBar{}, window_list::ListConditions{});
  EXPECT_TRUE(storedKeys().empty());

  FilterBar b;
  b.onlyMainWindow = true;
  b.minimizedIndex = 1;
  b.orderTag = 3;
  window_list::ListConditions selection;
  selection.spaceSelectedTag = 2;
  selection.appSelectedTag = -2;
  selection.appSelectedName = "Alpha";
  window_list::saveCurrentSet(*store, b, selection);
  EXPECT_TRUE(store->storedObject("FlagOnlyMainWindow").toBool());
  EXPECT_EQ(store->storedObject("WindowListMinimizedWindowIndex").toInt(), 1);
  EXPECT_EQ(store->storedObject("WindowListOrder").toInt(), 3);
  EXPECT_EQ(store->storedObject("WindowListSpaceSelectedTag").toInt(), 2);
  EXPECT_EQ(store->storedObject("WindowListAppSelectedName").toString(), "Alpha");
  EXPECT_TRUE(store->storedObject("FlagExcludeChildWindow").isNone());

  // Loaded back whole, the order and flags included.
  const auto loaded = window_list::loadCurrentSet(*store);
  EXPECT_TRUE(loaded.onlyMainWindow);
  EXPECT_EQ(loaded.order, 3);
  EXPECT_EQ(loaded.appSelectedTag, -2);
}

TEST_F(ListStateTest, TheDefaultSetSavedComesBackByTheSameSegments) {
  std::vector<window_list::WindowListWindowRecord> records(1);
  records[0].pid = 102;
  records[0].path = "/home/u/Applications/Beta.app";
  struct Case {
    const char* what;
    std::int32_t space, app;
    std::int64_t spaceKind, appKind;
    PlistValue spaceTag, path;  // stored values (None: removed or untouched)
    std::int32_t restoredSpace, restoredApp;
  };
  const Case cases[] = {
      {"all at defaults", 0, 0, 0, 0, {}, {}, 0, 0},
      {"desktop 1: its tag equals the registered 1", 2, 0, 2, 0, {}, {}, 2, 0},
      {"desktop 2 and the active application", 3, 1, 2, 1, PlistValue::integer(2), {}, 3, 1},
      {"full-screen spaces and Beta", 4, 3, 2, 2, PlistValue::integer(-2),
       PlistValue::string("~/Applications/Beta.app"), 4, 3},
      {"Alpha has no record: all applications", 1, 2, 1, 0, {}, {}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& key : storedKeys()) store->remove(key);
    FilterBar saved = bar();
    saved.spaceSelected = c.space;
    saved.appSelected = c.app;
    window_list::saveDefaultSet(*store, saved, records, "/home/u");
    const PlistValue spaceKind = store->storedObject("DefaultWindowListSpaceIndex");
    EXPECT_EQ(spaceKind.isNone() ? 0 : spaceKind.toInt(), c.spaceKind);
    const PlistValue appKind = store->storedObject("DefaultWindowListAppIndex");
    EXPECT_EQ(appKind.isNone() ? 0 : appKind.toInt(), c.appKind);
    EXPECT_EQ(store->storedObject("DefaultWindowListSpaceSelectedTag"), c.spaceTag);
    EXPECT_EQ(store->storedObject("DefaultWindowListAppSelectedPath"), c.path);
    EXPECT_TRUE(store->storedObject("FlagDefaultExcludeChildWindow").isNone());

    FilterBar restored = bar();
    restored.spaceSelected = restored.appSelected = 1;
    restored.onlyMainWindow = true;
    window_list::restoreDefaultSet(*store, restored, "/home/u", nameOf, "Gamma");
    EXPECT_EQ(restored.spaceSelected, c.restoredSpace);
    EXPECT_EQ(restored.appSelected, c.restoredApp);
    EXPECT_FALSE(restored.onlyMainWindow);
    EXPECT_EQ(restored.orderTag, saved.orderTag);
  }
  // A stored application that has no segment but is the active one selects the active segment; a
  // desktop that no longer exists selects all spaces.
  store->set("DefaultWindowListAppIndex", PlistValue::integer(2));
  store->set("DefaultWindowListAppSelectedPath", PlistValue::string("~/Applications/Gamma.app"));
  store->set("DefaultWindowListSpaceIndex", PlistValue::integer(2));
  store->set("DefaultWindowListSpaceSelectedTag", PlistValue::integer(7));
  FilterBar restored = bar();
  window_list::restoreDefaultSet(*store, restored, "/home/u", nameOf, "Gamma");
  EXPECT_EQ(restored.appSelected, 1);
  EXPECT_EQ(restored.spaceSelected, 0);
}

TEST_F(ListStateTest, TheFavouriteLoadsOnlyAnExistingPathAndItsMessageIsChecked) {
  const auto exists = [](const std::string& path) { return path == "/home/u/Apps/Edit.app"; };
  store->set("FavoriteWindowDict", PlistValue::dictionary({{"path", PlistValue::string("~/Apps/Edit.app")},
                                                           {"title", PlistValue::string("notes")}}));
  auto loaded = window_list::loadFavorite(*store, "/home/u", exists);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->path, "/home/u/Apps/Edit.app");
  // An import with the same favourite keeps the element found meanwhile; another path that names
  // no file drops it.
  loaded->pid = 42;
  EXPECT_EQ(window_list::reloadFavorite(loaded, *store, "/home/u", exists)->pid, 42);
  store->set("FavoriteWindowDict", PlistValue::dictionary({{"path", PlistValue::string("/gone.app")},
                                                           {"title", PlistValue::string("notes")}}));
  EXPECT_FALSE(window_list::reloadFavorite(loaded, *store, "/home/u", exists));
  window_list::saveFavorite(*store, loaded, "/home/u");
  EXPECT_EQ(store->storedObject("FavoriteWindowDict")["path"].toString(), "~/Apps/Edit.app");
  window_list::saveFavorite(*store, std::nullopt, "/home/u");
  EXPECT_TRUE(store->storedObject("FavoriteWindowDict").isNone());

  const auto text = [](const char* s) { return PlistValue::string(s); };
  const platform::PlistDictionary good{{"sender", text("setFavoriteWindow")},
                                       {"path", text("/home/u/Apps/Edit.app")},
                                       {"title", text("notes")},
                                       {"pid", PlistValue::integer(42)},
                                       {"windowID", PlistValue::integer(7)}};
  struct Case {
    const char* what;
    const char* key;
    PlistValue value;
    bool accepted;
  };
  const Case cases[] = {
      {"well formed", nullptr, {}, true},
      {"clear needs nothing else", "sender", text("clearFavoriteWindow"), true},
      {"unknown sender", "sender", text("dropTables"), false},
      {"sender not text", "sender", PlistValue::integer(1), false},
      {"path not text", "path", PlistValue::integer(1), false},
      {"path names no file", "path", text("/etc/nothing.app"), false},
      {"title not text", "title", PlistValue::boolean(true), false},
      {"pid zero", "pid", PlistValue::integer(0), false},
      {"pid negative", "pid", PlistValue::integer(-5), false},
      {"pid too large", "pid", PlistValue::integer(1LL << 40), false},
      {"pid as text", "pid", text("42"), false},
      {"window number zero", "windowID", PlistValue::integer(0), false},
      {"window number a fraction", "windowID", PlistValue::real(7.5), false},
  };
  for (const auto& c : cases) {
    platform::PlistDictionary info = good;
    if (c.key) info[c.key] = c.value;
    std::string why;
    const auto update = window_list::parseFavoriteUpdate(info, exists, &why);
    EXPECT_EQ(update.has_value(), c.accepted) << c.what;
    EXPECT_EQ(why.empty(), c.accepted) << c.what;
  }
}

TEST_F(ListStateTest, SectionsOrderItemsAndSenders) {
  core::setLocalizationTable({{"nowString", "Now"},
                              {"minuteString", " min"},
                              {"minutesString", " min"},
                              {"hourString", " hour"},
                              {"weekString", " week"}});
  using S = window_list::RecentUseSeparator;
  const double last = std::numeric_limits<double>::max();
  std::vector<bool> switches(11, false);
  EXPECT_EQ(window_list::recentUseSeparators(switches), (std::vector<S>{{last, "Now"}}));
  switches[1] = switches[4] = switches[10] = true;  // 3 min, 1 hour, 1 week
  EXPECT_EQ(window_list::recentUseSeparators(switches),
            (std::vector<S>{{180, "Now"}, {3600, "3 min"}, {604800, "1 hour"}, {last, "1 week"}}));
  core::resetLocalizationTable();
  EXPECT_EQ(window_list::separatorSwitches(*store), std::vector<bool>(11, true));

  using P = window_list::OrderPopUp;
  // The registered list reorders the items; a hidden selected item gives way to the first shown.
  EXPECT_EQ(window_list::arrangeOrderPopUp({{0, 1, 2, 3, 4, 5}, {}, 2}, window_list::defaultOrderItemList()),
            (P{{0, 1, 4, 2, 3, 5}, {}, 2}));
  EXPECT_EQ(window_list::arrangeOrderPopUp({{0, 1, 2, 3, 4, 5}, {}, 2}, {{2, false}, {3, true}, {9, true}}),
            (P{{2, 3, 0, 1, 4, 5}, {2}, 3}));
  EXPECT_EQ(window_list::arrangeOrderPopUp({{0, 1}, {}, 0}, {{0, false}, {9, true}}), (P{{0, 1}, {0}, std::nullopt}));
  EXPECT_EQ(*window_list::readOrderItemList(*store), window_list::defaultOrderItemList());

  using H = window_list::HotKeySender;
  const auto sender = [](const char* id, std::uint32_t mods, bool keep) {
    const H h = window_list::hotKeySender(id, mods, keep);
    return std::make_pair(h.code, h.altType);
  };
  EXPECT_EQ(sender("Zentile.hotkey.windowList", 2048, false), std::make_pair(2, 0));
  EXPECT_EQ(sender("Zentile.hotkey.windowListAlt1", 0, false), std::make_pair(5, 1));
  EXPECT_EQ(sender("Zentile.hotkey.windowListAlt2", 2048, true), std::make_pair(5, 2));
  EXPECT_EQ(sender("Zentile.hotkey.favoriteWindow", 2048, false).first, -1);
  EXPECT_EQ(window_list::rowShowMask(true, false, true), 5);
}

}  // namespace
