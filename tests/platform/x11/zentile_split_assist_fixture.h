// zentile_split_assist_fixture.h: the real Zentile program on a private display under a chosen
// window manager (openbox unless told), with its settings file written first, for the split
// assist's end-to-end scenarios; xterms started by title, and Zentile's shown windows and log lines.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {

using platform::PlistValue;

struct AssistShownWindow {
  int x = 0, y = 0, width = 0, height = 0;
};

class ZentileSplitAssist : public X11Test {
 protected:
  explicit ZentileSplitAssist(const char* manager = "openbox") : display(manager) {}
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  void startZentile(const std::map<std::string, PlistValue>& settings, const std::string& moreLogging = "") {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    platform::PlistDictionary d(settings.begin(), settings.end());
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(d)));
    f.close();
    output = configDir.filePath("zentile.txt").toStdString();
    zentile = startZentileProgram(display.display(), configDir.path().toStdString(), output,
                                  "zentile.app.info=true;zentile.features.split_assist.debug=true" + moreLogging);
    children_.push_back(zentile);
  }
  std::vector<std::string> search(const std::vector<std::string>& criteria) {
    return display.searchWindows(criteria, configDir.filePath("client.txt").toStdString());
  }
  std::string windowOf(const std::string& title) {
    const auto ids = search({"--onlyvisible", "--name", "^" + title + "$"});
    return ids.empty() ? "" : ids.front();
  }
  void startXterm(const std::string& title, const std::string& geometry, const std::vector<std::string>& command) {
    std::vector<std::string> args = {"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e"};
    args.insert(args.end(), command.begin(), command.end());
    children_.push_back(spawnWithEnv(args, {"DISPLAY=" + display.display()}));
    ASSERT_TRUE(waitFor([&] { return !windowOf(title).empty(); }, 20)) << title;
  }
  // An xterm of one colour (50x10 characters) at a place of the screen.
  void startColouredXterm(const std::string& title, const std::string& colour, int x, int y) {
    children_.push_back(spawnWithEnv({"xterm", "-fn", "fixed", "-bg", colour, "-T", title, "-geometry",
                                      "50x10+" + std::to_string(x) + "+" + std::to_string(y), "-e", "sleep", "300"},
                                     {"DISPLAY=" + display.display()}));
    ASSERT_TRUE(waitFor([&] { return !windowOf(title).empty(); }, 20)) << title;
  }
  // The assist's list: Zentile's largest window in the left half of `area` once one shows there
  // (an empty rect when none does within 10 s).
  Rect listPanel(const Rect& area) {
    std::optional<AssistShownWindow> list;
    waitFor(
        [&] {
          list.reset();
          for (const auto& [id, g] : zentileWindows())
            if (g.x + g.width <= area.midX() && g.height > 100 &&
                (!list || g.width * g.height > list->width * list->height))
              list = g;
          return list.has_value();
        },
        10);
    return list ? Rect(list->x, list->y, list->width, list->height) : Rect();
  }
  // Zentile's visible windows as xwininfo measures them, with their ids.
  std::vector<std::pair<std::string, AssistShownWindow>> zentileWindows() {
    std::vector<std::pair<std::string, AssistShownWindow>> out;
    for (const std::string& id : search({"--onlyvisible", "--pid", std::to_string(zentile)})) {
      const std::string info = run({"xwininfo", "-id", id});
      auto field = [&info](const std::string& name) {
        const auto at = info.find(name);
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
      };
      if (info.find("IsViewable") == std::string::npos) continue;
      out.push_back({id, AssistShownWindow{field("Absolute upper-left X:"), field("Absolute upper-left Y:"),
                                           field("Width:"), field("Height:")}});
    }
    return out;
  }

  // How often Zentile's log holds `line`.
  std::size_t logged(const std::string& line) {
    const std::string text = fileText(output);
    std::size_t n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) ++n;
    return n;
  }
  static xcb_window_t idOf(const std::string& id) {
    return static_cast<xcb_window_t>(std::strtoul(id.c_str(), nullptr, 10));
  }
  // Zentile started with `settings`, then three xterms, the first active: its window id, and those
  // of the other two.
  void startWithThreeXterms(const std::map<std::string, PlistValue>& settings, xcb_window_t& a, xcb_window_t& b,
                            xcb_window_t& c, const std::string& moreLogging = "") {
    startZentile(settings, moreLogging);
    ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);
    startXterm("assist-a", "60x15+40+60", {"sleep", "300"});
    startXterm("assist-b", "60x15+300+200", {"sleep", "300"});
    startXterm("assist-c", "80x25+500+350", {"sleep", "300"});
    a = idOf(windowOf("assist-a"));
    b = idOf(windowOf("assist-b"));
    c = idOf(windowOf("assist-c"));
    run({"xdotool", "windowactivate", "--sync", std::to_string(a)});
  }
  // The assist's preview: Zentile's window at least `minWidth` wide whose left edge lies in `x0`..`x1`.
  std::optional<AssistShownWindow> previewWithin(int x0, int x1, int minWidth) {
    for (const auto& [id, g] : zentileWindows())
      if (g.x >= x0 && g.x <= x1 && g.width >= minWidth && g.height > 100) return g;
    return std::nullopt;
  }

  PrivateDisplay display;
  QTemporaryDir configDir;
  std::string output;
  pid_t zentile = 0;
  OutsideView reader{display.display()};
};

}  // namespace zentile_test
