// The real Zentile program keeping windows tiled while one of them is resized by a side, under
// openbox, fluxbox and IceWM. Logos (clients without size increments) are tiled by Zentile's own half,
// quarter and third hot keys; the left one's right border is pulled 150 px to the right with XTest
// as a mouse would and released; the frames are read by an X connection of the test's own. The
// window in line beyond the border follows it, the padding kept; with Super held once the drag
// began, the window beside (below the neighbour in line) stays; of three columns only the middle
// one moves. fluxbox resizes by an outline, so the frame stands still until the release and there is
// no side drag to follow: there the neighbour stays where it is.
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

// The test's own view and hand: the pointer and keys it moves through XTest.
class TrackingHand : public OutsideHand {
 public:
  using OutsideHand::OutsideHand;

  // Whether a window cut to a shape (a panel drawing only an outline, or its manager's frame) shows.
  bool shapedWindowShown() {
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    if (!tree) return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      Reply<xcb_get_window_attributes_reply_t> a{
          xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, children[i]), nullptr)};
      if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) continue;
      Reply<xcb_shape_query_extents_reply_t> e{
          xcb_shape_query_extents_reply(c_, xcb_shape_query_extents(c_, children[i]), nullptr)};
      if (e && e->bounding_shaped) return true;
    }
    return false;
  }
};

struct TrackingDesktop {
  const char* manager;
  bool outlineResize;  // the frame stands still until the release (fluxbox)
};
void PrintTo(const TrackingDesktop& d, std::ostream* out) { *out << d.manager; }

