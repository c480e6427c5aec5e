// The application tools of the real Zentile program, each on a private display with openbox, two
// xterms and a zenity window: the status menu's quit-all-now and restart-now items shown in their
// items' places only while Alt is held; Hide Others minimises every application but the
// front one and Show All brings them back, the same on all desktops minimising Zentile's open
// restart panel too and Show All restoring it; maximising the restart panel zooms it to its rows
// instead of filling the screen; restarting zenity from the restart panel ends its process and a
// new zenity window appears; a shell script chosen as a workflow with input, opened by a double
// press and given two files dropped on its panel, writes their paths to a file. Every check is an
// X query of the test's own, a process's state or that file.
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <array>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

// The test's view with a tray of its own; it reads window states and drags files in (XDND).
class AppToolsDisplayReader : public OutsideTray {
 public:
  using OutsideTray::OutsideTray;

  bool hiddenState(xcb_window_t window) {
    const xcb_atom_t hidden = intern("_NET_WM_STATE_HIDDEN");
    Reply<xcb_get_property_reply_t> p{xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, intern("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 32), nullptr)};
    if (!p) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(p.get()));
    const int n = xcb_get_property_value_length(p.get()) / 4;
    for (int i = 0; i < n; ++i)
      if (atoms[i] == hidden) return true;
    return false;
  }

  // Drops `uris` (text/uri-list) on `target` at root position (x, y), as a file manager would:
  // XdndEnter, XdndPosition, XdndDrop, the selection handed over on request. True once the target
  // says it finished and took the drop.
  bool dropUris(xcb_window_t target, std::int16_t x, std::int16_t y, const std::string& uris) {
    const xcb_atom_t selection = intern("XdndSelection"), uriList = intern("text/uri-list");
    const xcb_window_t source = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, source, root_, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(c_, source, selection, XCB_CURRENT_TIME);
    send(target, "XdndEnter", {source, 5u << 24, uriList, 0, 0});
    send(target, "XdndPosition",
         {source, 0, (std::uint32_t(std::uint16_t(x)) << 16) | std::uint16_t(y), XCB_CURRENT_TIME,
          intern("XdndActionCopy")});
    bool accepted = false, dropped = false, finished = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!finished && std::chrono::steady_clock::now() < deadline) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      const std::uint8_t type = e->response_type & 0x7f;
      if (type == XCB_CLIENT_MESSAGE) {
        auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
        if (m->type == intern("XdndStatus") && !dropped) {
          accepted = m->data.data32[1] & 1;
          if (accepted) {
            send(target, "XdndDrop", {source, 0, XCB_CURRENT_TIME, 0, 0});
            dropped = true;
          }
        } else if (m->type == intern("XdndFinished")) {
          finished = true;
          accepted = m->data.data32[1] & 1;
        }
      } else if (type == XCB_SELECTION_REQUEST) {
        auto* r = reinterpret_cast<xcb_selection_request_event_t*>(e);
        xcb_selection_notify_event_t n{};
        n.response_type = XCB_SELECTION_NOTIFY;
        n.time = r->time;
        n.requestor = r->requestor;
        n.selection = r->selection;
        n.target = r->target;
        n.property = XCB_ATOM_NONE;
        if (r->target == uriList) {
          xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r->requestor, r->property, uriList, 8,
                              static_cast<std::uint32_t>(uris.size()), uris.data());
          n.property = r->property;
        } else if (r->target == intern("TARGETS")) {
          const xcb_atom_t targets[] = {uriList};
          xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r->requestor, r->property, XCB_ATOM_ATOM, 32, 1, targets);
          n.property = r->property;
        }
        xcb_send_event(c_, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
        xcb_flush(c_);
      }
      std::free(e);
    }
    xcb_destroy_window(c_, source);
    xcb_flush(c_);
    return finished && accepted;
  }

 private:
  void send(xcb_window_t target, const char* message, std::array<std::uint32_t, 5> data) {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = target;
    m.type = intern(message);
    for (int i = 0; i < 5; ++i) m.data.data32[i] = data[std::size_t(i)];
    xcb_send_event(c_, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    xcb_flush(c_);
  }
};

