// Notices synthesised from X events: workspace notifications when an application starts and exits,
// accessibility observers on a real window; and what the areas X11 lacks answer.
#include <signal.h>

#include "platform/accessibility.h"
#include "platform/bundle_identity.h"
#include "platform/dock.h"
#include "platform/permissions.h"
#include "platform/scripts.h"
#include "platform/system_info.h"
#include "platform/workspace.h"
#include "tests/platform/x11/x11_fixture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace zentile_test {
namespace {

class X11Notices : public X11Test {
 protected:
  // Three applications activated in turn while the loop that tells of them does not run (busy
  // elsewhere): each is told activated (its pid added to `activated`), in that order, once it runs
  // again, not only the one active by then. `pump` runs what the fixture's waits do not.
  void expectTurnsToldInOrder(std::vector<int>& activated, Tracker& tracker, const std::function<void()>& pump) {
    std::vector<int> pids(3);
    std::vector<xcb_window_t> windows;
    for (int i = 0; i < 3; ++i) {
      windows.push_back(
          startXterm("Zentile turn " + std::to_string(i), "30x5+" + std::to_string(60 + 300 * i) + "+80", &pids[i]));
      ASSERT_NE(windows.back(), XCB_WINDOW_NONE);
    }
    const auto activate = [&](int i) {
      ASSERT_EQ(runChildProcess({"xdotool", "windowactivate", "--sync", std::to_string(windows[i])}).exitCode, 0);
    };
    // Told last, with nothing read before still to tell: a burst read before (a new window
    // focused as it started, then the ones activated) is told a few notices per turn.
    const auto told = [&](int i) {
      return waitFor([&] {
        pump();
        return !activated.empty() && activated.back() == pids[i] && tracker.activeWindow() == windows[i] &&
               !tracker.owesNotices();
      });
    };
    // The turns start from the last one, heard active (the manager may have left a new one unfocused).
    for (int i : {1, 2}) {
      activate(i);
      ASSERT_TRUE(told(i)) << i << ": " << ::testing::PrintToString(activated) << " of "
                           << ::testing::PrintToString(pids);
    }
    activated.clear();
    for (int i : {0, 1, 2}) activate(i);
    EXPECT_TRUE(told(2));
    EXPECT_EQ(activated, pids);
  }
};

TEST_F(X11Notices, WorkspaceNotificationsWhenAnApplicationStartsAndExits) {
  auto& ws = platform::workspace();
  std::vector<std::pair<WorkspaceNotification, int>> seen;
  std::vector<int> tokens;
  for (auto n : {WorkspaceNotification::DidLaunchApplication, WorkspaceNotification::DidTerminateApplication,
                 WorkspaceNotification::DidActivateApplication}) {
    tokens.push_back(ws.addObserver(
        n, [&seen, n](const WorkspaceEvent& e) { seen.emplace_back(n, e.application ? e.application->pid : 0); }));
  }
  int pid = 0;
  ASSERT_TRUE(startXterm("Zentile notices", "40x10+100+100", &pid));
  auto saw = [&](WorkspaceNotification n) {
    return std::find(seen.begin(), seen.end(), std::make_pair(n, pid)) != seen.end();
  };
  EXPECT_TRUE(waitFor([&] { return saw(WorkspaceNotification::DidLaunchApplication); }));
  EXPECT_TRUE(waitFor([&] { return saw(WorkspaceNotification::DidActivateApplication); }));

  ASSERT_TRUE(ws.runningApplication(pid));

  ::kill(pid, SIGTERM);
  EXPECT_TRUE(waitFor([&] { return saw(WorkspaceNotification::DidTerminateApplication); }));
  EXPECT_FALSE(ws.runningApplication(pid));
  for (int t : tokens) ws.removeObserver(t);
}

// The recent use of windows is kept from these notices.
TEST_F(X11Notices, ApplicationsActivatedInTurnWhileTheLoopIsBusyAreEachToldInOrder) {
  auto& ws = platform::workspace();
  std::vector<int> activated;
  // Removed however the test ends: a notice after it would reach a list that is gone.
  struct Observer {
    int token;
    ~Observer() { platform::workspace().removeObserver(token); }
  } observer{ws.addObserver(WorkspaceNotification::DidActivateApplication, [&](const WorkspaceEvent& e) {
    activated.push_back(e.application ? e.application->pid : 0);
  })};
  expectTurnsToldInOrder(activated, x().tracker, [] {});
  EXPECT_TRUE(x().windows.activeWithItsTurns().turns.focused.empty()) << "gathered on the main connection for nobody";
}

// How the turns of the focus heard on a connection are taken with the active window read there.
// Another client writes the root's active window as a manager does, and tells a focus come into
// windows only we watch (the manager never sees them), so nothing else changes either.
class X11FocusTurns : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    ASSERT_FALSE(xcb_connection_has_error(other_));
    ASSERT_TRUE(connection_);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(other_)).data->root;
    for (xcb_window_t& w : clients_) {
      w = xcb_generate_id(other_);
      xcb_create_window(other_, XCB_COPY_FROM_PARENT, w, root_, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                        XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    roundTrip();
    windows_ = std::make_unique<Windows>(*connection_);
    windows_->gatherFocusTurns();
    for (xcb_window_t w : clients_) windows_->watch(w);
    wasActive_ = windows_->activeWindow();
    connection_->sync();
  }
  void TearDown() override {
    setActive(wasActive_);
    xcb_disconnect(other_);
    X11Test::TearDown();
  }
  void roundTrip() { free(xcb_get_input_focus_reply(other_, xcb_get_input_focus(other_), nullptr)); }
  void setActive(xcb_window_t w) {
    xcb_change_property(other_, XCB_PROP_MODE_REPLACE, root_, x().connection.ewmh()->_NET_ACTIVE_WINDOW,
                        XCB_ATOM_WINDOW, 32, 1, &w);
    roundTrip();
  }
  void focusInto(xcb_window_t w) {
    xcb_focus_in_event_t e{};
    e.response_type = XCB_FOCUS_IN;
    e.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    e.event = w;
    e.mode = XCB_NOTIFY_MODE_NORMAL;
    xcb_send_event(other_, false, w, XCB_EVENT_MASK_FOCUS_CHANGE, reinterpret_cast<const char*>(&e));
    roundTrip();
  }
  // Past the socket's shared look, so that the read takes what has come.
  Windows::ActiveAndTurns read() {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return windows_->activeWithItsTurns();
  }

  xcb_connection_t* other_ = xcb_connect(nullptr, nullptr);
  xcb_window_t root_ = XCB_WINDOW_NONE, wasActive_ = XCB_WINDOW_NONE;
  xcb_window_t clients_[2]{};
  std::unique_ptr<Connection> connection_ = Connection::open();
  std::unique_ptr<Windows> windows_;
};

