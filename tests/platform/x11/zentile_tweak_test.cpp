// The real Zentile program tweaking a real window on a private display: an xterm under openbox,
// the tweak overlay's hot key (Control-Option-Y, Control-Alt on X11) and its keys pressed through
// XTest (xdotool), the xterm's frame and the keyboard's owner read by an X connection of the
// test's own. Right four times and Shift-Down twice move the xterm by (4, 20); the edge keys step by
// the xterm's character cell (Shift-L twice: twenty cells wider; Y, J, H, U: a cell each way); Return
// leaves it there and gives the keyboard back. A
// second tweak closed with Escape keeps its step too, and Control-Option-Down afterwards brings
// the frame from before the first tweak back. With two xterms side by side, Super-Right (the
// Command key) in the overlay over the left one moves it up to the other's left edge, a point
// short of it; Space then shows the grid, and a drag over two cells of its top row puts the
// xterm on them and closes the overlay; with no compositor running, the grid's cells still show the
// xterm and the desktop beneath as they were (pixels read from the root). With mouse gestures switched on, a right-button
// down-up-down-left stroke started on the overlay's outline of the xterm takes its last step back,
// and a right hold there shows the control panel, whose move-right button, clicked, steps the
// xterm with the overlay left open. An xterm that quits under the overlay closes it.
#include <signal.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/randr_monitor.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class TweakOutsideView : public OutsideView {
 public:
  explicit TweakOutsideView(const std::string& display) : OutsideView(display), display_(display) {}
  // A RandR monitor (the first one stands for the server's output); its name atom, to delete it by.
  xcb_atom_t setMonitor(const std::string& name, bool primary, const Rect& r) {
    if (!randr_) randr_ = platform::x11::Connection::open(display_.c_str());
    if (!randr_) return XCB_ATOM_NONE;
    xcb_randr_output_t output = XCB_NONE;
    if (primary) {
      xcb_randr_get_screen_resources_current_reply_t* res =
          xcb_randr_get_screen_resources_current_reply(c_, xcb_randr_get_screen_resources_current(c_, root_), nullptr);
      if (res && xcb_randr_get_screen_resources_current_outputs_length(res) > 0)
        output = xcb_randr_get_screen_resources_current_outputs(res)[0];
      std::free(res);
    }
    return setRandrMonitor(*randr_, name, primary, r, output);
  }
  // The pixels within `r` as the server shows the screen (read from the root), empty when unread.
  std::vector<std::uint32_t> shownPixels(const Rect& r) {
    const auto w = std::uint16_t(r.size.width), h = std::uint16_t(r.size.height);
    Reply<xcb_get_image_reply_t> image{xcb_get_image_reply(
        c_,
        xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(r.minX()), std::int16_t(r.minY()), w, h, ~0u),
        nullptr)};
    if (!image || image->depth != 24 || !w || !h) return {};
    const int length = xcb_get_image_data_length(image.get());
    if (length < 4 * w * h) return {};
    const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    const int stride = length / h / 4;
    std::vector<std::uint32_t> out;
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) out.push_back(data[row * stride + col] & 0xffffffu);
    return out;
  }
  void deleteMonitor(xcb_atom_t name) {
    xcb_randr_delete_monitor(randr_->xcb(), randr_->root(), name);
    xcb_flush(randr_->xcb());
  }

 private:
  std::string display_;
  std::unique_ptr<platform::x11::Connection> randr_;
};

