// A person's day with one real Zentile, on each desktop a person has (zentile_day.h): openbox
// alone (no panel, so no tray: Zentile's message that says so comes during the day), scripts/run's
// desktop (openbox with tint2, whose tray takes Zentile's icon), fluxbox with its toolbar, IceWM with
// its task bar, and openbox on two monitors. The day is a table of steps (zentile_day_steps.cpp),
// each a person's action with its own checks, taken in turn at a person's pace in one Zentile
// process; after every step the person's window has the focus (_NET_ACTIVE_WINDOW and the
// keyboard) and what is typed arrives there, nothing of Zentile's stays shown that should not,
// Zentile answers the next quick switch within its bound, and its log holds no warning but the
// step's own. Every picture a step shows is read from the server's framebuffer file and must be its
// windows' own colours, wholly on one display. At the end SIGTERM (or SIGHUP, the terminal closed,
// on fluxbox and IceWM) ends Zentile at once with status 0, its settings file holds the day's
// changes and nothing more, no window stays redirected, the keyboard and pointer are free and the
// Preferences it started are gone. A step that fails keeps the screen of its first failure (PNG)
// and its part of the log among the test's outputs. Another program (as a window manager binding it
// would) holds one of Zentile's keys from the start: Zentile's message of it is read and closed,
// the keys held are those the README's table names for the manager, and Zentile Preferences marks
// that key.
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "tests/platform/x11/zentile_day.h"

namespace zentile_test {

void ZentileDay::checkAfterStep(const Step& step, std::size_t since) {
  // The message that no tray came shows once its grace after the start has run out, in whichever
  // step is on then (a slow machine's start reaches the first steps later): it may stay.
  const bool noTrayDesktop = !factsOf(desktop_).tray;
  const auto findNoTrayMessage = [&] {
    if (!noTrayDesktop || !noTrayMessage_.empty() || !logged("no tray on this display after")) return;
    noTrayMessage_ = shownMessage();
  };
  // The person's window has the focus, as the manager says and as the server's keyboard has it.
  EXPECT_TRUE(waitFor([&] { return view_->activeWindow() == person_; }, kKeyBound))
      << "the active window is " << titleOf(view_->activeWindow()) << ", not " << titleOf(person_);
  EXPECT_TRUE(waitFor([&] { return view_->frameOf(view_->inputFocus()) == view_->frameOf(person_); }, kKeyBound))
      << "the keyboard's focus is on window " << view_->inputFocus() << ", not in " << titleOf(person_);
  // What the person types arrives in the window, where it keeps it.
  const Client* typedInto = nullptr;
  for (const Client& c : clients_)
    if (c.window == person_ && !c.typed.empty()) typedInto = &c;
  if (typedInto) {
    // Typed once no program holds the keyboard any more (a panel's grab may end a moment after the
    // window it switched to has the focus): keys typed before would go to that grab.
    EXPECT_TRUE(waitFor([&] { return !keys_->heldElsewhere(); }, kKeyBound)) << "the keyboard stays held";
    const std::string line = "typed after step " + std::to_string(++typedLines_);
    run({"xdotool", "type", "--delay", "40", line});
    run({"xdotool", "key", "Return"});
    // Bounded generously: the terminal and its shell take their time on a loaded machine; a line
    // typed into another window never arrives at all.
    EXPECT_TRUE(waitFor([&] { return fileText(typedInto->typed).find(line) != std::string::npos; }, 10))
        << "\"" << line << "\" never reached " << typedInto->title;
  }
  // Nothing of Zentile's stays shown but what may.
  std::string stays;
  const bool cleared = waitFor(
      [&] {
        findNoTrayMessage();
        stays.clear();
        for (const ShownWindow& w : zentileWindows())
          if (!allowedBetweenSteps(w))
            stays +=
                w.id + " at " + std::to_string(int(w.frame.minX())) + "," + std::to_string(int(w.frame.minY())) + " ";
        return stays.empty();
      },
      kKeyBound);
  EXPECT_TRUE(cleared) << "Zentile's windows stay shown: " << stays;
  // No warning but the step's own.
  std::istringstream lines(log().substr(since));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("warning ", 0) != 0 && line.rfind("critical ", 0) != 0 && line.rfind("fatal ", 0) != 0) continue;
    const bool expected = (noTrayDesktop && line.find("no tray on this display after") != std::string::npos) ||
                          std::any_of(step.expectedWarnings.begin(), step.expectedWarnings.end(),
                                      [&](const std::string& w) { return line.find(w) != std::string::npos; });
    EXPECT_TRUE(expected) << "an unexpected warning: " << line;
  }
  // Zentile answers the next key: a quick switch away and back.
  const xcb_window_t person = person_;
  const xcb_window_t away = tapSwitch();
  EXPECT_NE(away, xcb_window_t(XCB_WINDOW_NONE))
      << "a quick switch from " << titleOf(person) << " did nothing within " << kKeyBound << " s";
  if (away != XCB_WINDOW_NONE) {
    EXPECT_EQ(tapSwitch(), person) << "the quick switch back from " << titleOf(away) << " went to "
                                   << titleOf(view_->activeWindow());
  }
  person_ = view_->activeWindow();
}

