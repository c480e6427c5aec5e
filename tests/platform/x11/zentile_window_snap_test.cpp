// The real Zentile program snapping an xterm that the user drags with the window manager's own
// title bar and border, under openbox, fluxbox and IceWM: the button is pressed, moved and released
// through XTest as a mouse would, and the frame is read by an X connection of the test's own. Dropped
// at the left screen edge the window takes the left half of the work area, at the top edge the whole
// work area, at the right edge the right half and at the top-right corner that quarter; dropped
// mid-screen, or with Shift pressed once the drag began, it stays where the manager left it; its
// bottom edge pulled to the screen's bottom makes it the work area's height (not under fluxbox,
// which resizes by an outline); a snapped window dragged away gets its earlier size back while the
// drag goes on. While the drag is at a target, a window of Zentile's own stands above the dragged
// one with the target's frame, and goes when the target does.
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <csignal>
#include <sstream>
#include <thread>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/randr_monitor.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

// The test's own view and hand: the pointer and keys it moves through XTest.
class SnapDragHand : public OutsideHand {
 public:
  using OutsideHand::OutsideHand;

  void shift(bool down) { key(0xffe1, down); }  // Shift_L
  xcb_connection_t* xcb() const { return c_; }
  // The top-level windows below the root, bottom to top.
  std::vector<xcb_window_t> stacking() {
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
  }
  // Whether the window's drawn shape holds the point (window coordinates): an unshaped window
  // holds all of itself.
  bool shapeHolds(xcb_window_t w, int x, int y) {
    Reply<xcb_shape_get_rectangles_reply_t> r{
        xcb_shape_get_rectangles_reply(c_, xcb_shape_get_rectangles(c_, w, XCB_SHAPE_SK_BOUNDING), nullptr)};
    if (!r) return true;
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(r.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(r.get()); ++i) {
      if (x >= rects[i].x && y >= rects[i].y && x < rects[i].x + rects[i].width && y < rects[i].y + rects[i].height)
        return true;
    }
    return false;
  }
  bool compositing() {
    Reply<xcb_get_selection_owner_reply_t> r{
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, intern("_NET_WM_CM_S0")), nullptr)};
    return r && r->owner != XCB_WINDOW_NONE;
  }
};

struct SnapDesktop {
  const char* manager;
  // fluxbox resizes from the grips at its bottom corners (its bottom border moves the window), and
  // only by an outline: the window's frame stands still until the release, so there is no side drag
  // to follow and the window keeps the height fluxbox gives it. The grip takes the width from the
  // pointer in whole character cells, so the pointer goes down a few pixels to the right of it.
  bool outlineResizeAtRightGrip;
};
void PrintTo(const SnapDesktop& d, std::ostream* out) { *out << d.manager; }