class ZentileTweaksWindows : public X11Test {
 protected:
  // The settings file Zentile reads at start.
  void writeSettings(const platform::PlistDictionary& d) {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(d)));
  }
  void startZentile() {
    output = configDir.filePath("zentile.txt").toStdString();
    children_.push_back(
        spawnWithEnv({"sh", "-c", "exec \"$0\" >\"$1\" 2>&1", ZENTILE_PROGRAM, output},
                     {"XDG_CONFIG_HOME=" + configDir.path().toStdString(), "DISPLAY=" + display.display(),
                      "QT_QPA_PLATFORM=xcb", "QT_LOGGING_RULES=zentile.app.info=true"}));
  }
  // An xterm `title` at `geometry` (xterm's own form), once the manager has framed it.
  xcb_window_t startXterm(const std::string& title, const std::string& geometry) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
    return findXterm(title);
  }
  // Zentile started on the private display once openbox is up, and its start announced.
  void startZentileOnceOpenboxIsUp() {
    ASSERT_FALSE(display.display().empty()) << "a private display";
    ASSERT_TRUE(reader.connected());
    ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
    startZentile();
    ASSERT_TRUE(waitFor([&] { return zentileOutput().find("started") != std::string::npos; }, 20)) << zentileOutput();
  }
  // Zentile with the overlay's mouse gestures on, and an xterm `title` at `geometry` made active; its
  // frame then in `start`.
  void startGesturesOverXterm(const std::string& title, const std::string& geometry, xcb_window_t& xterm, Rect& start) {
    ASSERT_FALSE(display.display().empty()) << "a private display";
    ASSERT_TRUE(reader.connected());
    ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
    writeSettings({{"FlagWindowOperationTweakMouseGesture", platform::PlistValue::boolean(true)}});
    startZentile();
    zentilePid = children_.back();  // the shell execs the program
    ASSERT_TRUE(waitFor([&] { return zentileOutput().find("started") != std::string::npos; }, 20)) << zentileOutput();
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
    xterm = findXterm(title);
    ASSERT_NE(xterm, XCB_WINDOW_NONE);
    runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
    pump(0.3);
    start = reader.frameOf(xterm);
  }
  std::string runOnDisplay(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  std::string zentileOutput() const {
    QFile f(QString::fromStdString(output));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  xcb_window_t findXterm(const std::string& title) {
    xcb_window_t w = XCB_WINDOW_NONE;
    waitFor(
        [&] {
          w = static_cast<xcb_window_t>(
              std::strtoul(searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); },
                                        {"--name", "^" + title + "$"})
                               .c_str(),
                           nullptr, 10));
          return w != XCB_WINDOW_NONE && reader.isFramed(w);
        },
        10);
    return w;
  }
  void keys(const std::vector<std::string>& names) {
    std::vector<std::string> args{"xdotool", "key", "--delay", "60"};
    args.insert(args.end(), names.begin(), names.end());
    runOnDisplay(args);
  }

  PrivateDisplay display{"openbox"};
  QTemporaryDir configDir;
  std::string output;
  pid_t zentilePid = 0;
  TweakOutsideView reader{display.display()};
};

