// The open window list's model as tables: items derived from records, the search's special
// characters and matching, the orders' sort keys, sections with their recent-use buckets, the
// rebuild's filtering and selection by trigger, the order change, and the initial selection modes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.h"
#include "features/window_list/order/list_item.h"
#include "features/window_list/order/list_order.h"
#include "features/window_list/order/list_rebuild.h"
#include "features/window_list/order/list_search.h"
#include "features/window_list/order/list_selection.h"

namespace {

using namespace window_list;

// Icons by size, so a test sees which cache answered; pid 99 has no icon.
class ListModelIcons : public ListIconSource {
 public:
  static QImage square(int side) {
    QImage i(side, side, QImage::Format_ARGB32);
    i.fill(Qt::red);
    return i;
  }
  QImage itemIcon(const WindowListWindowRecord& r) override { return r.pid == 99 ? QImage() : square(26); }
  QImage itemMiniIcon(const WindowListWindowRecord& r) override { return r.pid == 99 ? QImage() : square(20); }
  QImage itemSpaceIcon(std::int32_t, std::int32_t) override { return square(21); }
  QImage itemSpaceMiniIcon(std::int32_t, std::int32_t) override { return square(16); }
  QImage recordIcon(const WindowListWindowRecord&) override { return square(32); }
};

WindowListWindowRecord listRecord(const std::string& owner, const std::string& title, std::int32_t pid,
                                  std::int32_t number, double date) {
  WindowListWindowRecord r;
  r.owner = owner;
  r.title = title;
  r.pid = pid;
  r.number = number;
  r.date = date;
  r.appDate = date;
  r.spaces = kPlaceOnScreen;
  r.spaceIndex = 1;
  r.spaceIndexNumber = 1;
  r.spaceID = 11;
  r.onCurrentSpace = true;
  r.addIndex = static_cast<std::uint64_t>(number);
  r.path = "/usr/share/applications/" + owner + ".app";
  return r;
}

class ListModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::setLocalizationTable({{"nowString", "Now"},
                                {"minuteString", " min"},
                                {"minutesString", " min"},
                                {"hourString", " hour"},
                                {"hoursString", " hours"},
                                {"dayString", " day"},
                                {"daysString", " days"},
                                {"weekString", " week"},
                                {"desktopFormatString", "Desktop %@"},
                                {"andString", " and "},
                                {"currentSpaceString_awakeFromOrvan_WindowListController", "Current"},
                                {"activeAppString_rearrangeWindowListArrayController_WindowListController", "Active"},
                                {"showDesktopString_openWindowList_WindowListController", "Show Desktop"}});
  }
  void TearDown() override { core::resetLocalizationTable(); }
  ListModelIcons icons;
};

