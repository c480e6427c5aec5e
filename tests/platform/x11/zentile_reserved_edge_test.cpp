// The real Zentile program placing a window against a panel's reserved edge on a private display
// under openbox, fluxbox and IceWM: a dock of the test's own reserves 30 pixels along the bottom or
// the right edge (its partial strut), and a Qt window (the test media player's, which has no resize
// steps) is dragged by its title bar to the screen edge on the panel's side (the left one above a bottom
// panel) to snap to that half, then made to fill the work area with Ctrl+Alt+Up. Its frame, as
// the manager keeps it and an X query of the test's own reads it, reaches the work area's outer edges
// exactly, the panel's too, not a pixel short of it: a panel is no Dock to keep clear of.
#include <xcb/xcb.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

// The test's own view and hand, with the panel it opens.
class ReservedEdgeHand : public OutsideHand {
 public:
  using OutsideHand::OutsideHand;
  // A dock of `depth` pixels along the screen's bottom (else right) edge, reserving them.
  void openPanel(bool bottom, std::uint16_t depth) {
    const xcb_window_t w = xcb_generate_id(c_);
    const std::uint16_t width = bottom ? screen_->width_in_pixels : depth;
    const std::uint16_t height = bottom ? depth : screen_->height_in_pixels;
    const std::int16_t x = bottom ? 0 : std::int16_t(screen_->width_in_pixels - depth);
    const std::int16_t y = bottom ? std::int16_t(screen_->height_in_pixels - depth) : 0;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, x, y, width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t dock = intern("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, intern("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
    // left, right, top, bottom, then each one's start and end along its edge.
    std::uint32_t strut[12] = {};
    if (bottom) {
      strut[3] = depth;
      strut[11] = screen_->width_in_pixels - 1u;
    } else {
      strut[1] = depth;
      strut[7] = screen_->height_in_pixels - 1u;
    }
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, intern("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                        strut);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, intern("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4, strut);
    xcb_map_window(c_, w);
    xcb_flush(c_);
  }
};

struct ReservedEdgeCase {
  const char* manager;
  bool bottom;  // the panel along the bottom edge, else the right one
};
void PrintTo(const ReservedEdgeCase& c, std::ostream* out) { *out << c.manager << (c.bottom ? " bottom" : " right"); }

class ZentileReservedEdge : public X11Test, public ::testing::WithParamInterface<ReservedEdgeCase> {
 protected:
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, dir.filePath("client.txt").toStdString());
  }
  PrivateDisplay display{GetParam().manager};
  QTemporaryDir dir;
};