class ZentileSnapsDraggedWindows : public X11Test, public ::testing::WithParamInterface<SnapDesktop> {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    display_ = std::make_unique<PrivateDisplay>(GetParam().manager);
    ASSERT_FALSE(display_->display().empty()) << "a private display";
    hand_ = std::make_unique<SnapDragHand>(display_->display());
    ASSERT_TRUE(hand_->connected());
    ASSERT_TRUE(waitFor([&] { return hand_->workArea().size.width > 0 && hand_->managing(); }, 15))
        << "the manager is up";
  }
  void TearDown() override {
    X11Test::TearDown();
    hand_.reset();
    display_.reset();
  }

  void startZentile(const std::string& logging = "zentile.app.info=true") {
    output_ = configDir_.filePath("zentile.txt").toStdString();
    zentile_ = startZentileProgram(display_->display(), configDir_.path().toStdString(), output_, logging);
    children_.push_back(zentile_);
    // Under IceWM Zentile tells at its start which of its keys the manager holds: that notification
    // stands above the windows being dragged, so it is answered first.
    waitFor([&] { return zentileOutput().find("started") != std::string::npos; }, 20);
    // The keys held are told before the start line.
    if (zentileOutput().find("held by another program at start-up") == std::string::npos) return;
    EXPECT_TRUE(answerZentileNotice(zentile_, [this](const std::vector<std::string>& args) {
      return display_->runToEnd(args, configDir_.filePath("client.txt").toStdString());
    }));
  }
  std::string zentileOutput() const { return fileText(output_); }
  // Zentile started (with window-operation logging), then an xterm of that title, framed and still.
  void startWithXterm(const std::string& title, xcb_window_t& xterm) {
    startZentile("zentile.app.info=true;zentile.features.window_operation.debug=true");
    ASSERT_TRUE(waitFor([&] { return zentileOutput().find("started") != std::string::npos; }, 20)) << zentileOutput();
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", "60x15+300+200", "-e", "sleep", "300"},
                     {"DISPLAY=" + display_->display()}));
    xterm = findWindow(title);
    ASSERT_TRUE(xterm);
    ASSERT_TRUE(settlesAs(xterm, [](const Rect&) { return true; }));
  }
  // Zentile's settings file, written before it starts.
  bool writeSettings(const platform::PlistDictionary& values) {
    QDir(configDir_.path()).mkpath("Zentile");
    QFile settings(configDir_.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    if (!settings.open(QIODevice::WriteOnly)) return false;
    settings.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(values)));
    return true;
  }
  xcb_window_t findWindow(const std::string& title) {
    const std::string out = configDir_.filePath("search.txt").toStdString();
    xcb_window_t found = XCB_WINDOW_NONE;
    waitFor(
        [&] {
          const pid_t pid =
              spawnWithEnv({"xdotool", "search", "--name", "^" + title + "$"}, {"DISPLAY=" + display_->display()}, out);
          waitForExit(pid, 10);
          QFile f(QString::fromStdString(out));
          found = f.open(QIODevice::ReadOnly) ? xcb_window_t(f.readAll().trimmed().toULong())
                                              : xcb_window_t{XCB_WINDOW_NONE};
          return found != XCB_WINDOW_NONE && hand_->isFramed(found);
        },
        10);
    return found;
  }
  // Waits until the frame holds still and says whether it met `wanted`.
  bool settlesAs(xcb_window_t w, const std::function<bool(const Rect&)>& wanted) {
    return waitFor(hand_->frameSettledAs(w, wanted));
  }

  // Presses at `from`, moves there to `to` in steps as a hand would, and waits there a moment.
  // `during` runs once the drag is under way (at the half).
  void drag(Point from, Point to, const std::function<void()>& during = {}) {
    hand_->moveTo(from);
    pump(0.1);
    hand_->button(true);
    pump(0.1);
    constexpr int kSteps = 16;
    for (int i = 1; i <= kSteps; ++i) {
      hand_->moveTo(Point{from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps});
      pump(0.03);
      if (i == kSteps / 2 && during) during();
    }
    pump(0.3);
  }
  // The title bar near its left end, past the button the managers put there, and on the screen.
  Point titleBarOf(xcb_window_t w) {
    const Rect frame = hand_->frameOf(w);
    return Point{std::max(frame.minX(), 0.0) + 60, (frame.minY() + hand_->clientOrigin(w).y) / 2};
  }
  Point bottomEdgeOf(xcb_window_t w) {
    const Rect frame = hand_->frameOf(w);
    return Point{GetParam().outlineResizeAtRightGrip ? frame.maxX() - 2 : frame.midX(), frame.maxY() - 2};
  }

  // Zentile's shown window whose frame is within 12 px of `frame` (the gap the padding leaves between
  // neighbours) and which stands above the
  // window `below`'s frame in the stacking order; none when there is no such window.
  struct Preview {
    xcb_window_t window = XCB_WINDOW_NONE;
    bool above = false;
  };
  Preview previewAt(const Rect& frame, xcb_window_t below) {
    const std::vector<xcb_window_t> stack = hand_->stacking();
    // The dragged window's place in the stack is its frame's (its top-level ancestor): found by the
    // tree, not by its geometry, which the manager may change between two reads while it drags.
    xcb_window_t belowTop = below;
    for (int i = 0; i < 16; ++i) {
      Reply<xcb_query_tree_reply_t> tree{
          xcb_query_tree_reply(hand_->xcb(), xcb_query_tree(hand_->xcb(), belowTop), nullptr)};
      if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) break;
      belowTop = tree->parent;
    }
    const std::size_t belowIndex = std::size_t(std::find(stack.begin(), stack.end(), belowTop) - stack.begin());
    for (std::size_t i = 0; i < stack.size(); ++i) {
      const xcb_window_t w = hand_->windowOfProcess(stack[i], static_cast<std::uint32_t>(zentile_), 3);
      if (!w) continue;
      const Rect f = hand_->frameOf(w);
      if (std::abs(f.minX() - frame.minX()) <= 12 && std::abs(f.minY() - frame.minY()) <= 12 &&
          std::abs(f.maxX() - frame.maxX()) <= 12 && std::abs(f.maxY() - frame.maxY()) <= 12) {
        return Preview{w, belowIndex < stack.size() && i > belowIndex};
      }
    }
    return {};
  }

  // The snap bar (a narrow preview) over `column` above the dragged window, waited for; none when it
  // did not come.
  Preview barAt(const Rect& column, xcb_window_t dragged) {
    Preview bar;
    waitFor(
        [&] {
          bar = previewAt(column, dragged);
          return bar.window != XCB_WINDOW_NONE && hand_->frameOf(bar.window).size.width < 100;
        },
        10);
    return bar.window != XCB_WINDOW_NONE && hand_->frameOf(bar.window).size.width < 100 ? bar : Preview{};
  }

  // Zentile's shown windows, for a failure's message.
  std::string windowsOfZentile() {
    std::ostringstream out;
    for (const xcb_window_t top : hand_->stacking()) {
      if (const xcb_window_t w = hand_->windowOfProcess(top, static_cast<std::uint32_t>(zentile_), 3))
        out << hand_->frameOf(w) << " ";
    }
    return out.str();
  }

  std::unique_ptr<PrivateDisplay> display_;
  std::unique_ptr<SnapDragHand> hand_;
  pid_t zentile_ = 0;
  QTemporaryDir configDir_;
  std::string output_;
};

