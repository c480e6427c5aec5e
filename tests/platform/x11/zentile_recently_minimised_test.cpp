// The real Zentile program's menu of recently minimised windows on a private display under openbox:
// three xterms, two of them minimised in turn. Its hot key (Control-Shift-Command-M, Ctrl+Shift+Super
// on X11) shows the menu holding the keyboard; its title names it and takes no key, so Down then
// Return restores the xterm minimised last, as the server shows it (viewable again, active).
#include <X11/keysym.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileRecentlyMinimised : public X11Test {
 protected:
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  std::size_t logged(const std::string& line) const {
    const std::string text = fileText(output);
    std::size_t n = 0;
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) ++n;
    return n;
  }
  xcb_window_t startXterm(const std::string& title, const std::string& geometry) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
    std::string id;
    EXPECT_TRUE(waitFor(
        [&] {
          const auto ids = display.searchWindows({"--onlyvisible", "--name", "^" + title + "$"},
                                                 configDir.filePath("client.txt").toStdString());
          id = ids.empty() ? "" : ids.front();
          return !id.empty();
        },
        20))
        << title;
    return static_cast<xcb_window_t>(std::strtoul(id.c_str(), nullptr, 10));
  }
  long activeWindow() {
    const std::string p = run({"xprop", "-root", "_NET_ACTIVE_WINDOW"});
    const auto at = p.find("# ");
    return at == std::string::npos ? 0 : std::strtol(p.c_str() + at + 2, nullptr, 16);
  }
  void tap(xcb_keysym_t key) {
    hand.key(key, true);
    hand.key(key, false);
  }

  PrivateDisplay display{"openbox"};
  QTemporaryDir configDir;
  std::string output = configDir.filePath("zentile.txt").toStdString();
  OutsideHand hand{display.display()};
};

TEST_F(ZentileRecentlyMinimised, DownAndReturnInTheMenuRestoreTheWindowMinimisedLast) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  QDir(configDir.path()).mkpath("Zentile");
  QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(
      {{"FlagRecentlyMinimizedWindowMenuShortCut", PlistValue::boolean(true)}})));
  f.close();
  const xcb_window_t first = startXterm("min-one", "50x10+40+60");
  const xcb_window_t second = startXterm("min-two", "50x10+400+60");
  const xcb_window_t kept = startXterm("min-three", "50x10+400+400");
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  ASSERT_NE(kept, 0u);
  children_.push_back(
      startZentileProgram(display.display(), configDir.path().toStdString(), output,
                          "zentile.app.debug=true;zentile.app.info=true;zentile.platform.x11.debug=true"));
  // Its keys act once it says it has started (the windows taken in), not as each is registered.
  ASSERT_TRUE(waitFor(
      [&] {
        return logged("hot key Zentile.hotkey.recentlyMinimizedWindowMenu registered") > 0 && logged("started") > 0;
      },
      20))
      << fileText(output);
  for (const xcb_window_t w : {first, second}) {
    const std::size_t before = logged("recorded as minimised");
    run({"xdotool", "windowminimize", "--sync", std::to_string(w)});
    ASSERT_TRUE(waitFor([&] { return logged("window " + std::to_string(w) + " recorded as minimised") > 0; }, 10) &&
                logged("recorded as minimised") > before)
        << fileText(output);
  }
  activateTitled([this](const std::vector<std::string>& a) { return run(a); }, "min-three");
  ASSERT_TRUE(waitFor([&] { return activeWindow() == long(kept); }, 10));

  KeyboardHeldProbe keyboard(display.display());
  ASSERT_TRUE(waitFor([&] { return keyboard.prime(); }, 10)) << "the keyboard is free";
  for (const xcb_keysym_t k : {XK_Control_L, XK_Shift_L, XK_Super_L}) hand.key(k, true);
  tap(XK_m);
  for (const xcb_keysym_t k : {XK_Super_L, XK_Shift_L, XK_Control_L}) hand.key(k, false);
  ASSERT_TRUE(waitFor([&] { return hand.shownPopUp().size.width > 0 && keyboard.heldElsewhere(); }, 10))
      << "the menu, holding the keyboard\n"
      << fileText(output);
  tap(XK_Down);
  tap(XK_Return);
  EXPECT_TRUE(waitFor([&] { return hand.viewable(second) && activeWindow() == long(second); }, 10))
      << "the xterm minimised last, restored; active " << activeWindow() << "\n"
      << fileText(output);
  EXPECT_TRUE(waitFor([&] { return hand.shownPopUp().size.width == 0; }, 10)) << "the menu closed";
  EXPECT_FALSE(hand.viewable(first)) << "the other stays minimised";
}

}  // namespace
}  // namespace zentile_test
