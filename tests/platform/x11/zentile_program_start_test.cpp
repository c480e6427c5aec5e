// The real programs as they start: their command line answered before any display is needed, a
// display that no X server answers on, or whose server lacks the screen asked for, said and ended
// with status 1 (never the toolkit's abort), the
// settings application started with another spelling of Zentile's display linking to it, and two
// Zentile started at once on one display with a session bus each leaving one.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/x11/x11_display_claim.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

struct Ended {
  int status = -1;  // the wait status
  std::string out, err;
};

// Runs `program` with `args` to its end (killed after 20 s) with `env` in place of ours, its
// standard output and error apart.
Ended runProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& env) {
  QTemporaryDir dir;
  const std::string out = dir.filePath("out").toStdString(), err = dir.filePath("err").toStdString();
  std::vector<std::string> line{"sh",    "-c", "out=$1; err=$2; shift 2; exec \"$0\" \"$@\" >\"$out\" 2>\"$err\"",
                                program, out,  err};
  line.insert(line.end(), args.begin(), args.end());
  const pid_t pid = spawnWithEnv(line, env);
  Ended ended;
  if (const auto status = waitForExit(pid, 20)) {
    ended.status = *status;
  } else {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  ended.out = fileText(out);
  ended.err = fileText(err);
  return ended;
}

bool exitedWith(const Ended& e, int status) { return WIFEXITED(e.status) && WEXITSTATUS(e.status) == status; }

// Each line of `err` begins with `command` as --help names it, and with no other program name.
void expectLinesNamedBy(const std::string& err, const std::string& command) {
  std::size_t start = 0;
  while (start < err.size()) {
    const std::size_t end = std::min(err.find('\n', start), err.size());
    const std::string line = err.substr(start, end - start);
    if (!line.empty()) {
      EXPECT_EQ(line.rfind(command + ": ", 0), 0u) << line;
      EXPECT_EQ(line.find("zentile."), std::string::npos) << line;
    }
    start = end + 1;
  }
}

struct Program {
  std::string path, command, name;
};

std::vector<Program> bothPrograms() {
  return {{ZENTILE_PROGRAM, platform::bundle::kZentileCommand, platform::bundle::kZentileName},
          {settingsApplicationProgram().string(), platform::bundle::kPreferencesCommand,
           platform::bundle::kPreferencesName}};
}

// A display number no X server of this machine holds (no socket, no lock file).
std::string unheldDisplayNumber() {
  for (int n = 917;; ++n) {
    struct stat st {};
    const std::string number = std::to_string(n);
    if (::stat(("/tmp/.X11-unix/X" + number).c_str(), &st) != 0 &&
        ::stat(("/tmp/.X" + number + "-lock").c_str(), &st) != 0)
      return number;
  }
}

// Without any display (DISPLAY unset, the toolkit's default platform): --help and --version answer
// on standard output with status 0, an unknown option or an argument is refused in one line on
// standard error with status 2, and a display that is set but answers nowhere (a local number no
// server holds, a TCP one nobody listens on) is named with status 1; every line on standard error
// begins with the program's command, as --help names it.
TEST(ZentileProgramStart, BothProgramsAnswerTheirCommandLineAndNameADisplayThatCannotBeReached) {
  const std::vector<std::string> noDisplay{"DISPLAY=", "QT_QPA_PLATFORM="};
  for (const Program& p : bothPrograms()) {
    SCOPED_TRACE(p.name);
    for (const char* help : {"--help", "-h"}) {
      const Ended e = runProgram(p.path, {help}, noDisplay);
      EXPECT_TRUE(exitedWith(e, 0)) << help << "\n" << e.err;
      EXPECT_EQ(e.out.rfind("Usage: " + p.command + " [option]\n", 0), 0u) << e.out;
      for (const char* option : {"--help", "--version"}) EXPECT_NE(e.out.find(option), std::string::npos) << e.out;
      EXPECT_NE(e.out.find("man " + p.command), std::string::npos) << e.out;
      EXPECT_EQ(e.out.find("scripts/"), std::string::npos) << e.out;
      EXPECT_EQ(e.err, "");
    }
    const Ended version = runProgram(p.path, {"--version"}, noDisplay);
    EXPECT_TRUE(exitedWith(version, 0)) << version.err;
    EXPECT_EQ(version.out, p.name + " " + platform::bundle::kVersion + "\n");
    for (const char* refused : {"--bogus", "-x", "stray"}) {
      const Ended e = runProgram(p.path, {refused}, noDisplay);
      EXPECT_TRUE(exitedWith(e, 2)) << refused << " " << e.status << "\n" << e.err;
      EXPECT_EQ(e.out, "");
      EXPECT_EQ(e.err, p.command + ": unknown option or argument \u201c" + refused + "\u201d (" + p.command +
                           " --help lists the options)\n");
    }
    const Ended unset = runProgram(p.path, {}, noDisplay);
    EXPECT_TRUE(exitedWith(unset, 1)) << unset.status << "\n" << unset.err;
    EXPECT_NE(unset.err.find(p.name + " needs an X display, and none is set"), std::string::npos) << unset.err;
    expectLinesNamedBy(unset.err, p.command);
    for (const std::string& display : {":" + unheldDisplayNumber(), "127.0.0.1:" + unheldDisplayNumber() + ".0"}) {
      const Ended e = runProgram(p.path, {}, {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"});
      EXPECT_TRUE(exitedWith(e, 1)) << display << ": " << e.status << "\n" << e.err;
      EXPECT_NE(e.err.find(p.name + " cannot reach the X display \"" + display + "\""), std::string::npos) << e.err;
      EXPECT_EQ(e.err.find("Reinstalling"), std::string::npos) << e.err;
      expectLinesNamedBy(e.err, p.command);
    }
  }
}

// A display whose server answers but has no such screen (":N.7" on a server of one screen) is named
// with the reason, status 1, where the toolkit would abort; its screen 0 is taken.
TEST(ZentileProgramStart, BothProgramsNameAScreenTheirDisplayLacks) {
  PrivateDisplay display{""};
  ASSERT_FALSE(display.display().empty()) << "a private display";
  for (const Program& p : bothPrograms()) {
    SCOPED_TRACE(p.name);
    const std::string lacking = display.display() + ".7";
    const Ended e = runProgram(p.path, {}, {"DISPLAY=" + lacking, "QT_QPA_PLATFORM=xcb"});
    EXPECT_TRUE(exitedWith(e, 1)) << lacking << ": " << e.status << "\n" << e.err;
    EXPECT_NE(e.err.find(p.name + " cannot reach the X display \"" + lacking + "\" (its X server has no screen 7)"),
              std::string::npos)
        << e.err;
  }
}

// The settings application started by hand with another spelling of Zentile's display (":0N" for
// ":N") finds the running Zentile and links to it, and is the one copy on that display: started
// again with Zentile's spelling it brings its window forward and ends.
class ZentileDisplaySpelling : public BothProgramsTest {};

TEST_F(ZentileDisplaySpelling, ASettingsApplicationOnAnotherSpellingOfTheDisplayLinksToZentile) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  logRules += ";zentile.notifications.debug=true";
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);

  const std::string spelled = ":0" + display.display().substr(1);
  std::vector<std::string> env = programEnvironment();
  for (std::string& entry : env)
    if (entry.rfind("DISPLAY=", 0) == 0) entry = "DISPLAY=" + spelled;
  const pid_t settings =
      spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", settingsApplicationProgram().string(), log}, env);
  children_.push_back(settings);
  EXPECT_TRUE(waitFor(
      [&] { return count("the settings application's process " + std::to_string(settings) + " is linked") == 1; }, 20))
      << fileText(log);
  ASSERT_TRUE(waitFor([&] { return shownWindowNamed(platform::bundle::kPreferencesName) != XCB_WINDOW_NONE; }, 20));

  const Ended again = runProgram(settingsApplicationProgram().string(), {}, programEnvironment());
  EXPECT_TRUE(exitedWith(again, 0)) << again.status << "\n" << again.err;
  EXPECT_NE(again.err.find("is running already"), std::string::npos) << again.err;
}

// Two Zentile started at once on one display, each with a session bus of its own (where the bus
// name cannot tell them of each other): the claim on the display leaves one running; the other
// says that one runs already and ends with status 0.
class ZentileTwoBuses : public BothProgramsTest {
 protected:
  // A private session bus: its address, its daemon's pid kept for the tear-down.
  std::string startBus() {
    std::FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    if (!out) return "";
    char address[512] = {}, pid[32] = {};
    const bool read = std::fgets(address, sizeof address, out) && std::fgets(pid, sizeof pid, out);
    ::pclose(out);
    if (!read) return "";
    buses.push_back(std::atoi(pid));
    std::string text = address;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  void TearDown() override {
    BothProgramsTest::TearDown();
    if (other > 0) stopBothProgramsOn(display.display(), other);
    for (pid_t bus : buses) ::kill(bus, SIGTERM);
  }
  std::vector<pid_t> buses;
  pid_t other = -1;
};

TEST_F(ZentileTwoBuses, TwoStartsAtOnceOnTwoBusesLeaveOneCopy) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  const std::string busA = startBus(), busB = startBus();
  ASSERT_FALSE(busA.empty());
  ASSERT_FALSE(busB.empty());
  const std::string logA = dir.filePath("a.txt").toStdString(), logB = dir.filePath("b.txt").toStdString();
  const auto startOnBus = [&](const std::string& bus, const std::string& output) {
    std::vector<std::string> env = programEnvironment();
    env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus);
    return spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", ZENTILE_PROGRAM, output}, env);
  };
  zentile = startOnBus(busA, logA);
  other = startOnBus(busB, logB);

  // One ends, saying why; the other comes up.
  pid_t ended = -1, running = -1;
  int status = 0;
  ASSERT_TRUE(waitFor(
      [&] {
        if (::waitpid(zentile, &status, WNOHANG) == zentile) ended = zentile, running = other;
        if (::waitpid(other, &status, WNOHANG) == other) ended = other, running = zentile;
        return ended > 0;
      },
      30))
      << "both run:\n"
      << fileText(logA) << "\n--\n"
      << fileText(logB);
  const std::string endedLog = fileText(ended == zentile ? logA : logB);
  const std::string runningLog = ended == zentile ? logB : logA;
  EXPECT_TRUE(exitedWithStatusZero(status)) << endedLog;
  EXPECT_NE(endedLog.find("is running already on this display"), std::string::npos) << endedLog;
  EXPECT_TRUE(waitFor([&] { return fileText(runningLog).find("Zentile 0.1.0 started") != std::string::npos; }, 20))
      << fileText(runningLog);
  EXPECT_EQ(::waitpid(running, nullptr, WNOHANG), 0) << fileText(runningLog);
  if (ended == zentile) zentile = other;
  other = -1;
}

}  // namespace
}  // namespace zentile_test
