// The panel family: key status, Dashboard space and shadow answers, level ordering of our own
// panels; the blurred background view against the simulated window server; the popover view's look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWindow>

#include <utility>
#include <vector>

#include "core/system/system_version.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_ui_services.h"
#include "tests/support/sim_scenarios.h"
#include "ui/panel_content_views.h"
#include "ui/panels.h"
#include "ui/screen_rects.h"

namespace {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;
using platform::sim::LogKind;
using platform::sim::SimDesktop;

class PanelsTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    scene().primary(1440, 900);
  }
  void TearDown() override {
    MyMethod::resetSystemVersionAndMetrics();
    SimDesktopTest::TearDown();
  }
};

TEST_F(PanelsTest, KeyStatusFollowsTheClass) {
  ui::MyPanel3 never(Rect(100, 100, 50, 50), ui::kWindowStyleMaskTitled);
  never.makeKeyAndOrderFront();
  never.makeKeyWindow();
  QApplication::processEvents();
  EXPECT_TRUE(never.isVisible());
  EXPECT_FALSE(never.canBecomeKeyWindow());
  // The offscreen platform activates every shown window; what keeps it non-key on a real display is
  // that it refuses the focus (the X11 test checks the focus itself).
  EXPECT_TRUE(never.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(never.windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));

  // Borderless panels cannot become key, except the MyPanel family.
  ui::MyPanel2 corner(Rect(0, 0, 1, 1), ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  EXPECT_FALSE(corner.canBecomeKeyWindow());
  EXPECT_TRUE(corner.allowedInDashboardSpace(0));
  EXPECT_FALSE(never.allowedInDashboardSpace(0));
  ui::MyPanel list(Rect(200, 200, 100, 100), ui::kWindowStyleMaskBorderless);
  EXPECT_TRUE(list.canBecomeKeyWindow());
  list.makeKeyAndOrderFront();
  QApplication::processEvents();
  EXPECT_TRUE(list.isKeyWindow());
  EXPECT_FALSE(list.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_FALSE(list.didBecomeKeyFlag());  // the owner's flag; the panel never sets it
  list.setDidBecomeKeyFlag(true);
  EXPECT_TRUE(list.didBecomeKeyFlag());
  EXPECT_EQ(list.frame(), Rect(200, 200, 100, 100));
}

// A panel that may be key but takes no focus unasked (the window list's) lifts its refusal while it
// shows and takes it back as it hides, so that the next showing has no flag to change on its window
// (each change costs round trips to the server before the map).
TEST_F(PanelsTest, ANonactivatingKeyPanelTakesBackItsFocusRefusalAsItHides) {
  ui::MyPanel list(Rect(200, 200, 100, 100), ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  list.setBypassesWindowManager(true);
  for (int showing = 0; showing < 2; ++showing) {
    list.makeKeyAndOrderFront();
    QApplication::processEvents();
    ASSERT_TRUE(list.windowHandle());
    EXPECT_FALSE(list.windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) << "showing " << showing;
    list.orderOut();
    EXPECT_TRUE(list.windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) << "hidden " << showing;
    EXPECT_TRUE(list.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) << "hidden " << showing;
  }
}

class WiderShadowPanel : public ui::MyPanel6 {
 public:
  using MyPanel6::MyPanel6;

 protected:
  PlistDictionary systemShadowParameters() const override {
    return {{"com.apple.WindowShadowRadiusActive", PlistValue::real(10)},
            {"com.apple.WindowShadowDensityActive", PlistValue::real(0.6)}};
  }
};

TEST_F(PanelsTest, ShadowAnswers) {
  ui::MyPanel5 badge(Rect(0, 0, 10, 10), 0);
  ui::MyPanel7 plain(Rect(0, 0, 10, 10), 0);
  EXPECT_EQ(badge.shadowOptions(), 4u);
  EXPECT_EQ(plain.shadowOptions(), 1u);
  MyMethod::setSystemVersion(1300);
  EXPECT_TRUE(badge.shadowParameters().empty());  // the system's own, untouched
  MyMethod::setSystemVersion(13);
  const PlistDictionary old = badge.shadowParameters();
  EXPECT_EQ(old.size(), 10u);
  EXPECT_EQ(old.at("com.apple.WindowShadowDensityInactive"), PlistValue::real(0.25));
  EXPECT_EQ(old.at("com.apple.WindowShadowRimDensityActive"), PlistValue::real(0.2));
  EXPECT_EQ(old.at("com.apple.WindowShadowRimStyleHardActive").kind(), PlistValue::Kind::Integer);
  EXPECT_EQ(old.at("com.apple.WindowShadowVerticalOffsetActive"), PlistValue::real(2.0));
  EXPECT_EQ(badge.shadowOptions(), 4u);

  WiderShadowPanel preview(Rect(0, 0, 10, 10), 0);
  const PlistDictionary p = preview.shadowParameters();
  EXPECT_EQ(p.size(), 5u);
  EXPECT_EQ(p.at("com.apple.WindowShadowRadiusActive"), PlistValue::real(3.0));
  EXPECT_EQ(p.at("com.apple.WindowShadowDensityActive"), PlistValue::real(0.6));
  EXPECT_EQ(p.at("com.apple.WindowShadowVerticalOffsetInactive"), PlistValue::real(2.0));
}

TEST_F(PanelsTest, OurPanelsStackByLevelThenByOrder) {
  ui::MyPanel2 a(Rect(0, 0, 10, 10), 0), b(Rect(0, 0, 10, 10), 0), c(Rect(0, 0, 10, 10), 0);
  a.setLevel(ui::kStatusWindowLevel);
  b.setLevel(ui::kNormalWindowLevel);
  c.setLevel(ui::kStatusWindowLevel);
  c.orderFront();
  a.orderFront();
  b.orderFront();
  EXPECT_EQ(ui::Panel::orderedPanels(), (std::vector<ui::Panel*>{&b, &c, &a}));
  EXPECT_TRUE(a.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(b.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  b.setLevel(ui::kPopUpMenuWindowLevel);
  EXPECT_EQ(ui::Panel::orderedPanels(), (std::vector<ui::Panel*>{&c, &a, &b}));
  EXPECT_TRUE(b.isVisible());  // a level change keeps a shown panel shown
  a.orderOut();
  EXPECT_EQ(ui::Panel::orderedPanels(), (std::vector<ui::Panel*>{&c, &b}));
}

// Past the manager, a panel shown beneath higher levels is placed under the lowest of those shown
// before its map, and raises nothing; with no such panel, or one the manager stacks, it is ordered
// front as any other.
TEST_F(PanelsTest, APanelShownBeneathHigherLevelsMapsUnderTheLowestOfThem) {
  auto& services = platform::sim::simUiServices(desk());
  ui::MyPanel2 top(Rect(0, 0, 10, 10), 0), middle(Rect(0, 0, 10, 10), 0), low(Rect(0, 0, 10, 10), 0),
      lower(Rect(0, 0, 10, 10), 0), managed(Rect(0, 0, 10, 10), 0);
  for (ui::Panel* p : {&top, &middle, &low, &lower}) p->setBypassesWindowManager(true);
  top.setLevel(ui::kStatusWindowLevel + 3);
  middle.setLevel(ui::kStatusWindowLevel + 2);
  low.setLevel(ui::kStatusWindowLevel);
  lower.setLevel(ui::kStatusWindowLevel);
  managed.setLevel(ui::kStatusWindowLevel + 1);
  const auto placed = [&] { return services.ownWindowsPlacedBelow(); };
  using Placements = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

  low.orderFrontBeneathHigherLevels();
  EXPECT_EQ(placed(), Placements{}) << "nothing above it shows";
  low.orderOut();
  top.orderFront();
  middle.orderFront();
  low.orderFrontBeneathHigherLevels();
  lower.orderFrontBeneathHigherLevels();
  EXPECT_EQ(placed(),
            (Placements{{low.windowNumber(), middle.windowNumber()}, {lower.windowNumber(), middle.windowNumber()}}));
  EXPECT_EQ(ui::Panel::orderedPanels(), (std::vector<ui::Panel*>{&low, &lower, &middle, &top}));
  lower.orderFrontBeneathHigherLevels();
  EXPECT_EQ(placed().size(), 2u) << "shown already";
  lower.orderOut();
  managed.orderFront();
  lower.orderFrontBeneathHigherLevels();
  EXPECT_EQ(placed().size(), 2u) << "the lowest above is the manager's to stack";
  EXPECT_EQ(ui::Panel::orderedPanels(), (std::vector<ui::Panel*>{&low, &lower, &managed, &middle, &top}));
}

TEST_F(PanelsTest, AllSpacesBehaviourReachesTheWindowServerWhenShown) {
  const auto own = desk().addWindow(SimDesktop::kOwnPid, {"badge", Rect(0, 0, 30, 30)});
  ui::MyPanel2 badge(Rect(0, 0, 30, 30), ui::kWindowStyleMaskNonactivatingPanel);
  badge.setWindowNumberForTesting(own);
  log().clear();
  badge.setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces | ui::kCollectionBehaviorTransient);
  EXPECT_TRUE(log().texts({LogKind::Window}).empty());  // not shown yet
  badge.orderFront();
  badge.setCollectionBehavior(ui::kCollectionBehaviorTransient);
  badge.setCollectionBehavior(ui::kCollectionBehaviorTransient);
  EXPECT_EQ(log().texts({LogKind::Window}), (std::vector<std::string>{"on all spaces", "on the current space"}));
}

struct BlurStep {
  double alpha;
  int radius;
  double storedAlpha;
  int storedRadius;
  QColor background;
  std::vector<std::string> blurLog;  // blur calls made by this step
};

// Where nothing composites the screen a see-through window cannot show what its cut takes away:
// the first cut, before the panel shows, makes it opaque and readies its window once.
TEST_F(PanelsTest, AnOutlineCutMakesThePanelOpaqueAndReadiesItsWindowOnce) {
  auto& services = platform::sim::simUiServices(desk());
  ui::MyPanel6 panel(Rect(100, 100, 200, 100), ui::kWindowStyleMaskBorderless);
  ASSERT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
  const QRegion band = QRegion(0, 0, 200, 100).subtracted(QRegion(6, 6, 188, 88));
  panel.setOutlineMask(band);
  EXPECT_FALSE(panel.testAttribute(Qt::WA_TranslucentBackground));
  EXPECT_EQ(panel.mask(), band);
  panel.setOutlineMask(QRegion(0, 0, 200, 100).subtracted(QRegion(8, 8, 184, 84)));
  EXPECT_EQ(services.cutOutWindows(), std::vector<std::uint32_t>{static_cast<std::uint32_t>(panel.winId())});
  panel.setOutlineMask(QRegion());
  EXPECT_TRUE(panel.mask().isEmpty()) << "an empty outline makes the panel whole again";
}

// The window system may count from another corner than the primary's top left: with the primary
// 120 down (beside a taller display), a panel at screen y = 100 on the 900-high primary has its top
// at 900 - 150 + 120 = 870 in Qt's coordinates, and reads back where it was put.
TEST_F(PanelsTest, PlacedFromThePrimarysOriginInTheWindowSystem) {
  for (const platform::Point origin : {platform::Point{0, 0}, platform::Point{0, 120}, platform::Point{-300, 40}}) {
    SCOPED_TRACE(testing::Message() << "primary's top left at " << origin);
    desk().setPrimaryWidgetOrigin(origin);
    ui::MyPanel6 panel(Rect(100, 100, 200, 50), ui::kWindowStyleMaskBorderless);
    EXPECT_EQ(panel.geometry(), QRect(100 + origin.x, 750 + origin.y, 200, 50));
    EXPECT_EQ(panel.frame(), Rect(100, 100, 200, 50));
    panel.setFrame(Rect(10, 0, 30, 20));
    EXPECT_EQ(panel.geometry(), QRect(10 + origin.x, 880 + origin.y, 30, 20));
    EXPECT_EQ(ui::screenPointFromQt(ui::qtPointFromScreen(platform::Point{5, 7})), (platform::Point{5, 7}));
  }
}

// Every panel is readied as one of ours before it shows: out of task bars, pagers and focus cycling.
TEST_F(PanelsTest, OrderingFrontMarksThePanelAsOurs) {
  auto& services = platform::sim::simUiServices(desk());
  ui::MyPanel2 panel(Rect(0, 0, 20, 20), ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  EXPECT_TRUE(services.ownPanelWindows().empty());
  panel.orderFront();
  EXPECT_EQ(services.ownPanelWindows(), (std::map<std::uint32_t, bool>{{panel.windowNumber(), false}}));
}

TEST_F(PanelsTest, BlurViewAppliesBackgroundAndBlur) {
  const QColor clear = Qt::transparent;
  const QColor faint = QColor::fromRgbF(0, 0, 0, 10.0f / 255.0f);
  const struct {
    const char* what;
    std::vector<BlurStep> steps;
  } cases[] = {
      {"alpha clamped, then clear", {{1.5, 0, 1.0, 0, QColor(0, 0, 0, 255), {}}, {-0.5, 0, 0.0, 0, clear, {}}}},
      {"blur with a faint background, then none",
       {{0, 20, 0.0, 20, faint, {"blur 20"}}, {0, 0, 0.0, 0, clear, {"blur 0"}}}},
      {"radius alone re-applies the colour; negative radius is 0",
       {{0.5, 0, 0.5, 0, QColor::fromRgbF(0, 0, 0, 0.5f), {}},
        {0.5, 8, 0.5, 8, QColor::fromRgbF(0, 0, 0, 0.5f), {"blur 8"}},
        {0.5, -3, 0.5, 0, QColor::fromRgbF(0, 0, 0, 0.5f), {"blur 0"}},
        {0.5, 0, 0.5, 0, QColor::fromRgbF(0, 0, 0, 0.5f), {}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto own = desk().addWindow(SimDesktop::kOwnPid, {"background", Rect(0, 0, 300, 200)});
    ui::MyPanel background(Rect(0, 0, 300, 200), 0);
    background.setWindowNumberForTesting(own);
    auto* view = new ui::MyBlurPanelView(QRect(0, 0, 300, 200), &background);
    EXPECT_EQ(view->backgroundAlpha(), -1.0);
    EXPECT_EQ(view->backgroundBlurRadius(), 0);
    for (const auto& s : c.steps) {
      log().clear();
      view->updateBackgroundAlpha(s.alpha, s.radius);
      EXPECT_EQ(view->backgroundAlpha(), s.storedAlpha);
      EXPECT_EQ(view->backgroundBlurRadius(), s.storedRadius);
      EXPECT_EQ(background.backgroundColor().rgba(), s.background.rgba());
      EXPECT_EQ(log().texts({LogKind::Window}), s.blurLog);
    }
  }
}

TEST_F(PanelsTest, BlurViewBackgroundIsPainted) {
  ui::MyPanel background(Rect(0, 0, 40, 40), 0);
  auto* view = new ui::MyBlurPanelView(QRect(0, 0, 40, 40), &background);
  view->updateBackgroundAlpha(0.5, 0);
  const QImage pixels = background.grab().toImage();
  EXPECT_NEAR(pixels.pixelColor(20, 20).alphaF(), 0.5, 0.01);
  EXPECT_EQ(pixels.pixelColor(20, 20).red(), 0);
}

TEST_F(PanelsTest, PopoverViewDrawsInThePlainLightOrDarkLook) {
  auto& services = platform::sim::simUiServices(desk());
  platform::Appearance dark;
  dark.dark = true;
  services.setAppearance(dark);
  MyMethod::setSystemVersion(1300);
  ui::MyPopoverView view;
  EXPECT_TRUE(view.isFlipped());
  EXPECT_EQ(view.effectiveAppearance(), "NSAppearanceNameDarkAqua");
  EXPECT_LT(view.palette().color(QPalette::Window).lightness(), 128);
  MyMethod::setSystemVersion(13);  // no dark mode before 10.14
  EXPECT_EQ(view.effectiveAppearance(), "NSAppearanceNameAqua");
  services.setAppearance(platform::Appearance{});
  MyMethod::setSystemVersion(1300);
  view.updateAppearance();
  EXPECT_EQ(view.effectiveAppearance(), "NSAppearanceNameAqua");
  EXPECT_GT(view.palette().color(QPalette::Window).lightness(), 128);
}

}  // namespace
