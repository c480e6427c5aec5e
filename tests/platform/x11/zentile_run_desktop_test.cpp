// The private desktop scripts/run opens for a person (scripts/lib/xsession.sh with "desktop"), with
// the real Zentile in it: openbox keeps its own mouse bindings, so an xterm dragged by its title
// bar moves and, dropped at the left screen edge, takes the left half of the work area; the pointer
// held at that edge during the move never switches openbox's desktop. Checked by an X connection of
// the test's own; the XTest pointer is the only input.
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>

#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class RunDesktopHand : public OutsideHand {
 public:
  using OutsideHand::OutsideHand;
  std::uint32_t currentDesktop() {
    Reply<xcb_get_property_reply_t> p{xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, root_, intern("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 0, 1), nullptr)};
    if (!p || xcb_get_property_value_length(p.get()) < 4) return ~0u;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(p.get()));
  }
};

class ZentileOnTheRunDesktop : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    displayFile_ = dir_.filePath("display.txt").toStdString();
    // The session lives as long as the file stays; its own exit trap stops openbox and Xvfb.
    session_ = spawnWithEnv({"bash", "-c",
                             "source \"$0/scripts/lib/xsession.sh\" && zentile_start_xsession desktop && "
                             "echo \"$DISPLAY\" > \"$1.new\" && mv \"$1.new\" \"$1\" && "
                             "while [ -e \"$1\" ]; do sleep 0.1; done",
                             ZENTILE_SOURCE_ROOT, displayFile_},
                            {});
    ASSERT_TRUE(waitFor([&] { return QFile::exists(QString::fromStdString(displayFile_)); }, 20));
    display_ = fileText(displayFile_);
    while (!display_.empty() && (display_.back() == '\n' || display_.back() == ' ')) display_.pop_back();
    hand_ = std::make_unique<RunDesktopHand>(display_);
    ASSERT_TRUE(hand_->connected()) << display_;
    ASSERT_TRUE(waitFor([&] { return hand_->managing() && hand_->workArea().size.width > 0; }, 15));
  }
  void TearDown() override {
    X11Test::TearDown();
    hand_.reset();
    QFile::remove(QString::fromStdString(displayFile_));
    if (session_ > 0 && !waitForExit(session_, 10)) ::kill(session_, SIGKILL);
  }
  xcb_window_t findWindow(const std::string& title) {
    const std::string out = dir_.filePath("search.txt").toStdString();
    xcb_window_t found = XCB_WINDOW_NONE;
    waitFor(
        [&] {
          waitForExit(spawnWithEnv({"xdotool", "search", "--name", "^" + title + "$"}, {"DISPLAY=" + display_}, out),
                      10);
          found = xcb_window_t(std::strtoul(fileText(out).c_str(), nullptr, 10));
          // Shown in its frame: openbox frames a window before it maps it, and a press on a frame
          // not yet mapped reaches the root instead.
          return found != XCB_WINDOW_NONE && hand_->isFramed(found) && hand_->viewable(found);
        },
        10);
    return found;
  }

  QTemporaryDir dir_;
  std::string displayFile_, display_;
  pid_t session_ = -1;
  std::unique_ptr<RunDesktopHand> hand_;
};

TEST_F(ZentileOnTheRunDesktop, ATitleBarDragMovesTheWindowAndAtTheLeftEdgeSnapsWithoutSwitchingTheDesktop) {
  const std::string output = dir_.filePath("zentile.txt").toStdString();
  children_.push_back(startZentileProgram(display_, dir_.path().toStdString(), output));
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);
  children_.push_back(
      spawnWithEnv({"xterm", "-fn", "fixed", "-T", "run xterm", "-geometry", "60x15+300+200", "-e", "sleep", "300"},
                   {"DISPLAY=" + display_}));
  const xcb_window_t xterm = findWindow("run xterm");
  ASSERT_TRUE(xterm);
  const Rect start = hand_->frameOf(xterm);
  const Rect area = hand_->workArea();
  const Rect screen = hand_->root();
  ASSERT_EQ(hand_->currentDesktop(), 0u);

  const Point grip{start.minX() + 60, (start.minY() + hand_->clientOrigin(xterm).y) / 2};
  hand_->moveTo(grip);
  pump(0.1);
  hand_->button(true);
  constexpr int kSteps = 16;
  for (int i = 1; i <= kSteps; ++i) {
    hand_->moveTo(Point{grip.x - grip.x * i / kSteps, grip.y + (screen.midY() - grip.y) * i / kSteps});
    pump(0.03);
  }
  EXPECT_TRUE(waitFor([&] { return hand_->frameOf(xterm).minX() < start.minX() - 100; }, 5))
      << "openbox moves the window by its title bar: " << hand_->frameOf(xterm);
  // Longer than openbox's own edge warp time (400 ms): its desktop switch is off.
  pump(1.0);
  EXPECT_EQ(hand_->currentDesktop(), 0u) << "the edge switched the desktop";
  hand_->button(false);
  const Rect half(area.minX(), area.minY(), area.size.width / 2, area.size.height);
  EXPECT_TRUE(waitFor([&] {
    const Rect f = hand_->frameOf(xterm);
    return f.minX() >= half.minX() - 1 && f.minX() < half.minX() + 24 && f.maxX() <= half.maxX() + 1 &&
           f.maxX() > half.maxX() - 24 && f.size.height > half.size.height - 24;
  })) << hand_->frameOf(xterm)
      << " for " << half << "\n"
      << fileText(output);
  EXPECT_EQ(hand_->currentDesktop(), 0u);
}

}  // namespace
}  // namespace zentile_test