class ZentileAppTools : public X11Test {
 protected:
  void TearDown() override {
    for (pid_t pid : {zentile, manager}) stopProcess(pid);
    X11Test::TearDown();
  }
  static void stopProcess(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    if (!waitForExit(pid, 10)) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  void startManager() {
    const QString rc = dir.filePath("rc.xml");
    QFile f(rc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(
        "<?xml version=\"1.0\"?><openbox_config xmlns=\"http://openbox.org/3.4/rc\">"
        "<desktops><number>4</number></desktops><keyboard></keyboard><mouse></mouse></openbox_config>");
    f.close();
    manager = spawnWithEnv({"openbox", "--config-file", rc.toStdString()},
                           {"DISPLAY=" + display.display(), "HOME=" + dir.path().toStdString()});
    ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  }
  void startZentile(const PlistDictionary& settings = {}) {
    QDir(dir.path()).mkpath("Zentile");
    QFile f(dir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(settings)));
    f.close();
    zentile = spawnWithEnv(
        {"sh", "-c", "exec \"$0\" >\"$1\" 2>&1", ZENTILE_PROGRAM, log},
        {"XDG_CONFIG_HOME=" + dir.path().toStdString(), "DISPLAY=" + display.display(), "QT_QPA_PLATFORM=xcb",
         "QT_LOGGING_RULES=zentile.app.info=true;zentile.features.app_tools.debug=true"});
    ASSERT_TRUE(waitFor([&] { return read(log).find("started") != std::string::npos; }, 20)) << read(log);
  }
  void startTray() {
    reader.startTray(600, 0);
    ASSERT_TRUE(waitFor([&] { return reader.dockedIcon() != XCB_WINDOW_NONE; }, 10)) << read(log);
    pump(0.5);
  }
  static std::string read(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  std::string runOnDisplay(const std::vector<std::string>& args) {
    return display.runToEnd(args, dir.filePath("client.txt").toStdString());
  }
  xcb_window_t windowNamed(const std::string& name) {
    xcb_window_t w = XCB_WINDOW_NONE;
    waitFor(
        [&] {
          w = static_cast<xcb_window_t>(
              std::strtoul(searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); },
                                        {"--name", "^" + name + "$"})
                               .c_str(),
                           nullptr, 10));
          return w != XCB_WINDOW_NONE && reader.isFramed(w);
        },
        10);
    return w;
  }
  xcb_window_t startClient(const std::vector<std::string>& args, const std::string& name, pid_t* pid = nullptr) {
    const pid_t child = spawnWithEnv(args, {"DISPLAY=" + display.display()});
    children_.push_back(child);
    if (pid) *pid = child;
    return windowNamed(name);
  }
  xcb_window_t startXterm(const std::string& title, const std::string& geometry) {
    return startClient({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"}, title);
  }
  void focus(xcb_window_t w) {
    runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(w)});
    pump(0.3);
  }
  // Opens the status menu from the tray and walks up `ups` shown, enabled items from the bottom,
  // then chooses it (with Alt held when `alt`). From the bottom: Quit, Preferences, About, then the
  // tools (the relaunch item is disabled until something quit; the two that act at once show only
  // with Alt): restart applications, quit applications, show all, hide others on all desktops,
  // hide others.
  void chooseFromTheBottom(int ups, bool alt = false) {
    runOnDisplay({"xdotool", "mousemove", "616", "16", "click", "1"});
    ASSERT_TRUE(waitFor([&] { return reader.menuTakesKeys(); }, 5)) << read(log);
    std::vector<std::string> keys{"xdotool", "key"};
    for (int i = 0; i < ups; ++i) keys.push_back("Up");
    runOnDisplay(keys);
    pump(0.3);
    if (alt) runOnDisplay({"xdotool", "keydown", "alt", "key", "Return", "keyup", "alt"});
    else runOnDisplay({"xdotool", "key", "Return"});
  }
  static bool exited(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
  }

  PrivateDisplay display{""};
  QTemporaryDir dir;
  AppToolsDisplayReader reader{display.display()};
  std::string log = dir.filePath("zentile.txt").toStdString();
  pid_t zentile = -1, manager = -1;
};