TEST_F(ListModelTest, ItemsDeriveTheirKeysFromTheRecord) {
  struct Case {
    const char* name;
    std::function<void(WindowListWindowRecord&)> edit;
    int mask;
    const char* title;
    const char* spaceText;
    std::uint32_t frameType;
    int iconSide, miniSide, spaceSide;  // 0: none
  };
  using R = WindowListWindowRecord&;
  // clang-format off
  const Case cases[] = {
    {"untitled, named app",  [](R r) { r.title = "(Untitled)"; }, 0, "Notes - (Untitled)", "1", 0, 26, 0, 0},
    {"untitled, no name",    [](R r) { r.title = "(Untitled)"; r.owner = ""; }, 0, "(Untitled)", "1", 0, 26, 0, 0},
    {"unreadable title",     [](R r) { r.title = "(null)"; }, 0, "Notes - (null)", "1", 0, 26, 0, 0},
    {"a title like a format", [](R r) { r.title = "%@ - %@"; }, 0, "%@ - %@", "1", 0, 26, 0, 0},
    {"space 3",              [](R r) { r.spaceIndex = 3; }, 0, "Todo", "3", 0, 26, 0, 0},
    {"full-screen space",    [](R r) { r.spaceIndex = 0; r.spacePID = 7; }, 0, "Todo", "", 0, 26, 0, 21},
    {"minimised, hidden",    [](R r) { r.minimized = r.hidden = true; }, 2, "Todo", "1", 3, 0, 20, 0},
    {"hidden full screen",   [](R r) { r.hidden = r.fullscreen = true; }, 2, "Todo", "1", 0, 26, 0, 0},
    {"mark off",             [](R r) { r.minimized = r.hidden = true; }, 1, "Todo", "1", 0, 26, 0, 0},
    {"no icon",              [](R r) { r.pid = 99; }, 0, "Todo", "1", 0, 0, 0, 0},
    {"no icon, minimised",   [](R r) { r.pid = 99; r.minimized = true; }, 2, "Todo", "1", 2, 0, 0, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    WindowListWindowRecord r = listRecord("Notes", "Todo", 5, 1, 100);
    c.edit(r);
    const WindowListItem item = buildItem(r, {c.mask, 11, 5}, &icons);
    EXPECT_EQ(item.itemTitle, QString::fromUtf8(c.title)) << c.name;
    EXPECT_EQ(item.spaceIndexString, QString::fromUtf8(c.spaceText)) << c.name;
    EXPECT_EQ(item.frameType, c.frameType) << c.name;
    EXPECT_EQ(item.itemIcon.width(), c.iconSide) << c.name;
    EXPECT_EQ(item.itemMiniIcon.width(), c.miniSide) << c.name;
    EXPECT_EQ(item.itemSpaceIcon.width(), c.spaceSide) << c.name;
    EXPECT_EQ(item.dict, &r) << c.name;
    EXPECT_FALSE(item.searchLocation) << c.name;
  }
  // An update after the window was minimised keeps the normal icon and adds the small one.
  WindowListWindowRecord r = listRecord("Notes", "Todo", 5, 1, 100);
  WindowListItem item = buildItem(r, {2, 11, 5}, &icons);
  r.minimized = true;
  r.spaceIndex = 0;
  r.spacePID = 8;
  updateItem(item, {2, 12, 5}, &icons);
  EXPECT_EQ(item.frameType, 2u);
  EXPECT_FALSE(item.itemIcon.isNull());
  EXPECT_FALSE(item.itemMiniIcon.isNull());
  EXPECT_FALSE(item.nowSpace);
  EXPECT_TRUE(item.spaceIndexString.isEmpty());
  EXPECT_FALSE(item.itemSpaceIcon.isNull());
  r.spaceIndex = 2;
  updateItem(item, {2, 12, 5}, &icons);
  EXPECT_TRUE(item.itemSpaceIcon.isNull());
}

TEST_F(ListModelTest, SpecialCharactersAreWholeCharacters) {
  SearchSettings s;
  const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");  // a character outside the basic plane
  SearchSettings wide = s;
  wide.allWindowsCharacter = specialCharacter(clef.toStdString() + "x");
  EXPECT_EQ(wide.allWindowsCharacter, clef);
  EXPECT_EQ(specialCharacter("(null)"), QString());
  EXPECT_EQ(specialCharacter(""), QString());
  struct Case {
    const char* name;
    const SearchSettings* settings;
    QString text;
    QString s;
    SearchMode mode;
  };
  SearchSettings off = s;
  off.specialCharacters = false;
  SearchSettings active = s;
  active.activeSpaceCharacter = QStringLiteral("@");
  active.activeSpaceSuffix = true;
  // clang-format off
  const Case cases[] = {
    {"plain",                    &s, "mail", "mail", SearchMode::Plain},
    {"all windows alone",        &s, "/", "", SearchMode::AllWindows},
    {"all windows before",       &s, "/mail", "mail", SearchMode::AllWindows},
    {"all windows after",        &s, "mail/", "mail", SearchMode::AllWindows},
    {"typed command",            &s, ";3", "", SearchMode::TypedCommand},
    {"special characters off",   &off, "/mail", "/mail", SearchMode::Plain},
    {"active space before",      &active, "@mail", "mail", SearchMode::ActiveSpace},
    {"both after: all wins",     &active, "mail@/", "mail", SearchMode::AllWindows},
    {"active after all",         &active, "mail/@", "mail/", SearchMode::ActiveSpace},
    {"wide character after",     &wide, "mail" + clef, "mail", SearchMode::AllWindows},
    {"wide character before",    &wide, clef + "mail", "mail", SearchMode::AllWindows},
    {"half a wide character",    &wide, "mail" + clef.left(1), "mail" + clef.left(1), SearchMode::Plain},
  };
  // clang-format on
  for (const auto& c : cases) {
    const SearchState st = deriveSearchState(c.text, true, *c.settings);
    EXPECT_EQ(st.text, c.s) << c.name;
    EXPECT_EQ(st.mode, c.mode) << c.name;
  }
  EXPECT_EQ(deriveSearchState("/mail", false, s).text, QString());
  EXPECT_EQ(textWithoutTargetCharacter("/mail", false, s), QString("mail"));
  EXPECT_EQ(textWithoutTargetCharacter("mail/", false, s), QString("mail"));
  EXPECT_EQ(textWithoutTargetCharacter("@mail", false, active), std::nullopt);
  EXPECT_EQ(textWithoutTargetCharacter("@mail", true, active), QString("mail"));
  EXPECT_EQ(textWithoutTargetCharacter("mail" + clef, false, wide), QString("mail"));
}

TEST_F(ListModelTest, SearchMatchesSpacesApplicationsAndTitles) {
  std::vector<WindowListWindowRecord> rs = {
      listRecord("Browser", "Start Page", 5, 1, 100),    // 0: current space 1, active app
      listRecord("Terminal", "bash", 6, 2, 90),          // 1: space 3
      listRecord("Player", "Film", 7, 3, 80),            // 2: full screen
      listRecord("Viewer", "トーキョー", 8, 4, 70),      // 3: transliterated tōkyō
      listRecord("Office Suite", "Report 2", 9, 5, 60),  // 4: a blank in the name, a digit
  };
  rs[1].spaceIndex = 3;
  rs[1].onCurrentSpace = false;
  rs[2].spaceIndex = 0;
  rs[2].spacePID = 7;
  rs[2].onCurrentSpace = false;
  rs[3].onCurrentSpace = false;
  rs[3].spaceIndex = 2;
  rs[4].onCurrentSpace = false;
  rs[4].spaceIndex = 2;
  rs[4].path = "/opt/suite/soffice.app";
  SearchSettings s;
  SearchSettings forward = s;
  forward.forwardMatch = true;
  SearchSettings noLatin = s;
  noLatin.transformToLatin = false;
  SearchTextCache cache;
  cache.reset(rs.size());
  auto matches = [&](const QString& text, const SearchSettings& settings) {
    std::map<int, std::uint64_t> out;
    for (std::size_t i = 0; i < rs.size(); ++i)
      if (auto at = matchRecord(rs[i], cache.textsFor(i, rs[i], settings.transformToLatin), foldForSearch(text),
                                settings, {5}))
        out[static_cast<int>(i)] = *at;
    return out;
  };
  using M = std::map<int, std::uint64_t>;
  EXPECT_EQ(matches("0", s), (M{{0, 1}}));
  EXPECT_EQ(matches("3", s), (M{{1, 1}}));
  EXPECT_EQ(matches("2", s), (M{{3, 1}, {4, 1}}));  // desktop 2
  EXPECT_EQ(matches("full", s), (M{{2, 1}}));
  EXPECT_EQ(matches("screen", s), M{});                               // a later part of the word: names only
  EXPECT_EQ(matches(" ", s), (M{{0, 1}, {4, 7}}));                    // the active application; a blank in a name
  EXPECT_EQ(matches("TERM", s), (M{{1, 1}}));                         // case
  EXPECT_EQ(matches(QString::fromUtf8("ｔｅｒｍ"), s), (M{{1, 1}}));  // width
  EXPECT_EQ(matches("o-", s), (M{{3, 2}}));                           // the long vowel typed with a hyphen
  EXPECT_EQ(matches("o-", noLatin), M{});
  EXPECT_EQ(matches("soffice", s), (M{{4, 1}}));  // the bundle's file name
  EXPECT_EQ(matches("page", s), (M{{0, 7}}));
  EXPECT_EQ(matches("page", forward), M{});
  EXPECT_EQ(matches("start", forward), (M{{0, 0}}));
  EXPECT_EQ(matches("", s).size(), rs.size());
}

TEST_F(ListModelTest, EachOrderHasItsSortKeys) {
  using K = SortKey;
  OrderSettings s;
  auto keys = [](std::vector<SortDescriptor> v) { return v; };
  EXPECT_EQ(sortKeysFor(kOrderRecentUse, s), keys({{K::Desktop, true}, {K::Date, false}}));
  EXPECT_EQ(sortKeysFor(kOrderSpace, s), keys({{K::Desktop, true},
                                               {K::NowSpace, false},
                                               {K::OnCurrentSpace, false},
                                               {K::SpaceIndexNumber, true},
                                               {K::Hidden, true},
                                               {K::Minimized, true},
                                               {K::Date, false}}));
  OrderSettings other = s;
  other.spaceFirstActive = -1;
  other.spaceBottomMinimizedHidden = false;
  other.appNameFirstActive = false;
  other.appNameBottomMinimized = false;
  other.appActiveBottomMinimized = false;
  EXPECT_EQ(sortKeysFor(kOrderSpace, other),
            keys({{K::Desktop, true}, {K::NowSpace, false}, {K::SpaceIndexNumber, true}, {K::Date, false}}));
  EXPECT_EQ(sortKeysFor(kOrderApplicationName, s), keys({{K::Desktop, true},
                                                         {K::ActiveApp, false},
                                                         {K::Owner, true},
                                                         {K::Pid, true},
                                                         {K::Minimized, true},
                                                         {K::Date, false}}));
  EXPECT_EQ(sortKeysFor(kOrderApplicationName, other),
            keys({{K::Desktop, true}, {K::Owner, true}, {K::Pid, true}, {K::Date, false}}));
  EXPECT_EQ(sortKeysFor(kOrderTitle, s), keys({{K::Desktop, true}, {K::ItemTitle, true}, {K::Date, false}}));
  EXPECT_EQ(sortKeysFor(kOrderApplicationActive, other),
            keys({{K::Desktop, true}, {K::ActiveApp, false}, {K::AppDate, false}, {K::Pid, true}, {K::Date, false}}));
  EXPECT_EQ(sortKeysFor(kOrderFixed, s), keys({{K::Desktop, true}, {K::AddIndex, true}}));
  EXPECT_EQ(sortKeysFor(9, s), keys({{K::Desktop, true}, {K::Date, false}}));
  EXPECT_TRUE(isSeparated(kOrderRecentUse, s));
  EXPECT_FALSE(isSeparated(kOrderTitle, s));
  EXPECT_FALSE(isSeparated(kOrderFixed, s));
  EXPECT_FALSE(isSeparated(9, s));
}

TEST_F(ListModelTest, RecentUseSectionsCutAtStrictBounds) {
  std::vector<bool> flags(11, false);
  flags[0] = true;  // 1 minute
  flags[4] = true;  // 1 hour
  const auto seps = recentUseSeparators(flags);
  ASSERT_EQ(seps.size(), 3u);

  std::vector<WindowListWindowRecord> rs = {
      listRecord("A", "59 s", 5, 1, 1000 - 59), listRecord("A", "60 s", 5, 2, 1000 - 60),
      listRecord("B", "61 s", 6, 3, 1000 - 61), listRecord("B", "2 h", 6, 4, 1000 - 7200)};
  WindowListWindowRecord desk = listRecord("Finder", "Show Desktop", 1, -1, 2000);
  desk.spaces = kPlaceShowDesktop;
  rs.push_back(desk);
  std::vector<WindowListItem> items;
  for (auto& r : rs) items.push_back(buildItem(r, {0, 11, 5}, &icons));
  std::optional<std::vector<WindowListSection>> sections;
  ArrangeMemory memory;
  SectionFacts facts;
  facts.listDate = 1000;
  facts.separators = &seps;
  facts.icons = &icons;
  arrangeItems(items, sections, kOrderRecentUse, OrderSettings{}, facts, memory);
  ASSERT_TRUE(sections);
  ASSERT_EQ(sections->size(), 4u);
  EXPECT_EQ((*sections)[0].title, "Now");
  EXPECT_EQ((*sections)[0].count, 1u);
  EXPECT_EQ((*sections)[1].title, "1 min");
  EXPECT_EQ((*sections)[1].count, 2u);  // 60 s and 61 s: the bound is strict
  EXPECT_EQ((*sections)[2].title, "1 hour");
  EXPECT_EQ((*sections)[3].title, "Show Desktop");  // last and alone
  EXPECT_EQ(items.back().dict->number, -1);
  EXPECT_EQ(items.back().indexPath, (IndexPath{0, 3}));
  EXPECT_EQ(items[2].indexPath, (IndexPath{1, 1}));
  // The buckets stay with the records for this opening.
  facts.listDate = 5000;
  arrangeItems(items, sections, kOrderRecentUse, OrderSettings{}, facts, memory);
  EXPECT_EQ(sections->size(), 4u);

  // Separation off: one run of index paths; an empty list: no sections at all.
  OrderSettings off;
  off.activeSeparate = false;
  arrangeItems(items, sections, kOrderRecentUse, off, facts, memory);
  EXPECT_FALSE(sections);
  EXPECT_EQ(items[3].indexPath, (IndexPath{3, 0}));
  std::vector<WindowListItem> empty;
  arrangeItems(empty, sections, kOrderRecentUse, OrderSettings{}, facts, memory);
  EXPECT_FALSE(sections);
}

TEST_F(ListModelTest, SpaceAndApplicationSectionsAreTitled) {
  std::vector<WindowListWindowRecord> rs = {listRecord("Editor", "a", 5, 1, 100), listRecord("Editor", "b", 6, 2, 90),
                                            listRecord("Editor", "c", 5, 3, 80), listRecord("Player", "d", 7, 4, 70)};
  rs[1].spaceIndex = 3;
  rs[1].spaceIndexNumber = 3;
  rs[1].onCurrentSpace = false;
  rs[1].spaceID = 13;
  rs[3].spaceIndex = 0;
  rs[3].spacePID = 7;
  rs[3].spacePID2 = 8;
  rs[3].spaceIndexNumber = 50;
  rs[3].screenID = 2;
  rs[3].onCurrentSpace = false;
  rs[3].spaceID = 14;
  std::vector<WindowListItem> items;
  for (auto& r : rs) items.push_back(buildItem(r, {0, 11, 5}, &icons));
  std::optional<std::vector<WindowListSection>> sections;
  ArrangeMemory memory;
  SectionFacts facts;
  facts.displayNumbers = {{2, 2}};
  facts.applicationName = [](std::int32_t pid) {
    return pid == 7 ? QString("Player") : pid == 8 ? QString("Viewer") : QString();
  };
  facts.icons = &icons;
  arrangeItems(items, sections, kOrderSpace, OrderSettings{}, facts, memory);
  ASSERT_EQ(sections->size(), 3u);
  EXPECT_EQ((*sections)[0].title, "Desktop 1");
  EXPECT_EQ((*sections)[0].subTitle, QString("Current"));
  EXPECT_TRUE((*sections)[0].activeSpace);
  EXPECT_EQ((*sections)[0].count, 2u);
  EXPECT_EQ((*sections)[1].title, "Desktop 3");
  EXPECT_FALSE((*sections)[1].subTitle);
  EXPECT_EQ((*sections)[2].title, "Player and Viewer [2]");
  EXPECT_EQ((*sections)[2].tag, 1);
  EXPECT_EQ((*sections)[2].icon.width(), 16);
  // Two processes of one name: a section each, both titled with it; the active one first.
  arrangeItems(items, sections, kOrderApplicationName, OrderSettings{}, facts, memory);
  ASSERT_EQ(sections->size(), 3u);
  EXPECT_EQ((*sections)[0].title, "Editor");
  EXPECT_EQ((*sections)[0].subTitle, QString("Active"));
  EXPECT_EQ((*sections)[0].count, 2u);
  EXPECT_EQ((*sections)[1].title, "Editor");
  EXPECT_EQ((*sections)[1].tag, kOrderApplicationName);
  EXPECT_EQ((*sections)[2].title, "Player");
  // A full-screen space whose second application quit shows the first name alone.
  facts.applicationName = [](std::int32_t pid) { return pid == 7 ? QString("Player") : QString(); };
  facts.displayNumbers.clear();
  arrangeItems(items, sections, kOrderSpace, OrderSettings{}, facts, memory);
  EXPECT_EQ(sections->back().title, "Player");
}

// The views and the detail area as the rebuild calls them.
struct RecordingListHooks : ListViewHooks {
  std::vector<std::string> calls;
  void reloadCollection(std::size_t n) override { calls.push_back("reload " + std::to_string(n)); }
  void selectionDidChange() override { calls.push_back("detail"); }
  void updateMinHideIcon() override { calls.push_back("min-hide icon"); }
  void layoutSearchRow() override { calls.push_back("search row"); }
  void setFixedOrderButtons(bool enabled, bool rightClick) override {
    calls.push_back(std::string("buttons ") + (enabled ? "on" : "off") + (rightClick ? " right" : ""));
  }
};

class ListRebuildTest : public ListModelTest {
 protected:
  void SetUp() override {
    ListModelTest::SetUp();
    records = {listRecord("Browser", "News", 5, 1, 100), listRecord("Terminal", "bash", 6, 2, 90),
               listRecord("Browser", "Mail", 5, 3, 80), listRecord("Notes", "Todo", 7, 4, 70)};
    records[1].minimized = true;
    records[3].onCurrentSpace = false;
    records[3].spaceIndex = 2;
    model.open(&records);
    env.item = {0, 11, 5};
    env.icons = &icons;
    env.order.activeSeparate = false;
    controls.conditions.order = kOrderRecentUse;
  }
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& i : model.items) out.push_back(i.itemTitle.toStdString());
    return out;
  }
  std::string selected() const { return model.hasSelection() ? model.selectedItem()->itemTitle.toStdString() : "-"; }
  void rebuild(ListTrigger t) { rebuildList(model, t, controls, field, env, hooks); }
  void type(const QString& text) {
    field.text = text;
    searchFieldChanged(model, controls, field, env, hooks);
  }
  std::vector<WindowListWindowRecord> records;
  ListModel model;
  ListEnvironment env;
  FilterControls controls;
  SearchField field;
  RecordingListHooks hooks;
};

