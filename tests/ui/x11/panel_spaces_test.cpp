// Panels placed on desktops of their own, on a real X display with openbox (four desktops), read
// with xprop and a connection of the test's own: a panel placed on another desktop before it shows
// is born there, one moved there while it shows goes there, and neither is raised when a panel of a
// lower level is ordered front (some managers follow a window raised on another desktop there); shown
// again, a panel goes where it is placed then, or to the current desktop.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/window_server.h"
#include "tests/platform/x11/x11_fixture.h"
#include "ui/panels.h"

namespace zentile_test {
namespace {

using platform::Rect;

// A connection of the test's own, beside Qt's and the backend's.
class SpacesStackReader {
 public:
  SpacesStackReader() : c_(xcb_connect(nullptr, nullptr)) {}
  ~SpacesStackReader() { xcb_disconnect(c_); }
  SpacesStackReader(const SpacesStackReader&) = delete;
  SpacesStackReader& operator=(const SpacesStackReader&) = delete;
  xcb_connection_t* connection() const { return c_; }
  xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root; }
  // The window's top-level ancestor: the manager's frame, or the window itself while no manager has it.
  xcb_window_t frameOf(xcb_window_t window) {
    xcb_window_t top = window;
    for (int depth = 0; depth < 16; ++depth) {
      Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, top), nullptr)};
      if (!tree) return XCB_WINDOW_NONE;
      if (tree->parent == tree->root) break;
      top = tree->parent;
    }
    return top;
  }
  // The places of the windows' frames among the root's children, bottom first (-1: gone), read from
  // one look at the stack: the manager may restack between two looks, which would compare nothing.
  std::vector<int> stackPlaces(const std::vector<xcb_window_t>& windows) {
    std::vector<xcb_window_t> tops;
    for (xcb_window_t w : windows) tops.push_back(frameOf(w));
    std::vector<int> places(windows.size(), -1);
    Reply<xcb_query_tree_reply_t> rootTree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root()), nullptr)};
    if (!rootTree) return places;
    const xcb_window_t* children = xcb_query_tree_children(rootTree.get());
    for (int i = 0; i < xcb_query_tree_children_length(rootTree.get()); ++i)
      for (std::size_t k = 0; k < tops.size(); ++k)
        if (children[i] == tops[k]) places[k] = i;
    return places;
  }

 private:
  xcb_connection_t* c_;
};

class PanelSpacesTest : public X11Test {
 protected:
  static std::string xprop(xcb_window_t w, const char* property) {
    return runChildProcess({"xprop", "-id", std::to_string(w), property}).standardOutput;
  }
  // The window's _NET_WM_DESKTOP; -1 without one.
  static long desktopOf(xcb_window_t w) {
    const std::string p = xprop(w, "_NET_WM_DESKTOP");
    const auto at = p.find("= ");
    return at == std::string::npos ? -1 : std::strtol(p.c_str() + at + 2, nullptr, 10);
  }
  static long currentDesktop() {
    const std::string p = runChildProcess({"xprop", "-root", "_NET_CURRENT_DESKTOP"}).standardOutput;
    const auto at = p.find("= ");
    return at == std::string::npos ? -1 : std::strtol(p.c_str() + at + 2, nullptr, 10);
  }
  // Taken in by the manager, shown or kept on another desktop: in a frame of the manager's (openbox
  // gives a window born on another desktop no WM_STATE until it shows).
  bool takenIn(xcb_window_t w) {
    const xcb_window_t frame = reader_.frameOf(w);
    return frame != XCB_WINDOW_NONE && frame != w;
  }
  static xcb_window_t idOf(const ui::Panel& p) { return static_cast<xcb_window_t>(p.windowNumber()); }
  // Space n is desktop n - 1.
  static std::uint64_t spaceOf(long desktop) { return static_cast<std::uint64_t>(desktop + 1); }

  void SetUp() override {
    X11Test::SetUp();
    current_ = currentDesktop();
    ASSERT_GE(current_, 0);
    other_ = (current_ + 1) % 4;
    third_ = (current_ + 2) % 4;
  }
  void TearDown() override {
    if (cover_ != XCB_WINDOW_NONE) xcb_destroy_window(reader_.connection(), cover_);
    xcb_flush(reader_.connection());
    X11Test::TearDown();
  }
  // A window of the test's own client on `desktop`, kept above (as our floating panels are), mapped
  // over everything there.
  xcb_window_t putCover(long desktop) {
    xcb_connection_t* c = reader_.connection();
    cover_ = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, cover_, reader_.root(), 500, 300, 200, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const auto atom = [c](const char* name) {
      Reply<xcb_intern_atom_reply_t> r{
          xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr)};
      return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    };
    const auto d = static_cast<std::uint32_t>(desktop);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, cover_, atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1, &d);
    const xcb_atom_t above = atom("_NET_WM_STATE_ABOVE");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, cover_, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &above);
    xcb_map_window(c, cover_);
    xcb_flush(c);
    return cover_;
  }

  SpacesStackReader reader_;
  xcb_window_t cover_ = XCB_WINDOW_NONE;
  long current_ = -1, other_ = -1, third_ = -1;
};