constexpr int kHideOthers = 8, kHideOthersOnAllDesktops = 7, kShowAll = 6, kQuitApplications = 5,
              kRestartApplications = 4;

// Without Alt the places of the tools hold the items that open their panels; with Alt held the
// same places hold the items that act at once: restart the front application now, quit every
// application now, neither asking.
TEST_F(ZentileAppTools, TheItemsThatActAtOnceStandInTheirItemsPlacesOnlyWhileAltIsHeld) {
  ASSERT_FALSE(display.display().empty());
  startManager();
  startZentile();
  startTray();
  pid_t front = 0, other = 0;
  ASSERT_NE(startClient({"xterm", "-fn", "fixed", "-T", "other", "-geometry", "40x10+400+200", "-e", "sleep", "300"},
                        "other", &other),
            XCB_WINDOW_NONE);
  const xcb_window_t frontWindow = startClient(
      {"xterm", "-fn", "fixed", "-T", "front", "-geometry", "40x10+40+200", "-e", "sleep", "300"}, "front", &front);
  ASSERT_NE(frontWindow, XCB_WINDOW_NONE);
  focus(frontWindow);

  chooseFromTheBottom(kQuitApplications);
  const xcb_window_t panel = windowNamed("Quit Applications");
  ASSERT_NE(panel, XCB_WINDOW_NONE) << "the place holds Quit Applications…\n" << read(log);
  EXPECT_FALSE(exited(front) || exited(other)) << "the panel asks first";
  runOnDisplay({"wmctrl", "-i", "-c", std::to_string(panel)});
  ASSERT_TRUE(waitFor([&] { return !reader.isFramed(panel); }, 5)) << read(log);
  focus(frontWindow);

  // Quit Applications…'s place with Alt: every application quits, unasked.
  chooseFromTheBottom(kQuitApplications, true);
  EXPECT_TRUE(waitFor([&] { return exited(front) && exited(other); }, 10)) << read(log);

  // Restart Applications…'s place with Alt: the front xterm ends and starts again, unasked.
  pid_t first = 0;
  const xcb_window_t before = startClient(
      {"xterm", "-fn", "fixed", "-T", "again", "-geometry", "40x10+40+200", "-e", "sleep", "300"}, "again", &first);
  ASSERT_NE(before, XCB_WINDOW_NONE);
  focus(before);
  chooseFromTheBottom(kRestartApplications, true);
  EXPECT_TRUE(waitFor([&] { return exited(first); }, 10)) << read(log);
  // Told apart from the old window by its process: the server may give it the old one's id.
  EXPECT_TRUE(waitFor(
      [&] {
        const xcb_window_t w = windowNamed("again");
        return w != XCB_WINDOW_NONE &&
               std::atoi(runOnDisplay({"xdotool", "getwindowpid", std::to_string(w)}).c_str()) != first;
      },
      10))
      << "started again\n"
      << read(log);
}

