#include "features/window_list/controls/control_app_scripts.h"

#include "core/system/system_version_codes.h"
#include "features/window_list/controls/control_script_text.h"

namespace window_list {

namespace {

const char* appName(PlayerApp app, std::int32_t systemVersion, std::string& storage) {
  if (app == PlayerApp::Spotify) return "Spotify";
  storage = musicApplicationName(systemVersion);
  return storage.c_str();
}

ControlScriptText& tellApplication(ControlScriptText& t, std::string_view name) {
  return t.code("tell application ").literal(name).endLine();
}

// The player-state lines every player script shares.
ControlScriptText& playerStateLines(ControlScriptText& t) {
  return t.lines({"if player state is stopped then", "set playerState to 0", "else if player state is playing then",
                  "set playerState to 1", "else if player state is paused then", "set playerState to 2", "end if"});
}

// The search by title: every window of that exact title is counted and the first one's id noted,
// so that two windows of one title are told apart from one.
ControlScriptText& chromeTitleSearch(ControlScriptText& t, const std::string& title) {
  t.lines({"repeat with aWindow in every window"});
  t.code("if title of aWindow is ").literal(title).code(" then").endLine();
  t.lines({"set matchCount to matchCount + 1", "if matchCount is 1 then", "set foundID to id of aWindow", "end if",
           "end if", "end repeat"});
  return t;
}

std::optional<ScriptAnswerValue> readList(const std::optional<std::string>& answer) {
  if (!answer) return std::nullopt;
  auto v = readScriptAnswer(*answer);
  if (!v || v->kind != ScriptAnswerValue::Kind::List) return std::nullopt;
  return v;
}

std::int32_t intAt(const ScriptAnswerValue& list, std::size_t position) {
  const ScriptAnswerValue* v = list.item(position);
  return v ? v->asInt32() : 0;
}

std::string textAt(const ScriptAnswerValue& list, std::size_t position) {
  const ScriptAnswerValue* v = list.item(position);
  return v && v->kind == ScriptAnswerValue::Kind::Text ? v->text : std::string();
}

bool trimmable(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

std::string musicApplicationName(std::int32_t systemVersion) {
  return systemVersion < MyMethod::kSystemVersion10_15 ? "iTunes" : "Music";
}

std::string musicLookupScript(std::int32_t systemVersion) {
  ControlScriptText t;
  t.lines({"set playerState to -1", "set soundVolume to -1", "set flag to false", "set nowName to \"\"",
           "set nowArtist to \"\""});
  tellApplication(t, musicApplicationName(systemVersion)).line("try");
  playerStateLines(t);
  t.lines({"set soundVolume to sound volume", "if name of current track exists then",
           "set nowName to name of current track", "end if", "if artist of current track exists then",
           "set nowArtist to artist of current track", "end if", "on error", "set flag to true", "end try", "end tell",
           "return {playerState, soundVolume, flag, nowName, nowArtist}"});
  return t.str();
}

std::string quickTimeLookupScript(std::int64_t windowNumber) {
  ControlScriptText t;
  t.lines({"set flag to false", "set isPlaying to false", "set audioVolume to -1.0", "set isLooping to false"});
  tellApplication(t, "QuickTime Player").line("try");
  t.code("tell document of window id ").integer(windowNumber).endLine();
  t.lines({"set isPlaying to playing", "set audioVolume to audio volume * 1000.0", "set isLooping to looping",
           "end tell", "on error", "set flag to true", "end try", "end tell",
           "return {flag, isPlaying, audioVolume, isLooping}"});
  return t.str();
}

std::string browserTabCountScript(bool chrome, std::int64_t windowId) {
  ControlScriptText t;
  t.lines({"set flag to false", "set tabCount to 0"});
  tellApplication(t, chrome ? "Google Chrome" : "Safari").line("try");
  t.code("tell window id ").integer(windowId).endLine();
  t.lines({"set tabCount to count every tab", "end tell", "on error", "set flag to true", "end try", "end tell",
           "return {flag, tabCount}"});
  return t.str();
}

std::string chromeLookupByTitleScript(const std::string& title) {
  ControlScriptText t;
  t.lines({"set flag to false", "set tabCount to 0", "set foundID to 0", "set matchCount to 0"});
  tellApplication(t, "Google Chrome").line("try");
  chromeTitleSearch(t, title);
  t.lines({"if matchCount is 1 then", "set tabCount to count every tab of window id foundID", "end if", "on error",
           "set flag to true", "end try", "end tell", "if matchCount is not 1 then", "set flag to true", "end if",
           "return {flag, tabCount, foundID, matchCount}"});
  return t.str();
}

std::string spotifyLookupScript() {
  ControlScriptText t;
  t.lines({"set playerState to -1", "set soundVolume to -1", "set flag to false"});
  tellApplication(t, "Spotify").line("try");
  playerStateLines(t);
  t.lines({"set soundVolume to sound volume", "on error", "set flag to true", "end try", "end tell",
           "return {playerState, soundVolume, flag}"});
  return t.str();
}

std::optional<PlayerLookup> readMusicLookup(const std::optional<std::string>& answer) {
  const auto list = readList(answer);
  if (!list || list->items.size() < 5 || intAt(*list, 3) != 0) return std::nullopt;
  return PlayerLookup{intAt(*list, 1), intAt(*list, 2), textAt(*list, 4), textAt(*list, 5)};
}

std::optional<PlayerLookup> readSpotifyLookup(const std::optional<std::string>& answer) {
  const auto list = readList(answer);
  if (!list || list->items.size() < 3 || intAt(*list, 3) != 0) return std::nullopt;
  return PlayerLookup{intAt(*list, 1), intAt(*list, 2), {}, {}};
}

std::optional<QuickTimeLookup> readQuickTimeLookup(const std::optional<std::string>& answer) {
  const auto list = readList(answer);
  if (!list || list->items.size() < 4 || intAt(*list, 1) != 0) return std::nullopt;
  return QuickTimeLookup{intAt(*list, 2) != 0, intAt(*list, 3), intAt(*list, 4) != 0};
}

std::optional<TabLookup> readTabLookup(const std::optional<std::string>& answer, bool byTitle) {
  const auto list = readList(answer);
  if (!list || list->items.size() < (byTitle ? 4u : 2u) || intAt(*list, 1) != 0) return std::nullopt;
  if (byTitle && intAt(*list, 4) != 1) return std::nullopt;
  return TabLookup{intAt(*list, 2), byTitle ? intAt(*list, 3) : 0};
}

std::string playerTrackText(const std::string& name, const std::string& artist) {
  std::string text = name;
  if (!artist.empty()) text += (text.empty() ? "" : " - ") + artist;
  std::size_t b = 0, e = text.size();
  while (b < e && trimmable(text[b])) ++b;
  while (e > b && trimmable(text[e - 1])) --e;
  return text.substr(b, e - b);
}

ControlActionAnswer readControlActionAnswer(ControlActionScript::Answer form,
                                            const std::optional<std::string>& answer) {
  ControlActionAnswer out;
  if (!answer) return out;
  const auto v = readScriptAnswer(*answer);
  if (!v) return out;
  using A = ControlActionScript::Answer;
  if (form == A::Flag) {
    out.done = v->kind != ScriptAnswerValue::Kind::List && v->asInt32() == 0;
    return out;
  }
  if (v->kind != ScriptAnswerValue::Kind::List || v->items.size() < 2) return out;
  switch (form) {
    case A::StateThenFlag:
      out.playerState = intAt(*v, 1);
      out.done = intAt(*v, 2) == 0;
      break;
    case A::FlagThenPlaying:
      out.playing = intAt(*v, 2) != 0;
      out.done = intAt(*v, 1) == 0;
      break;
    case A::FlagThenWindowId:
      out.windowId = intAt(*v, 2);
      out.matchCount = intAt(*v, 3);
      out.done = intAt(*v, 1) == 0;
      break;
    case A::Flag: break;
  }
  return out;
}

ControlActionScript playerButtonScript(PlayerApp app, std::int32_t systemVersion, int button) {
  std::string storage;
  const char* name = appName(app, systemVersion, storage);
  ControlScriptText t;
  if (button == 2) {
    t.lines({"set playerState to -1", "set flag to false"});
    tellApplication(t, name).lines({"playpause", "try"});
    playerStateLines(t).lines({"on error", "set flag to true", "end try", "end tell", "return {playerState, flag}"});
    return {t.str(), ControlActionScript::Answer::StateThenFlag};
  }
  const char* command = button == 1 ? (app == PlayerApp::Spotify ? "previous track" : "back track") : "next track";
  t.line("set flag to false");
  tellApplication(t, name).lines({"try", command, "end try", "end tell", "return flag"});
  return {t.str(), ControlActionScript::Answer::Flag};
}

std::optional<ControlActionScript> playerRightScript(PlayerApp app, std::int32_t systemVersion, int button) {
  std::string storage;
  const char* name = appName(app, systemVersion, storage);
  ControlScriptText t;
  if (button == 2) {
    if (app == PlayerApp::Spotify) return std::nullopt;
    t.lines({"set playerState to -1", "set flag to false"});
    tellApplication(t, name).lines({"stop", "try"});
    playerStateLines(t).lines({"on error", "set flag to true", "end try", "end tell", "return {playerState, flag}"});
    return ControlActionScript{t.str(), ControlActionScript::Answer::StateThenFlag};
  }
  t.line("set flag to false");
  tellApplication(t, name).lines({"try", "if player state is playing or player state is paused then"});
  if (button == 1)
    t.lines({"set nowPosition to player position - 10.0", "if nowPosition < 0.0 then", "set nowPosition to 0.0"});
  else
    t.lines({"set nowPosition to player position + 10.0", "if nowPosition > duration of current track then",
             "set nowPosition to duration of current track"});
  t.lines({"end if", "set player position to nowPosition", "end if", "end try", "end tell", "return flag"});
  return ControlActionScript{t.str(), ControlActionScript::Answer::Flag};
}

ControlActionScript quickTimePlayPauseScript(std::int64_t windowNumber) {
  ControlScriptText t;
  t.lines({"set flag to false", "set isPlaying to false"});
  tellApplication(t, "QuickTime Player").line("try");
  t.code("tell document of window id ").integer(windowNumber).endLine();
  t.lines({"if playing then", "stop", "else", "play", "end if", "set isPlaying to playing", "end tell", "on error",
           "set flag to true", "end try", "end tell", "return {flag, isPlaying}"});
  return {t.str(), ControlActionScript::Answer::FlagThenPlaying};
}

ControlActionScript quickTimeLoopingScript(std::int64_t windowNumber, bool loopOn) {
  ControlScriptText t;
  t.line("set flag to false");
  tellApplication(t, "QuickTime Player").line("try");
  t.code("tell document of window id ").integer(windowNumber).endLine();
  t.line(loopOn ? "set looping to true" : "set looping to false");
  t.lines({"end tell", "on error", "set flag to true", "end try", "end tell", "return flag"});
  return {t.str(), ControlActionScript::Answer::Flag};
}

std::string quickTimeWindowListScript(std::int32_t mode, std::int64_t windowNumber, std::int32_t backwardSeconds,
                                      std::int32_t forwardSeconds) {
  if (mode < 1 || mode > 4) return {};
  ControlScriptText t;
  t.line("set flag to false");
  tellApplication(t, "QuickTime Player").line("try");
  t.code("tell document of window id ").integer(windowNumber).endLine();
  // A playing movie stops for the seek and plays on at the rate it had.
  const auto resume = [&t] {
    t.lines(
        {"if wasPlaying then", "if oldRate is 1.0 then", "play", "else", "set rate to oldRate", "end if", "end if"});
  };
  switch (mode) {
    case 1:
      t.lines({"set nowTime to current time", "if nowTime > 0.0 then", "set wasPlaying to playing",
               "set oldRate to rate", "if wasPlaying then", "stop", "set nowTime to current time", "end if"});
      t.code("set backwardTime to nowTime - ").integer(backwardSeconds).endLine();
      t.lines({"if backwardTime < 0.0 then", "set backwardTime to 0.0", "end if", "set current time to backwardTime"});
      resume();
      t.line("end if");
      break;
    case 3:
      t.lines({"set nowTime to current time", "set totalTime to duration", "if nowTime < totalTime then",
               "set wasPlaying to playing", "set oldRate to rate", "if wasPlaying then", "stop",
               "set nowTime to current time", "end if"});
      t.code("set forwardTime to nowTime + ").integer(forwardSeconds).endLine();
      t.lines({"if forwardTime > totalTime then", "set forwardTime to totalTime", "end if",
               "set current time to forwardTime", "if forwardTime < totalTime then"});
      resume();
      t.lines({"end if", "end if"});
      break;
    case 2:
      t.lines({"set oldRate to rate", "if oldRate > -2.0 then", "set rate to -2.0", "else if oldRate > -5.0 then",
               "set rate to -5.0", "else if oldRate > -10.0 then", "set rate to -10.0", "else if oldRate > -30.0 then",
               "set rate to -30.0", "else if oldRate > -60.0 then", "set rate to -60.0", "else", "set rate to -2.0",
               "end if"});
      break;
    default:
      t.lines({"set oldRate to rate", "if oldRate < 2.0 then", "set rate to 2.0", "else if oldRate < 5.0 then",
               "set rate to 5.0", "else if oldRate < 10.0 then", "set rate to 10.0", "else if oldRate < 30.0 then",
               "set rate to 30.0", "else if oldRate < 60.0 then", "set rate to 60.0", "else", "set rate to 2.0",
               "end if"});
      break;
  }
  t.lines({"end tell", "on error", "set flag to true", "end try", "end tell", "return flag"});
  return t.str();
}

BrowserAction browserAction(int button, bool right) {
  if (right) return button == 1 ? BrowserAction::Back : button == 2 ? BrowserAction::CloseTab : BrowserAction::Forward;
  return button == 1 ? BrowserAction::PreviousTab : button == 2 ? BrowserAction::Reload : BrowserAction::NextTab;
}

namespace {

ControlScriptText& browserActionLines(ControlScriptText& t, bool chrome, BrowserAction action) {
  switch (action) {
    case BrowserAction::PreviousTab:
      return chrome ? t.lines({"set tabCount to count every tab", "if active tab index is 1 then",
                               "set active tab index to tabCount", "else",
                               "set active tab index to ((active tab index) - 1)", "end if"})
                    : t.lines({"set tabCount to count every tab", "if index of current tab is 1 then",
                               "set current tab to tab tabCount", "else",
                               "set current tab to tab ((index of current tab) - 1)", "end if"});
    case BrowserAction::NextTab:
      return chrome ? t.lines({"set tabCount to count every tab", "if active tab index is tabCount then",
                               "set active tab index to 1", "else", "set active tab index to ((active tab index) + 1)",
                               "end if"})
                    : t.lines({"set tabCount to count every tab", "if index of current tab is tabCount then",
                               "set current tab to tab 1", "else",
                               "set current tab to tab ((index of current tab) + 1)", "end if"});
    case BrowserAction::Reload:
      return chrome ? t.lines({"tell active tab", "reload", "end tell"})
                    : t.lines({"tell current tab", "do JavaScript \"location.reload();\"", "end tell"});
    case BrowserAction::Back:
      return chrome ? t.lines({"tell active tab", "go back", "end tell"})
                    : t.lines({"tell current tab", "do JavaScript \"history.back();\"", "end tell"});
    case BrowserAction::Forward:
      return chrome ? t.lines({"tell active tab", "go forward", "end tell"})
                    : t.lines({"tell current tab", "do JavaScript \"history.forward();\"", "end tell"});
    case BrowserAction::CloseTab:
      return t.lines({chrome ? "tell active tab" : "tell current tab", "close", "end tell"});
  }
  return t;
}

}  // namespace

ControlActionScript browserActionScript(bool chrome, BrowserAction action, std::int64_t windowNumber,
                                        std::int64_t chromeID, const std::string& title) {
  ControlScriptText t;
  if (chrome && chromeID <= 0) {
    t.lines({"set flag to false", "set foundID to 0", "set matchCount to 0"});
    tellApplication(t, "Google Chrome").line("try");
    chromeTitleSearch(t, title);
    t.lines({"if matchCount is 1 then", "tell window id foundID"});
    browserActionLines(t, true, action);
    t.lines({"end tell", "end if", "on error", "set flag to true", "end try", "end tell", "if matchCount is not 1 then",
             "set flag to true", "end if", "return {flag, foundID, matchCount}"});
    return {t.str(), ControlActionScript::Answer::FlagThenWindowId};
  }
  t.line("set flag to false");
  tellApplication(t, chrome ? "Google Chrome" : "Safari").line("try");
  t.code("tell window id ").integer(chrome ? chromeID : windowNumber).endLine();
  browserActionLines(t, chrome, action);
  t.lines({"end tell", "on error", "set flag to true", "end try", "end tell", "return flag"});
  return {t.str(), ControlActionScript::Answer::Flag};
}

ControlActionScript playerVolumeScript(PlayerApp app, std::int32_t systemVersion, std::int64_t volume) {
  std::string storage;
  ControlScriptText t;
  t.line("set flag to false");
  tellApplication(t, appName(app, systemVersion, storage)).line("try");
  t.code("set sound volume to ").integer(volume).endLine();
  t.lines({"end try", "end tell", "return flag"});
  return {t.str(), ControlActionScript::Answer::Flag};
}

ControlActionScript quickTimeVolumeScript(std::int64_t windowNumber, double fraction) {
  ControlScriptText t;
  t.lines({"set flag to false", "set searchNumber to 100", "set fadeTime to 0.2"});
  tellApplication(t, "QuickTime Player").line("try");
  t.code("tell document of window id ").integer(windowNumber).endLine();
  t.code("set audio volume to ").decimal(fraction).endLine();
  t.lines({"end tell", "on error", "set flag to true", "end try", "end tell", "return flag"});
  return {t.str(), ControlActionScript::Answer::Flag};
}

}  // namespace window_list