class ZentileTracksTiledWindows : public X11Test, public ::testing::WithParamInterface<TrackingDesktop> {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    display_ = std::make_unique<PrivateDisplay>(GetParam().manager);
    ASSERT_FALSE(display_->display().empty()) << "a private display";
    hand_ = std::make_unique<TrackingHand>(display_->display());
    ASSERT_TRUE(hand_->connected());
    ASSERT_TRUE(waitFor([&] { return hand_->workArea().size.width > 0 && hand_->managing(); }, 15))
        << "the manager is up";
    // The split assist a placement opens beside the other window would stand over the windows
    // being tiled and take the keys: it is switched off.
    QDir(configDir_.path()).mkpath("Zentile");
    QFile settings(configDir_.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(
        {{"FlagWindowOperationHotKeyAssist", platform::PlistValue::boolean(false)},
         {"FlagWindowOperationWindowSnapAssist", platform::PlistValue::boolean(false)}})));
    settings.close();
    output_ = configDir_.filePath("zentile.txt").toStdString();
    zentile_ = startZentileProgram(display_->display(), configDir_.path().toStdString(), output_,
                                   "zentile.app.info=true;zentile.features.window_operation.debug=true");
    children_.push_back(zentile_);
    ASSERT_TRUE(waitFor([&] { return fileText(output_).find("started") != std::string::npos; }, 20))
        << fileText(output_);
    // Under IceWM Zentile tells at its start which of its keys the manager holds: that alert would
    // stand in front of the windows being tiled, so it is answered first.
    if (fileText(output_).find("held by another program at start-up") != std::string::npos) {
      ASSERT_TRUE(answerZentileNotice(zentile_, [this](const std::vector<std::string>& args) { return run(args); }));
    }
  }
  void TearDown() override {
    X11Test::TearDown();
    hand_.reset();
    display_.reset();
  }

  std::string run(const std::vector<std::string>& args) {
    return display_->runToEnd(args, configDir_.filePath("client.txt").toStdString());
  }
  // The share of pure black pixels within `r` (top-left origin) in a picture of the screen as xwd
  // takes it, which shows what the server shows, see-through windows included.
  double shownBlackShare(const Rect& r) {
    const std::string file = configDir_.filePath("screen.xwd").toStdString();
    run({"xwd", "-root", "-silent", "-out", file});
    QFile f(QString::fromStdString(file));
    if (!f.open(QIODevice::ReadOnly)) return 1;
    const QByteArray d = f.readAll();
    const auto field = [&](int i) -> std::uint32_t {
      if (d.size() < (i + 1) * 4) return 0;
      const auto* b = reinterpret_cast<const unsigned char*>(d.constData()) + i * 4;
      return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
    };
    // The file's header, big-endian: its size, then the image's form; the colour table follows.
    const std::uint32_t headerSize = field(0), width = field(4), height = field(5), lsbFirst = field(7) == 0,
                        bytesPerLine = field(12), colours = field(19);
    // Pixels of three or four bytes (the header's bits per pixel may say 24 for either).
    const std::uint32_t bytesPerPixel = width ? bytesPerLine / width : 0;
    if (bytesPerPixel < 3 || !lsbFirst) return 1;
    const std::size_t start = std::size_t(headerSize) + std::size_t(colours) * 12;
    std::size_t black = 0, all = 0;
    for (int y = int(r.minY()); y < int(r.maxY()) && y < int(height); ++y) {
      for (int x = int(r.minX()); x < int(r.maxX()) && x < int(width); ++x) {
        const std::size_t at = start + std::size_t(y) * bytesPerLine + std::size_t(x) * bytesPerPixel;
        if (at + 2 >= std::size_t(d.size())) return 1;
        const auto* p = reinterpret_cast<const unsigned char*>(d.constData()) + at;
        black += (p[0] | p[1] | p[2]) == 0;
        ++all;
      }
    }
    return all ? double(black) / double(all) : 1;
  }
  xcb_window_t startLogo(const std::string& title) {
    children_.push_back(
        spawnWithEnv({"xlogo", "-title", title, "-geometry", "300x200+400+300"}, {"DISPLAY=" + display_->display()}));
    xcb_window_t found = XCB_WINDOW_NONE;
    waitFor(
        [&] {
          found = static_cast<xcb_window_t>(std::strtoul(
              searchedText([&](const std::vector<std::string>& a) { return run(a); }, {"--name", "^" + title + "$"})
                  .c_str(),
              nullptr, 10));
          return found != XCB_WINDOW_NONE && hand_->isFramed(found);
        },
        10);
    return found;
  }
  // Waits until the frame holds still for 0.4 s and says whether it met `wanted`.
  bool settlesAs(xcb_window_t w, const std::function<bool(const Rect&)>& wanted) {
    return waitFor(hand_->frameSettledAs(w, wanted));
  }
  // Brings the window to the front and, once it has the focus, gives it one of Zentile's placements
  // (Control-Alt and `key`).
  void place(xcb_window_t w, const std::string& key, const std::function<bool(const Rect&)>& wanted) {
    run({"xdotool", "windowactivate", "--sync", std::to_string(w)});
    ASSERT_TRUE(waitFor([&] { return hand_->inputFocus() == w; }, 10)) << "the window has the focus";
    run({"xdotool", "key", "ctrl+alt+" + key});
    ASSERT_TRUE(settlesAs(w, wanted)) << key << ": " << hand_->frameOf(w) << " in " << hand_->workArea() << "\n"
                                      << fileText(output_);
  }
  void raise(xcb_window_t w) {
    run({"xdotool", "windowactivate", "--sync", std::to_string(w)});
    pump(0.3);
  }
  // Presses on the right border of `w`, pulls it `by` px to the right in steps as a hand would and
  // releases; `during` runs once the drag is under way.
  // With `follower`, the picture just before the release must show that window through the panel
  // marking where it will go: what the panel's outline encloses is not painted over.
  void pullRightBorder(xcb_window_t w, double by, const std::function<void()>& during = {},
                       xcb_window_t follower = XCB_WINDOW_NONE) {
    const Rect f = hand_->frameOf(w);
    // fluxbox resizes from the grip at the bottom right corner.
    const Point from = GetParam().outlineResize ? Point{f.maxX() - 2, f.maxY() - 2} : Point{f.maxX() - 1, f.midY()};
    hand_->moveTo(from);
    pump(0.1);
    hand_->button(true);
    pump(0.1);
    constexpr int kSteps = 15;
    for (int i = 1; i <= kSteps; ++i) {
      hand_->moveTo(Point{from.x + by * i / kSteps, from.y});
      pump(0.04);
      if (i == 3 && during) during();
    }
    pump(0.3);
    // A picture of the screen before the release, to look at the panels: ZENTILE_SNAP_TRACKING_SHOT names it.
    if (!qEnvironmentVariableIsEmpty("ZENTILE_SNAP_TRACKING_SHOT"))
      run({"xwd", "-root", "-silent", "-out", qEnvironmentVariable("ZENTILE_SNAP_TRACKING_SHOT").toStdString()});
    if (follower != XCB_WINDOW_NONE && !GetParam().outlineResize) {
      const Rect f = hand_->frameOf(follower);
      const Rect inside(f.minX() + 30, f.minY() + 40, f.size.width - 60, f.size.height - 80);
      EXPECT_TRUE(waitFor([&] { return hand_->shapedWindowShown(); }, 5)) << "the panel over the follower shows";
      // A black panel leaves only its outline band unblackened; a logo is at most half black.
      EXPECT_LT(shownBlackShare(inside), 0.9) << "the follower " << f << " is hidden behind a black panel";
    }
    hand_->button(false);
  }
  static bool near(double a, double b) { return std::abs(a - b) <= 1; }

  std::unique_ptr<PrivateDisplay> display_;
  std::unique_ptr<TrackingHand> hand_;
  pid_t zentile_ = 0;
  QTemporaryDir configDir_;
  std::string output_;
};