TEST_F(ZentileAppTools, HideOthersMinimisesEveryOtherApplicationAndShowAllBringsThemBack) {
  ASSERT_FALSE(display.display().empty());
  startManager();
  startZentile();
  startTray();
  const xcb_window_t front = startXterm("front", "40x10+40+200");
  const xcb_window_t other = startXterm("other", "40x10+400+200");
  const xcb_window_t dialog = startClient({"zenity", "--info", "--text=tools"}, "Information");
  ASSERT_NE(front, XCB_WINDOW_NONE);
  ASSERT_NE(other, XCB_WINDOW_NONE);
  ASSERT_NE(dialog, XCB_WINDOW_NONE);
  focus(front);

  chooseFromTheBottom(kHideOthers);
  EXPECT_TRUE(waitFor([&] { return reader.hiddenState(other) && reader.hiddenState(dialog); }, 5)) << read(log);
  pump(0.5);
  EXPECT_FALSE(reader.hiddenState(front)) << "the front application keeps its window";

  chooseFromTheBottom(kShowAll);
  EXPECT_TRUE(waitFor([&] { return !reader.hiddenState(other) && !reader.hiddenState(dialog); }, 5)) << read(log);
  EXPECT_FALSE(reader.hiddenState(front));
  // The restored windows come back behind the keyboard: it stays with the person's window.
  ASSERT_TRUE(waitFor([&] { return read(log).find("show all has ended") != std::string::npos; }, 5)) << read(log);
  EXPECT_TRUE(waitFor([&] { return reader.inputFocus() == front; }, 2))
      << "the focus is on " << reader.inputFocus() << ", not the front xterm " << front << "\n"
      << read(log);
}

TEST_F(ZentileAppTools, HidingOnAllDesktopsMinimisesZentilesOpenPanelAndShowAllRestoresIt) {
  ASSERT_FALSE(display.display().empty());
  startManager();
  startZentile();
  startTray();
  const xcb_window_t front = startXterm("front", "40x10+40+200");
  const xcb_window_t other = startXterm("other", "40x10+400+200");
  ASSERT_NE(other, XCB_WINDOW_NONE);
  focus(front);
  chooseFromTheBottom(kRestartApplications);
  const xcb_window_t panel = windowNamed("Restart Applications");
  ASSERT_NE(panel, XCB_WINDOW_NONE) << read(log);
  pump(0.5);
  focus(front);

  chooseFromTheBottom(kHideOthersOnAllDesktops);
  EXPECT_TRUE(waitFor([&] { return reader.hiddenState(other); }, 5)) << read(log);
  EXPECT_TRUE(waitFor([&] { return reader.hiddenState(panel); }, 2)) << read(log);
  pump(0.5);  // the run settles before its menu items are enabled again

  chooseFromTheBottom(kShowAll);
  EXPECT_TRUE(waitFor([&] { return !reader.hiddenState(other); }, 5)) << read(log);
  EXPECT_TRUE(waitFor([&] { return !reader.hiddenState(panel); }, 2)) << read(log);
}

TEST_F(ZentileAppTools, MaximisingTheRestartPanelZoomsItToItsRowsInsteadOfFillingTheScreen) {
  ASSERT_FALSE(display.display().empty());
  startManager();
  startZentile();
  startTray();
  focus(startXterm("front", "40x10+40+200"));
  chooseFromTheBottom(kRestartApplications);
  const xcb_window_t panel = windowNamed("Restart Applications");
  ASSERT_NE(panel, XCB_WINDOW_NONE) << read(log);
  pump(0.5);
  const auto before = reader.frameOf(panel);
  const auto area = reader.workArea();
  runOnDisplay({"wmctrl", "-i", "-r", std::to_string(panel), "-b", "add,maximized_vert,maximized_horz"});
  pump(1.0);
  const auto after = reader.frameOf(panel);
  EXPECT_LT(after.size.width, area.size.width) << read(log);
  EXPECT_LT(after.size.height, area.size.height);
  EXPECT_NEAR(after.origin.y, before.origin.y, 1) << "the top edge stays";
  EXPECT_GE(after.origin.y + after.size.height, before.origin.y + 100) << "still a panel of some height";
}

