#include "core/operations/operation_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/localization.h"

namespace {

using namespace MyMethod;

TEST(OperationCatalogueTest, EveryMenuTagFrom101To207AppearsExactlyOnce) {
  std::multiset<int> tags;
  for (const auto& e : operationCatalogue()) {
    if (e.tag) tags.insert(e.tag);
  }
  for (const auto& e : menuTagsWithoutOperation()) tags.insert(e.tag);
  for (int tag = 101; tag <= 207; ++tag) EXPECT_EQ(tags.count(tag), 1u) << tag;
  EXPECT_EQ(tags.size(), 107u);
}

TEST(OperationCatalogueTest, NumbersIdentifiersAndAreaCodesAreUnique) {
  std::set<int> numbers, edges;
  std::set<std::string> identifiers;
  for (const auto& e : operationCatalogue()) {
    EXPECT_TRUE(numbers.insert(e.number).second) << e.number;
    if (e.edge) {
      EXPECT_TRUE(edges.insert(e.edge).second) << e.edge;
    }
    if (*e.identifier) {
      EXPECT_TRUE(identifiers.insert(e.identifier).second) << e.identifier;
    }
  }
  // Every area code except 9-16 names an operation.
  for (int edge = 1; edge <= 31; ++edge) EXPECT_EQ(edges.count(edge), (edge >= 9 && edge <= 16) ? 0u : 1u) << edge;
}

TEST(OperationCatalogueTest, NumberForTag) {
  struct Case {
    std::int64_t tag, number;
  } cases[] = {
      {102, 5},
      {101, 10},
      {107, 1},
      {114, 11},
      {113, 12},
      {177, 80},
      {178, 210},
      {179, 280},
      {206, 128},
      {207, 111},
      // Tags naming no operation, outside the catalogue, and preset items.
      {127, 0},
      {128, 0},
      {111, 0},
      {141, 0},
      {100, 0},
      {208, 0},
      {0, 0},
      {-107, 0},
      {10000000, 0},
      {10000001, 10000001},
      {10000042, 10000042},
  };
  for (const Case& c : cases) EXPECT_EQ(windowOperationResizeRepositionNumberForTag(c.tag), c.number) << c.tag;
}

TEST(OperationCatalogueTest, NumberForIdentifier) {
  struct Case {
    const char* identifier;
    int number;
  } cases[] = {
      {"Zentile.hotkey.windowOperationLeft", 4},
      {"Zentile.hotkey.windowOperationLeftThird", 15},
      {"Zentile.hotkey.windowOperationMaximizeSlimProportionally", 280},
      {"Zentile.hotkey.windowOperationMoveCenterHorizontal", 114},
      {"Zentile.hotkey.windowOperationRestore", 11},
      {"windowOperationLeft", 0},
      {"Zentile.hotkey.windowoperationleft", 0},
      {"Zentile.hotkey.windowOperationLeft ", 0},
      {"Zentile.hotkey.", 0},
      {"", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(windowOperationResizeRepositionNumberForIdentifier(c.identifier), c.number) << c.identifier;
}

TEST(OperationCatalogueTest, NumberForEdge) {
  struct Case {
    int edge, number;
  } cases[] = {
      {1, 4}, {5, 1},  {8, 9},  {17, 15}, {21, 19}, {22, 61}, {31, 70},
      {9, 0}, {12, 0}, {16, 0}, {0, 0},   {-5, 0},  {32, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(windowOperationResizeRepositionNumberForEdge(c.edge), c.number) << c.edge;
}

TEST(OperationCatalogueTest, IconNames) {
  struct Case {
    std::int64_t tag;
    const char* icon;
  } cases[] = {
      {107, "WOTopLeftTemplate"},
      {130, "WOLeftMoveTemplate"},
      {127, "WOGridTemplate"},
      {180, "WOLeftProportionallyTemplate"},
      {206, "WOMoveBottomEdgeCenterTemplate"},
      {207, ""},  // a title but no icon
      {100, ""},
      {208, ""},
      {10000001, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(windowOperationIconName(c.tag), c.icon) << c.tag;
}

class OperationTitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::setLocalizationTable({
        {"leftString_windowOperationTitle", "Left"},
        {"restoreString_windowOperationTitle", "Restore"},
        {"restoreInitialString", "Restore Initial Frame"},
        {"maximizeSlimString_windowOperationTitle", "Maximize Slim"},
        {"gridString_windowOperationTitle", "Grid"},
    });
  }
  void TearDown() override { core::resetLocalizationTable(); }
};

TEST_F(OperationTitleTest, TitlesByTag) {
  struct Case {
    std::int64_t tag;
    const char* title;
  } cases[] = {
      {103, "Left"},
      {180, "Left ❖"},
      {177, "Maximize Slim"},
      {179, "Maximize Slim ❖"},
      {114, "Restore"},
      {207, "Restore Initial Frame"},
      {127, "Grid"},
      {107, ""},  // no text in the table: empty, never the key
      {100, ""},
      {208, ""},
      {10000001, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(windowOperationTitle(c.tag), c.title) << c.tag;
}

TEST_F(OperationTitleTest, TitlesByNumber) {
  struct Case {
    std::int64_t number;
    const char* title;
  } cases[] = {
      // clang-format off
      {4, "Left"}, {204, "Left ❖"}, {81, "Maximize Slim"}, {283, "Maximize Slim ❖"},
      {11, ""}, {12, ""}, {111, ""},  // titled only through their tags
      {0, ""}, {20, ""}, {105, ""}, {171, ""}, {200, ""}, {284, ""}, {10000001, ""},
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_EQ(windowOperationTitleForResizeRepositionNumber(c.number), c.title) << c.number;
}

}  // namespace