TEST_P(ZentileSnapsDraggedWindows, ADropAtAScreenEdgeSnapsAndOtherDropsStayWhereTheManagerLeftThem) {
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(startWithXterm("dragged xterm", xterm));
  const Rect area = hand_->workArea();
  const Rect screen = hand_->root();
  const Size size = hand_->frameOf(xterm).size;

  {
    SCOPED_TRACE("dropped mid-screen");
    const Rect before = hand_->frameOf(xterm);
    drag(titleBarOf(xterm), Point{titleBarOf(xterm).x - 120, titleBarOf(xterm).y + 90});
    // A busy manager follows the pointer late: the drop's place is where the window comes to rest
    // while the button is still down.
    settlesAs(xterm, [&](const Rect& f) { return !(f == before); });
    const Rect dropped = hand_->frameOf(xterm);
    ASSERT_FALSE(dropped == before) << GetParam().manager << " did not move the window";
    hand_->button(false);
    EXPECT_TRUE(settlesAs(xterm, [&](const Rect& f) { return f == dropped; }))
        << hand_->frameOf(xterm) << ", dropped at " << dropped << "\n"
        << zentileOutput();
  }
  {
    SCOPED_TRACE("Shift pressed during the drag");
    drag(titleBarOf(xterm), Point{0, screen.midY()}, [&] { hand_->shift(true); });
    ASSERT_TRUE(settlesAs(xterm, [](const Rect&) { return true; }));
    const Rect dropped = hand_->frameOf(xterm);
    hand_->button(false);
    hand_->shift(false);
    EXPECT_TRUE(settlesAs(xterm, [&](const Rect& f) { return f == dropped && f.size == size; }))
        << hand_->frameOf(xterm) << ", dropped at " << dropped << "\n"
        << zentileOutput();
  }
  {
    SCOPED_TRACE("bottom edge pulled to the screen's bottom");
    // Away from the left edge first, clear of the screen's bottom.
    drag(titleBarOf(xterm), Point{area.midX(), area.minY() + 80});
    hand_->button(false);
    ASSERT_TRUE(settlesAs(xterm, [](const Rect&) { return true; }));
    const Rect before = hand_->frameOf(xterm);
    const Point edge = bottomEdgeOf(xterm);
    drag(edge, Point{edge.x + (GetParam().outlineResizeAtRightGrip ? 3 : 0), screen.maxY() - 1});
    hand_->button(false);
    const Rect column(before.minX(), area.minY(), before.size.width, area.size.height);
    EXPECT_TRUE(settlesAs(xterm,
                          [&](const Rect& f) {
                            const bool sameColumn = std::abs(f.minX() - before.minX()) <= 1 &&
                                                    std::abs(f.size.width - before.size.width) <= 1;
                            if (GetParam().outlineResizeAtRightGrip)
                              return sameColumn && f.minY() == before.minY() && f.size.height > before.size.height &&
                                     !xtermFills(f, column);
                            return sameColumn && xtermFills(f, column);
                          }))
        << hand_->frameOf(xterm) << ", was " << before << ", work area " << area << "\n"
        << zentileOutput();
  }
  // The size before the first operation of the chain the left half continues: fluxbox's outline
  // pull of the bottom side was none.
  const Size beforeSnap = GetParam().outlineResizeAtRightGrip ? hand_->frameOf(xterm).size : size;
  {
    SCOPED_TRACE("dropped at the left edge");
    drag(titleBarOf(xterm), Point{0, screen.midY()});
    hand_->button(false);
    const Rect half(area.minX(), area.minY(), area.size.width / 2, area.size.height);
    EXPECT_TRUE(settlesAs(xterm, [&](const Rect& f) { return xtermFills(f, half); }))
        << hand_->frameOf(xterm) << " for " << half << "\n"
        << zentileOutput();
  }
  {
    SCOPED_TRACE("the snapped window dragged away");
    const Point to{screen.midX(), screen.midY()};
    drag(titleBarOf(xterm), to);
    // Its earlier size already while the drag goes on, under the pointer that drags it.
    const auto earlierSizeUnderPointer = [&](const Rect& f) {
      return std::abs(f.size.width - beforeSnap.width) <= 1 && std::abs(f.size.height - beforeSnap.height) <= 1 &&
             f.minX() <= to.x && to.x <= f.maxX() && f.minY() <= to.y && to.y <= f.maxY();
    };
    EXPECT_TRUE(settlesAs(xterm, earlierSizeUnderPointer))
        << "during the drag: " << hand_->frameOf(xterm) << ", its size before the operations " << beforeSnap.width
        << " x " << beforeSnap.height << ", the pointer at " << to.x << " " << to.y << "\n"
        << zentileOutput();
    hand_->button(false);
    EXPECT_TRUE(settlesAs(xterm,
                          [&](const Rect& f) {
                            return std::abs(f.size.width - beforeSnap.width) <= 1 &&
                                   std::abs(f.size.height - beforeSnap.height) <= 1;
                          }))
        << hand_->frameOf(xterm) << ", its size before the operations " << beforeSnap.width << " x "
        << beforeSnap.height << "\n"
        << zentileOutput();
  }
  {
    SCOPED_TRACE("dropped at the top edge");
    drag(titleBarOf(xterm), Point{screen.midX(), 0});
    hand_->button(false);
    EXPECT_TRUE(settlesAs(xterm, [&](const Rect& f) { return xtermFills(f, area); }))
        << hand_->frameOf(xterm) << " for " << area << "\n"
        << zentileOutput();
  }
  // The other defaults a drop meets: the right side's half and a corner's quarter.
  const double halfWidth = area.size.width / 2, halfHeight = area.size.height / 2;
  const struct {
    const char* what;
    Point at;
    Rect cell;
  } drops[] = {
      {"dropped at the right edge", Point{screen.maxX() - 1, screen.midY()},
       Rect(area.minX() + halfWidth, area.minY(), halfWidth, area.size.height)},
      {"dropped at the top-right corner", Point{screen.maxX() - 1, 0},
       Rect(area.minX() + halfWidth, area.minY(), halfWidth, halfHeight)},
  };
  for (const auto& d : drops) {
    SCOPED_TRACE(d.what);
    drag(titleBarOf(xterm), d.at);
    hand_->button(false);
    EXPECT_TRUE(settlesAs(xterm, [&](const Rect& f) { return xtermFills(f, d.cell); }))
        << hand_->frameOf(xterm) << " for " << d.cell << "\n"
        << zentileOutput();
  }
}