TEST_F(ZentileTweaksWindows, KeysStepTheXtermAndTheRestoreKeyBringsItBack) {
  ASSERT_NO_FATAL_FAILURE(startZentileOnceOpenboxIsUp());

  children_.push_back(
      spawnWithEnv({"xterm", "-fn", "fixed", "-T", "tweaked", "-geometry", "60x15+200+150", "-e", "sleep", "300"},
                   {"DISPLAY=" + display.display()}));
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor(
      [&] {
        xterm = static_cast<xcb_window_t>(std::strtoul(
            searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); }, {"--name", "^tweaked$"})
                .c_str(),
            nullptr, 10));
        return xterm != XCB_WINDOW_NONE && reader.isFramed(xterm);
      },
      10));
  runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
  pump(0.3);
  const Rect start = reader.frameOf(xterm);
  ASSERT_TRUE(reader.keyboardFree());

  keys({"ctrl+alt+y"});
  ASSERT_TRUE(waitFor([&] { return !reader.keyboardFree(); })) << "the open overlay takes the keyboard\n"
                                                               << zentileOutput();
  keys({"Right", "Right", "Right", "Right", "shift+Down", "shift+Down"});
  const Rect moved(start.origin.x + 4, start.origin.y + 20, start.size.width, start.size.height);
  EXPECT_TRUE(waitFor([&] { return reader.frameOf(xterm) == moved; }))
      << "moved: " << reader.frameOf(xterm) << ", was " << start << "\n"
      << zentileOutput();
  keys({"shift+l", "shift+l"});
  EXPECT_TRUE(waitFor([&] { return reader.frameOf(xterm).size.width > moved.size.width; }))
      << "grown: " << reader.frameOf(xterm) << "\n"
      << zentileOutput();
  // The xterm sizes in cells of 6 x 13: a step is a cell (ten with Shift), so every key moves an edge.
  EXPECT_TRUE(waitFor([&] { return reader.frameOf(xterm).size.width == moved.size.width + 120; }))
      << "two Shift steps of ten cells: " << reader.frameOf(xterm) << ", was " << moved;
  EXPECT_EQ(reader.frameOf(xterm).origin, moved.origin) << "the right edge moved, the left stayed";
  const Rect wide = reader.frameOf(xterm);
  keys({"y"});
  EXPECT_TRUE(waitFor([&] {
    return reader.frameOf(xterm) == Rect(wide.origin.x - 6, wide.origin.y, wide.size.width + 6, wide.size.height);
  })) << "the left edge a cell out: "
      << reader.frameOf(xterm) << ", was " << wide;
  keys({"j"});
  EXPECT_TRUE(waitFor([&] { return reader.frameOf(xterm).size.height == wide.size.height + 13; }))
      << "the bottom edge a cell out: " << reader.frameOf(xterm);
  keys({"h", "u"});
  EXPECT_TRUE(waitFor([&] { return reader.frameOf(xterm) == wide; }))
      << "both back in a cell: " << reader.frameOf(xterm) << ", was " << wide;
  const Rect grown = reader.frameOf(xterm);
  keys({"Return"});
  EXPECT_TRUE(waitFor([&] { return reader.keyboardFree(); })) << "Return gives the keyboard back";
  pump(0.3);
  EXPECT_EQ(reader.frameOf(xterm), grown) << "the result stays";

  // Once more, one step left, closed with Escape: the step stays as Return would leave it.
  keys({"ctrl+alt+y"});
  ASSERT_TRUE(waitFor([&] { return !reader.keyboardFree(); })) << zentileOutput();
  keys({"Left"});
  EXPECT_TRUE(waitFor([&] { return reader.frameOf(xterm).origin.x == grown.origin.x - 1; }))
      << reader.frameOf(xterm) << "\n"
      << zentileOutput();
  keys({"Escape"});
  EXPECT_TRUE(waitFor([&] { return reader.keyboardFree(); })) << "Escape gives the keyboard back";
  pump(0.3);
  EXPECT_EQ(reader.frameOf(xterm).origin.x, grown.origin.x - 1);

  // The restore key goes back to the frame from before the first tweak.
  keys({"ctrl+alt+Down"});
  EXPECT_TRUE(waitFor([&] { return reader.frameOf(xterm) == start; }))
      << "restored: " << reader.frameOf(xterm) << ", was " << start << "\n"
      << zentileOutput();
}