// Managers name no window active while the focus moves: openbox names none after the focus has come
// into the next window, then names that one. The read that finds none named leaves the turns to the
// one that finds the window named: spent there, the window would be told used before the manager
// named it, and once more when it did.
TEST_F(X11FocusTurns, TheTurnsOfTheFocusWaitForTheReadThatFindsTheWindowNamed) {
  setActive(clients_[0]);
  read();
  focusInto(clients_[1]);
  setActive(XCB_WINDOW_NONE);
  const Windows::ActiveAndTurns moving = read();
  EXPECT_EQ(moving.active, XCB_WINDOW_NONE);
  EXPECT_TRUE(moving.turns.focused.empty()) << ::testing::PrintToString(moving.turns.focused);
  setActive(clients_[1]);
  const Windows::ActiveAndTurns named = read();
  EXPECT_EQ(named.active, clients_[1]);
  EXPECT_EQ(named.turns.activeChanges, 2u);
  EXPECT_EQ(named.turns.focused, std::vector<xcb_window_t>{clients_[1]});
  // A client focused after the last change heard waits the same.
  focusInto(clients_[0]);
  EXPECT_TRUE(read().turns.focused.empty());
  setActive(clients_[0]);
  EXPECT_EQ(read().turns.focused, std::vector<xcb_window_t>{clients_[0]});
}

