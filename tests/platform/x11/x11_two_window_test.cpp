// The two-window operation on a real X server: two xterms, the focused one and the one behind it,
// share the display side by side, and a second use swaps them; positions checked with xwininfo.
#include <QTemporaryDir>

#include "core/model/model.h"
#include "features/window_operation/two_window/two_window_operations.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/settings_store/settings_store.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/platform/x11/x11_fixture.h"

namespace {

using namespace zentile_test;

class X11TwoWindowTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    platform::SettingsStore::Options o;
    o.directory = dir_.path().toStdString();
    o.watch = false;
    o.shared = false;
    store_ = platform::SettingsStore::open("org.zentile.Zentile", o);
    settings::MyUserRegistrationDefaults::registerDefaults(*store_);
    prefs_ = std::make_unique<settings::PreferencesController>(store_);
    model_ = std::make_unique<core::Model>();
    engine_ = std::make_unique<WindowOperation::WindowOperationController>(*model_, *prefs_);
    two_ = std::make_unique<WindowOperation::TwoWindowOperations>(*engine_, *model_, *prefs_);
  }
  void TearDown() override {
    two_.reset();
    engine_.reset();
    model_.reset();
    prefs_.reset();
    X11Test::TearDown();
  }
  static void activate(xcb_window_t w) {
    platform::x11::runChildProcess({"xdotool", "windowactivate", "--sync", std::to_string(w)});
  }
  // The middle of the display holding both windows, from the X server's own answer.
  static double displayMiddle() {
    const auto r = platform::x11::runChildProcess({"xdpyinfo"});
    const std::size_t at = r.standardOutput.find("dimensions:");
    return at == std::string::npos ? 0 : std::strtod(r.standardOutput.c_str() + at + 11, nullptr) / 2;
  }

  QTemporaryDir dir_;
  std::shared_ptr<platform::SettingsStore> store_;
  std::unique_ptr<settings::PreferencesController> prefs_;
  std::unique_ptr<core::Model> model_;
  std::unique_ptr<WindowOperation::WindowOperationController> engine_;
  std::unique_ptr<WindowOperation::TwoWindowOperations> two_;
};

TEST_F(X11TwoWindowTest, FocusedAndBehindSideBySideThenSwapped) {
  const xcb_window_t behind = startXterm("Pair Behind", "60x15+300+300");
  const xcb_window_t focused = startXterm("Pair Focused", "60x15+350+250");
  ASSERT_NE(behind, XCB_WINDOW_NONE);
  ASSERT_NE(focused, XCB_WINDOW_NONE);
  activate(focused);
  pump(0.3);
  const double middle = displayMiddle();
  ASSERT_GT(middle, 0);

  two_->preResizeRepositionWindow2(WindowOperation::NumberSender{1});
  const auto leftAndRight = [&](xcb_window_t left, xcb_window_t right) {
    const auto l = xwininfoGeometry(left), r = xwininfoGeometry(right);
    return l && r && l->origin.x < 20 && l->origin.x + l->size.width <= middle + 1 && r->origin.x >= middle - 20 &&
           r->size.width > middle / 2;
  };
  EXPECT_TRUE(waitFor([&] { return leftAndRight(focused, behind); }, 5))
      << "focused " << *xwininfoGeometry(focused) << ", behind " << *xwininfoGeometry(behind);

  pump(0.3);
  two_->preResizeRepositionWindow2(WindowOperation::NumberSender{1});
  EXPECT_TRUE(waitFor([&] { return leftAndRight(behind, focused); }, 5))
      << "focused " << *xwininfoGeometry(focused) << ", behind " << *xwininfoGeometry(behind);
}

}  // namespace