ui::MyPanel2* newSpacesBadge(std::vector<std::unique_ptr<ui::MyPanel2>>& panels, double x,
                             int level = ui::kFloatingWindowLevel) {
  panels.push_back(std::make_unique<ui::MyPanel2>(
      Rect(x, 600, 52, 46), ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel));
  panels.back()->setLevel(level);
  panels.back()->setBackgroundColor(Qt::darkCyan);
  return panels.back().get();
}

TEST_F(PanelSpacesTest, APanelOnAnotherDesktopIsBornOrMovedThereAndNotRaised) {
  std::vector<std::unique_ptr<ui::MyPanel2>> panels;
  ui::MyPanel2& born = *newSpacesBadge(panels, 100);
  born.moveToSpace(spaceOf(other_));
  born.orderFront();
  ui::MyPanel2& moved = *newSpacesBadge(panels, 200);
  moved.orderFront();
  ASSERT_TRUE(waitFor([&] { return takenIn(idOf(born)) && takenIn(idOf(moved)); }));
  EXPECT_EQ(desktopOf(idOf(born)), other_) << "born on its desktop";
  moved.moveToSpace(spaceOf(other_));
  EXPECT_TRUE(waitFor([&] { return desktopOf(idOf(moved)) == other_; })) << desktopOf(idOf(moved));
  EXPECT_EQ(moved.space(), spaceOf(other_));

  // A window of another client goes over both there; two panels of a lower level ordered front on
  // the current desktop (which raise those above them again) leave them under it. The second one
  // taken in tells that the manager has had the first's raises, which come after its map.
  const xcb_window_t cover = putCover(other_);
  ASSERT_TRUE(waitFor([&] {
    const std::vector<int> at = reader_.stackPlaces({cover, idOf(born), idOf(moved)});
    return takenIn(cover) && at[0] > at[1] && at[0] > at[2];
  }));
  ui::MyPanel2& front = *newSpacesBadge(panels, 300, ui::kNormalWindowLevel);
  front.orderFront();
  ui::MyPanel2& last = *newSpacesBadge(panels, 400, ui::kNormalWindowLevel);
  last.orderFront();
  ASSERT_TRUE(waitFor([&] { return takenIn(idOf(front)) && takenIn(idOf(last)); }));
  const std::vector<int> at = reader_.stackPlaces({cover, idOf(born), idOf(moved)});
  EXPECT_LT(at[1], at[0]);
  EXPECT_LT(at[2], at[0]);
  EXPECT_EQ(desktopOf(idOf(front)), current_);
  EXPECT_EQ(currentDesktop(), current_);
}

// Ordered out and at once front again, as the corner's badges are at every showing: the manager
// withdraws the window meanwhile, which drops its desktop; it is placed anew after that.
TEST_F(PanelSpacesTest, ShownAgainAPanelGoesWhereItIsPlacedThenOrToTheCurrentDesktop) {
  std::vector<std::unique_ptr<ui::MyPanel2>> panels;
  ui::MyPanel2& badge = *newSpacesBadge(panels, 100);
  badge.orderFront();
  ASSERT_TRUE(waitFor([&] { return takenIn(idOf(badge)); }));
  const struct {
    const char* what;
    long placed;  // -1: not placed
    long desktop;
  } showings[] = {
      {"placed on another desktop", other_, other_},
      {"placed on a third", third_, third_},
      {"not placed", -1, current_},
      {"placed on the current desktop", current_, current_},
      {"placed on another again", other_, other_},
  };
  for (const auto& s : showings) {
    SCOPED_TRACE(s.what);
    const xcb_window_t shownIn = reader_.frameOf(idOf(badge));
    badge.orderOut();
    EXPECT_EQ(badge.space(), 0u);
    if (s.placed >= 0) badge.moveToSpace(spaceOf(s.placed));
    badge.orderFront();
    // Taken in anew: in a frame of its own again, not the last showing's.
    ASSERT_TRUE(waitFor([&] { return reader_.frameOf(idOf(badge)) != shownIn && takenIn(idOf(badge)); }));
    // A busy manager may take it on the current desktop first; it must end on its own.
    waitFor([&] { return desktopOf(idOf(badge)) == s.desktop; });
    EXPECT_EQ(desktopOf(idOf(badge)), s.desktop);
  }
  EXPECT_EQ(currentDesktop(), current_);
}

}  // namespace
}  // namespace zentile_test
