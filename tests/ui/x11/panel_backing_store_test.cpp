// A hidden panel's backing store given back, on a real X display with openbox: the process's shared
// memory drops by the panel's pixels, the panel keeps its window, and shown again it draws whole
// (every corner, not the one pixel the store was left with) in what it shows now.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QColor>
#include <QFile>
#include <cstdlib>
#include <memory>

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

// A connection of the test's own, reading what the server shows of a window.
class StorePixelReader {
 public:
  StorePixelReader() : c_(xcb_connect(nullptr, nullptr)) {}
  ~StorePixelReader() { xcb_disconnect(c_); }
  StorePixelReader(const StorePixelReader&) = delete;
  StorePixelReader& operator=(const StorePixelReader&) = delete;
  // The pixel at (x, y) of the window; invalid when it cannot be read (not mapped).
  QColor pixel(xcb_window_t window, int x, int y) {
    Reply<xcb_get_image_reply_t> r{xcb_get_image_reply(
        c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, std::int16_t(x), std::int16_t(y), 1, 1, ~0u),
        nullptr)};
    if (!r || xcb_get_image_data_length(r.get()) < 4) return {};
    const std::uint8_t* p = xcb_get_image_data(r.get());
    return QColor(p[2], p[1], p[0]);
  }

 private:
  xcb_connection_t* c_;
};

class PanelBackingStoreTest : public X11Test {
 protected:
  bool showsEverywhere(const ui::Panel& panel, const QColor& colour) {
    const auto w = static_cast<xcb_window_t>(panel.windowNumber());
    const int right = panel.width() - 2, bottom = panel.height() - 2;
    return reader_.pixel(w, 1, 1) == colour && reader_.pixel(w, right, bottom) == colour &&
           reader_.pixel(w, right, 1) == colour && reader_.pixel(w, panel.width() / 2, panel.height() / 2) == colour;
  }
  StorePixelReader reader_;
};

TEST_F(PanelBackingStoreTest, AHiddenPanelGivesBackItsStoreKeepsItsWindowAndDrawsWholeWhenShownAgain) {
  // 800 x 600: a store of 1.9 MB, far above what else the process's shared memory moves by.
  auto panel = std::make_unique<ui::MyPanel2>(platform::Rect(100, 100, 800, 600),
                                              ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  panel->setLevel(ui::kFloatingWindowLevel);
  panel->setBackgroundColor(Qt::red);
  panel->orderFront();
  ASSERT_TRUE(waitFor([&] { return showsEverywhere(*panel, Qt::red); }));
  const std::uint32_t window = panel->windowNumber();

  panel->orderOut();
  ASSERT_TRUE(waitFor([&] { return !reader_.pixel(window, 1, 1).isValid(); })) << "unmapped";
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

}  // namespace
}  // namespace zentile_test