std::string ZentileDay::outputFolder() const {
  const char* given = std::getenv("ZENTILE_TEST_OUTPUTS");
  return (given && *given ? std::string(given) + "/" : ::testing::TempDir()) + "zentile-day-" + factsOf(desktop_).name;
}

void ZentileDay::keepFailedStep(const Step& step, std::size_t since, int number) {
  std::filesystem::create_directories(outputFolder());
  const std::string base = outputFolder() + "/step-" + std::to_string(number);
  (failedPicture_.isNull() ? screenPicture() : failedPicture_).save(QString::fromStdString(base + ".png"));
  std::ofstream(base + ".log") << log().substr(since);
  ADD_FAILURE() << "the step \"" << step.name << "\" failed: its screen is " << base << ".png, its log " << base
                << ".log";
}

namespace {

// Keeps the screen as it is when a check first fails in a step, before the step lets go of what it
// held: the picture then shows the fault (a menu left open), not the desktop tidied after it.
class ScreenAtFirstFailure : public ::testing::EmptyTestEventListener {
 public:
  explicit ScreenAtFirstFailure(std::function<void()> keep) : keep_(std::move(keep)) {}
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (result.failed()) keep_();
  }

 private:
  std::function<void()> keep_;
};

}  // namespace

void ZentileDay::runDay(Desktop desktop) {
  ASSERT_NO_FATAL_FAILURE(setUpDesktop(desktop));
  ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
  auto* atFailure = new ScreenAtFirstFailure([this] {
    if (failedPicture_.isNull()) failedPicture_ = screenPicture();
  });
  listeners.Append(atFailure);  // owned by the listeners until released at the day's end
  struct Release {
    ::testing::TestEventListeners& from;
    ScreenAtFirstFailure* listener;
    ~Release() { delete from.Release(listener); }
  } release{listeners, atFailure};
  std::error_code ignored;
  std::filesystem::remove_all(outputFolder(), ignored);  // an earlier run's
  // The day's hot corner (the left-top one shows the previous window, and its wheel the list) and
  // one preset, the right half, for every application.
  settings_["HotCornerLeftTopCorner"] = PlistValue::integer(2);
  // A corner of the thumbnail strip, where no panel stands: a tray's bar runs along the bottom.
  settings_[factsOf(desktop).tray ? "HotCornerRightTopCorner" : "HotCornerLeftBottomCorner"] = PlistValue::integer(3);
  settings_["FlagHotCornerMouseGesture"] = PlistValue::boolean(true);
  settings_["WindowOperationPresetDict"] =
      PlistValue::dictionary({{"all", PlistValue::array({PlistValue::dictionary(halfPreset("Right half", true))})}});
  // Another program (a window manager that binds it) holds the previous-window key, Shift+Alt+Space.
  ASSERT_TRUE(view_->holdKey(XK_space, XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1));
  // Zentile Preferences last showed the previous window's thumbnail page, and the desktop windows' appearance.
  {
    QDir(dir_.path()).mkpath("Zentile");
    const std::string path =
        dir_.filePath(QString("Zentile/") + platform::bundle::kPreferencesIdentifier + ".json").toStdString();
    std::ofstream(path) << platform::plist_json::writeSettingsFile(
        {{"SelectedIndex", PlistValue::integer32(6)},
         {"SwitchWindowSelectedIndex", PlistValue::integer32(1)},
         {"DesktopWindowsSelectedIndex", PlistValue::integer32(1)}});
  }
  ASSERT_NO_FATAL_FAILURE(startZentile());
  // Its message of the held key: the person reads it and closes it.
  ASSERT_TRUE(waitFor([&] { return logged("held by another program at start-up"); }, 10)) << log();
  ASSERT_TRUE(answerZentileNotice(zentile_, [this](const std::vector<std::string>& a) { return run(a); }));
  // The keys it could not take: the one held above, and those of Zentile's defaults that the
  // README's table says this desktop's manager holds as shipped, less those freed for the day.
  EXPECT_EQ(heldAtStart(), heldAsTheReadmeSays()) << log();
  keys_ = std::make_unique<KeyboardHeldProbe>(display_->display());
  ASSERT_TRUE(waitFor([&] { return keys_->prime(); }, 10)) << "the keyboard is free at the start";
  for (const char* t : {"day-gtk", "day-red", "day-green", "day-blue"}) ASSERT_NO_FATAL_FAILURE(use(client(t).window));
  const auto failures = [] {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  };
  int number = 0;
  for (const Step& step : steps()) {
    ++number;
    SCOPED_TRACE(std::string("step ") + std::to_string(number) + ": " + step.name);
    const int before = failures();
    const std::size_t since = log().size();
    failedPicture_ = QImage();  // a picture kept as the last step was told failed is not this one's
    step.act();
    // A step that stopped halfway lets go of what it held, so the day goes on.
    if (failures() != before) {
      run({"xdotool", "keyup", "super", "keyup", "alt", "keyup", "ctrl"});
      if (!waitFor([&] { return overlayGone(); }, kKeyBound)) run({"xdotool", "key", "Escape"});
      waitFor([&] { return overlayGone(); }, kKeyBound);
    }
    if (failures() == before) checkAfterStep(step, since);
    if (failures() != before) keepFailedStep(step, since, number);
  }
  checkEnd();
}

