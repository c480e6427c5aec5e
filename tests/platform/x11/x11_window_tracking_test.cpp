// The shared window list on a real X server: the application delegate on the X11 backend follows
// xterms opened, focused and closed; the focus is driven and checked with xdotool, independently
// of the backend.
#include <QTemporaryDir>
#include <algorithm>

#include "core/system/system_version.h"
#include "tests/platform/x11/x11_delegate_fixture.h"
#include "tests/platform/x11/x11_fixture.h"

namespace {

class X11WindowTrackingTest : public zentile_test::X11DelegateTest {
 protected:
  std::vector<core::WindowEntry> records() {
    core::SemaphoreLock lock(model_->semaphore_mutableWindowListArray());
    return model_->mutableWindowListArray();
  }
  std::optional<core::WindowEntry> recordOf(xcb_window_t window) {
    for (const auto& r : records())
      if (r.number == window) return r;
    return std::nullopt;
  }
  // The window whose record carries the newest date.
  std::uint32_t newest() {
    auto list = records();
    auto it = std::max_element(list.begin(), list.end(),
                               [](const core::WindowEntry& a, const core::WindowEntry& b) { return a.date < b.date; });
    return it == list.end() ? 0 : it->number;
  }
  static std::string xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto r = platform::x11::runChildProcess(argv);
    return r.standardOutput;
  }
};

TEST_F(X11WindowTrackingTest, ListFollowsXtermsOpenedFocusedAndClosed) {
  int pidA = 0, pidB = 0, pidC = 0;
  const xcb_window_t a = startXterm("Tracked A", "60x15+50+50", &pidA);
  const xcb_window_t b = startXterm("Tracked B", "60x15+400+200", &pidB);
  ASSERT_NE(a, XCB_WINDOW_NONE);
  ASSERT_NE(b, XCB_WINDOW_NONE);
  launchDelegate();
  ASSERT_TRUE(waitFor([&] { return recordOf(a) && recordOf(b); }, 10)) << "start-up build";
  EXPECT_EQ(recordOf(a)->pid, pidA);
  EXPECT_EQ(recordOf(a)->title, "Tracked A");

  // A new xterm is recorded once its launch settles.
  const xcb_window_t c = startXterm("Tracked C", "60x15+200+300", &pidC);
  ASSERT_NE(c, XCB_WINDOW_NONE);
  ASSERT_TRUE(waitFor([&] { return recordOf(c).has_value(); }, 10)) << "opened window";

  // Focusing A (checked independently) makes its record the newest.
  xdotool({"windowactivate", "--sync", std::to_string(a)});
  ASSERT_TRUE(waitFor([&] { return std::stoul("0" + xdotool({"getactivewindow"})) == a; }, 5));
  EXPECT_TRUE(waitFor([&] { return newest() == a; }, 10)) << "newest is " << newest();
  xdotool({"windowactivate", "--sync", std::to_string(b)});
  EXPECT_TRUE(waitFor([&] { return newest() == b; }, 10)) << "newest is " << newest();

  // Closing C's process takes its record away.
  ::kill(pidC, SIGTERM);
  EXPECT_TRUE(waitFor([&] { return !recordOf(c); }, 10)) << "closed window";
  EXPECT_TRUE(recordOf(a) && recordOf(b));
}

}  // namespace