TEST_P(ZentileReservedEdge, AFilledAndASnappedWindowReachThePanelsEdge) {
  ASSERT_FALSE(display.display().empty());
  ReservedEdgeHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  ASSERT_TRUE(waitFor([&] { return hand.workArea().size.width > 0 && hand.managing(); }, 15)) << "the manager is up";
  const Rect before = hand.workArea();
  hand.openPanel(GetParam().bottom, 30);
  Rect area;
  ASSERT_TRUE(waitFor(
      [&] {
        area = hand.workArea();
        return GetParam().bottom ? area.maxY() <= hand.root().maxY() - 30 : area.maxX() <= hand.root().maxX() - 30;
      },
      10))
      << GetParam().manager << " reserves the panel's edge: work area " << area << ", before " << before;

  QDir(dir.path()).mkpath("Zentile");
  QFile f(dir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // No split assist after a placement: nothing else to look at.
  f.write(QByteArray::fromStdString(
      platform::plist_json::writeSettingsFile({{"FlagWindowOperationAssist", PlistValue::boolean(false)}})));
  f.close();
  const std::string output = dir.filePath("zentile.txt").toStdString();
  const pid_t zentile = startZentileProgram(display.display(), dir.path().toStdString(), output,
                                            "zentile.app.info=true;zentile.features.window_operation.debug=true");
  children_.push_back(zentile);
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);
  // Under IceWM Zentile tells at its start which of its keys the manager holds: answered first.
  if (fileText(output).find("held by another program at start-up") != std::string::npos) {
    EXPECT_TRUE(answerZentileNotice(zentile, [this](const std::vector<std::string>& args) { return run(args); }));
  }

  const std::string said = dir.filePath("player.txt").toStdString();
  children_.push_back(
      spawnWithEnv({ZENTILE_FAKE_MEDIA_PLAYER, "edge-window", "zentiletest.r" + std::to_string(::getpid())},
                   {"DISPLAY=" + display.display(), "QT_QPA_PLATFORM=xcb"}, said));
  ASSERT_TRUE(waitFor([&] { return fileText(said).find("ready") != std::string::npos; }, 20)) << fileText(said);
  xcb_window_t window = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor(
      [&] {
        window = xcb_window_t(std::strtoul(
            searchedText([&](const std::vector<std::string>& a) { return run(a); }, {"--name", "^edge-window$"})
                .c_str(),
            nullptr, 10));
        return window != XCB_WINDOW_NONE && hand.isFramed(window);
      },
      20));
  run({"xdotool", "windowactivate", "--sync", std::to_string(window)});
  ASSERT_TRUE(waitFor([&] { return hand.inputFocus() == window; }, 10)) << "the window has the focus";

  // The drag first: filled, the title bar may lie under a bar of the manager's own at the top.
  {
    // To the panel's side: the half beside a right panel, the left half above a bottom one.
    const bool right = !GetParam().bottom;
    SCOPED_TRACE(right ? "dragged to the right edge" : "dragged to the left edge");
    // From the middle of the screen: IceWM may place the window in the corner where its title bar
    // takes no drag.
    run({"xdotool", "windowmove", std::to_string(window), "300", "200"});
    ASSERT_TRUE(waitFor(hand.frameSettledAs(window, [](const Rect& f) { return f.minX() >= 200 && f.minY() >= 100; })))
        << hand.frameOf(window);
    const Rect frame = hand.frameOf(window);
    const Point from{frame.minX() + 60, (frame.minY() + hand.clientOrigin(window).y) / 2};
    const Point to{right ? hand.root().maxX() - 1 : 0, hand.root().midY()};
    hand.moveTo(from);
    pump(0.1);
    hand.button(true);
    pump(0.1);
    constexpr int kSteps = 16;
    for (int i = 1; i <= kSteps; ++i) {
      hand.moveTo(Point{from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps});
      pump(0.03);
    }
    pump(0.3);
    hand.button(false);
    // The outer edges are the work area's; the inner one leaves the padding between halves.
    const auto half = [&](const Rect& f) {
      const bool outer = f.minY() == area.minY() && f.maxY() == area.maxY() &&
                         (right ? f.maxX() == area.maxX() : f.minX() == area.minX());
      return outer && f.size.width <= area.size.width / 2 && f.size.width >= area.size.width / 2 - 12;
    };
    EXPECT_TRUE(waitFor(hand.frameSettledAs(window, half), 15))
        << "the window's frame " << hand.frameOf(window) << " is the " << (right ? "right" : "left")
        << " half of the work area " << area << "\n"
        << fileText(output);
  }
  {
    SCOPED_TRACE("filled by Ctrl+Alt+Up");
    run({"xdotool", "key", "ctrl+alt+Up"});
    EXPECT_TRUE(waitFor(hand.frameSettledAs(window, [&](const Rect& f) { return f == area; }), 15))
        << "the window's frame " << hand.frameOf(window) << " fills the work area " << area << "\n"
        << fileText(output);
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, ZentileReservedEdge,
                         ::testing::Values(ReservedEdgeCase{"openbox", true}, ReservedEdgeCase{"openbox", false},
                                           ReservedEdgeCase{"fluxbox", true}, ReservedEdgeCase{"fluxbox", false},
                                           ReservedEdgeCase{"icewm", true}, ReservedEdgeCase{"icewm", false}),
                         [](const auto& info) {
                           return std::string(info.param.manager) + (info.param.bottom ? "Bottom" : "Right");
                         });

}  // namespace
}  // namespace zentile_test