// Where the tracking's own connection cannot open, it reads on ours, and tells the turns the same.
TEST_F(X11Notices, TheTrackingOnOurConnectionAloneTellsActivationsInTurnInOrder) {
  const std::unique_ptr<Connection> connection = Connection::open();
  ASSERT_TRUE(connection);
  Windows windows(*connection);
  std::unique_ptr<Tracker> tracker;
  {
    // The reading thread opens $DISPLAY as it starts, which the constructor waits for.
    const std::string display = std::getenv("DISPLAY");
    ::setenv("DISPLAY", ":65000", 1);
    tracker = std::make_unique<Tracker>(*connection, windows);
    ::setenv("DISPLAY", display.c_str(), 1);
  }
  ASSERT_FALSE(tracker->readsAside());
  std::vector<int> activated;
  const int token = tracker->addListener([&](const TrackerEvent& e) {
    if (e.kind == TrackerEvent::Kind::ApplicationActivated) activated.push_back(e.pid);
  });
  expectTurnsToldInOrder(activated, *tracker, [&] { connection->pump(); });
  tracker->removeListener(token);
}

TEST_F(X11Notices, OurTwoProgramsAreKnownByTheirBundleIdentifiersAndOthersByTheirClass) {
  const struct {
    std::string windowClass;
    std::string identifier;
  } cases[] = {{platform::bundle::kZentileName, platform::bundle::kZentileIdentifier},
               {platform::bundle::kPreferencesName, platform::bundle::kPreferencesIdentifier},
               {"XTerm", "XTerm"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windowClass);
    const int pid = spawn({"xterm", "-fn", "fixed", "-class", c.windowClass, "-T", "Zentile class", "-geometry",
                           "40x10+100+100", "-e", "sleep", "300"});
    ASSERT_TRUE(waitForWindow(pid));
    const auto application = platform::workspace().runningApplication(pid);
    ASSERT_TRUE(application);
    EXPECT_EQ(application->bundleIdentifier, c.identifier);
    ::kill(pid, SIGTERM);
  }
}

TEST_F(X11Notices, ObserverDeliversMiniaturiseAndDestroyAndRefusesBadAdds) {
  int pid = 0;
  const xcb_window_t w = startXterm("Zentile observed", "40x10+100+100", &pid);
  ASSERT_TRUE(w);
  auto& ax = platform::accessibility();
  const AXElement app = ax.createApplication(pid);
  const AXElement window = makeElement(ElementKind::Window, w, pid);

  std::vector<std::pair<AXElement, std::string>> seen;
  std::shared_ptr<AXObserver> observer;
  ASSERT_EQ(ax.createObserver(
                pid, [&](const AXElement& e, const std::string& n) { seen.emplace_back(e, n); }, observer),
            AXError::Success);
  EXPECT_EQ(observer->addNotification(app, "AXWindowMiniaturized"), AXError::Success);
  EXPECT_EQ(observer->addNotification(app, "AXWindowMiniaturized"), AXError::NotificationAlreadyRegistered);
  EXPECT_EQ(observer->addNotification(app, "AXNoSuchNotification"), AXError::NotificationUnsupported);
  EXPECT_EQ(observer->addNotification(makeElement(ElementKind::Window, 0x7ffffff0, pid), "AXUIElementDestroyed"),
            AXError::InvalidUIElement);
  EXPECT_EQ(observer->addNotification(window, "AXUIElementDestroyed"), AXError::Success);

  ASSERT_EQ(ax.setAttributeValue(window, "AXMinimized", true), AXError::Success);
  EXPECT_TRUE(waitFor([&] { return !seen.empty(); }));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0], std::make_pair(window, std::string("AXWindowMiniaturized")));

  ::kill(pid, SIGTERM);
  EXPECT_TRUE(waitFor([&] {
    return std::find(seen.begin(), seen.end(), std::make_pair(window, std::string("AXUIElementDestroyed"))) !=
           seen.end();
  }));
  std::string title;
  EXPECT_EQ(axCopyString(ax, window, "AXTitle", title), AXError::InvalidUIElement);
}

