// The simulated applications that answer scripts from their own state: a player, a video
// player's document and a browser's tabs, each changed by the commands a script sends and
// answering its return line; a missing window answers the failure flag, a busy one times out.
#include <gtest/gtest.h>

#include "platform/scripts.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_scripted_apps.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;

namespace {

class ScriptedAppsTest : public TwoDisplaysDockBottom {
 protected:
  void SetUp() override {
    TwoDisplaysDockBottom::SetUp();
    for (const char* name : {"Music", "QuickTime Player", "Google Chrome"}) {
      sim::AppSpec spec;
      spec.name = name;
      desk().addApp(spec);
    }
    apps = std::make_unique<sim::SimScriptedApps>(desk(), sim::simScripts(desk()));
    chromeWindow =
        desk().addWindow(desk().appByName("Google Chrome")->pid, sim::WindowSpec{"One", Rect(10, 40, 600, 400)});
  }
  std::string run(const std::string& source) {
    const ScriptResult r = scripts().runAppleScript(source);
    return r.ok ? r.result : "error " + std::to_string(r.errorNumber);
  }
  std::unique_ptr<sim::SimScriptedApps> apps;
  WindowNumber chromeWindow = 0;
};

TEST_F(ScriptedAppsTest, APlayerFollowsItsCommandsAndAnswersItsReturnLine) {
  apps->addPlayer("Music", sim::SimPlayer{2, 30, 4, {{"A", "X", 100}, {"B \"b\"", "", 100}}, 0, false});
  EXPECT_EQ(run("tell application \"Music\" \nplaypause \nend tell \nreturn {playerState, flag} \n"), "{1, false}");
  EXPECT_EQ(run("tell application \"Music\" \nset nowPosition to player position - 10.0 \nend tell \nreturn flag \n"),
            "false");
  EXPECT_EQ(apps->player("Music").position, 0);
  EXPECT_EQ(run("tell application \"Music\" \nnext track \nset sound volume to 40 \nend tell \n"
                "return {playerState, soundVolume, flag, nowName, nowArtist} \n"),
            R"({1, 40, false, "B \"b\"", ""})");
  EXPECT_EQ(run("tell application \"Music\" \nstop \nend tell \nreturn {playerState, flag} \n"), "{0, false}");
  apps->setBusy("Music", true);
  EXPECT_EQ(run("tell application \"Music\" \nplaypause \nend tell \nreturn flag \n"), "error -1712");
  EXPECT_EQ(apps->player("Music").playerState, 0);
}

TEST_F(ScriptedAppsTest, AVideoDocumentIsAddressedByItsWindowAndAMissingOneAnswersTheFlag) {
  apps->addVideoDocument(7, sim::SimVideoDocument{false, 0.5, false});
  const std::string toggle =
      "tell application \"QuickTime Player\" \ntell document of window id 7 \nif playing then \nstop \nelse \nplay \n"
      "end if \nset looping to true \nset audio volume to 0.250000 \nend tell \nend tell \n"
      "return {flag, isPlaying, audioVolume, isLooping} \n";
  EXPECT_EQ(run(toggle), "{false, true, 250.0, true}");
  std::string other = toggle;
  other.replace(other.find("id 7"), 4, "id 8");
  EXPECT_EQ(run(other), "{true, false, -1.0, false}");
}

TEST_F(ScriptedAppsTest, ABrowserWindowIsFoundByItsIdOrExactTitleAndItsTitleFollowsTheTab) {
  const std::string hostile = "Say \"hi\" \\ \x01";
  apps->addBrowserWindow("Google Chrome", 11, chromeWindow, {"One", hostile});
  apps->addBrowserWindow("Google Chrome", 12, 0, {"Two"});
  const std::string next = "set active tab index to ((active tab index) + 1) \n";
  EXPECT_EQ(run("tell application \"Google Chrome\" \ntell window id 11 \n" + next +
                "end tell \nend tell \n"
                "return flag \n"),
            "false");
  EXPECT_EQ(desk().window(chromeWindow)->title, hostile);
  // The hostile title, written as the control row writes it, finds the window.
  const auto byTitle = [&next](const std::string& literal) {
    return "tell application \"Google Chrome\" \nif title of aWindow is " + literal + " then \n" + next +
           "end if \nend tell \nreturn {flag, foundID, matchCount} \n";
  };
  EXPECT_EQ(run(byTitle(R"(("Say \"hi\" \\ " & (character id 1) & ""))")), "{false, 11, 1}");
  EXPECT_EQ(desk().window(chromeWindow)->title, "One");
  apps->addBrowserWindow("Google Chrome", 13, 0, {"One"});
  EXPECT_EQ(run(byTitle("\"One\"")), "{true, 11, 2}");
  EXPECT_EQ(
      run("tell application \"Google Chrome\" \ntell window id 99 \nclose \nend tell \nend tell \nreturn flag \n"),
      "true");
}

}  // namespace