TEST_F(ListRebuildTest, ConditionsFilterAndSelectionFollowsTheTrigger) {
  rebuild(ListTrigger::Controller);
  EXPECT_EQ(titles(), (std::vector<std::string>{"News", "bash", "Mail", "Todo"}));
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"reload 4", "detail"}));
  model.selection = 2;  // Mail
  struct Case {
    const char* name;
    bool selectFirst;
    ListTrigger trigger;
    std::function<void(ListConditions&)> edit;
    std::vector<std::string> listed;
    const char* selected;
  };
  using C = ListConditions&;
  // clang-format off
  const Case cases[] = {
    {"space control keeps Mail",          false, ListTrigger::SpaceControl, [](C c) { c.spaceSelectedTag = -1; }, {"News", "bash", "Mail"}, "Mail"},
    {"select-first: space control",       true,  ListTrigger::SpaceControl, [](C c) { c.spaceSelectedTag = -1; }, {"News", "bash", "Mail"}, "News"},
    {"select-first: controller keeps",    true,  ListTrigger::Controller, [](C) {}, {"News", "bash", "Mail", "Todo"}, "Mail"},
    {"Mail filtered out: first item",     false, ListTrigger::AppControl, [](C c) { c.appSelectedTag = 6; }, {"bash"}, "bash"},
    {"active application",                false, ListTrigger::AppControl, [](C c) { c.appSelectedTag = -1; }, {"News", "Mail"}, "Mail"},
    {"only minimised",                    false, ListTrigger::MinimizedControl, [](C c) { c.minimizedIndex = 0; }, {"bash"}, "bash"},
    {"no minimised",                      false, ListTrigger::MinimizedControl, [](C c) { c.minimizedIndex = 1; }, {"News", "Mail", "Todo"}, "Mail"},
    {"desktop 2",                         false, ListTrigger::SpaceControl, [](C c) { c.spaceSelectedTag = 2; }, {"Todo"}, "Todo"},
    {"nothing admitted",                  false, ListTrigger::AppControl, [](C c) { c.appSelectedTag = 42; }, {}, "-"},
  };
  // clang-format on
  for (const auto& c : cases) {
    controls = {};
    controls.conditions.order = kOrderRecentUse;
    env.selectFirstAfterChange = false;
    rebuild(ListTrigger::Controller);
    model.selection = 2;
    env.selectFirstAfterChange = c.selectFirst;
    c.edit(controls.conditions);
    rebuild(c.trigger);
    EXPECT_EQ(titles(), c.listed) << c.name;
    EXPECT_EQ(selected(), c.selected) << c.name;
    EXPECT_EQ(model.selection <= model.items.size(), true) << c.name;
    for (const auto& i : model.items) EXPECT_FALSE(i.searchLocation) << c.name;
  }
  // Only-normal excludes negative levels and levels above 1.
  records[0].layer = -1;
  records[2].layer = 2;
  records[1].layer = 1;
  controls = {};
  controls.conditions.onlyNormalWindow = true;
  rebuild(ListTrigger::OnlyNormalItem);
  EXPECT_EQ(titles(), (std::vector<std::string>{"bash", "Todo"}));
  // Clicking the selected minimised segment again clears it.
  EXPECT_EQ(segmentAfterClick(0, 0), -1);
  EXPECT_EQ(segmentAfterClick(0, 1), 1);
  EXPECT_EQ(segmentAfterClick(-1, 0), 0);
}

