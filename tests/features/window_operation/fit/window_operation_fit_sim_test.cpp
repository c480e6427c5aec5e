// The fit feature as the engine drives it: quick presses alternate between the fitted and the
// normal frame (the engine's repeat rule over the record it keeps), the tooltip of a fitted
// operation shows the recorded frame and closes two seconds later, and its setting is followed.
#include "features/window_operation/fit/window_operation_fit.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/window_operation/engine/operation_switches.h"
#include "platform/platform.h"
#include "platform/settings_store/settings_store.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/support/sim_scenarios.h"

namespace {

using platform::Rect;
using namespace WindowOperation;

class FitBranchTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    MyMethod::setSystemVersion(1300);
    auto b = scene();
    b.primary(1440, 900)
        .separateSpaces(false)
        .app("Right", {{"Right 1", Rect(864, 25, 576, 875)}})
        .app("Front", {{"Front 1", Rect(100, 100, 600, 400)}});
    right = desk().windowsOf(b.pids()[0]).at(0);
    front = desk().windowsOf(b.pids()[1]).at(0);
    desk().raiseWindow(right);
    desk().raiseWindow(front);
    rt.drain();
    platform::SettingsStore::Options o;
    o.directory = tmp.path().toStdString();
    o.watch = false;
    o.shared = false;
    store = platform::SettingsStore::open("org.zentile.Zentile", o);
    settings::MyUserRegistrationDefaults::registerDefaults(*store);
    prefs = std::make_unique<settings::PreferencesController>(store);
    model = std::make_unique<core::Model>();
    fit = std::make_unique<WindowOperationFit>(*model, *prefs, [this] { return record; });
  }
  void TearDown() override {
    fit.reset();
    model.reset();
    prefs.reset();
    store.reset();
    MyMethod::resetSystemVersionAndMetrics();
    SimDesktopTest::TearDown();
  }
  // One press of `number` as the engine runs it: the repeat rule, the target, the window placed
  // there, then the record kept (or cleared) and the tooltip shown.
  Rect press(std::uint64_t number, const Rect& normal) {
    const auto windowID = static_cast<std::int32_t>(front);
    const double now = platform::runtime().wallClock();
    Rect target = normal;
    bool fitted = false;
    if (prefs->FlagWindowOperationFit() &&
        !isRepeatedFitPress(record, number, windowID, desk().window(front)->frame, now)) {
      const auto screen = platform::screens().screens().at(0);
      FitDriverArguments a;
      a.number = number;
      a.windowID = windowID;
      a.screenID = static_cast<std::int32_t>(screen.displayId);
      a.screenRect = MyMethod::convertRectFlipped(screen.frame);
      a.visibleScreenRect = MyMethod::convertRectFlipped(screen.visibleFrame);
      const Rect answer = fit->resizeRepositionWindowFitRect(a);
      if (!platform::rectIsEmpty(answer)) {
        target = answer;
        fitted = true;
      }
      visible = a.visibleScreenRect;
    }
    desk().editWindow(front, [&](platform::sim::Window& win) { win.frame = target; });
    if (fitted) {
      record = FitWindowRecord{number, windowID, target, now};
      fit->showWindowOperationFitTooltip(visible);
    } else {
      record.reset();
    }
    return target;
  }

  std::optional<FitWindowRecord> record;
  Rect visible;
  QTemporaryDir tmp;
  std::shared_ptr<platform::SettingsStore> store;
  std::unique_ptr<settings::PreferencesController> prefs;
  std::unique_ptr<core::Model> model;
  std::unique_ptr<WindowOperationFit> fit;
  platform::WindowNumber right = 0, front = 0;
};

TEST_F(FitBranchTest, QuickPressesAlternateAndTheTooltipCloses) {
  const Rect normal(0, 25, 714, 804), fitted(0, 25, 852, 804);
  EXPECT_EQ(press(4, normal), fitted);
  ASSERT_TRUE(record.has_value());
  EXPECT_TRUE(fit->tooltip().anyVisible());
  rt.advance(1.0);
  EXPECT_EQ(press(4, normal), normal);
  EXPECT_FALSE(record.has_value());
  EXPECT_EQ(press(4, normal), fitted);
  // After more than two seconds the same press fits again.
  rt.advance(2.5);
  EXPECT_FALSE(fit->tooltip().anyVisible());
  EXPECT_EQ(press(4, normal), fitted);
  // Another number on the same window fits too.
  EXPECT_EQ(press(204, normal), fitted);

  // The tooltip follows its setting at the next fitted operation.
  fit->closeWindowOperationFitTooltip();
  rt.advance(2.5);
  store->set("FlagWindowOperationFitShowTooltip", platform::PlistValue::boolean(false));
  rt.drain();
  EXPECT_EQ(press(4, normal), fitted);
  EXPECT_FALSE(fit->tooltip().anyVisible());

  store->set("FlagWindowOperationFit", platform::PlistValue::boolean(false));
  rt.drain();
  EXPECT_EQ(press(4, normal), normal);
  EXPECT_FALSE(record.has_value());
}

}  // namespace