TEST_F(ZentileAppTools, RestartingZenityEndsItsProcessAndANewWindowAppears) {
  ASSERT_FALSE(display.display().empty());
  startManager();
  startZentile();
  startTray();
  startXterm("beside", "40x10+40+200");
  pid_t first = 0;
  const xcb_window_t dialog = startClient({"zenity", "--info", "--text=restart me"}, "Information", &first);
  ASSERT_NE(dialog, XCB_WINDOW_NONE);
  focus(dialog);

  // The panel opens with the front application chosen; Return restarts, Return confirms.
  chooseFromTheBottom(kRestartApplications);
  ASSERT_NE(windowNamed("Restart Applications"), XCB_WINDOW_NONE) << read(log);
  pump(0.5);
  runOnDisplay({"xdotool", "key", "Return"});
  pump(1.0);
  runOnDisplay({"xdotool", "key", "Return"});
  EXPECT_TRUE(waitFor([&] { return exited(first); }, 10)) << read(log);
  // The server may give the new window the old one's id: it is told apart by its process.
  int again = 0;
  EXPECT_TRUE(waitFor(
      [&] {
        const std::string w = searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); },
                                           {"--name", "^Information$"});
        if (std::strtoul(w.c_str(), nullptr, 10) == 0) return false;
        again = std::atoi(
            runOnDisplay({"xdotool", "getwindowpid", std::to_string(std::strtoul(w.c_str(), nullptr, 10))}).c_str());
        return again > 0 && again != first;
      },
      10))
      << read(log);
  // Its text came along: the new zenity was started with the old one's arguments.
  const std::string cmdline = read("/proc/" + std::to_string(again) + "/cmdline");
  EXPECT_NE(cmdline.find("restart me"), std::string::npos) << cmdline;
  if (again > 0) ::kill(again, SIGTERM);
}

TEST_F(ZentileAppTools, AWorkflowScriptGetsTheFilesDroppedOnItsPanel) {
  ASSERT_FALSE(display.display().empty());
  const QString script = dir.filePath("collect.sh");
  const QString out = dir.filePath("collected.txt");
  {
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + out.toStdString() + "'\n").c_str());
    f.close();
    ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
  }
  const QString a = dir.filePath("first file.txt"), b = dir.filePath("second.txt");
  for (const QString& p : {a, b}) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  startManager();
  startZentile(
      {{"FlagModifierFlagDoublePress", PlistValue::boolean(true)},
       {"TagLeftControlDoublePressPopUpButton", PlistValue::integer32(-1)},
       {"LeftControlDoublePressSelectFilePath", PlistValue::string("Execute Workflow*: " + script.toStdString())},
       {"WorkflowInputOptionExecuteAfterAdding", PlistValue::boolean(true)}});
  startXterm("beside", "40x10+40+200");
  runOnDisplay({"xdotool", "mousemove", "500", "350"});
  runOnDisplay({"xdotool", "key", "Control_L", "Control_L"});
  const xcb_window_t panel = windowNamed("Input for collect");
  ASSERT_NE(panel, XCB_WINDOW_NONE) << read(log);
  pump(0.5);
  const Rect frame = reader.frameOf(panel);
  const auto x = static_cast<std::int16_t>(frame.minX() + frame.size.width / 2);
  const auto y = static_cast<std::int16_t>(frame.minY() + frame.size.height / 2);
  const std::string uris = QUrl::fromLocalFile(a).toString().toStdString() + "\r\n" +
                           QUrl::fromLocalFile(b).toString().toStdString() + "\r\n";
  EXPECT_TRUE(reader.dropUris(panel, x, y, uris)) << read(log);
  // The script writes a line per file: read once it has written both (a read between its two
  // writes would see only the first).
  const std::string both = a.toStdString() + "\n" + b.toStdString() + "\n";
  EXPECT_TRUE(waitFor([&] { return read(out.toStdString()) == both; }, 10)) << read(out.toStdString()) << "\n"
                                                                            << read(log);
}

}  // namespace
}  // namespace zentile_test
