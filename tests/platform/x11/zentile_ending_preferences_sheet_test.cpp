// The real Zentile Preferences ended by SIGTERM, as a session ends it, while its window shows the
// snap assignment sheet (a window of its own over the main one): it ends with status 0 and reports
// no fault; the sanitizer pass runs this too, where the sheet torn down after its owner shows as a
// report and an abort.
#include <signal.h>
#include <sys/wait.h>

#include <optional>
#include <string>

#include "tests/platform/x11/snap_sheet_fixture.h"

namespace zentile_test {
namespace {

class PreferencesEndsWithASheetOpen : public SnapSheetTest<> {};

TEST_F(PreferencesEndsWithASheetOpen, EndsWithStatusZeroAndNoFault) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return hand.workArea().size.width > 0; }, 10)) << "openbox is up";
  ASSERT_NO_FATAL_FAILURE(startWithTheSheet("sheet-beside", "60x15+40+60"));
  // The settings application was the last program started, its shell gone by exec.
  const pid_t preferences = children_.back();
  pump(0.3);
  ::kill(preferences, SIGTERM);

  const std::optional<int> status = waitForExit(preferences, 30);
  ASSERT_TRUE(status.has_value()) << "Zentile Preferences still runs\n" << fileText(settingsLog);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
      << (WIFSIGNALED(*status) ? "signal " + std::to_string(WTERMSIG(*status))
                               : "status " + std::to_string(WEXITSTATUS(*status)))
      << "\n"
      << fileText(settingsLog);
  const std::string log = fileText(settingsLog);
  for (const char* fault : {"runtime error:", "AddressSanitizer", "LeakSanitizer"})
    EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
}

}  // namespace
}  // namespace zentile_test
