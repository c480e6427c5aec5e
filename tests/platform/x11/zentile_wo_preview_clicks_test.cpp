// The real Zentile and Zentile Preferences on a private display under openbox: a click on the
// full-size preview of the Window Manager's Advanced and Maximize Slim pages, over one of the
// page's switches (found from the settings application's debug lines). Without a compositing
// manager the preview is opaque and hides the page: the click closes the preview and the switch's
// setting stays as it was in Zentile's settings file. With one (xcompmgr) the page shows through
// and the click reaches the switch beneath, the preview staying open.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/platform/x11/window_operation_pages_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

struct PreviewOverSwitch {
  const char* name;
  int page;             // the page's place in the Window Manager's sidebar
  const char* button;   // the preview button's debug line, up to its place
  const char* control;  // the switch's debug line, up to its place
  const char* key;      // the switch's setting, on by default
  bool compositor;
};

const PreviewOverSwitch kPreviewsOverSwitches[] = {
    {"AdvancedPadding", 10, "advanced windowOperationPreviewButton in window at ",
     "advanced checkWindowOperationPadding in window at ", "FlagWindowOperationPadding", false},
    {"MaximizeSlimHotKey", 5, "maximize slim windowOperationMaximizeSlimPreviewButton in window at ",
     "maximize slim windowOperationMaximizeSlimHotKeySwitch in window at ", "FlagWindowOperationMaximizeSlimShortCut",
     false},
    {"AdvancedPaddingComposited", 10, "advanced windowOperationPreviewButton in window at ",
     "advanced checkWindowOperationPadding in window at ", "FlagWindowOperationPadding", true},
};

void PrintTo(const PreviewOverSwitch& c, std::ostream* os) { *os << c.name; }

class ZentileWindowOperationPreviewClicks : public WindowOperationPagesTest,
                                            public ::testing::WithParamInterface<PreviewOverSwitch> {
 protected:
  // Whether a compositing manager owns the screen's selection.
  bool compositorRunning() {
    xcb_connection_t* c = xcb_connect(display.display().c_str(), nullptr);
    bool owned = false;
    if (!xcb_connection_has_error(c)) {
      const char name[] = "_NET_WM_CM_S0";
      xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
      if (atom) {
        xcb_get_selection_owner_reply_t* r =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
        owned = r && r->owner != XCB_WINDOW_NONE;
        std::free(r);
      }
      std::free(atom);
    }
    xcb_disconnect(c);
    return owned;
  }
  // The switch's setting as stored: none (its default, on) or the value written.
  bool switchOn(const char* key) {
    const PlistValue v = stored(key);
    return v.isNone() || v.toBool();
  }
};

TEST_P(ZentileWindowOperationPreviewClicks, AClickOverASwitchReachesItOnlyWhereThePageShowsThrough) {
  const PreviewOverSwitch& c = GetParam();
  if (c.compositor) {
    children_.push_back(spawnWithEnv({"xcompmgr"}, {"DISPLAY=" + display.display()}));
    ASSERT_TRUE(waitFor([&] { return compositorRunning(); }, 10)) << "xcompmgr never took the screen";
  }
  startBoth();
  const xcb_window_t settings = openSettingsOn(c.page);
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  std::optional<std::pair<int, int>> button, control;
  ASSERT_TRUE(waitFor([&] { return (button = pointAfter(c.button)) && (control = pointAfter(c.control)); }, 20))
      << fileText(log);
  ASSERT_TRUE(switchOn(c.key));

  const std::size_t before = fileText(log).size();
  clickIn(settings, *button);
  std::optional<std::string> shown;
  ASSERT_TRUE(waitFor(
      [&] {
        const std::string text = fileText(log);
        const std::size_t at = text.find("live preview panel ", before);
        if (at == std::string::npos || text.find(" held at ", at) == std::string::npos) return false;
        shown = after("window operation preview panel 0 ");
        return shown.has_value();
      },
      10))
      << fileText(log).substr(before);
  int number = 0, px = 0, py = 0, pw = 0, ph = 0;
  unsigned long panel = 0;
  ASSERT_EQ(std::sscanf(shown->c_str(), "%d at %d %d %d %d window %lu", &number, &px, &py, &pw, &ph, &panel), 6)
      << *shown;
  ASSERT_TRUE(waitFor([&] { return view.viewable(static_cast<xcb_window_t>(panel)); }, 10));
  // The switch lies under the preview.
  const std::string info = run({"xwininfo", "-id", std::to_string(settings)});
  const auto field = [&info](const std::string& name) {
    const auto at = info.find(name);
    return at == std::string::npos ? -100000 : std::atoi(info.c_str() + at + name.size());
  };
  const int sx = field("Absolute upper-left X:") + control->first,
            sy = field("Absolute upper-left Y:") + control->second;
  ASSERT_TRUE(sx >= px && sx < px + pw && sy >= py && sy < py + ph)
      << sx << " " << sy << " outside the preview " << *shown;

  run({"xdotool", "mousemove", "--window", std::to_string(settings), std::to_string(control->first),
       std::to_string(control->second), "click", "1"});
  if (c.compositor) {
    EXPECT_TRUE(waitFor([&] { return !switchOn(c.key); }, 10)) << "the click reached the switch\n"
                                                               << fileText(log).substr(before);
    EXPECT_TRUE(view.viewable(static_cast<xcb_window_t>(panel))) << "and the preview stays";
  } else {
    EXPECT_TRUE(waitFor([&] { return !view.viewable(static_cast<xcb_window_t>(panel)); }, 10))
        << "the click closes the preview\n"
        << fileText(log).substr(before);
    // The switch, shown now, clicked again: this is the click that reaches it, and it turns it off
    // (had the first reached it, this one would turn it back on).
    EXPECT_TRUE(switchOn(c.key)) << "the click reached the hidden switch\n" << fileText(log).substr(before);
    run({"xdotool", "mousemove", "--window", std::to_string(settings), std::to_string(control->first),
         std::to_string(control->second), "click", "1"});
    EXPECT_TRUE(waitFor([&] { return !switchOn(c.key); }, 10)) << fileText(log).substr(before);
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, ZentileWindowOperationPreviewClicks, ::testing::ValuesIn(kPreviewsOverSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentile_test