TEST_P(ZentileTracksTiledWindows, TheWindowInLineFollowsTheDraggedBorderAndSuperKeepsTheOneBeside) {
  const xcb_window_t a = startLogo("left logo"), b = startLogo("right logo");
  ASSERT_TRUE(a && b);
  const Rect area = hand_->workArea();
  const double half = area.minX() + area.size.width / 2;
  place(a, "Left", [&](const Rect& f) { return near(f.minX(), area.minX()) && near(f.maxX(), half - 6); });
  place(b, "Right", [&](const Rect& f) { return near(f.minX(), half + 6) && near(f.maxX(), area.maxX()); });
  raise(a);
  {
    SCOPED_TRACE("two halves");
    const Rect before = hand_->frameOf(b);
    pullRightBorder(a, 150, {}, b);
    ASSERT_TRUE(settlesAs(a, [](const Rect&) { return true; }));
    const Rect dragged = hand_->frameOf(a);
    ASSERT_GT(dragged.maxX(), half + 100) << GetParam().manager << " did not resize the window";
    if (GetParam().outlineResize) {
      EXPECT_TRUE(settlesAs(b, [&](const Rect& f) { return f == before; })) << hand_->frameOf(b);
      return;
    }
    EXPECT_TRUE(settlesAs(b,
                          [&](const Rect& f) {
                            return near(f.minX(), dragged.maxX() + 12) && near(f.maxX(), before.maxX()) &&
                                   f.minY() == before.minY() && f.maxY() == before.maxY();
                          }))
        << hand_->frameOf(b) << ", the dragged window " << dragged << "\n"
        << fileText(output_);
  }

  const xcb_window_t c = startLogo("third logo");
  ASSERT_TRUE(c);
  const double third = area.size.width / 3;
  {
    SCOPED_TRACE("three columns");
    place(a, "s", [&](const Rect& f) { return near(f.minX(), area.minX()) && f.maxX() < area.minX() + third; });
    place(c, "f", [&](const Rect& f) { return near(f.maxX(), area.maxX()) && f.minX() > area.maxX() - third; });
    place(b, "d",
          [&](const Rect& f) { return f.minX() > area.minX() + third - 10 && f.maxX() < area.maxX() - third + 10; });
    raise(a);
    const Rect middle = hand_->frameOf(b), last = hand_->frameOf(c);
    pullRightBorder(a, 150);
    ASSERT_TRUE(settlesAs(a, [](const Rect&) { return true; }));
    const Rect dragged = hand_->frameOf(a);
    EXPECT_TRUE(settlesAs(
        b, [&](const Rect& f) { return near(f.minX(), dragged.maxX() + 12) && near(f.maxX(), middle.maxX()); }))
        << hand_->frameOf(b) << ", the dragged window " << dragged << "\n"
        << fileText(output_);
    EXPECT_EQ(hand_->frameOf(c), last);
  }
  for (const bool super : {false, true}) {
    SCOPED_TRACE(super ? "quarters with Super held" : "quarters");
    place(a, "u", [&](const Rect& f) { return near(f.minX(), area.minX()) && near(f.minY(), area.minY()); });
    place(b, "i", [&](const Rect& f) { return near(f.maxX(), area.maxX()) && near(f.minY(), area.minY()); });
    place(c, "k", [&](const Rect& f) { return near(f.maxX(), area.maxX()) && near(f.maxY(), area.maxY()); });
    raise(a);
    const Rect inLine = hand_->frameOf(b), beside = hand_->frameOf(c);
    pullRightBorder(
        a, 150,
        [&] {
          if (super) hand_->key(0xffeb, true);  // Super_L
        },
        b);
    if (super) hand_->key(0xffeb, false);
    ASSERT_TRUE(settlesAs(a, [](const Rect&) { return true; }));
    const Rect dragged = hand_->frameOf(a);
    EXPECT_TRUE(settlesAs(
        b, [&](const Rect& f) { return near(f.minX(), dragged.maxX() + 12) && near(f.maxX(), inLine.maxX()); }))
        << hand_->frameOf(b) << ", the dragged window " << dragged << "\n"
        << fileText(output_);
    // The window below the one in line follows beside the dragged one, unless Super holds it.
    EXPECT_TRUE(settlesAs(c,
                          [&](const Rect& f) {
                            return super ? f == beside
                                         : near(f.minX(), dragged.maxX() + 12) && near(f.maxX(), beside.maxX());
                          }))
        << hand_->frameOf(c) << ", was " << beside << "\n"
        << fileText(output_);
  }
}

INSTANTIATE_TEST_SUITE_P(Managers, ZentileTracksTiledWindows,
                         ::testing::Values(TrackingDesktop{"openbox", false}, TrackingDesktop{"fluxbox", true},
                                           TrackingDesktop{"icewm", false}),
                         [](const ::testing::TestParamInfo<TrackingDesktop>& info) {
                           return std::string(info.param.manager);
                         });

}  // namespace
}  // namespace zentile_test
