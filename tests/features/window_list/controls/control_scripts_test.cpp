// The control row's script texts and the reading of their answers: hostile titles stay text,
// numbers carry a point whatever the locale, malformed or failed answers read as nothing.
#include <gtest/gtest.h>

#include <locale>

#include "features/window_list/controls/control_app_scripts.h"
#include "features/window_list/controls/control_script_text.h"

namespace window_list {
namespace {

TEST(ControlScriptText, OutsideTextBecomesOneStringExpressionWhateverItHolds) {
  struct Case {
    std::string title, expected;
  };
  const std::vector<Case> cases = {
      {"Inbox", R"("Inbox")"},
      {"", R"("")"},
      {R"(say "hi")", R"("say \"hi\"")"},
      {R"(C:\dir\)", R"("C:\\dir\\")"},
      {"two\nlines\r\tend", R"("two\nlines\r\tend")"},
      // An attempt to leave the literal and run a command stays inside it.
      {R"(Report" & (do shell script "rm -rf ~") & ")", R"("Report\" & (do shell script \"rm -rf ~\") & \"")"},
      // A lone backslash before the closing quote cannot escape it.
      {R"(end\)", R"("end\\")"},
      // Control characters without an escape join as characters, never raw bytes in the source.
      {std::string("a\x01"
                   "b\x7f",
                   4),
       R"(("a" & (character id 1) & "b" & (character id 127) & ""))"},
      {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
  };
  for (const auto& c : cases) {
    ControlScriptText t;
    t.literal(c.title);
    EXPECT_EQ(t.str(), c.expected) << c.title;
    for (char ch : t.str()) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << c.title;
  }
}

struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(ControlScriptText, NumbersAreWrittenWithAPointUnderAnyLocale) {
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  ControlScriptText t;
  t.decimal(0.5).code(" ").decimal(1.0 / 3).code(" ").integer(-1234567).code(" ").decimal(-0.0004);
  std::locale::global(before);
  EXPECT_EQ(t.str(), "0.500000 0.333333 -1234567 -0.000400");
  EXPECT_EQ(quickTimeVolumeScript(7, 0.42).source.find("set audio volume to 0.420000 \n") != std::string::npos, true);
}

TEST(ControlScriptText, EveryLineEndsInABlankAndALineFeed) {
  EXPECT_EQ(spotifyLookupScript(),
            "set playerState to -1 \nset soundVolume to -1 \nset flag to false \ntell application \"Spotify\" \ntry \n"
            "if player state is stopped then \nset playerState to 0 \nelse if player state is playing then \n"
            "set playerState to 1 \nelse if player state is paused then \nset playerState to 2 \nend if \n"
            "set soundVolume to sound volume \non error \nset flag to true \nend try \nend tell \n"
            "return {playerState, soundVolume, flag} \n");
  EXPECT_EQ(browserActionScript(false, BrowserAction::Reload, 42, 0, "x").source,
            "set flag to false \ntell application \"Safari\" \ntry \ntell window id 42 \ntell current tab \n"
            "do JavaScript \"location.reload();\" \nend tell \nend tell \non error \nset flag to true \nend try \n"
            "end tell \nreturn flag \n");
  EXPECT_NE(musicLookupScript(14).find("tell application \"iTunes\" \n"), std::string::npos);
  EXPECT_NE(musicLookupScript(1300).find("tell application \"Music\" \n"), std::string::npos);
}

TEST(ControlScriptText, AGoogleChromeSearchByTitleCarriesTheTitleAsALiteralOnly) {
  const std::string title = "a\" & (do shell script \"x\") & \"";
  for (const std::string& source :
       {chromeLookupByTitleScript(title), browserActionScript(true, BrowserAction::NextTab, 9, 0, title).source}) {
    EXPECT_NE(source.find(R"(if title of aWindow is "a\" & (do shell script \"x\") & \"" then)"), std::string::npos);
    EXPECT_EQ(source.find("do shell script \"x\""), std::string::npos);
  }
  // With an id the window is addressed by it and no title is sent.
  const auto byId = browserActionScript(true, BrowserAction::NextTab, 9, 1234, title);
  EXPECT_NE(byId.source.find("tell window id 1234 \n"), std::string::npos);
  EXPECT_EQ(byId.source.find("aWindow"), std::string::npos);
  EXPECT_EQ(byId.answer, ControlActionScript::Answer::Flag);
}

TEST(ScriptAnswers, ReadByPositionAndMalformedAnswersReadAsNothing) {
  const auto v = readScriptAnswer(R"( {1, -1.5, false, "So \"ng\"\\", {true}, missing value, 5.0E+2} )");
  ASSERT_TRUE(v);
  ASSERT_EQ(v->items.size(), 7u);
  EXPECT_EQ(v->item(1)->asInt32(), 1);
  EXPECT_EQ(v->item(2)->asInt32(), -1);  // truncated toward zero
  EXPECT_FALSE(v->item(3)->asBool());
  EXPECT_EQ(v->item(4)->asText(), "So \"ng\"\\");
  EXPECT_TRUE(v->item(5)->item(1)->asBool());
  EXPECT_EQ(v->item(6)->asText(), "");
  EXPECT_EQ(v->item(7)->asInt32(), 500);
  EXPECT_EQ(v->item(8), nullptr);
  EXPECT_EQ(v->item(0), nullptr);
  EXPECT_EQ(readScriptAnswer("1e300")->asInt32(), 2147483647);
  for (const char* bad : {"", "{1, 2", "{1 2}", "\"open", "{1,}", "tru", "truex", "1 2", "{,}", "\\"})
    EXPECT_FALSE(readScriptAnswer(bad)) << bad;
  EXPECT_FALSE(readScriptAnswer(std::string(100, '{') + std::string(100, '}')));  // nesting has a limit
}

TEST(ScriptAnswers, LookupsFailOnTheirFlagAMissingAnswerOrAShortList) {
  const auto music = readMusicLookup(R"({1, 0, false, "Song", ""})");
  ASSERT_TRUE(music);
  EXPECT_EQ(music->playerState, kPlayerPlaying);
  EXPECT_EQ(music->volume, 0);  // a volume of 0 is a volume
  EXPECT_EQ(music->name, "Song");
  EXPECT_FALSE(readMusicLookup(R"({1, 50, true, "Song", "A"})"));
  EXPECT_FALSE(readMusicLookup(std::nullopt));
  EXPECT_FALSE(readMusicLookup("{1, 50, false}"));
  EXPECT_FALSE(readMusicLookup("false"));

  const auto qt = readQuickTimeLookup("{false, true, 500.0, true}");
  ASSERT_TRUE(qt);
  EXPECT_EQ(qt->volumeTimes1000, 500);
  EXPECT_TRUE(qt->playing && qt->looping);
  EXPECT_FALSE(readQuickTimeLookup("{true, false, -1.0, false}"));

  EXPECT_EQ(readTabLookup("{false, 3}", false)->tabCount, 3);
  EXPECT_EQ(readTabLookup("{false, 2, 77, 1}", true)->chromeID, 77);
  // Two windows of the title: no controls, no id kept.
  EXPECT_FALSE(readTabLookup("{false, 2, 77, 2}", true));
  EXPECT_FALSE(readTabLookup("{true, 0, 0, 0}", true));
}

TEST(ScriptAnswers, ActionsSucceedOnTheirFlagAndCarryTheirExtraValue) {
  using A = ControlActionScript::Answer;
  struct Case {
    A form;
    std::optional<std::string> answer;
    bool done;
    std::int32_t state, id;
    bool playing;
  };
  const std::vector<Case> cases = {
      {A::Flag, "false", true, -1, 0, false},
      {A::Flag, "0", true, -1, 0, false},
      {A::Flag, "true", false, -1, 0, false},
      {A::Flag, std::nullopt, false, -1, 0, false},
      {A::Flag, "{false}", false, -1, 0, false},
      {A::StateThenFlag, "{2, false}", true, 2, 0, false},
      {A::StateThenFlag, "{-1, false}", true, -1, 0, false},
      {A::StateThenFlag, "{1, true}", false, 1, 0, false},
      {A::FlagThenPlaying, "{false, true}", true, -1, 0, true},
      {A::FlagThenWindowId, "{false, 88, 1}", true, -1, 88, false},
      {A::FlagThenWindowId, "{true, 88, 2}", false, -1, 88, false},
      {A::FlagThenWindowId, "garbage", false, -1, 0, false},
  };
  for (const auto& c : cases) {
    const auto a = readControlActionAnswer(c.form, c.answer);
    EXPECT_EQ(a.done, c.done) << c.answer.value_or("(none)");
    EXPECT_EQ(a.playerState, c.state) << c.answer.value_or("(none)");
    EXPECT_EQ(a.windowId, c.id) << c.answer.value_or("(none)");
    EXPECT_EQ(a.playing, c.playing) << c.answer.value_or("(none)");
  }
}

TEST(ScriptAnswers, TheTrackTextJoinsOnlyPresentPartsAndIsTrimmed) {
  EXPECT_EQ(playerTrackText("Song", "Artist"), "Song - Artist");
  EXPECT_EQ(playerTrackText("Song", ""), "Song");
  EXPECT_EQ(playerTrackText("", "Artist"), "Artist");
  EXPECT_EQ(playerTrackText("", ""), "");
  EXPECT_EQ(playerTrackText(" Song\n", "Artist \n"), "Song\n - Artist");
}

}  // namespace
}  // namespace window_list
