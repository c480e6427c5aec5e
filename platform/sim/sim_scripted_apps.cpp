#include "platform/sim/sim_scripted_apps.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/sim/sim_scripts.h"

namespace platform::sim {

namespace {

bool has(const std::string& s, const char* fragment) { return s.find(fragment) != std::string::npos; }

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string real(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// The number after `fragment` in the source (an integer or a decimal with a point).
std::optional<double> numberAfter(const std::string& s, const char* fragment) {
  const std::size_t at = s.find(fragment);
  if (at == std::string::npos) return std::nullopt;
  const char* b = s.data() + at + std::char_traits<char>::length(fragment);
  double v = 0;
  const auto r = std::from_chars(b, s.data() + s.size(), v);
  if (r.ec != std::errc()) return std::nullopt;
  return v;
}

// Answers the source's return line from the values of its variables.
ScriptResult answer(const std::string& source, const std::map<std::string, std::string>& values) {
  ScriptResult r;
  r.ok = true;
  const std::size_t at = source.rfind("return ");
  if (at == std::string::npos) return r;
  std::string what = source.substr(at + 7, source.find('\n', at) - at - 7);
  while (!what.empty() && what.back() == ' ') what.pop_back();
  const auto value = [&](const std::string& name) {
    const auto it = values.find(name);
    return it == values.end() ? std::string("missing value") : it->second;
  };
  if (what.empty() || what.front() != '{') {
    r.result = value(what);
    return r;
  }
  std::string inner = what.substr(1, what.size() - 2), out = "{";
  std::size_t from = 0;
  while (from <= inner.size()) {
    std::size_t comma = inner.find(',', from);
    if (comma == std::string::npos) comma = inner.size();
    std::string name = inner.substr(from, comma - from);
    name.erase(0, name.find_first_not_of(' '));
    if (out.size() > 1) out += ", ";
    out += value(name);
    from = comma + 1;
  }
  r.result = out + "}";
  return r;
}

ScriptResult timedOut() {
  ScriptResult r;
  r.errorNumber = -1712;
  r.errorMessage = "AppleEvent timed out.";
  return r;
}

const char* boolText(bool b) { return b ? "true" : "false"; }

}  // namespace

std::optional<std::string> SimScriptedApps::readLiteral(const std::string& s, std::size_t at, std::size_t* end) {
  const auto plain = [&s](std::size_t i, std::string& out) -> std::size_t {
    if (i >= s.size() || s[i] != '"') return std::string::npos;
    for (++i; i < s.size() && s[i] != '"'; ++i) {
      if (s[i] == '\\' && i + 1 < s.size()) {
        const char e = s[++i];
        out += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
      } else {
        out += s[i];
      }
    }
    return i < s.size() ? i + 1 : std::string::npos;
  };
  std::string out;
  if (at < s.size() && s[at] == '"') {
    const std::size_t e = plain(at, out);
    if (e == std::string::npos) return std::nullopt;
    if (end) *end = e;
    return out;
  }
  if (at >= s.size() || s[at] != '(') return std::nullopt;
  std::size_t i = at + 1;
  static const std::string kChar = "(character id ";
  for (;;) {
    if (s.compare(i, kChar.size(), kChar) == 0) {
      int code = 0;
      const auto r = std::from_chars(s.data() + i + kChar.size(), s.data() + s.size(), code);
      if (r.ec != std::errc() || *r.ptr != ')') return std::nullopt;
      out += static_cast<char>(code);
      i = static_cast<std::size_t>(r.ptr - s.data()) + 1;
    } else {
      i = plain(i, out);
      if (i == std::string::npos) return std::nullopt;
    }
    if (s.compare(i, 3, " & ") == 0) {
      i += 3;
      continue;
    }
    if (i < s.size() && s[i] == ')') {
      if (end) *end = i + 1;
      return out;
    }
    return std::nullopt;
  }
}

void SimScriptedApps::addPlayer(const std::string& name, SimPlayer player) {
  {
    std::lock_guard<std::mutex> lock(m_);
    players_[name] = std::move(player);
  }
  scripts_.scriptApplication(name, [this, name](const std::string& source) { return playerScript(name, source); });
}

void SimScriptedApps::addVideoDocument(std::int64_t windowId, SimVideoDocument document) {
  {
    std::lock_guard<std::mutex> lock(m_);
    documents_[windowId] = document;
  }
  scripts_.scriptApplication("QuickTime Player", [this](const std::string& source) { return videoScript(source); });
}

void SimScriptedApps::addBrowserWindow(const std::string& name, std::int64_t id, WindowNumber number,
                                       const std::vector<std::string>& tabTitles, std::size_t current) {
  SimBrowserWindow w;
  w.id = id;
  w.number = number;
  for (const auto& t : tabTitles) w.tabs.push_back(SimBrowserTab{{t}, 0, 0});
  w.current = std::min(current, tabTitles.empty() ? 0 : tabTitles.size() - 1);
  {
    std::lock_guard<std::mutex> lock(m_);
    browsers_[name].push_back(w);
  }
  followTitle(w);
  scripts_.scriptApplication(name, [this, name](const std::string& source) { return browserScript(name, source); });
}

SimPlayer SimScriptedApps::player(const std::string& name) const {
  std::lock_guard<std::mutex> lock(m_);
  const auto it = players_.find(name);
  return it == players_.end() ? SimPlayer{} : it->second;
}

void SimScriptedApps::editPlayer(const std::string& name, const std::function<void(SimPlayer&)>& edit) {
  std::lock_guard<std::mutex> lock(m_);
  edit(players_[name]);
}

SimVideoDocument SimScriptedApps::videoDocument(std::int64_t windowId) const {
  std::lock_guard<std::mutex> lock(m_);
  const auto it = documents_.find(windowId);
  return it == documents_.end() ? SimVideoDocument{} : it->second;
}

SimBrowserWindow SimScriptedApps::browserWindow(const std::string& name, std::int64_t id) const {
  std::lock_guard<std::mutex> lock(m_);
  const auto it = browsers_.find(name);
  if (it != browsers_.end())
    for (const auto& w : it->second)
      if (w.id == id) return w;
  return {};
}

void SimScriptedApps::setBusy(const std::string& name, bool busy) {
  std::lock_guard<std::mutex> lock(m_);
  busy_[name] = busy;
}

void SimScriptedApps::followTitle(const SimBrowserWindow& w) {
  if (w.number == 0) return;
  const std::string title = w.title();
  d_.editWindow(w.number, [&title](Window& win) { win.title = title; });
}

std::optional<ScriptResult> SimScriptedApps::playerScript(const std::string& name, const std::string& s) {
  std::lock_guard<std::mutex> lock(m_);
  if (busy_[name]) return timedOut();
  SimPlayer& p = players_[name];
  const bool running = p.playerState == 1 || p.playerState == 2;
  const auto changeTrack = [&p](int step) {
    if (p.tracks.empty()) return;
    const auto n = static_cast<long>(p.tracks.size());
    p.track = static_cast<std::size_t>(std::clamp(static_cast<long>(p.track) + step, 0L, n - 1));
    p.position = 0;
  };
  if (has(s, "\nplaypause \n")) p.playerState = p.playerState == 1 ? 2 : 1;
  if (has(s, "\nstop \n")) p.playerState = 0, p.position = 0;
  if (has(s, "\nback track \n") || has(s, "\nprevious track \n")) changeTrack(-1);
  if (has(s, "\nnext track \n")) changeTrack(1);
  const double duration = p.tracks.empty() ? 0 : p.tracks[p.track].duration;
  if (running && has(s, "player position - 10.0")) p.position = std::max(0.0, p.position - 10);
  if (running && has(s, "player position + 10.0")) p.position = std::min(duration, p.position + 10);
  if (const auto v = numberAfter(s, "set sound volume to ")) p.volume = std::clamp(static_cast<int>(*v), 0, 100);
  const SimPlayerTrack none;
  const SimPlayerTrack& t = p.tracks.empty() ? none : p.tracks[p.track];
  return answer(s, {{"flag", "false"},
                    {"playerState", std::to_string(p.playerState)},
                    {"soundVolume", std::to_string(p.volume)},
                    {"nowName", quoted(p.tracks.empty() ? "" : t.name)},
                    {"nowArtist", quoted(p.tracks.empty() ? "" : t.artist)}});
}

std::optional<ScriptResult> SimScriptedApps::videoScript(const std::string& s) {
  std::lock_guard<std::mutex> lock(m_);
  if (busy_["QuickTime Player"]) return timedOut();
  const auto id = numberAfter(s, "tell document of window id ");
  const auto it = id ? documents_.find(static_cast<std::int64_t>(*id)) : documents_.end();
  if (it == documents_.end())
    return answer(s, {{"flag", "true"}, {"isPlaying", "false"}, {"audioVolume", "-1.0"}, {"isLooping", "false"}});
  SimVideoDocument& d = it->second;
  if (has(s, "\nif playing then \nstop \nelse \nplay \n")) d.playing = !d.playing;
  if (const auto v = numberAfter(s, "set audio volume to ")) d.volume = std::clamp(*v, 0.0, 1.0);
  if (has(s, "\nset looping to true \n")) d.looping = true;
  if (has(s, "\nset looping to false \n")) d.looping = false;
  return answer(s, {{"flag", "false"},
                    {"isPlaying", boolText(d.playing)},
                    {"audioVolume", real(d.volume * 1000.0)},
                    {"isLooping", boolText(d.looping)}});
}

std::optional<ScriptResult> SimScriptedApps::browserScript(const std::string& name, const std::string& s) {
  SimBrowserWindow changed;
  std::optional<ScriptResult> result;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (busy_[name]) return timedOut();
    auto& windows = browsers_[name];
    SimBrowserWindow* w = nullptr;
    int matchCount = 0;
    std::int64_t foundID = 0;
    static const std::string kTitle = "if title of aWindow is ";
    if (const std::size_t at = s.find(kTitle); at != std::string::npos) {
      const auto title = readLiteral(s, at + kTitle.size(), nullptr);
      if (!title) return ScriptResult{false, {}, -2741, "Syntax error.", 0, 0};
      for (auto& win : windows)
        if (win.title() == *title && ++matchCount == 1) {
          foundID = win.id;
          w = &win;
        }
      if (matchCount != 1) w = nullptr;
    } else if (const auto id = numberAfter(s, "tell window id ")) {
      for (auto& win : windows)
        if (win.id == static_cast<std::int64_t>(*id)) w = &win;
    }
    std::map<std::string, std::string> values{{"flag", w ? "false" : "true"},
                                              {"tabCount", "0"},
                                              {"foundID", std::to_string(foundID)},
                                              {"matchCount", std::to_string(matchCount)}};
    if (w && !w->tabs.empty()) {
      const std::size_t n = w->tabs.size();
      SimBrowserTab& tab = w->tabs[w->current];
      if (has(s, "(index of current tab) - 1") || has(s, "((active tab index) - 1)"))
        w->current = w->current == 0 ? n - 1 : w->current - 1;
      else if (has(s, "(index of current tab) + 1") || has(s, "((active tab index) + 1)"))
        w->current = w->current + 1 == n ? 0 : w->current + 1;
      else if (has(s, "location.reload();") || has(s, "\nreload \n")) ++tab.reloads;
      else if ((has(s, "history.back();") || has(s, "\ngo back \n")) && tab.at > 0) --tab.at;
      else if ((has(s, "history.forward();") || has(s, "\ngo forward \n")) && tab.at + 1 < tab.history.size()) ++tab.at;
      else if (has(s, "\nclose \n")) {
        w->tabs.erase(w->tabs.begin() + static_cast<long>(w->current));
        w->current = std::min(w->current, w->tabs.empty() ? 0 : w->tabs.size() - 1);
      }
      values["tabCount"] = std::to_string(w->tabs.size());
      changed = *w;
    }
    result = answer(s, values);
  }
  followTitle(changed);
  return result;
}

}  // namespace platform::sim
