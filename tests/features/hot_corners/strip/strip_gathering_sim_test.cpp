// The strip's gathering on the two-display scene: the records in strip order with their thumbnails
// and the focused window, a window whose application never answers, one that closes between the
// listing and its job, and the caller's one bounded wait.
#include "features/hot_corners/strip/strip_gathering.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_desktop.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/support/sim_scenarios.h"

namespace {

using platform::Rect;

class StripGatheringSimTest : public TwoDisplaysDockBottom {
 protected:
  void SetUp() override {
    TwoDisplaysDockBottom::SetUp();
    platform::SettingsStore::Options o;
    o.directory = tmp.path().toStdString();
    o.watch = false;
    o.shared = false;
    store = platform::SettingsStore::open("org.zentile.Zentile", o);
    settings::MyUserRegistrationDefaults::registerDefaults(*store);
    prefs = std::make_unique<settings::PreferencesController>(store);
    core::ModelEnvironment environment;
    environment.store = store;
    model = std::make_unique<core::Model>(environment);
    // The window tracking keeps every window's element; the gathering finds them there.
    for (const auto& app : windows)
      for (platform::WindowNumber w : app) {
        core::SemaphoreLock lock(model->semaphore_windowElementDict());
        model->windowElementDict()[std::to_string(w)] =
            core::WindowElementEntry{desk().windowElement(w), desk().window(w)->pid};
      }
  }
  void TearDown() override {
    model.reset();
    prefs.reset();
    store.reset();
    TwoDisplaysDockBottom::TearDown();
  }
  // The live state with the corner on the primary; the sizes the caller's.
  hot_corners::StripGatheringInput input() {
    const auto primary = platform::screens().screens().front();
    hot_corners::StripGatheringInput in =
        hot_corners::stripGatheringInputNow(*model, primary.frame, static_cast<std::int32_t>(primary.displayId));
    in.filters = hot_corners::stripGatheringFilters(*prefs);
    in.startPid = alpha;
    in.nominalSize = in.imageSize = platform::Size{200, 150};
    in.maxCount = 10;
    return in;
  }
  std::vector<std::int32_t> numbers(const std::vector<hot_corners::CycleWindowsItem>& items) {
    std::vector<std::int32_t> out;
    for (const auto& r : items) out.push_back(r.number);
    return out;
  }
  std::int32_t n(platform::WindowNumber w) { return static_cast<std::int32_t>(w); }

  QTemporaryDir tmp;
  std::shared_ptr<platform::SettingsStore> store;
  std::unique_ptr<settings::PreferencesController> prefs;
  std::unique_ptr<core::Model> model;
};

TEST_F(StripGatheringSimTest, RecordsInStripOrderWithThumbnailsAndTheFocusedWindow) {
  auto in = input();
  const auto front = platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionOnScreenOnly, 0);
  const hot_corners::StripGathering g = hot_corners::gatherStripCandidates(*model, in);
  ASSERT_EQ(g.items.size(), 6u);
  EXPECT_TRUE(g.complete);
  // The primary's windows first, each display's front to back.
  for (std::size_t i = 0; i < g.items.size(); ++i) {
    const auto& r = g.items[i];
    EXPECT_EQ(r.indexPath, static_cast<std::int64_t>(i));
    EXPECT_TRUE(r.date.has_value()) << r.number;
    EXPECT_FALSE(r.noImage) << r.number;
    EXPECT_FALSE(r.image.isNull()) << r.number;
    EXPECT_LE(r.size.width, 200);
    EXPECT_LE(r.size.height, 150);
    if (i > 0) {
      const auto& q = g.items[i - 1];
      EXPECT_TRUE(q.otherDisplay < r.otherDisplay || (q.otherDisplay == r.otherDisplay && q.count < r.count));
    }
  }
  const std::vector<std::int32_t> other{n(windows[1][0]), n(windows[2][0])};
  for (const auto& r : g.items)
    EXPECT_EQ(r.otherDisplay, std::count(other.begin(), other.end(), r.number) == 1) << r.number;
  EXPECT_EQ(g.focus.window, n(windows[0][0])) << "Alpha's focused window";
  EXPECT_TRUE(g.focus.live);
  EXPECT_TRUE(g.focus.onScreen);