TEST_F(ListRebuildTest, TheListMovesOntoACopyOfItsRecords) {
  // The opening builds the items once; the panel shows them over its own copy of the records.
  controls.conditions.order = kOrderRecentUse;
  env.order.activeSeparate = true;
  env.sections.listDate = 200;
  rebuild(ListTrigger::Controller);
  model.selection = 2;
  std::vector<WindowListWindowRecord> copy = records;
  const std::optional<ListModel> moved = model.over(copy);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->records, &copy);
  ASSERT_EQ(moved->items.size(), model.items.size());
  for (std::size_t i = 0; i < model.items.size(); ++i) {
    EXPECT_EQ(moved->items[i].dict, &copy[static_cast<std::size_t>(model.items[i].dict - records.data())]);
    EXPECT_EQ(moved->items[i].itemTitle, model.items[i].itemTitle);
  }
  EXPECT_EQ(moved->selection, 2u);
  EXPECT_EQ(moved->sections.has_value(), model.sections.has_value());
  for (const auto& entry : moved->arrangeMemory.dateIndex) {
    EXPECT_GE(entry.first, copy.data());
    EXPECT_LT(entry.first, copy.data() + copy.size());
  }
  EXPECT_EQ(moved->arrangeMemory.dateIndex.size(), model.arrangeMemory.dateIndex.size());
  // A vector that is not a copy of the records takes nothing.
  std::vector<WindowListWindowRecord> shorter(records.begin(), records.end() - 1);
  EXPECT_FALSE(model.over(shorter));
}

