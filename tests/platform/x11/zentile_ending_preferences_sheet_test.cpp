// The real Zentile Preferences ended by SIGTERM, as a session ends it, while its window shows the
// snap assignment sheet (a window of its own over the main one), and again with the sheet's alert
// (Apply Template) open over it: each time it ends with status 0 and reports no fault; the sanitizer pass runs this too, where the sheet torn down after its owner shows as a
// report and an abort.
#include <signal.h>
#include <sys/wait.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/platform/x11/snap_sheet_fixture.h"

namespace zentile_test {
namespace {

struct SheetCase {
  const char* name;
  // Keys typed into the sheet once it shows; a window more of the settings application's follows.
  std::vector<std::string> keys;
};

void PrintTo(const SheetCase& c, std::ostream* out) { *out << c.name; }

class PreferencesEndsWithASheetOpen : public SnapSheetTest<>, public ::testing::WithParamInterface<SheetCase> {
 public:
  std::size_t shownWindowsOf(pid_t pid) {
    return searchedWindows([this](const std::vector<std::string>& a) { return run(a); },
                           {"--onlyvisible", "--pid", std::to_string(pid)})
        .size();
  }
};

TEST_P(PreferencesEndsWithASheetOpen, EndsWithStatusZeroAndNoFault) {
  const SheetCase& c = GetParam();
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return hand.workArea().size.width > 0; }, 10)) << "openbox is up";
  ASSERT_NO_FATAL_FAILURE(startWithTheSheet("sheet-beside", "60x15+40+60"));
  // The settings application was the last program started, its shell gone by exec.
  const pid_t preferences = children_.back();
  if (!c.keys.empty()) {
    const std::size_t before = shownWindowsOf(preferences);
    keys(sheet, c.keys);
    ASSERT_TRUE(waitFor([&] { return shownWindowsOf(preferences) > before; }, 10)) << c.name << " shows\n"
                                                                                   << fileText(settingsLog);
  }
  pump(0.3);
  run({"sh", "-c", "import -window root \"$0\"", ::testing::TempDir() + "preferences_ending_with_" + c.name + ".png"});
  ::kill(preferences, SIGTERM);

  const std::optional<int> status = waitForExit(preferences, 30);
  ASSERT_TRUE(status.has_value()) << "Zentile Preferences still runs\n" << fileText(settingsLog);
  EXPECT_TRUE(exitedWithStatusZero(*status)) << "\n" << fileText(settingsLog);
  const std::string log = fileText(settingsLog);
  for (const char* fault : {"runtime error:", "AddressSanitizer", "LeakSanitizer"})
    EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
}

// Back from the sheet's first control round its buttons' end: Close, Restore Defaults, Apply Template.
INSTANTIATE_TEST_SUITE_P(Sheets, PreferencesEndsWithASheetOpen,
                         ::testing::Values(SheetCase{"SnapAssignmentSheet", {}},
                                           SheetCase{"ApplyTemplateAlert",
                                                     {"shift+Tab", "shift+Tab", "shift+Tab", "space"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentile_test