std::set<std::string> ZentileDay::heldAtStart() const {
  std::set<std::string> held;
  const std::string said = "held by another program at start-up, left switched on: ";
  const std::string all = log();
  for (auto at = all.find(said); at != std::string::npos; at = all.find(said, at + 1)) {
    const std::string line = all.substr(at, all.find('\n', at) - at);
    const auto open = line.rfind("(");
    const auto close = line.rfind(")");
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    QString identifier = QString::fromStdString(line.substr(open + 1, close - open - 1)).trimmed();
    held.insert(identifier.toStdString());
  }
  return held;
}

std::set<std::string> ZentileDay::heldAsTheReadmeSays() const {
  std::set<std::string> held{"Zentile.hotkey.windowListPreviousWindow"};  // the day's own hold, Shift+Alt+Space
  if (desktop_ == Desktop::StockIcewm) {
    // KeySysWorkspace1 to 5 (Ctrl+Alt+1 to 5), KeySysCollapseTaskBar (Ctrl+Alt+H) and the keys
    // file's terminal (Ctrl+Alt+T); the rest of its rows are freed as the README says.
    for (const char* key : {"TopLeftThird", "TopCenterThird", "TopRightThird", "TopLeftTwoThirds", "TopRightTwoThirds",
                            "LeftRight", "BottomRightThird"})
      held.insert(std::string("Zentile.hotkey.windowOperation") + key);
  }
  return held;
}

void ZentileDay::checkEnd() {
  SCOPED_TRACE("the end of the day");
  // The session's end (SIGTERM), or the terminal Zentile was started from closed (SIGHUP): either
  // ends it at once, as cleanly.
  const bool hangUp = desktop_ == Desktop::StockFluxbox || desktop_ == Desktop::StockIcewm;
  const char* signalName = hangUp ? "SIGHUP" : "SIGTERM";
  const auto asked = std::chrono::steady_clock::now();
  ::kill(zentile_, hangUp ? SIGHUP : SIGTERM);
  const auto status = waitForExit(zentile_, 5);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
  ASSERT_TRUE(status.has_value()) << "Zentile runs on 5 s after " << signalName;
  zentile_ = -1;
  EXPECT_LE(took, 0.5) << signalName << " ended Zentile after " << took << " s";
  EXPECT_TRUE(exitedWithStatusZero(*status)) << signalName;
  EXPECT_TRUE(settingsApplicationsOn(display_->display()).empty()) << "Zentile Preferences runs on";
  std::string error;
  const auto stored = platform::plist_json::readSettingsFile(fileText(settingsPath()), &error);
  ASSERT_TRUE(stored.has_value()) << error;
  EXPECT_EQ(platform::plist_json::writeSettingsFile(*stored), platform::plist_json::writeSettingsFile(settings_))
      << "the settings file holds more or less than the day's changes";
  EXPECT_TRUE(view_->redirectedTops().empty()) << "windows stay redirected";
  EXPECT_TRUE(view_->keyboardFree()) << "the keyboard stays held";
  EXPECT_TRUE(view_->pointerFree()) << "the pointer stays held";
}

std::vector<ZentileDay::Step> ZentileDay::steps() {
  std::vector<Step> all;
  for (auto part : {&ZentileDay::switchingSteps, &ZentileDay::gridSteps, &ZentileDay::toolSteps,
                    &ZentileDay::pickingSteps, &ZentileDay::oddCaseSteps}) {
    std::vector<Step> rows = (this->*part)();
    all.insert(all.end(), rows.begin(), rows.end());
  }
  return all;
}

TEST_F(ZentileDay, StockOpenboxWithoutAPanel) { runDay(Desktop::StockOpenbox); }

TEST_F(ZentileDay, RunScriptDesktop) { runDay(Desktop::RunScript); }

TEST_F(ZentileDay, StockFluxbox) { runDay(Desktop::StockFluxbox); }

TEST_F(ZentileDay, StockIcewm) { runDay(Desktop::StockIcewm); }

TEST_F(ZentileDay, TwoMonitors) { runDay(Desktop::TwoMonitors); }

}  // namespace zentile_test