TEST_F(ListRebuildTest, SearchFiltersLocatesAndSelectsTheEarliestMatch) {
  controls.conditions.spaceSelectedTag = -1;  // the active space: Todo is left out
  rebuild(ListTrigger::Controller);
  model.selection = 0;
  hooks.calls.clear();
  type("a");  // "Terminal" matches by its name at 7 (before its title "bash"), "Mail" by its title at 2
  EXPECT_EQ(titles(), (std::vector<std::string>{"bash", "Mail"}));
  ASSERT_TRUE(model.items[0].searchLocation);
  EXPECT_EQ(*model.items[0].searchLocation, 7u);
  EXPECT_EQ(selected(), "Mail");
  // The all-windows character searches across the conditions, with its button image.
  type("o/");
  EXPECT_EQ(titles(), (std::vector<std::string>{"News", "Mail", "Todo"}));
  EXPECT_EQ(model.buttonImage, SearchButtonImage::AllWindows);
  // A condition change ends the search across all windows but keeps the word.
  controls.conditions.appSelectedTag = 7;
  rebuild(ListTrigger::AppControl);
  EXPECT_EQ(field.text, "o");
  EXPECT_EQ(model.beforeSearchString, "o");
  EXPECT_EQ(titles(), std::vector<std::string>{});
  controls.conditions.appSelectedTag = 0;
  rebuild(ListTrigger::AppControl);
  // A typed command does not rebuild; the button shows the command image.
  hooks.calls.clear();
  type(";2");
  EXPECT_TRUE(hooks.calls.empty());
  EXPECT_EQ(model.buttonImage, SearchButtonImage::TypedCommand);
  // The next rebuild lists what the conditions admit, as with an empty search.
  rebuild(ListTrigger::SpaceControl);
  EXPECT_EQ(titles(), (std::vector<std::string>{"News", "bash", "Mail"}));
  // The same text again does nothing.
  hooks.calls.clear();
  type(";2");
  EXPECT_TRUE(hooks.calls.empty());
  // Forward match selects the first item.
  env.search.forwardMatch = true;
  type("m");
  EXPECT_EQ(titles(), (std::vector<std::string>{"Mail"}));
  EXPECT_EQ(*model.items[0].searchLocation, 0u);
  EXPECT_EQ(selected(), "Mail");
}

