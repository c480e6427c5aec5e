// Pointing at a window on a real server: while a pick runs the pointer is ours (another client
// cannot grab it), the release over an xterm's frame is told with the xterm's client window, and
// Escape ends a pick; and an application named by a desktop entry or an executable file, as the
// application lists take it.
#include <xcb/xcb.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>

#include "platform/events.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

// Another client of the display, asking for the pointer as a menu would.
class PickRival {
 public:
  PickRival() : c_(xcb_connect(nullptr, nullptr)) {}
  ~PickRival() { xcb_disconnect(c_); }
  bool canGrabPointer() {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    auto* reply = xcb_grab_pointer_reply(
        c_, xcb_grab_pointer(c_, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, 0, 0, XCB_CURRENT_TIME),
        nullptr);
    const bool ok = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    free(reply);
    if (ok) xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
    // A round trip: the ungrab is done before anyone asks for the pointer next.
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    return ok;
  }

 private:
  xcb_connection_t* c_;
};

class X11WindowPick : public X11Test {};

TEST_F(X11WindowPick, TheReleaseIsToldWithTheClientUnderThePointerAndTheClickReachesNoOneElse) {
  const xcb_window_t xterm = startXterm("picked", "40x10+200+150");
  ASSERT_TRUE(xterm);
  auto& events = platform::events();
  Rect frame;
  ASSERT_EQ(platform::windowServer().getWindowBounds(xterm, frame), platform::CGError::Success);
  std::vector<Event> told;
  PickRival rival;
  ASSERT_TRUE(rival.canGrabPointer());
  ASSERT_TRUE(events.beginWindowPick([&](const Event& e) { told.push_back(e); }));
  EXPECT_FALSE(rival.canGrabPointer()) << "the pointer is the pick's";
  // Over the manager's title bar, which is the frame's and not the client's.
  const Point click{std::floor(frame.midX()), frame.origin.y + 5};
  events.post(Event::mouse(EventType::LeftMouseDown, click));
  events.post(Event::mouse(EventType::LeftMouseUp, click));
  ASSERT_TRUE(waitFor([&] { return !told.empty(); }));
  EXPECT_EQ(told[0].type, EventType::LeftMouseUp);
  EXPECT_EQ(told[0].windowNumber, xterm);
  EXPECT_FALSE(told[0].ownWindow);
  EXPECT_NEAR(told[0].location.x, click.x, 1);
  EXPECT_TRUE(waitFor([&] { return rival.canGrabPointer(); })) << "a pick ends with its answer";

  // Escape ends the next one.
  ASSERT_TRUE(events.beginWindowPick([&](const Event& e) { told.push_back(e); }));
  events.post(Event::keyboard(platform::kVK_Escape, true));
  events.post(Event::keyboard(platform::kVK_Escape, false));
  ASSERT_TRUE(waitFor([&] { return told.size() == 2; }));
  EXPECT_EQ(told[1].type, EventType::KeyDown);
  EXPECT_EQ(told[1].keyCode, platform::kVK_Escape);
  // Ended without an answer: the pointer is free at once.
  ASSERT_TRUE(events.beginWindowPick([&](const Event& e) { told.push_back(e); }));
  events.endWindowPick();
  EXPECT_TRUE(waitFor([&] { return rival.canGrabPointer(); }));
  pump(0.2);
  EXPECT_EQ(told.size(), 2U);
}

TEST_F(X11WindowPick, DesktopEntriesAndExecutablesNameTheirProgram) {
  auto& workspace = platform::workspace();
  QTemporaryDir dir;
  const auto write = [&](const char* name, const QByteArray& text) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return dir.filePath(name).toStdString();
  };
  const std::string xterm = std::filesystem::canonical("/usr/bin/xterm").string();
  const std::string plain = write("terminal.desktop",
                                  "[Desktop Entry]\nType=Application\nName=Terminal\nExec=xterm -e top\n"
                                  "[Desktop Action New]\nName=Other\nExec=xlogo\n");
  const std::string withEnv =
      write("env.desktop", "[Desktop Entry]\nName=With Env\nExec=env LANG=C \"/usr/bin/xterm\" %U\n");
  const std::string missing = write("missing.desktop", "[Desktop Entry]\nName=Gone\nExec=no-such-program-here\n");
  const std::string document = write("notes.txt", "text");
  EXPECT_EQ(workspace.applicationAtPath(plain), (platform::Workspace::ApplicationFile{xterm, "Terminal"}));
  EXPECT_EQ(workspace.applicationAtPath(withEnv), (platform::Workspace::ApplicationFile{xterm, "With Env"}));
  EXPECT_FALSE(workspace.applicationAtPath(missing));
  EXPECT_FALSE(workspace.applicationAtPath(document)) << "not executable";
  const auto executable = workspace.applicationAtPath("/usr/bin/xterm");
  ASSERT_TRUE(executable.has_value());
  EXPECT_EQ(executable->path, xterm);
  EXPECT_FALSE(executable->name.empty());
  EXPECT_EQ(workspace.applicationFileExtensions(), std::vector<std::string>{"desktop"});

  // A running xterm is named the same way, so a listed entry matches it.
  const xcb_window_t window = startXterm("named", "20x5+50+50");
  ASSERT_TRUE(window);
  bool found = false;
  for (const auto& app : workspace.runningApplications()) found = found || app.bundlePath == xterm;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace zentile_test
