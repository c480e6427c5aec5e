// A hidden panel's backing store given back, on a real X display with openbox: the process's shared
// memory drops by the panel's pixels, the panel keeps its window, and shown again it draws whole
// (every pixel, not the one the store was left with) in what it shows now; made ready ahead of a
// show, the store's pages are resident again before anything is drawn into them; one drawn before
// its map makes it only as it maps.
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QColor>
#include <QFile>
#include <QSize>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"
#include "ui/panels.h"

namespace zentile_test {
namespace {

// This process's resident shared memory in kB (the X backing stores live there).
long residentSharedKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("RssShmem:")) return std::strtol(line.constData() + 9, nullptr, 10);
  return -1;
}

class PanelBackingStoreTest : public X11Test {
 protected:
  // The share of the panel's place on the screen (read from the root by a connection of the test's
  // own) that shows `colour`.
  double shownShare(const ui::Panel& panel, const QColor& colour) {
    const QRect g = panel.geometry();
    return outside_.shownShare(platform::Rect(g.x(), g.y(), g.width(), g.height()),
                               [&](int red, int green, int blue) { return QColor(red, green, blue) == colour; });
  }
  bool showsEverywhere(const ui::Panel& panel, const QColor& colour) { return shownShare(panel, colour) == 1.0; }
  // A red panel of 800 x 600, ordered front: a store of 1.9 MB, far above what else the process's
  // shared memory moves by.
  std::unique_ptr<ui::MyPanel2> redPanel(bool drawnBeforeMap = false) {
    auto panel = std::make_unique<ui::MyPanel2>(
        platform::Rect(100, 100, 800, 600), ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
    panel->setLevel(ui::kFloatingWindowLevel);
    panel->setDrawnBeforeMap(drawnBeforeMap);
    panel->setBackgroundColor(Qt::red);
    panel->orderFront();
    return panel;
  }
  // The red panel, drawn, hidden and its store given back.
  std::unique_ptr<ui::MyPanel2> releasedPanel(bool drawnBeforeMap = false) {
    auto panel = redPanel(drawnBeforeMap);
    EXPECT_TRUE(waitFor([&] { return showsEverywhere(*panel, Qt::red); }));
    panel->orderOut();
    EXPECT_TRUE(waitFor([&] { return shownShare(*panel, Qt::red) == 0.0; }));
    panel->releaseBackingStore();
    return panel;
  }
  OutsideView outside_{""};
};

TEST_F(PanelBackingStoreTest, AHiddenPanelGivesBackItsStoreKeepsItsWindowAndDrawsWholeWhenShownAgain) {
  auto panel = redPanel();
  ASSERT_TRUE(waitFor([&] { return showsEverywhere(*panel, Qt::red); }));
  const std::uint32_t window = panel->windowNumber();

  panel->orderOut();
  ASSERT_TRUE(waitFor([&] { return shownShare(*panel, Qt::red) == 0.0; })) << "gone from the screen";
  const long before = residentSharedKb();
  panel->releaseBackingStore();
  EXPECT_LT(residentSharedKb(), before - 1500) << "the store's pixels left the process";

  panel->setBackgroundColor(Qt::blue);
  panel->orderFront();
  EXPECT_TRUE(waitFor([&] { return showsEverywhere(*panel, Qt::blue); })) << "drawn whole at its size again";
  EXPECT_EQ(panel->windowNumber(), window) << "the same window";

  // Shown, it keeps its store: releasing then does nothing.
  const long shown = residentSharedKb();
  panel->releaseBackingStore();
  EXPECT_GT(residentSharedKb(), shown - 1500);
  EXPECT_TRUE(showsEverywhere(*panel, Qt::blue));
}

TEST_F(PanelBackingStoreTest, AGivenBackStoreMadeReadyHasItsPagesBackBeforeTheShowThatDrawsItWhole) {
  auto panel = releasedPanel();
  ASSERT_FALSE(HasFailure());
  const long released = residentSharedKb();

  panel->readyBackingStore();
  // The pages come in on a background queue, with nothing painted or shown.
  EXPECT_TRUE(waitFor([&] { return residentSharedKb() > released + 1500; })) << "the store's pages are resident";
  EXPECT_FALSE(panel->isVisible());
  // Ready already, a second call makes no store again.
  const long ready = residentSharedKb();
  panel->readyBackingStore();
  EXPECT_GT(residentSharedKb(), ready - 1500);

  panel->setBackgroundColor(Qt::blue);
  panel->orderFront();
  EXPECT_TRUE(waitFor([&] { return showsEverywhere(*panel, Qt::blue); })) << "drawn whole into the ready store";
}

TEST_F(PanelBackingStoreTest, APanelDrawnBeforeItsMapMakesItsGivenBackStoreAsItMapsNotAhead) {
  auto panel = releasedPanel(true);
  ASSERT_FALSE(HasFailure());
  const long released = residentSharedKb();

  // Made ready where an opening starts: its first frame is its picture, so nothing is made yet.
  panel->readyBackingStore();
  EXPECT_EQ(panel->backingStore()->size(), QSize(1, 1)) << "no store ahead of the map";

  // Shown, it has the store at its size before the event loop runs again (before its own first
  // frame), its pages brought in without a paint.
  panel->setBackgroundColor(Qt::blue);
  panel->orderFront();
  EXPECT_EQ(panel->backingStore()->size(), panel->size()) << "the store made as the panel maps";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (residentSharedKb() <= released + 1500 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(residentSharedKb(), released + 1500) << "the store's pages are resident";
  EXPECT_TRUE(waitFor([&] { return showsEverywhere(*panel, Qt::blue); })) << "drawn whole";
}

}  // namespace
}  // namespace zentile_test