  // Inverted: the same records, the other way round.
  in.invert = true;
  const auto inverted = hot_corners::gatherStripCandidates(*model, in);
  auto reversed = numbers(inverted.items);
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(reversed, numbers(g.items));

  // Minimised windows and hidden applications' after every on-screen window, newest first.
  desk().setMinimized(windows[0][1], true);
  desk().setMinimized(windows[2][1], true);
  {
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    for (int a = 0; a < 3; ++a)
      for (platform::WindowNumber w : windows[a]) {
        core::WindowEntry e;
        e.pid = desk().window(w)->pid;
        e.number = static_cast<std::uint32_t>(w);
        e.minimized = w == windows[0][1] || w == windows[2][1];
        e.date = w == windows[2][1] ? 200.0 : 100.0;
        e.element = desk().windowElement(w);
        model->mutableWindowListArray().push_back(e);
      }
  }
  store->set("FlagHotCornerCycleWindowsExcludeMinimizedOrHiddenWindow", platform::PlistValue::boolean(false));
  rt.drain();
  auto off = input();
  ASSERT_FALSE(off.filters.excludeMinimizedOrHiddenWindow) << "the setting";
  const auto withMinimised = hot_corners::gatherStripCandidates(*model, off);
  ASSERT_EQ(withMinimised.items.size(), 6u);
  // The primary's windows come first (the other display's after them): its minimised ones last.
  std::vector<std::int32_t> primary;
  for (const auto& r : withMinimised.items)
    if (!r.otherDisplay) primary.push_back(r.number);
  ASSERT_EQ(primary.size(), 4u);
  EXPECT_EQ(std::vector<std::int32_t>(primary.begin() + 2, primary.end()),
            (std::vector<std::int32_t>{n(windows[2][1]), n(windows[0][1])}))
      << "after the on-screen windows, the newest first";
  EXPECT_TRUE(withMinimised.items[3].minimized);
  store->set("FlagHotCornerCycleWindowsExcludeMinimizedOrHiddenWindow", platform::PlistValue::boolean(true));
  rt.drain();
  EXPECT_EQ(hot_corners::gatherStripCandidates(*model, input()).items.size(), 4u) << "left out";
  // Windows on the other display, left out by their setting.
  store->set("FlagHotCornerCycleWindowsExcludeWindowOnOtherDisplay", platform::PlistValue::boolean(true));
  rt.drain();
  const auto here = hot_corners::gatherStripCandidates(*model, input());
  EXPECT_EQ(here.items.size(), 2u);
  for (const auto& r : here.items) EXPECT_FALSE(r.otherDisplay) << r.number;

  // Spaces mid-switch: nothing is read.
  in.spacesValid = false;
  EXPECT_TRUE(hot_corners::gatherStripCandidates(*model, in).items.empty());
}

TEST_F(StripGatheringSimTest, AWindowThatNeverAnswersOrClosesCostsNoMoreThanTheWait) {
  platform::sim::Behaviour hung;
  hung.noAnswer = true;
  desk().setBehaviour(beta, hung);
  auto in = input();
  in.startPid = beta;                 // the focus query asks the application that never answers
  desk().closeWindow(windows[2][1]);  // listed, gone before its job runs
  const double start = rt.uptime();
  const hot_corners::StripGathering g = hot_corners::gatherStripCandidates(*model, in);
  EXPECT_LE(rt.uptime() - start, hot_corners::kStripGatheringWait) << "one bounded wait";
  const auto got = numbers(g.items);
  EXPECT_EQ(std::count(got.begin(), got.end(), n(windows[2][1])), 0) << "the closed window";
  for (platform::WindowNumber w : windows[1])
    EXPECT_EQ(std::count(got.begin(), got.end(), n(w)), 1) << "a time-out excludes no window";
  EXPECT_EQ(got.size(), 5u);
  EXPECT_FALSE(g.focus.live) << "no answer from the application";
  // Its stored focus stands in.
  model->updateFrontmostFocusedWindowDict(beta, windows[1][1], false);
  const auto again = hot_corners::gatherStripCandidates(*model, in);
  EXPECT_EQ(again.focus.window, n(windows[1][1]));
  EXPECT_FALSE(again.focus.live);
  // Every wait the gathering made on the caller's thread was bounded.
  for (const auto& w : rt.waits()) EXPECT_TRUE(w.kind != "group" || w.seconds >= 0) << w.at;
}

}  // namespace