// A busy manager reads the release late: here it is stopped from just before the release until
// well after the moment Zentile would once have placed the window, so its last step of the move
// comes after that. The window still takes the left half once the manager has let it go.
TEST_P(ZentileSnapsDraggedWindows, ADropSnapsAlsoWhenTheManagerEndsItsMoveLate) {
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(startWithXterm("late xterm", xterm));
  const Rect area = hand_->workArea();
  const Rect screen = hand_->root();
  const Rect half(area.minX(), area.minY(), area.size.width / 2, area.size.height);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first drop" : "second drop");
    drag(titleBarOf(xterm), Point{0, screen.midY()});
    const Rect dropped = hand_->frameOf(xterm);
    ASSERT_FALSE(xtermFills(dropped, half)) << "the manager moved the window only";
    ASSERT_EQ(::kill(display_->managerPid(), SIGSTOP), 0);
    hand_->button(false);
    pump(0.6);  // the manager is slow, not the test: nothing here waits for Zentile
    ASSERT_EQ(::kill(display_->managerPid(), SIGCONT), 0);
    EXPECT_TRUE(settlesAs(xterm, [&](const Rect& f) { return xtermFills(f, half); }))
        << hand_->frameOf(xterm) << " for " << half << "\n"
        << zentileOutput();
    drag(titleBarOf(xterm), Point{screen.midX(), screen.midY()});
    hand_->button(false);
    ASSERT_TRUE(settlesAs(xterm, [](const Rect&) { return true; }));
  }
}

