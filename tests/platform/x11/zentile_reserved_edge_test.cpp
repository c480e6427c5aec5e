// The real Zentile program placing a window against a panel's reserved edge on a private display
// under openbox: a dock of the test's own reserves 30 pixels along the bottom or the right edge
// (its partial strut), and a Qt window (the test media player's, which has no resize steps) is
// made to fill the work area with Ctrl+Alt+Up. Its frame, as the manager keeps it and xwininfo
// reads it, reaches the work area's edge at the panel, not a pixel short of it: a panel is no Dock
// to keep clear of.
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

// The test's own view, with the panel it opens.
class ReservedEdgeView : public OutsideView {
 public:
  using OutsideView::OutsideView;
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
    xcb_map_window(c_, w);
    xcb_flush(c_);
  }
};

class ZentileReservedEdge : public X11Test, public ::testing::WithParamInterface<bool> {
 protected:
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, dir.filePath("client.txt").toStdString());
  }

  PrivateDisplay display{"openbox"};
  QTemporaryDir dir;
};

TEST_P(ZentileReservedEdge, AWindowFillingTheWorkAreaReachesThePanelsEdge) {
  const bool bottom = GetParam();
  ASSERT_FALSE(display.display().empty());
  ReservedEdgeView view(display.display());
  ASSERT_TRUE(view.connected());
  view.openPanel(bottom, 30);
  Rect area;
  ASSERT_TRUE(waitFor([&] { return (area = view.workArea()).size.width > 0 && !(area == view.root()); }, 10))
      << "openbox reserves the panel's edge";

  QDir(dir.path()).mkpath("Zentile");
  QFile f(dir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // No split assist after the placement: nothing else to look at.
  f.write(QByteArray::fromStdString(
      platform::plist_json::writeSettingsFile({{"FlagWindowOperationAssist", PlistValue::boolean(false)}})));
  f.close();
  const std::string output = dir.filePath("zentile.txt").toStdString();
  children_.push_back(startZentileProgram(display.display(), dir.path().toStdString(), output));
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);

  const std::string said = dir.filePath("player.txt").toStdString();
  children_.push_back(
      spawnWithEnv({ZENTILE_FAKE_MEDIA_PLAYER, "edge-window", "zentiletest.r" + std::to_string(::getpid())},
                   {"DISPLAY=" + display.display(), "QT_QPA_PLATFORM=xcb"}, said));
  ASSERT_TRUE(waitFor([&] { return fileText(said).find("ready") != std::string::npos; }, 20)) << fileText(said);
  xcb_window_t window = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor(
      [&] {
        window = xcb_window_t(std::strtoul(run({"xdotool", "search", "--name", "^edge-window$"}).c_str(), nullptr, 10));
        return window != XCB_WINDOW_NONE && view.isFramed(window);
      },
      20));
  run({"xdotool", "windowactivate", "--sync", std::to_string(window)});

  run({"xdotool", "key", "ctrl+alt+Up"});
  Rect frame;
  EXPECT_TRUE(waitFor(
      [&] {
        frame = view.frameOf(window);
        return frame == area;
      },
      10))
      << "the window's frame " << frame << " fills the work area " << area;
}

INSTANTIATE_TEST_SUITE_P(Edges, ZentileReservedEdge, ::testing::Values(true, false));

}  // namespace
}  // namespace zentile_test