TEST_F(ListRebuildTest, OrderChangeKeepsOrResetsTheSelection) {
  controls.conditions.order = kOrderTitle;
  rebuild(ListTrigger::Controller);
  EXPECT_EQ(titles(), (std::vector<std::string>{"bash", "Mail", "News", "Todo"}));
  model.selection = 2;  // News
  hooks.calls.clear();
  controls.conditions.order = kOrderFixed;
  changeOrder(model, ListTrigger::OrderPopUp, controls, field, env, hooks);
  EXPECT_EQ(titles(), (std::vector<std::string>{"News", "bash", "Mail", "Todo"}));
  EXPECT_EQ(selected(), "News");
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"reload 4", "buttons on", "search row"}));
  // Select-first from the pop-up selects the first item; the deferred rebuild runs when the
  // selection moved to another window.
  env.selectFirstAfterChange = true;
  model.selection = 0;
  model.changeListDelayFlag = true;
  controls.conditions.order = kOrderTitle;
  hooks.calls.clear();
  changeOrder(model, ListTrigger::OrderPopUp, controls, field, env, hooks);
  EXPECT_EQ(selected(), "bash");
  EXPECT_FALSE(model.changeListDelayFlag);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"reload 4", "reload 4", "detail", "search row"}));
  // No selection: the first item.
  model.selection = 9;
  changeOrder(model, ListTrigger::FixedOrderButton, controls, field, env, hooks);
  EXPECT_EQ(model.selection, 0u);
  // An empty list only tells the detail area.
  model.items.clear();
  hooks.calls.clear();
  changeOrder(model, ListTrigger::OrderPopUp, controls, field, env, hooks);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"detail", "search row"}));
  // The fixed-order buttons move ordinary windows with a place only.
  WindowListWindowRecord r = records[0];
  EXPECT_TRUE(fixedOrderMovable(kOrderFixed, &r));
  EXPECT_FALSE(fixedOrderMovable(kOrderTitle, &r));
  r.addIndex = 0;
  EXPECT_FALSE(fixedOrderMovable(kOrderFixed, &r));
  r.addIndex = 3;
  r.spaces = kPlaceShowDesktop;
  EXPECT_FALSE(fixedOrderMovable(kOrderFixed, &r));
  EXPECT_FALSE(fixedOrderMovable(kOrderFixed, nullptr));
}