TEST_P(ZentileSnapsDraggedWindows, APreviewOfOursStandsAboveTheDraggedWindowAtEachTarget) {
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(startWithXterm("previewed xterm", xterm));
  const Rect area = hand_->workArea();
  const Rect screen = hand_->root();
  const Rect half(area.minX(), area.minY(), std::floor(area.size.width / 2), area.size.height);
  const Rect quarter(area.minX(), area.minY(), std::floor(area.size.width / 2), std::floor(area.size.height / 2));
  const bool withCompositor = std::string(GetParam().manager) == "openbox";
  for (const bool composited : {false, true}) {
    if (composited && !withCompositor) break;
    SCOPED_TRACE(composited ? "with xcompmgr" : "without a compositing manager");
    if (composited) {
      display_->spawn({"xcompmgr"});
      ASSERT_TRUE(waitFor([&] { return hand_->compositing(); }, 10)) << "xcompmgr is up";
    }
    const Rect start = hand_->frameOf(xterm);
    drag(titleBarOf(xterm), Point{0, screen.midY()});
    // Zentile maps the preview, then raises it over the dragged window: it is read once it stands
    // there (a read between the two would find it below).
    Preview left;
    EXPECT_TRUE(waitFor([&] { return (left = previewAt(half, xterm)).window != XCB_WINDOW_NONE && left.above; }, 10))
        << "a preview with the left half's frame " << half << "\n"
        << zentileOutput();
    EXPECT_TRUE(left.above) << "above the dragged window";
    if (left.window) {
      const Rect f = hand_->frameOf(left.window);
      const bool centreShown = hand_->shapeHolds(left.window, int(f.size.width / 2), int(f.size.height / 2));
      const bool edgeShown = hand_->shapeHolds(left.window, 1, int(f.size.height / 2));
      EXPECT_TRUE(edgeShown);
      EXPECT_EQ(centreShown, composited) << "without compositing only the outline band is drawn";
    }
    hand_->moveTo(Point{0, 0});
    Preview corner;
    EXPECT_TRUE(
        waitFor([&] { return (corner = previewAt(quarter, xterm)).window != XCB_WINDOW_NONE && corner.above; }, 10))
        << "the preview moves to the top-left quarter " << quarter;
    EXPECT_TRUE(corner.above);
    hand_->moveTo(Point{screen.midX(), screen.midY()});
    EXPECT_TRUE(waitFor([&] { return !corner.window || !hand_->viewable(corner.window); }, 10))
        << "off the edges the preview goes after its fade";
    hand_->button(false);
    ASSERT_TRUE(settlesAs(xterm, [](const Rect&) { return true; }));
    drag(titleBarOf(xterm), Point{start.minX() + 60, start.minY() + 10});
    hand_->button(false);
    ASSERT_TRUE(settlesAs(xterm, [](const Rect&) { return true; }));
  }
}