TEST_F(ZentileTweaksWindows, CommandStepStopsAtTheOtherXtermAndADragPutsItOnGridCells) {
  ASSERT_NO_FATAL_FAILURE(startZentileOnceOpenboxIsUp());
  for (const char* spec : {"tweakleft:40x12+40+150", "tweakright:40x12+600+250"}) {
    const std::string s(spec);
    const auto colon = s.find(':');
    children_.push_back(spawnWithEnv(
        {"xterm", "-fn", "fixed", "-T", s.substr(0, colon), "-geometry", s.substr(colon + 1), "-e", "sleep", "300"},
        {"DISPLAY=" + display.display()}));
  }
  const xcb_window_t left = findXterm("tweakleft"), right = findXterm("tweakright");
  ASSERT_NE(left, XCB_WINDOW_NONE);
  ASSERT_NE(right, XCB_WINDOW_NONE);
  // The gap between them is nearer than the display's centre line and the other's centre; they do
  // not lie side by side, so no padding is kept from the other.
  const Rect l0 = reader.frameOf(left);
  runOnDisplay({"xdotool", "windowmove", "--sync", std::to_string(right),
                std::to_string(int(l0.origin.x + l0.size.width + 70)), "450"});
  runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(left)});
  pump(0.3);
  pump(1.0);
  const Rect other = reader.frameOf(right);
  ASSERT_EQ(other.origin.x, l0.origin.x + l0.size.width + 70) << other;

  keys({"ctrl+alt+y"});
  ASSERT_TRUE(waitFor([&] { return !reader.keyboardFree(); })) << zentileOutput();
  keys({"super+Right"});
  const Rect aligned(other.origin.x - 1 - l0.size.width, l0.origin.y, l0.size.width, l0.size.height);
  EXPECT_TRUE(waitFor([&] { return reader.frameOf(left) == aligned; }))
      << "aligned: " << reader.frameOf(left) << ", the other at " << other << "\n"
      << zentileOutput();

  // Grid mode, then a drag from the first cell of the top row to the second.
  keys({"space"});
  pump(0.5);
  const Rect area = reader.workArea();
  // Six columns and four rows by default, a point of line between cells.
  const double cellWidth = (area.size.width - 5) / 6, cellHeight = (area.size.height - 3) / 4;
  const int y = int(area.origin.y + cellHeight / 2);
  runOnDisplay({"xdotool", "mousemove", std::to_string(int(area.origin.x + cellWidth / 2)), std::to_string(y)});
  pump(0.3);
  runOnDisplay({"xdotool", "mousedown", "1"});
  for (double f : {0.7, 1.0, 1.3, 1.5}) {
    runOnDisplay({"xdotool", "mousemove", std::to_string(int(area.origin.x + cellWidth * f)), std::to_string(y + 4)});
    pump(0.1);
  }
  runOnDisplay({"xdotool", "mouseup", "1"});
  EXPECT_TRUE(waitFor([&] { return reader.keyboardFree(); })) << "the drag in grid mode closes the overlay\n"
                                                              << zentileOutput();
  pump(0.3);
  const Rect placed = reader.frameOf(left);
  // xterm takes its size in whole character cells (6 by 13 points) and is centred on the cells
  // it was asked for: its top-left corner within half a character of the grid's, its size within
  // the padding kept at the inner edges and a character.
  EXPECT_GE(placed.origin.x, area.origin.x) << placed << " in " << area;
  EXPECT_LE(placed.origin.x, area.origin.x + 6) << placed << " in " << area;
  EXPECT_GE(placed.origin.y, area.origin.y) << placed << " in " << area;
  EXPECT_LE(placed.origin.y, area.origin.y + 13) << placed << " in " << area;
  EXPECT_LE(placed.size.width, 2 * cellWidth + 1) << placed;
  EXPECT_GE(placed.size.width, 2 * cellWidth + 1 - 30) << placed;
  EXPECT_LE(placed.size.height, cellHeight) << placed;
  EXPECT_GE(placed.size.height, cellHeight - 30) << placed;
}

// Nothing composites the screen under openbox here: grid mode still leaves what lay under the
// overlay in sight, the xterm and the bare desktop inside its cells as they showed before, and
// none of the labels the overlay drew before the grid came up (the margin label at the window's
// bottom right) is left in that picture.
TEST_F(ZentileTweaksWindows, GridModeWithoutACompositorKeepsTheScreenInSightInItsCells) {
  ASSERT_NO_FATAL_FAILURE(startZentileOnceOpenboxIsUp());
  const xcb_window_t xterm = startXterm("tweakgrid", "40x12+100+100");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
  const Rect shown = reader.frameOf(xterm);
  const Rect underMarginLabel(shown.maxX() - 50, shown.maxY() - 18, 24, 8);
  const auto marginBefore = reader.shownPixels(underMarginLabel);
  keys({"ctrl+alt+y"});
  ASSERT_TRUE(waitFor([&] { return !reader.keyboardFree(); })) << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return reader.shownPixels(underMarginLabel) != marginBefore; }))
      << "the margin label shows\n"
      << zentileOutput();
  const Rect area = reader.workArea(), frame = reader.frameOf(xterm);
  // Inside the xterm and on the bare desktop, away from the grid's lines and numbers (six columns,
  // four rows) and from what the overlay draws (the key hints, the guides through the centre), and
  // a patch across the line between the first two columns.
  const Rect inXterm(frame.origin.x + 150, frame.origin.y + 125, 20, 20);
  const Rect onDesktop(area.origin.x + area.size.width * 0.7, area.origin.y + area.size.height * 0.6, 20, 20);
  const Rect acrossLine(area.origin.x + (area.size.width - 5) / 6 - 4, area.origin.y + area.size.height * 0.6, 10, 4);
  const auto xtermBefore = reader.shownPixels(inXterm), desktopBefore = reader.shownPixels(onDesktop),
             lineBefore = reader.shownPixels(acrossLine);
  ASSERT_FALSE(xtermBefore.empty());
  ASSERT_FALSE(desktopBefore.empty());

  keys({"space"});
  ASSERT_TRUE(waitFor([&] { return reader.shownPixels(acrossLine) != lineBefore; })) << "the grid's line is drawn\n"
                                                                                     << zentileOutput();
  EXPECT_EQ(reader.shownPixels(inXterm), xtermBefore) << "the xterm within its cell";
  EXPECT_EQ(reader.shownPixels(onDesktop), desktopBefore) << "the desktop within its cell";
  EXPECT_EQ(reader.shownPixels(underMarginLabel), marginBefore) << "no margin label left in the grid's picture";
  keys({"Escape"});
  EXPECT_TRUE(waitFor([&] { return reader.keyboardFree(); })) << zentileOutput();
}