// A window that appears and is minimised through us before any event about it was handled: the
// minimise is still a change the observer hears about.
TEST_F(X11Notices, ObserverHearsTheMiniaturiseOfAWindowNotSeenBefore) {
  const int pid =
      spawn({"xterm", "-fn", "fixed", "-T", "Zentile unseen", "-geometry", "40x10+150+150", "-e", "sleep", "300"});
  // Found without pumping our connection or the Qt loop, so no notice about the window ran yet.
  // Searched again when another test's windows, going as xdotool walks the tree, end its walk.
  const auto found = searchedWindows(
      [](const std::vector<std::string>& args) {
        std::vector<std::string> bounded{"timeout", "60"};
        bounded.insert(bounded.end(), args.begin(), args.end());
        const ProcessResult r = runChildProcess(bounded);
        return r.standardOutput + r.standardError;
      },
      {"--sync", "--onlyvisible", "--pid", std::to_string(pid)});
  ASSERT_FALSE(found.empty());
  const xcb_window_t w = static_cast<xcb_window_t>(std::stoul(found.front()));
  auto& ax = platform::accessibility();
  const AXElement window = makeElement(ElementKind::Window, w, pid);
  std::vector<std::pair<AXElement, std::string>> seen;
  std::shared_ptr<AXObserver> observer;
  ASSERT_EQ(ax.createObserver(
                pid, [&](const AXElement& e, const std::string& n) { seen.emplace_back(e, n); }, observer),
            AXError::Success);
  ASSERT_EQ(observer->addNotification(ax.createApplication(pid), "AXWindowMiniaturized"), AXError::Success);

  ASSERT_EQ(ax.setAttributeValue(window, "AXMinimized", true), AXError::Success);
  EXPECT_TRUE(waitFor([&] {
    return std::find(seen.begin(), seen.end(), std::make_pair(window, std::string("AXWindowMiniaturized"))) !=
           seen.end();
  }));
}

TEST_F(X11Notices, WhatX11LacksAnswersAsAFeatureThatIsOff) {
  auto& dock = platform::dock();
  EXPECT_FALSE(dock.present());
  EXPECT_FALSE(dock.setAutoHideEnabled(true));
  EXPECT_FALSE(dock.autoHideEnabled());
  EXPECT_EQ(dock.dockRect(), Rect());
  EXPECT_EQ(dock.shownDockRect(), Rect());
  EXPECT_FALSE(dock.stageManagerEnabled());
  EXPECT_FALSE(dock.missionControlActive());
  EXPECT_FALSE(dock.stageManagerAvailable());
  EXPECT_FALSE(dock.missionControlAvailable());

  const ScriptResult script = platform::scripts().runAppleScript("tell application \"Finder\" to activate");
  EXPECT_FALSE(script.ok);
  EXPECT_EQ(script.errorMessage, "not available on this system");

  EXPECT_EQ(platform::systemInfo().systemVersion(), (SystemVersion{13, 0, 0}));
  EXPECT_TRUE(platform::permissions().accessibilityTrusted(false));
  EXPECT_TRUE(platform::permissions().screenRecordingPreflight());

  // Another application's menu bar is not there to read.
  int pid = 0;
  ASSERT_TRUE(startXterm("Zentile menu", "40x10+100+100", &pid));
  AXElement menuBar;
  EXPECT_NE(
      axCopyElement(platform::accessibility(), platform::accessibility().createApplication(pid), "AXMenuBar", menuBar),
      AXError::Success);
}