// The left side assigned the snap bar with three items (left half, maximize, right half), written to
// the settings before the start: the bar maps along the side above the dragged window, and the item
// under the pointer at the release decides.
TEST_P(ZentileSnapsDraggedWindows, TheSnapBarAlongTheLeftSideAppliesTheItemUnderThePointer) {
  ASSERT_TRUE(writeSettings(
      {{"WindowOperationWindowSnapLeftEdge", platform::PlistValue::integer(500)},
       {"WindowOperationWindowSnapLeftEdgeSnapBarList",
        platform::PlistValue::array({platform::PlistValue::integer(103), platform::PlistValue::integer(101),
                                     platform::PlistValue::integer(104)})}}));
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(startWithXterm("barred xterm", xterm));
  const Rect area = hand_->workArea();
  const Rect screen = hand_->root();
  drag(titleBarOf(xterm), Point{0, screen.midY()});
  // A column of three items (43 x 39 each within margins of 6 and 7) at the left side, its first
  // item's middle at the pointer.
  const Rect column(0, screen.midY() - 27, 55, 131);
  const Preview bar = barAt(column, xterm);
  ASSERT_TRUE(bar.window) << "a bar along the left side; Zentile's windows: " << windowsOfZentile() << "\n"
                          << zentileOutput();
  EXPECT_TRUE(bar.above) << "above the dragged window";
  const Rect barFrame = hand_->frameOf(bar.window);
  hand_->moveTo(Point{0, barFrame.minY() + 7 + 19});
  pump(0.3);
  hand_->button(false);
  const Rect half(area.minX(), area.minY(), area.size.width / 2, area.size.height);
  EXPECT_TRUE(settlesAs(xterm, [&](const Rect& f) { return xtermFills(f, half); }))
      << hand_->frameOf(xterm) << " for the bar's first item, " << half << "\n"
      << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return !hand_->viewable(bar.window); })) << "the bar goes after the release";
}

// A bar whose first item is a preset (centred, half the work area each way), then a separator and
// the right half: the bar comes up with the preset under the pointer, and a release there puts the
// xterm in the preset's frame.
TEST_P(ZentileSnapsDraggedWindows, TheSnapBarOffersAPresetFirst) {
  platform::PlistDictionary preset{
      {"presetAllID", platform::PlistValue::integer(42)}, {"title", platform::PlistValue::string("Centre")},
      {"modeType", platform::PlistValue::integer(0)},     {"xType", platform::PlistValue::integer(5)},
      {"yType", platform::PlistValue::integer(5)},        {"widthType", platform::PlistValue::integer(3)},
      {"heightType", platform::PlistValue::integer(3)},   {"widthValue", platform::PlistValue::real(50)},
      {"heightValue", platform::PlistValue::real(50)}};
  ASSERT_TRUE(writeSettings(
      {{"WindowOperationWindowSnapLeftEdge", platform::PlistValue::integer(500)},
       {"WindowOperationWindowSnapLeftEdgeSnapBarList",
        platform::PlistValue::array({platform::PlistValue::integer(10000042), platform::PlistValue::integer(-1),
                                     platform::PlistValue::integer(104)})},
       {"WindowOperationPresetDict",
        platform::PlistValue::dictionary(
            {{"all", platform::PlistValue::array({platform::PlistValue::dictionary(preset)})}})}}));
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(startWithXterm("preset xterm", xterm));
  const Rect area = hand_->workArea();
  const Rect screen = hand_->root();
  drag(titleBarOf(xterm), Point{0, screen.midY()});
  // Two items and a separator: 14 + 2 x 39 + 13 points high.
  const Rect column(0, screen.midY() - 27, 55, 105);
  const Preview bar = barAt(column, xterm);
  ASSERT_TRUE(bar.window) << "a bar along the left side; Zentile's windows: " << windowsOfZentile() << "\n"
                          << zentileOutput();
  pump(0.3);
  hand_->button(false);
  const Rect centred(area.minX() + area.size.width / 4, area.minY() + area.size.height / 4, area.size.width / 2,
                     area.size.height / 2);
  EXPECT_TRUE(settlesAs(xterm, [&](const Rect& f) { return xtermFills(f, centred); }))
      << hand_->frameOf(xterm) << " for the preset, " << centred << "\n"
      << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return !hand_->viewable(bar.window); })) << "the bar goes after the release";
}