TEST_F(ListRebuildTest, SearchRowMakesRoomForTheFixedOrderButtons) {
  SearchRowFrames now;
  now.searchField = {20, 400, 300, 22};
  now.scrollView = {10, 20, 420, 370};
  now.windowImageView = {440, 20, 200, 200};
  now.upButton = {0, 0, 24, 28};
  now.downButton = {0, 0, 24, 28};
  const SearchRowFrames fixed = searchRowLayout(kOrderFixed, now);
  EXPECT_EQ(fixed.downButton, (platform::Rect{430 - 7 - 24, 396, 24, 28}));
  EXPECT_EQ(fixed.upButton, (platform::Rect{399 + 5 - 24, 396, 24, 28}));
  EXPECT_EQ(fixed.searchField, (platform::Rect{20, 400, 380 - 6 - 20, 22}));
  const SearchRowFrames other = searchRowLayout(kOrderTitle, fixed);
  EXPECT_EQ(other.upButton, (platform::Rect{650, 396, 24, 28}));
  EXPECT_EQ(other.downButton, (platform::Rect{669, 396, 24, 28}));
  EXPECT_EQ(other.searchField, (platform::Rect{20, 400, 430 - 9 - 20, 22}));
}

TEST_F(ListRebuildTest, InitialSelectionModesAndFallbacks) {
  WindowListWindowRecord desk = listRecord("Notes", "Show Desktop", 7, -1, 0);
  desk.spaces = kPlaceShowDesktop;
  records.push_back(desk);
  model.open(&records);
  controls.conditions.order = kOrderRecentUse;
  rebuild(ListTrigger::Controller);  // News, bash, Mail, Todo, Show Desktop
  InitialSelectionFacts f;
  f.activePid = 5;
  auto pick = [&](const InitialSelectionFacts& facts) {
    const InitialSelection s = initialSelection(model.items, records, facts);
    if (s.addRecord) return "add " + s.addRecord->title;
    return s.index < model.items.size() ? model.items[s.index].itemTitle.toStdString() : std::string("-");
  };
  struct Case {
    const char* name;
    std::function<void(InitialSelectionFacts&)> edit;
    const char* selected;
  };
  using F = InitialSelectionFacts&;
  const ActiveWindowRecord onNews{1, true, 0, false};
  // clang-format off
  const Case cases[] = {
    {"mode 3: after the active window",   [&](F x) { x.activeWindow = onNews; }, "bash"},
    {"mode 3: active not on screen",      [&](F x) { x.activeWindow = ActiveWindowRecord{1, false, 0, false}; }, "News"},
    {"mode 3: last of its app section",   [&](F x) { x.activeWindow = onNews; x.order = kOrderApplicationName; }, "News"},
    {"mode 3: by the parent",             [&](F x) { x.activeWindow = ActiveWindowRecord{77, true, 3, true}; }, "Todo"},
    {"mode 3: no active window",          [](F) {}, "News"},
    {"mode 3: hot key, desktop only",     [](F x) { x.senderCode = kSenderHotKey; }, "News"},
    {"mode 1: the second item",           [](F x) { x.selectItem = 1; }, "bash"},
    {"alt 1: mode 2, the active window",  [&](F x) { x.altType = 1; x.alt1SelectItemOn = true; x.alt1SelectItem = 2; x.activeWindow = ActiveWindowRecord{3, true, 0, false}; }, "Mail"},
    {"alt 1 switch off",                  [&](F x) { x.altType = 1; x.alt1SelectItem = 2; x.activeWindow = ActiveWindowRecord{3, true, 0, false}; }, "Todo"},
    {"mode 4: previous window",           [&](F x) { x.selectItem = 4; x.activeWindow = onNews; }, "bash"},
    {"mode 4: no minimised",              [&](F x) { x.selectItem = 4; x.activeWindow = onNews; x.previousWindow.excludeMinimizedWindow = true; }, "Mail"},
    {"mode 0: the first",                 [](F x) { x.selectItem = 0; }, "News"},
    {"carried over from a hot corner",    [](F x) { x.senderCode = kSenderHotCorner; x.previousWindowSelectedWindowID = 4; }, "Todo"},
    {"carried over, not listed",          [](F x) { x.fromPreviousWindowPanel = true; x.previousWindowSelectedWindowID = 40; }, "News"},
  };
  // clang-format on
  for (const auto& c : cases) {
    InitialSelectionFacts x = f;
    c.edit(x);
    EXPECT_EQ(pick(x), c.selected) << c.name;
  }
  // Filters that hide the chosen window: modes 2 and 4 add its item; mode 3 falls back to the
  // active application's first item in a sectioned application order.
  controls.conditions.appSelectedTag = 7;
  rebuild(ListTrigger::AppControl);  // Todo, Show Desktop
  InitialSelectionFacts hidden = f;
  hidden.selectItem = 2;
  hidden.activeWindow = ActiveWindowRecord{3, true, 0, false};
  EXPECT_EQ(pick(hidden), "add Mail");
  hidden.selectItem = 4;
  EXPECT_EQ(pick(hidden), "add News");
  hidden.selectItem = 3;
  EXPECT_EQ(pick(hidden), "Todo");
  // Mode 1 with two items where the second is the Show Desktop item.
  hidden.selectItem = 1;
  EXPECT_EQ(pick(hidden), "Todo");
  // Adding the item selects it and marks the list for the deferred rebuild.
  addItemAndSelect(model, records[2], kOrderRecentUse, env);
  EXPECT_EQ(selected(), "Mail");
  EXPECT_TRUE(model.changeListDelayFlag);
  // Nothing gathered: index 0, which selects nothing.
  std::vector<WindowListItem> none;
  EXPECT_EQ(initialSelection(none, records, f).index, 0u);
  // From a hot key with only the Show Desktop item: no selection.
  const std::vector<WindowListItem> onlyDesktop{buildItem(records.back(), env.item, &icons)};
  InitialSelectionFacts hotKey = f;
  hotKey.senderCode = kSenderHotKey;
  hotKey.selectItem = 0;
  EXPECT_EQ(initialSelection(onlyDesktop, records, hotKey).index, 1u);
  hotKey.senderCode = 0;
  EXPECT_EQ(initialSelection(onlyDesktop, records, hotKey).index, 0u);
}

}  // namespace
