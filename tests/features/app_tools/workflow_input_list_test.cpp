#include "features/app_tools/workflow/workflow_input_list.h"

#include <gtest/gtest.h>

namespace {

using app_tools::WorkflowInputItem;

std::vector<WorkflowInputItem> lettered(const std::string& letters) {
  std::vector<WorkflowInputItem> out;
  for (char c : letters) out.push_back(app_tools::textItem(std::string(1, c)));
  return out;
}

std::string letters(const std::vector<WorkflowInputItem>& list) {
  std::string out;
  for (const auto& i : list) out += i.object;
  return out;
}

TEST(WorkflowInputList, DraggedRowsMoveAsOneBlock) {
  const struct {
    std::set<int> rows;
    int drop;
    const char* after;
    int first;
  } cases[] = {{{0, 2}, 4, "BDAC", 2}, {{0, 2}, 0, "ACBD", 0}, {{1}, 3, "ACBD", 2}, {{3}, 1, "ADBC", 1}};
  for (const auto& c : cases) {
    auto list = lettered("ABCD");
    EXPECT_EQ(app_tools::moveWorkflowInputRows(list, c.rows, c.drop), c.first) << c.after;
    EXPECT_EQ(letters(list), c.after);
  }
}

TEST(WorkflowInputList, FilesAreNotRepeatedButTextIs) {
  std::vector<WorkflowInputItem> list = app_tools::newFileItems({}, {"/tmp/a", "/tmp/b", "/tmp/a"}, {"a", "b", "a"});
  ASSERT_EQ(list.size(), 2u) << "a path given twice at once comes once";
  EXPECT_EQ(list[0].name, "a");
  EXPECT_EQ(list[0].tooltip, "/tmp/a");
  EXPECT_TRUE(app_tools::newFileItems(list, {"/tmp/b"}, {"b"}).empty());
  // Text that reads like a listed path is text, and is taken.
  list.push_back(app_tools::textItem("/tmp/a"));
  EXPECT_EQ(app_tools::newFileItems(list, {"/tmp/c"}, {""}).front().name, "/tmp/c");
  EXPECT_FALSE(list.back().isFile);
}

TEST(WorkflowInputList, ThePanelCentresOnThePointerInsideTheVisibleFrame) {
  const platform::Rect visible{0, 40, 1440, 860};
  const platform::Size size{360, 300};
  const struct {
    platform::Point pointer, origin;
  } cases[] = {{{700, 450}, {520, 300}}, {{5, 45}, {0, 40}}, {{1439, 899}, {1080, 600}}, {{700.5, 450.5}, {521, 301}}};
  for (const auto& c : cases) {
    const platform::Point o = app_tools::workflowInputPanelOrigin(c.pointer, size, visible);
    EXPECT_EQ(o.x, c.origin.x) << c.pointer.x;
    EXPECT_EQ(o.y, c.origin.y) << c.pointer.y;
  }
}

}  // namespace