INSTANTIATE_TEST_SUITE_P(Managers, ZentileSnapsDraggedWindows,
                         ::testing::Values(SnapDesktop{"openbox", false}, SnapDesktop{"fluxbox", true},
                                           SnapDesktop{"icewm", false}),
                         [](const auto& info) { return std::string(info.param.manager); });

// Zentile's own titled window, its About panel opened from the status menu in a tray of the test's
// own, dragged by the manager's title bar to the left edge: it snaps like any other window, into
// the left half of the work area (as far as its own size limits let it).
class ZentileSnapsItsOwnTitledWindow : public ZentileSnapsDraggedWindows {};

TEST_P(ZentileSnapsItsOwnTitledWindow, TheAboutPanelDraggedByItsTitleBarSnapsToTheLeftHalf) {
  startZentile("zentile.app.info=true;zentile.features.window_operation.debug=true");
  ASSERT_TRUE(waitFor([&] { return zentileOutput().find("started") != std::string::npos; }, 20)) << zentileOutput();
  OutsideTray tray(display_->display());
  tray.startTray(600, 0);
  ASSERT_TRUE(waitFor([&] { return tray.dockedIcon() != XCB_WINDOW_NONE; }, 10)) << zentileOutput();
  pump(0.5);
  // The menu's last entries: About, Preferences, then Quit; Up from none selects the last.
  hand_->moveTo(Point{616, 16});
  hand_->button(true);
  hand_->button(false);
  ASSERT_TRUE(waitFor([&] { return tray.menuTakesKeys(); }, 5)) << zentileOutput();
  for (int i = 0; i < 3; ++i) {
    hand_->key(0xff52, true);  // Up
    hand_->key(0xff52, false);
  }
  hand_->key(0xff0d, true);  // Return
  hand_->key(0xff0d, false);
  const xcb_window_t about = findWindow("About Zentile");
  ASSERT_TRUE(about) << zentileOutput();
  ASSERT_TRUE(settlesAs(about, [](const Rect&) { return true; }));
  const Rect area = hand_->workArea();
  const Rect screen = hand_->root();
  const Rect before = hand_->frameOf(about);
  ASSERT_GT(before.minX(), area.minX() + 20) << "the panel opens away from the left edge";

  drag(titleBarOf(about), Point{0, screen.midY()});
  hand_->button(false);
  const Rect half(area.minX(), area.minY(), area.size.width / 2, area.size.height);
  EXPECT_TRUE(settlesAs(about,
                        [&](const Rect& f) {
                          // At the half's top-left corner, and as large as the half where the panel
                          // can grow so far.
                          return std::abs(f.minX() - half.minX()) <= 1 && std::abs(f.minY() - half.minY()) <= 1 &&
                                 f.maxX() <= half.maxX() + 1 && f.maxY() <= half.maxY() + 1 &&
                                 (f.size.height > before.size.height || f.size.height >= half.size.height - 24);
                        }))
      << hand_->frameOf(about) << " for " << half << ", was " << before << "\n"
      << zentileOutput();
}

INSTANTIATE_TEST_SUITE_P(Openbox, ZentileSnapsItsOwnTitledWindow, ::testing::Values(SnapDesktop{"openbox", false}),
                         [](const auto& info) { return std::string(info.param.manager); });