TEST_F(ZentileTweaksWindows, ARightButtonGestureOverTheOverlayUndoesTheLastStep) {
  xcb_window_t xterm = XCB_WINDOW_NONE;
  Rect start;
  startGesturesOverXterm("gestured", "60x15+200+150", xterm, start);
  if (HasFatalFailure()) return;

  keys({"ctrl+alt+y"});
  ASSERT_TRUE(waitFor([&] { return !reader.keyboardFree(); })) << zentileOutput();
  keys({"Right", "Right", "shift+Down"});
  const Rect stepped(start.origin.x + 2, start.origin.y + 10, start.size.width, start.size.height);
  ASSERT_TRUE(waitFor([&] { return reader.frameOf(xterm) == stepped; }))
      << reader.frameOf(xterm) << ", was " << start << "\n"
      << zentileOutput();

  // ↓↑↓← drawn with the right button held, pressed on the outline the overlay draws round the
  // window (where nothing composites, the panel takes the pointer only where it draws; the press
  // keeps the pointer for the whole stroke).
  int x = int(stepped.origin.x) - 1, y = int(stepped.origin.y + stepped.size.height / 2);
  runOnDisplay({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
  pump(0.3);
  runOnDisplay({"xdotool", "mousedown", "3"});
  pump(0.1);
  for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{0, 1}, {0, -1}, {0, 1}, {-1, 0}}) {
    for (int i = 0; i < 4; ++i) {
      x += dx * 12, y += dy * 12;
      runOnDisplay({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
      pump(0.05);
    }
  }
  runOnDisplay({"xdotool", "mouseup", "3"});
  const Rect undone(start.origin.x + 2, start.origin.y, start.size.width, start.size.height);
  EXPECT_TRUE(waitFor([&] { return reader.frameOf(xterm) == undone; }))
      << "undone: " << reader.frameOf(xterm) << ", stepped " << stepped << "\n"
      << zentileOutput();
  EXPECT_FALSE(reader.keyboardFree()) << "the overlay stays open";
  keys({"Return"});
  EXPECT_TRUE(waitFor([&] { return reader.keyboardFree(); })) << zentileOutput();
}

// With mouse gestures on, holding the right button on the overlay's outline shows the control
// panel; a click on its move-right button, reached as a mouse goes, steps the xterm and leaves the
// overlay open.
TEST_F(ZentileTweaksWindows, AClickOnTheControlPanelStepsTheXtermAndKeepsTheOverlay) {
  xcb_window_t xterm = XCB_WINDOW_NONE;
  Rect start;
  startGesturesOverXterm("controlled", "60x15+300+300", xterm, start);
  if (HasFatalFailure()) return;
  const pid_t zentile = zentilePid;
  keys({"ctrl+alt+y"});
  ASSERT_TRUE(waitFor([&] { return !reader.keyboardFree(); })) << zentileOutput();

  OutsideHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  // The right button held on the outline left of the xterm: the panel shows round the pointer.
  const Point hold{start.origin.x - 1, std::round(start.origin.y + start.size.height / 2)};
  hand.moveTo(Point{hold.x - 40, hold.y});
  hand.glideTo(hold, Point{});
  hand.button(true, 3);
  Rect panel;
  ASSERT_TRUE(waitFor(
      [&] {
        std::istringstream ids(searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); },
                                            {"--onlyvisible", "--pid", std::to_string(zentile)}));
        for (std::string id; std::getline(ids, id);) {
          const xcb_window_t w = static_cast<xcb_window_t>(std::strtoul(id.c_str(), nullptr, 10));
          const Rect f = hand.frameOf(w);
          if (f.size.width == 236 && f.size.height == 170 && hand.viewable(w)) panel = f;
        }
        return panel.size.width > 0;
      },
      10))
      << "the control panel\n"
      << zentileOutput();
  hand.button(false, 3);
  pump(0.3);
  const Rect afterHold = reader.frameOf(xterm);
  // Its move-right button: the fourth of five 40 x 24 buttons across, in the third row.
  const Point right{panel.origin.x + 8 + 3 * 42 + 20, panel.origin.y + 8 + 2 * 26 + 12};
  hand.glideTo(right, Point{});
  hand.button(true, 1);
  hand.button(false, 1);
  EXPECT_TRUE(waitFor([&] { return reader.frameOf(xterm).origin.x == afterHold.origin.x + 1; }))
      << reader.frameOf(xterm) << ", was " << afterHold << "\n"
      << zentileOutput();
  EXPECT_FALSE(reader.keyboardFree()) << "the overlay stays open";
  keys({"Return"});
  EXPECT_TRUE(waitFor([&] { return reader.keyboardFree(); })) << zentileOutput();
}

