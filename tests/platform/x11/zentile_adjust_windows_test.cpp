// The real Zentile and Zentile Preferences on a private display with openbox, about the Adjust
// Windows page's limit preview: pressing the width slider's handle with the pointer maps the strip
// as wide as the work area and 77 high beside the settings window, above it in the stacking order
// and without the focus; dragging on leaves it up; releasing closes it and stores the limit with
// one decimal. Every check is an X query of the test's own, the settings files or the programs' log.
#include <xcb/xcb.h>

#include <QRegularExpression>
#include <array>
#include <cmath>
#include <optional>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

// The root's children seen from outside: the limit strip among them and the stacking order.
class AdjustWindowsView : public OutsideView {
 public:
  using OutsideView::OutsideView;
  // A viewable override-redirect window `thickness` high (the width strip); none: XCB_WINDOW_NONE.
  xcb_window_t shownStrip(int thickness) {
    for (xcb_window_t w : children()) {
      Reply<xcb_get_window_attributes_reply_t> a{
          xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr)};
      if (!a || !a->override_redirect || a->map_state != XCB_MAP_STATE_VIEWABLE) continue;
      Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr)};
      if (g && g->height == thickness && g->width > 200) return w;
    }
    return XCB_WINDOW_NONE;
  }
  Rect geometryOf(xcb_window_t window) {
    Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr)};
    return g ? Rect(g->x, g->y, g->width, g->height) : Rect();
  }
  // Where `window`'s top-level ancestor stands among the root's children (back to front); -1: absent.
  int stackingIndexOf(xcb_window_t window) {
    xcb_window_t top = window;
    for (int i = 0; i < 16; ++i) {
      Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, top), nullptr)};
      if (!tree || tree->parent == root_ || tree->parent == XCB_WINDOW_NONE) break;
      top = tree->parent;
    }
    const auto all = children();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i] == top) return static_cast<int>(i);
    return -1;
  }
  xcb_window_t focused() {
    Reply<xcb_get_input_focus_reply_t> f{xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)};
    return f ? f->focus : xcb_window_t{XCB_WINDOW_NONE};
  }

 private:
  std::vector<xcb_window_t> children() {
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    if (!tree) return {};
    const xcb_window_t* c = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(c, c + xcb_query_tree_children_length(tree.get()));
  }
};

class ZentileAdjustWindowsPreview : public BothProgramsTest {
 protected:
  ZentileAdjustWindowsPreview() {
    logRules = "zentile.app.info=true;zentile.preferences.info=true;zentile.preferences.debug=true";
  }
  std::optional<double> storedWidth() {
    const auto values =
        platform::plist_json::readSettingsFile(fileText(domainPath(platform::bundle::kZentileIdentifier).toStdString()))
            .value_or(PlistDictionary{});
    const auto it = values.find("WidthSliderValue");
    if (it == values.end()) return std::nullopt;
    return it->second.toDouble();
  }
  // The last place the settings application logged for the width slider, in its window.
  std::optional<std::array<int, 4>> widthSliderPlace() {
    const QRegularExpression re(
        "the autoResizeRepositionWidthSlider lies at (-?\\d+) (-?\\d+) (\\d+) (\\d+) in its window");
    std::optional<std::array<int, 4>> place;
    for (auto it = re.globalMatch(QString::fromStdString(fileText(log))); it.hasNext();) {
      const auto m = it.next();
      place = std::array<int, 4>{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                 m.captured(4).toInt()};
    }
    return place;
  }
  void pointer(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    runOnDisplay(all);
  }

  AdjustWindowsView outside{display.display()};
};

TEST_F(ZentileAdjustWindowsPreview, DraggingTheWidthLimitShowsTheStripAboveTheSettingsWindowUntilReleased) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  // The limit in the middle of the slider's range, so its handle sits in the slider's middle.
  writeDomain(platform::bundle::kZentileIdentifier,
              {{"FlagAutoResizeReposition", PlistValue::boolean(true)}, {"WidthSliderValue", PlistValue::real(55.0)}});
  // The Adjust Windows section.
  writeDomain(platform::bundle::kPreferencesIdentifier, {{"SelectedIndex", PlistValue::integer32(11)}});
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  const xcb_window_t settings = openSettingsThroughZentile();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  ASSERT_TRUE(waitFor([&] { return widthSliderPlace().has_value(); }, 10)) << fileText(log);
  pump(0.5);
  const auto slider = *widthSliderPlace();
  const Rect work = view.workArea();
  const Rect window = view.frameOf(settings);
  EXPECT_EQ(outside.shownStrip(77), XCB_WINDOW_NONE) << "no strip before the drag";

  const int x = slider[0] + slider[2] / 2, y = slider[1] + slider[3] / 2;
  // The press goes where the window stands once the manager has settled it (its frame the same for
  // a while), as a person presses on what they see.
  Rect settled = view.frameOf(settings);
  auto since = std::chrono::steady_clock::now();
  ASSERT_TRUE(waitFor(
      [&] {
        const Rect now = view.frameOf(settings);
        if (!(now == settled)) {
          settled = now;
          since = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - since > std::chrono::milliseconds(400);
      },
      20));
  pointer({"mousemove", "--window", std::to_string(settings), std::to_string(x), std::to_string(y)});
  pointer({"mousedown", "1"});
  xcb_window_t strip = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor([&] { return (strip = outside.shownStrip(77)) != XCB_WINDOW_NONE; }, 10)) << fileText(log);
  // As wide as the work area; 12 below the settings window where 89 are free there, else 12 above
  // it, else against the work area's bottom.
  const Rect g = outside.geometryOf(strip);
  EXPECT_EQ(g.origin.x, work.origin.x);
  EXPECT_EQ(g.size.width, work.size.width);
  const double below = window.origin.y + window.size.height + 12;
  const double expectedY = below + 77 <= work.origin.y + work.size.height ? below
                           : window.origin.y - 89 >= work.origin.y        ? window.origin.y - 89
                                                                          : work.origin.y + work.size.height - 77;
  EXPECT_NEAR(g.origin.y, expectedY, 2) << "settings window at " << window.origin.y << " " << window.size.height;
  EXPECT_GT(outside.stackingIndexOf(strip), outside.stackingIndexOf(settings)) << "above the settings window";
  EXPECT_NE(outside.focused(), strip);

  // Dragging to the left keeps it up; releasing closes it and stores the limit with one decimal.
  pointer({"mousemove", "--window", std::to_string(settings), std::to_string(x - 40), std::to_string(y)});
  pump(0.3);
  pointer({"mousemove", "--window", std::to_string(settings), std::to_string(x - 60), std::to_string(y)});
  pump(0.3);
  EXPECT_NE(outside.shownStrip(77), XCB_WINDOW_NONE) << "still up during the drag";
  pointer({"mouseup", "1"});
  EXPECT_TRUE(waitFor([&] { return outside.shownStrip(77) == XCB_WINDOW_NONE; }, 10)) << "closed on release";
  ASSERT_TRUE(waitFor([&] { return storedWidth().value_or(55.0) < 50.0; }, 10)) << fileText(log);
  const double value = *storedWidth();
  EXPECT_NEAR(value * 10, std::round(value * 10), 1e-3) << value;
}

}  // namespace
}  // namespace zentile_test