// With two monitors, a circle drawn with the pointer while dragging an xterm by its title bar: once
// most of the circle is drawn, Zentile shows its round gesture hint, 42 by 42 pixels, beside the
// pointer; the hint goes once the drag ends. The monitors are made before Zentile starts, on a
// connection held for the test's life.
class ZentileSnapsCircularGesture : public ZentileSnapsDraggedWindows {
 protected:
  // A shown window of Zentile's of the hint's size, none when there is none.
  xcb_window_t hint() {
    for (const xcb_window_t top : hand_->stacking()) {
      const xcb_window_t w = hand_->windowOfProcess(top, static_cast<std::uint32_t>(zentile_), 3);
      if (w && hand_->frameOf(w).size == Size{42, 42}) return w;
    }
    return XCB_WINDOW_NONE;
  }
  std::unique_ptr<platform::x11::Connection> randr_;
};

TEST_P(ZentileSnapsCircularGesture, ACircleDrawnWhileDraggingShowsTheRoundHint) {
  randr_ = platform::x11::Connection::open(display_->display().c_str());
  ASSERT_TRUE(randr_);
  const xcb_randr_output_t output = firstRandrOutput(*randr_);
  ASSERT_NE(output, xcb_randr_output_t(XCB_NONE)) << "a RandR output";
  const Rect screen = hand_->root();
  const double half = screen.size.width / 2;
  ASSERT_NE(setRandrMonitor(*randr_, "ZENTILE-SNAP-LEFT", true, Rect(0, 0, half, screen.size.height), output),
            xcb_atom_t(XCB_ATOM_NONE));
  ASSERT_NE(setRandrMonitor(*randr_, "ZENTILE-SNAP-RIGHT", false, Rect(half, 0, half, screen.size.height), XCB_NONE),
            xcb_atom_t(XCB_ATOM_NONE));
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(startWithXterm("circling xterm", xterm));
  ASSERT_EQ(hint(), xcb_window_t(XCB_WINDOW_NONE)) << "no hint before the gesture";

  // Clockwise on the screen from the circle's top, in steps of 10 degrees, to 300 degrees: short of
  // the whole circle, which would send the window to the other monitor.
  const Point from = titleBarOf(xterm);
  constexpr double kRadius = 100, kPi = 3.14159265358979323846;
  const Point centre{from.x, from.y + kRadius};
  const auto at = [&](double degrees) {
    const double a = degrees * kPi / 180;
    return Point{centre.x + kRadius * std::sin(a), centre.y - kRadius * std::cos(a)};
  };
  hand_->moveTo(from);
  pump(0.1);
  hand_->button(true);
  pump(0.1);
  for (int degrees = 10; degrees <= 300; degrees += 10) {
    hand_->moveTo(at(degrees));
    pump(0.03);
  }
  // On along the last tangent in short steps, each a step of the same gesture that keeps it alive,
  // until the hint is seen.
  xcb_window_t shown = XCB_WINDOW_NONE;
  Point pointer = at(300);
  for (int step = 0; step < 20 && !shown; ++step) {
    shown = waitFor([&] { return hint() != XCB_WINDOW_NONE; }, 0.25) ? hint() : xcb_window_t(XCB_WINDOW_NONE);
    if (shown) break;
    pointer = Point{pointer.x + 8 * std::cos(300 * kPi / 180), pointer.y + 8 * std::sin(300 * kPi / 180)};
    hand_->moveTo(pointer);
  }
  ASSERT_NE(shown, xcb_window_t(XCB_WINDOW_NONE)) << "Zentile's windows: " << windowsOfZentile() << "\n"
                                                  << zentileOutput();
  const Rect frame = hand_->frameOf(shown);
  EXPECT_LT(std::hypot(frame.midX() - pointer.x, frame.midY() - pointer.y), 2.5 * kRadius)
      << "the hint " << frame << " beside the pointer at " << pointer.x << " " << pointer.y;
  hand_->button(false);
  EXPECT_TRUE(waitFor([&] { return !hand_->viewable(shown); }, 10)) << "the hint goes after the drag";
}

INSTANTIATE_TEST_SUITE_P(Openbox, ZentileSnapsCircularGesture, ::testing::Values(SnapDesktop{"openbox", false}),
                         [](const auto& info) { return std::string(info.param.manager); });

}  // namespace
}  // namespace zentile_test