TEST_F(X11Notices, ChildProcessesRunFromAnArgumentVector) {
  std::optional<ProcessResult> result;
  // The argument reaches the child as one word, quotes and all: there is no shell in between.
  platform::scripts().runProcess({"printf", "%s", "a \"b\" $HOME"}, [&](const ProcessResult& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  EXPECT_TRUE(result->started);
  EXPECT_EQ(result->exitCode, 0);
  EXPECT_EQ(result->standardOutput, "a \"b\" $HOME");

  result.reset();
  platform::scripts().runProcess({"/nonexistent/program"}, [&](const ProcessResult& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  EXPECT_FALSE(result->started);
}

TEST_F(X11Notices, AProgramFileIsExecutableAndLaunchedWithoutAShell) {
  QTemporaryDir dir;
  const QString program = dir.filePath("tidy up");
  QFile f(program);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("#!/bin/sh\ntouch \"$0.ran\"\n");
  f.close();
  const QString text = dir.filePath("notes.txt");
  QFile t(text);
  ASSERT_TRUE(t.open(QIODevice::WriteOnly));
  t.close();
  EXPECT_FALSE(platform::workspace().isExecutableFile(program.toStdString())) << "not yet marked";
  ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
  EXPECT_TRUE(platform::workspace().isExecutableFile(program.toStdString()));
  EXPECT_FALSE(platform::workspace().isExecutableFile(text.toStdString()));
  EXPECT_FALSE(platform::workspace().isExecutableFile(dir.path().toStdString())) << "a folder";
  EXPECT_FALSE(platform::workspace().isExecutableFile(dir.filePath("missing").toStdString()));
  // Its path, blank and all, is the program: it runs as it is.
  std::optional<LaunchResult> launched;
  platform::workspace().launchApplication(program.toStdString(), {}, [&](const LaunchResult& r) { launched = r; });
  ASSERT_TRUE(waitFor([&] { return launched.has_value(); }));
  EXPECT_TRUE(launched->ok) << launched->error;
  EXPECT_TRUE(waitFor([&] { return QFile::exists(program + ".ran"); }));
}

TEST_F(X11Notices, ARunningProgramIsRecordedAsStartedAndStartsAgainTheSameWay) {
  QTemporaryDir dir;
  const QString program = dir.filePath("note args");
  QFile f(program);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Writes its arguments and folder, then waits to be read.
  f.write("#!/bin/sh\nprintf '%s|' \"$@\" \"$(pwd)\" > \"$0.$$\"\nexec sleep 30\n");
  f.close();
  ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
  platform::LaunchOptions options;
  options.arguments = {"one two", "$HOME"};
  options.workingDirectory = dir.path().toStdString();
  std::optional<LaunchResult> launched;
  platform::workspace().launchApplication(program.toStdString(), options, [&](const LaunchResult& r) { launched = r; });
  ASSERT_TRUE(waitFor([&] { return launched.has_value(); }));
  ASSERT_TRUE(launched->ok) << launched->error;
  const QString written = program + "." + QString::number(launched->pid);
  ASSERT_TRUE(waitFor([&] { return QFile(written).size() > 0; }));
  QFile out(written);
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.readAll().toStdString(), "one two|$HOME|" + dir.path().toStdString() + "|");
  // Once the script has handed over to sleep, /proc names sleep with the arguments it took.
  std::optional<platform::LaunchRecord> record;
  ASSERT_TRUE(waitFor([&] {
    record = platform::workspace().launchRecord(launched->pid);
    return record && record->arguments == std::vector<std::string>{"30"};
  })) << (record ? record->program : "no record");
  EXPECT_EQ(record->workingDirectory, dir.path().toStdString());
  const auto usage = platform::workspace().processUsage();
  ASSERT_TRUE(usage.count(launched->pid));
  EXPECT_GE(usage.at(launched->pid).cpu, 0);
  EXPECT_GT(usage.at(launched->pid).residentKilobytes, 0);
  EXPECT_FALSE(platform::workspace().launchRecord(999999999).has_value());
  ::kill(launched->pid, SIGTERM);
}

TEST_F(X11Notices, AWorkflowIsAnExecutableFileRunWithItsInputsAsArguments) {
  QTemporaryDir dir;
  const QString workflow = dir.filePath("collect");
  QFile f(workflow);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.out\"\n[ $# -gt 0 ] || { echo 'no input' >&2; exit 3; "
      "}\n");
  f.close();
  std::optional<platform::WorkflowResult> result;
  auto run = [&](std::vector<std::string> inputs) {
    result.reset();
    platform::scripts().runWorkflow(workflow.toStdString(), inputs,
                                    [&](const platform::WorkflowResult& r) { result = r; });
    return waitFor([&] { return result.has_value(); });
  };
  ASSERT_TRUE(run({"/tmp/a b"}));
  EXPECT_FALSE(result->ok);
  EXPECT_NE(result->errorMessage.find("not an executable file"), std::string::npos) << result->errorMessage;
  ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
  ASSERT_TRUE(run({"/tmp/a b", "it's $x"}));
  EXPECT_TRUE(result->ok) << result->errorMessage;
  QFile out(workflow + ".out");
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.readAll().toStdString(), "/tmp/a b\nit's $x\n");
  ASSERT_TRUE(run({}));
  EXPECT_FALSE(result->ok);
  EXPECT_EQ(result->errorMessage, "no input\n");
}

// A program named without its full path would be checked in this program's folder and started
// from the search path, two different files: it is refused everywhere, and nothing runs.
TEST_F(X11Notices, AProgramWithoutItsFullPathIsRefusedAndNothingRuns) {
  QTemporaryDir here, onPath;
  for (QTemporaryDir* dir : {&here, &onPath}) {
    QFile f(dir->filePath("collect"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\ntouch '" + dir->filePath("ran") + "'\n").toUtf8());
    f.close();
    ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
  }
  const QString folder = QDir::currentPath();
  const QByteArray path = qgetenv("PATH");
  ASSERT_TRUE(QDir::setCurrent(here.path()));
  qputenv("PATH", onPath.path().toUtf8() + ":" + path);
  EXPECT_FALSE(platform::workspace().isExecutableFile("collect"));
  EXPECT_FALSE(platform::workspace().isExecutableFile("./collect"));
  std::optional<LaunchResult> launched;
  platform::workspace().launchApplication("collect", {}, [&](const LaunchResult& r) { launched = r; });
  std::optional<platform::WorkflowResult> ran;
  platform::scripts().runWorkflow("collect", {}, [&](const platform::WorkflowResult& r) { ran = r; });
  const bool answered = waitFor([&] { return launched.has_value() && ran.has_value(); });
  QDir::setCurrent(folder);
  qputenv("PATH", path);
  ASSERT_TRUE(answered);
  EXPECT_FALSE(launched->ok);
  EXPECT_FALSE(ran->ok);
  EXPECT_NE(ran->errorMessage.find("full path"), std::string::npos) << ran->errorMessage;
  // Both answers came after any start would have happened: a start is made before the answer.
  EXPECT_FALSE(QFile::exists(here.filePath("ran")));
  EXPECT_FALSE(QFile::exists(onPath.filePath("ran")));
}

TEST_F(X11Notices, ThePicturesFolderIsTheUsersXdgFolder) {
  QTemporaryDir config;
  QFile dirs(config.filePath("user-dirs.dirs"));
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
  dirs.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  dirs.close();
  const QByteArray before = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  const std::string pictures = platform::workspace().picturesDirectory();
  if (before.isNull()) qunsetenv("XDG_CONFIG_HOME");
  else qputenv("XDG_CONFIG_HOME", before);
  EXPECT_EQ(pictures, platform::workspace().homeDirectory() + "/Bilder");
}

TEST_F(X11Notices, LaunchingABundleFolderStartsTheProgramInsideIt) {
  QTemporaryDir dir;
  const QString marker = dir.filePath("started");
  // A bundle as the program ships its settings application: a folder whose program sits in
  // Contents/MacOS under the folder's name.
  const QString bundle = dir.filePath("Some Settings.app");
  ASSERT_TRUE(QDir().mkpath(bundle + "/Contents/MacOS"));
  QFile program(bundle + "/Contents/MacOS/Some Settings");
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.write(("#!/bin/sh\ntouch '" + marker + "'\n").toUtf8());
  program.close();
  program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  std::optional<LaunchResult> result;
  platform::workspace().launchApplication(bundle.toStdString(), {}, [&](const LaunchResult& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  EXPECT_TRUE(result->ok) << result->error;
  EXPECT_TRUE(waitFor([&] { return QFile::exists(marker); })) << "the program inside the bundle ran";

  // A bundle without its program fails, with a message to log.
  const QString empty = dir.filePath("Empty.app");
  ASSERT_TRUE(QDir().mkpath(empty + "/Contents/MacOS"));
  result.reset();
  platform::workspace().launchApplication(empty.toStdString(), {}, [&](const LaunchResult& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  EXPECT_FALSE(result->ok);
  EXPECT_FALSE(result->error.empty());
}

// A stand-in for the desktop's file manager on the session bus: it records the ShowItems calls.
class FakeFileManager : public QDBusVirtualObject {
 public:
  std::vector<QStringList> shown;
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() != "ShowItems") return false;
    shown.push_back(message.arguments().value(0).toStringList());
    connection.send(message.createReply());
    return true;
  }
};

// The fallback opener: a script in front of the search path that writes each argument on a line.
class FileViewerTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    ASSERT_TRUE(dir.isValid());
    opened = dir.filePath("opened");
    QFile script(dir.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + opened + "'; done\n").toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    oldPath = qgetenv("PATH");
    qputenv("PATH", dir.path().toUtf8() + ":" + oldPath);
  }
  void TearDown() override {
    qputenv("PATH", oldPath);
    X11Test::TearDown();
  }
  QString openedText() {
    QFile f(opened);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  QTemporaryDir dir;
  QString opened;
  QByteArray oldPath;
};

TEST_F(FileViewerTest, ShowItemsGoesToTheFileManagerOnTheBus) {
  ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
  QDBusConnection managerBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-file-manager");
  FakeFileManager manager;
  ASSERT_TRUE(managerBus.registerVirtualObject("/org/freedesktop/FileManager1", &manager));
  ASSERT_TRUE(managerBus.registerService("org.freedesktop.FileManager1"));

  const std::string path = "/tmp/zentile files/a b;$(touch x).txt";
  EXPECT_TRUE(backend().workspace().activateFileViewerSelectingFiles({path}));
  ASSERT_TRUE(waitFor([&] { return !manager.shown.empty(); }));
  EXPECT_EQ(manager.shown[0],
            QStringList{QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded)});
  pump(0.2);
  EXPECT_TRUE(openedText().isEmpty()) << "no fallback when the file manager answered";

  managerBus.unregisterService("org.freedesktop.FileManager1");
  managerBus.unregisterObject("/org/freedesktop/FileManager1");
  QDBusConnection::disconnectFromBus("fake-file-manager");
}

TEST_F(FileViewerTest, WithoutAFileManagerTheFolderOpensAsOneArgument) {
  const std::string path = "/tmp/zentile files/it's $(touch x); `ls`/a.txt";
  EXPECT_TRUE(backend().workspace().activateFileViewerSelectingFiles({path}));
  ASSERT_TRUE(waitFor([&] { return !openedText().isEmpty(); }, 10));
  EXPECT_EQ(openedText(), "/tmp/zentile files/it's $(touch x); `ls`\n");
  EXPECT_FALSE(backend().workspace().activateFileViewerSelectingFiles({}));
}

}  // namespace
}  // namespace zentile_test