// The xterm under the overlay quits: the overlay closes and gives the keyboard back.
TEST_F(ZentileTweaksWindows, TheOverlayClosesWhenItsXtermQuits) {
  xcb_window_t xterm = XCB_WINDOW_NONE;
  Rect start;
  startGesturesOverXterm("quitting", "60x15+200+150", xterm, start);
  if (HasFatalFailure()) return;
  const pid_t xtermPid = children_.back();
  keys({"ctrl+alt+y"});
  ASSERT_TRUE(waitFor([&] { return !reader.keyboardFree(); })) << zentileOutput();
  ::kill(xtermPid, SIGTERM);
  EXPECT_TRUE(waitFor([&] { return reader.keyboardFree(); }, 10)) << "the overlay closed\n" << zentileOutput();
}

// Two monitors side by side: the overlay's display-move key takes the xterm to the right one;
// that monitor then goes while the overlay is open on it, and the overlay closes and gives the
// keyboard back.
TEST_F(ZentileTweaksWindows, TheOverlayMovesTheXtermToTheOtherMonitorAndClosesWhenThatMonitorGoes) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(reader.connected());
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  ASSERT_NE(reader.setMonitor("ZENTILE-LEFT", true, Rect(0, 0, 640, 800)), XCB_ATOM_NONE);
  const xcb_atom_t right = reader.setMonitor("ZENTILE-RIGHT", false, Rect(640, 0, 640, 800));
  ASSERT_NE(right, XCB_ATOM_NONE);
  pump(0.5);
  startZentile();
  ASSERT_TRUE(waitFor([&] { return zentileOutput().find("started") != std::string::npos; }, 20)) << zentileOutput();
  const xcb_window_t xterm = startXterm("travelling", "40x12+100+150");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
  pump(0.3);

  keys({"ctrl+alt+y"});
  ASSERT_TRUE(waitFor([&] { return !reader.keyboardFree(); })) << zentileOutput();
  keys({"f"});
  ASSERT_TRUE(waitFor([&] { return reader.frameOf(xterm).origin.x >= 640; }))
      << "on the right monitor: " << reader.frameOf(xterm) << "\n"
      << zentileOutput();
  pump(0.5);
  EXPECT_FALSE(reader.keyboardFree()) << "the overlay went along";

  // The manager may then pull the window towards the remaining monitor; that is its own business.
  reader.deleteMonitor(right);
  EXPECT_TRUE(waitFor([&] { return reader.keyboardFree(); }, 10)) << "no display under the window: the overlay closes\n"
                                                                  << zentileOutput();
}
}  // namespace
}  // namespace zentile_test
