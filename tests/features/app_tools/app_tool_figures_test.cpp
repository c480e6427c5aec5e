#include "features/app_tools/figures/app_tool_figures.h"

#include <gtest/gtest.h>

#include "features/app_tools/app_tools_texts.h"

namespace {

TEST(AppToolFigures, TimesMemoryAndProcessorFiguresReadAsShown) {
  const struct {
    double seconds;
    const char* text;
  } times[] = {{0, "00:00"},         {59, "00:00"},          {59 * 60, "00:59"}, {3 * 3600 + 5 * 60, "03:05"},
               {10 * 3600, "10:00"}, {125 * 3600, "125:00"}, {-30, "00:00"}};
  for (const auto& t : times) EXPECT_EQ(app_tools::activateStringFromTimeInterval(t.seconds), t.text) << t.seconds;
  const struct {
    double kilobytes;
    const char* text;
  } memory[] = {{999, "999 KB"}, {1000, "1.0 MB"}, {2097152, "2.00 GB"}, {999999, "976.6 MB"}};
  for (const auto& m : memory) EXPECT_EQ(app_tools::memoryString(m.kilobytes), m.text) << m.kilobytes;
  EXPECT_EQ(app_tools::cpuString(12.345), "12.3");
}

TEST(AppToolFigures, ApplicationsFoldersContainOnlyWhatLiesInsideThem) {
  const std::vector<std::string> folders{"/Applications", "/usr/bin"};
  EXPECT_TRUE(app_tools::inApplicationsFolder("/Applications/Mail.app", folders));
  EXPECT_TRUE(app_tools::inApplicationsFolder("/usr/bin/zenity", folders));
  EXPECT_FALSE(app_tools::inApplicationsFolder("/Applications", folders));
  EXPECT_FALSE(app_tools::inApplicationsFolder("/ApplicationsOld/Mail.app", folders));
  EXPECT_FALSE(app_tools::inApplicationsFolder("/home/u/bin/tool", folders));
}

TEST(AppToolFigures, OrderNumbersCountActedRowsAndMarkTheFileViewer) {
  int count = -1;
  // Keep, quit, force quit, the file viewer set to quit, keep.
  EXPECT_EQ(app_tools::orderIndexes({0, 1, -1, 1, 0}, 3, &count), (std::vector<std::string>{"", "1", "2", "*", ""}));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(app_tools::orderIndexes({0, 0}, -1, &count), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(count, 0);
}

TEST(AppToolFigures, TheConfirmationNamesOneTwoSomeOrManyApplications) {
  EXPECT_EQ(app_tools::rebootMessageKey(1).key, app_tools::texts::kRebootMessage1.key);
  EXPECT_EQ(app_tools::rebootMessageKey(2).key, app_tools::texts::kRebootMessage2.key);
  EXPECT_EQ(app_tools::rebootMessageKey(3).key, app_tools::texts::kRebootMessage3.key);
  EXPECT_EQ(app_tools::rebootMessageKey(10).key, app_tools::texts::kRebootMessage3.key);
  EXPECT_EQ(app_tools::rebootMessageKey(11).key, app_tools::texts::kRebootMessage4.key);
}

}  // namespace
