// The real Zentile program's pictures of windows on a private display under openbox. Three fully
// stacked xterms, red under green under blue: without a compositing manager (Zentile has the server
// keep each window's own pixels) and again under xcompmgr, every grid cell, the large preview,
// every thumbnail of the cycle-windows strip and the previous-window tooltip show their own
// window's colour, read from Zentile's windows' own images; no window stays redirected once
// Zentile ends. A green xterm under the
// strip or the previous-window tooltip is pictured without them, first and after their refreshes.
// The applications' icons in the previous-window tooltip and switcher show their own pixels over
// what lies beneath, without and with xcompmgr (read from the root by the test's own connection).
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "settings/hot_key_record.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

#include <X11/keysym.h>
#include <xcb/composite.h>

namespace zentile_test {
namespace {

// The test's hand, and where on screen the pixels of a colour lie.
class PicturesHand : public OutsideHand {
 public:
  using OutsideHand::OutsideHand;
  // Draws a black square into `client`'s first child (an xterm's text area: where its own drawing
  // lands), waited for.
  // A square of `pixel` (black unless given) drawn into the client, as its program would.
  void drawIn(xcb_window_t client, std::optional<std::uint32_t> pixel = std::nullopt,
              xcb_rectangle_t square = {4, 4, 20, 20}) {
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, client), nullptr)};
    const xcb_window_t target =
        tree && xcb_query_tree_children_length(tree.get()) > 0 ? xcb_query_tree_children(tree.get())[0] : client;
    const xcb_gcontext_t gc = xcb_generate_id(c_);
    const std::uint32_t colour[] = {pixel.value_or(xcb_setup_roots_iterator(xcb_get_setup(c_)).data->black_pixel)};
    xcb_create_gc(c_, gc, root_, XCB_GC_FOREGROUND, colour);
    xcb_poly_fill_rectangle(c_, target, gc, 1, &square);
    xcb_free_gc(c_, gc);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }
  // The smallest rectangle within `r` holding every pixel `take` holds for (empty: none), as the
  // server shows the screen.
  Rect shownBounds(const Rect& r, const std::function<bool(int, int, int)>& take) {
    const auto x = std::int16_t(r.minX()), y = std::int16_t(r.minY());
    const auto w = std::uint16_t(r.size.width), h = std::uint16_t(r.size.height);
    if (!w || !h) return Rect();
    Reply<xcb_get_image_reply_t> image{
        xcb_get_image_reply(c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, x, y, w, h, ~0u), nullptr)};
    if (!image || image->depth != 24) return Rect();
    const int length = xcb_get_image_data_length(image.get());
    if (length < 4 * w * h) return Rect();
    const std::uint8_t* data = xcb_get_image_data(image.get());
    const int stride = length / h;
    int left = w, top = h, right = -1, bottom = -1;
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) {
        const std::uint8_t* p = data + row * stride + col * 4;  // blue, green, red, pad
        if (!take(p[2], p[1], p[0])) continue;
        left = std::min(left, col), right = std::max(right, col);
        top = std::min(top, row), bottom = std::max(bottom, row);
      }
    if (right < 0) return Rect();
    return Rect(r.minX() + left, r.minY() + top, right - left + 1, bottom - top + 1);
  }
  // The viewable windows of process `pid` straight below the root that `sized` takes.
  std::vector<Rect> shownOf(std::uint32_t pid, const std::function<bool(int, int)>& sized) {
    std::vector<Rect> out;
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    if (!tree) return out;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, children[i]), nullptr)};
      if (g && sized(g->width, g->height) && viewable(children[i]) && pidOf(children[i]) == pid)
        out.push_back(Rect(g->x, g->y, g->width, g->height));
    }
    return out;
  }
  void setCardinals(xcb_window_t w, const char* property, const std::vector<std::uint32_t>& values) {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, intern(property), XCB_ATOM_CARDINAL, 32,
                        std::uint32_t(values.size()), values.data());
    xcb_flush(c_);
  }
  // The window's own pixels (24 or 32 bits deep), as the server keeps them; null when unread.
  QImage windowImage(xcb_window_t w) {
    Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr)};
    if (!g || (g->depth != 24 && g->depth != 32)) return {};
    Reply<xcb_get_image_reply_t> image{xcb_get_image_reply(
        c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, g->width, g->height, ~0u), nullptr)};
    if (!image || xcb_get_image_data_length(image.get()) < 4 * g->width * g->height) return {};
    return QImage(xcb_get_image_data(image.get()), g->width, g->height, QImage::Format_RGB32).copy();
  }
  // Zentile's viewable windows, straight below the root or in a manager's frame.
  std::vector<xcb_window_t> ownTopLevels(std::uint32_t pid) {
    std::vector<xcb_window_t> out;
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    if (!tree) return out;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
      if (const xcb_window_t w = windowOfProcess(children[i], pid, 2)) out.push_back(w);
    return out;
  }
  // Whether the server keeps `w` redirected: it names a pixmap only for a redirected window.
  bool redirected(xcb_window_t w) {
    if (!compositeAsked_) {
      std::free(xcb_composite_query_version_reply(c_, xcb_composite_query_version(c_, 0, 4), nullptr));
      compositeAsked_ = true;
    }
    const xcb_pixmap_t pixmap = xcb_generate_id(c_);
    xcb_generic_error_t* error = xcb_request_check(c_, xcb_composite_name_window_pixmap_checked(c_, w, pixmap));
    const bool named = error == nullptr;
    std::free(error);
    if (named) xcb_free_pixmap(c_, pixmap);
    return named;
  }
  xcb_window_t frameOf(xcb_window_t client) {
    for (xcb_window_t w = client;;) {
      Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr)};
      if (!tree) return XCB_WINDOW_NONE;
      if (tree->parent == root_) return w;
      w = tree->parent;
    }
  }
  bool compositing() {
    Reply<xcb_get_selection_owner_reply_t> r{
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, intern("_NET_WM_CM_S0")), nullptr)};
    return r && r->owner != XCB_WINDOW_NONE;
  }

 private:
  bool compositeAsked_ = false;
};

// The shares of an image's pixels that are pure red, green and blue (a window's own colour; the
// dimmed background's are not).
struct ColourShares {
  double red = 0, green = 0, blue = 0;
  explicit ColourShares(const QImage& image) {
    if (image.isNull()) return;
    std::size_t r = 0, g = 0, b = 0;
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const int R = qRed(line[x]), G = qGreen(line[x]), B = qBlue(line[x]);
        r += R > 200 && G < 60 && B < 60;
        g += G > 200 && R < 60 && B < 60;
        b += B > 200 && R < 60 && G < 60;
      }
    }
    const double n = double(image.width()) * image.height();
    red = r / n, green = g / n, blue = b / n;
  }
  bool all(double least) const { return red > least && green > least && blue > least; }
};

std::ostream& operator<<(std::ostream& out, const ColourShares& s) {
  return out << "red " << s.red << ", green " << s.green << ", blue " << s.blue;
}

class ZentileWindowPictures : public X11Test {
 protected:
  explicit ZentileWindowPictures(const char* manager = "openbox") : display(manager) {}
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, dir.filePath("client.txt").toStdString());
  }
  std::string windowId(const std::string& title) {
    const std::string id =
        searchedText([&](const std::vector<std::string>& a) { return run(a); }, {"--name", "^" + title + "$"});
    return id.substr(0, id.find('\n'));
  }
  long activeWindow() {
    const std::string p = run({"xprop", "-root", "_NET_ACTIVE_WINDOW"});
    const auto at = p.find("# ");
    return at == std::string::npos ? 0 : std::strtol(p.c_str() + at + 2, nullptr, 16);
  }
  void startXterm(const std::string& title, const std::string& geometry, const std::string& background) {
    children_.push_back(spawnWithEnv(
        {"xterm", "-fn", "fixed", "-bg", background, "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
        {"DISPLAY=" + display.display()}));
    ASSERT_TRUE(waitFor([&] { return !windowId(title).empty(); }, 20)) << title;
  }
  void activate(const std::string& title) {
    activateTitled([&](const std::vector<std::string>& a) { return run(a); }, title);
    const long id = std::strtol(windowId(title).c_str(), nullptr, 10);
    ASSERT_TRUE(waitFor([&] { return activeWindow() == id; }, 10)) << title;
    // As the hot corners' own test: the window tracking takes the activation in.
    pump(0.3);
  }
  // Zentile's viewable window on the screen's left and bottom edges: the strip at the left-bottom
  // corner (none: width 0).
  Rect stripShown() {
    std::istringstream lines(searchedText([&](const std::vector<std::string>& a) { return run(a); },
                                          {"--onlyvisible", "--pid", std::to_string(zentile)}));
    for (std::string id; std::getline(lines, id);) {
      if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
      const std::string info = run({"xwininfo", "-id", id});
      auto field = [&info](const std::string& name) {
        const auto at = info.find(name);
        return at == std::string::npos ? -1000 : std::atoi(info.c_str() + at + name.size());
      };
      if (field("Absolute upper-left X:") == 0 && field("Absolute upper-left Y:") + field("Height:") == 800 &&
          field("Width:") > 100 && info.find("IsViewable") != std::string::npos)
        return Rect(0, field("Absolute upper-left Y:"), field("Width:"), field("Height:"));
    }
    return Rect();
  }
  // Zentile's viewable window 10 pt in from the left-bottom corner, larger than an icon: the
  // previous-window tooltip (none: width 0).
  Rect tooltipShown() {
    for (const std::string& id : searchedWindows([&](const std::vector<std::string>& a) { return run(a); },
                                                 {"--onlyvisible", "--pid", std::to_string(zentile)})) {
      const std::string info = run({"xwininfo", "-id", id});
      auto field = [&info](const std::string& name) {
        const auto at = info.find(name);
        return at == std::string::npos ? -1000 : std::atoi(info.c_str() + at + name.size());
      };
      const int x = field("Absolute upper-left X:"), y = field("Absolute upper-left Y:");
      if (x == 10 && y + field("Height:") == 790 && field("Width:") > 60 &&
          info.find("IsViewable") != std::string::npos)
        return Rect(x, y, field("Width:"), field("Height:"));
    }
    return Rect();
  }
  bool logged(const std::string& text) const { return fileText(output).find(text) != std::string::npos; }
  int timesLogged(const std::string& text) const {
    const std::string all = fileText(output);
    int n = 0;
    for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
  }
  void startWithLeftBottomCorner(std::int64_t action, const platform::PlistDictionary& more = {},
                                 const std::string& moreLogging = "") {
    QDir(dir.path()).mkpath("Zentile");
    QFile f(dir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    platform::PlistDictionary d{{"FlagHotCornerMouseGesture", PlistValue::boolean(true)},
                                {"HotCornerLeftBottomCorner", PlistValue::integer(action)},
                                {"TagHotCornerWindowListLeftMouseDown", PlistValue::integer(3)}};
    for (const auto& [key, value] : more) d[key] = value;
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(d)));
    f.close();
    output = dir.filePath("zentile.txt").toStdString();
    zentile = startZentileProgram(
        display.display(), dir.path().toStdString(), output,
        "zentile.app.info=true;zentile.features.hot_corners.info=true;zentile.features.hot_corners.debug=true" +
            moreLogging);
    children_.push_back(zentile);
    std::size_t corners = 0;
    for (const auto& [key, value] : d)
      corners += key.rfind("HotCorner", 0) == 0 && key.size() > 15 && key.compare(key.size() - 6, 6, "Corner") == 0;
    const std::string watched = "hot corners watch " + std::to_string(corners) + " corners";
    ASSERT_TRUE(waitFor([&] { return logged(watched); }, 20)) << fileText(output);
  }

  // A green xterm over the left-bottom corner, where the strip and the tooltip show, and a blue one
  // away from it.
  void startXtermsAtAndAwayFromTheCorner() {
    startXterm("pic-under", "100x27+0+420", "green");
    startXterm("pic-other", "40x10+800+60", "blue");
  }
  static void reachTheCorner(OutsideHand& hand) {
    ASSERT_TRUE(hand.connected());
    hand.moveTo(Point{640, 300});
    hand.moveTo(Point{0, 799});
  }
  static bool pictureGreen(int r, int g, int b) { return g > 80 && r < 60 && b < 60; }
  // The grid's hot key (Alt+Super+Tab) pressed and let go.
  static void pressGridKeys(OutsideHand& hand) {
    hand.key(XK_Alt_L, true);
    hand.key(XK_Super_L, true);
    hand.key(XK_Tab, true);
    hand.key(XK_Tab, false);
    hand.key(XK_Super_L, false);
    hand.key(XK_Alt_L, false);
  }
  // A 32-pixel icon, its left half opaque magenta and its right half see-through, as the window's
  // _NET_WM_ICON (set by the hand's connection: xprop sets at most 64 values).
  void giveIcon(PicturesHand& hand, const std::string& title) {
    std::vector<std::uint32_t> icon{32, 32};
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) icon.push_back(x < 16 ? 0xffff00ffu : 0u);
    hand.setCardinals(xcb_window_t(std::stoul(windowId(title))), "_NET_WM_ICON", icon);
  }
  void iconsShowTheirOwnPixelsOverWhatLiesBeneath();
  void stackedWindowsArePicturedInTheirOwnColours(bool composited);
  void anOpeningReadsAgainOnlyTheWindowsThatChangedSinceTheLast();

  PrivateDisplay display;
  QTemporaryDir dir;
  std::string output;
  pid_t zentile = 0;
};

void ZentileWindowPictures::stackedWindowsArePicturedInTheirOwnColours(bool composited) {
  ASSERT_FALSE(display.display().empty());
  PicturesHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  if (composited) {
    display.spawn({"xcompmgr"});
    ASSERT_TRUE(waitFor([&] { return hand.compositing(); }, 10)) << "xcompmgr is up";
  }
  for (const auto& [title, colour] : {std::pair{"pic-red", "red"}, {"pic-green", "green"}, {"pic-blue", "blue"}})
    startXterm(title, "60x20+200+150", colour);
  // The strip at the left-bottom corner, the previous-window tooltip at the right-bottom one.
  ASSERT_NO_FATAL_FAILURE(startWithLeftBottomCorner(3,
                                                    {{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)},
                                                     {"HotCornerRightBottomCorner", PlistValue::integer(2)}},
                                                    ";zentile.features.desktop_windows.info=true"
                                                    ";zentile.platform.x11.info=true"));
  ASSERT_TRUE(waitFor([&] { return logged("window tracking took in"); }, 30)) << fileText(output);
  activate("pic-red");
  activate("pic-green");
  activate("pic-blue");
  std::vector<xcb_window_t> frames;
  for (const char* title : {"pic-red", "pic-green", "pic-blue"})
    frames.push_back(hand.frameOf(xcb_window_t(std::stoul(windowId(title)))));
  if (!composited) {
    EXPECT_TRUE(logged("window images kept whole")) << fileText(output);
    for (const xcb_window_t frame : frames) EXPECT_TRUE(hand.redirected(frame)) << "frame " << frame;
  } else {
    EXPECT_FALSE(logged("window images kept whole")) << "the compositing manager's redirection serves";
  }

  // The grid (kept open), the large preview of its selection, green after the focused blue, and the
  // display's dimmed picture behind: which is which by its colours.
  const auto allThree = [](const ColourShares& s) { return s.all(0.01); };
  pressGridKeys(hand);
  ASSERT_TRUE(waitFor([&] { return logged("opened (type"); }, 10)) << fileText(output);
  const auto shownShares = [&] {
    std::vector<ColourShares> out;
    for (const xcb_window_t w : hand.ownTopLevels(std::uint32_t(zentile))) out.emplace_back(hand.windowImage(w));
    return out;
  };
  const auto describe = [](const std::vector<ColourShares>& all) {
    std::ostringstream out;
    for (const ColourShares& s : all) out << "\n  " << s;
    return out.str();
  };
  std::vector<ColourShares> shown;
  // No picture of a window shows any more (a notice of keys the manager holds may stay).
  const auto noPictures = [&] {
    const std::vector<ColourShares> now = shownShares();
    return std::none_of(now.begin(), now.end(),
                        [](const ColourShares& s) { return s.red > 0.001 || s.green > 0.001 || s.blue > 0.001; });
  };
  EXPECT_TRUE(waitFor(
      [&] {
        shown = shownShares();
        return std::any_of(shown.begin(), shown.end(), allThree);
      },
      10))
      << "a grid with a cell of each colour among Zentile's windows:" << describe(shown) << "\n"
      << fileText(output);
  EXPECT_TRUE(waitFor(
      [&] {
        shown = shownShares();
        return std::any_of(shown.begin(), shown.end(),
                           [](const ColourShares& s) { return s.green > 0.4 && s.red < 0.01 && s.blue < 0.01; });
      },
      10))
      << "the preview of the covered green xterm in green:" << describe(shown);
  if (const char* keep = std::getenv("ZENTILE_TEST_SCREENSHOT")) run({"import", "-window", "root", keep});
  hand.key(XK_Escape, true);
  hand.key(XK_Escape, false);
  ASSERT_TRUE(waitFor(noPictures, 10)) << fileText(output);

  // The strip at the left-bottom corner: a thumbnail of each colour.
  ASSERT_NO_FATAL_FAILURE(reachTheCorner(hand));
  ASSERT_TRUE(waitFor([&] { return logged("cycle-windows strip shows 3 windows"); }, 10)) << fileText(output);
  EXPECT_TRUE(waitFor(
      [&] {
        shown = shownShares();
        return std::any_of(shown.begin(), shown.end(), allThree);
      },
      10))
      << "the strip with a thumbnail of each colour:" << describe(shown) << "\n"
      << fileText(output);
  hand.moveTo(Point{1000, 100});
  ASSERT_TRUE(waitFor(noPictures, 10)) << fileText(output);

  // The previous-window tooltip: the green xterm, used before the blue one in front of it.
  hand.moveTo(Point{1279, 799});
  ASSERT_TRUE(waitFor([&] { return logged("previous-window tooltip shows"); }, 10)) << fileText(output);
  EXPECT_TRUE(waitFor(
      [&] {
        shown = shownShares();
        return std::any_of(shown.begin(), shown.end(),
                           [](const ColourShares& s) { return s.green > 0.5 && s.red < 0.05 && s.blue < 0.05; });
      },
      10))
      << "the tooltip's picture of the covered green xterm in green:" << describe(shown) << "\n"
      << fileText(output);
  hand.moveTo(Point{1000, 100});
  ASSERT_TRUE(waitFor(noPictures, 10)) << fileText(output);

  ::kill(zentile, SIGTERM);
  ASSERT_TRUE(waitForExit(zentile, 10).has_value()) << fileText(output);
  if (!composited) {
    for (const xcb_window_t frame : frames) EXPECT_FALSE(hand.redirected(frame)) << "frame " << frame << " let go";
  }
}

TEST_F(ZentileWindowPictures, StackedWindowsArePicturedInTheirOwnColoursWithoutACompositingManager) {
  stackedWindowsArePicturedInTheirOwnColours(false);
}

TEST_F(ZentileWindowPictures, StackedWindowsArePicturedInTheirOwnColoursUnderXcompmgr) {
  stackedWindowsArePicturedInTheirOwnColours(true);
}

// A green xterm lies where the strip shows, at the left-bottom corner. Its thumbnail is green
// where the strip lies over it, both in the first pictures and after the strip has refreshed its
// pictures a few times: a picture of what the screen shows over it, taken while the strip shows,
// would show the strip inside its own thumbnail.
TEST_F(ZentileWindowPictures, AWindowUnderTheStripIsPicturedWithoutTheStrip) {
  ASSERT_FALSE(display.display().empty());
  startXtermsAtAndAwayFromTheCorner();
  ASSERT_NO_FATAL_FAILURE(
      startWithLeftBottomCorner(3, {{"FlagHotCornerCycleWindowRefreshWindowImage", PlistValue::boolean(true)},
                                    {"HotCornerCycleWindowRefreshWindowImageInterval", PlistValue::real(0.2)}}));
  activate("pic-under");
  activate("pic-other");

  PicturesHand hand(display.display());
  ASSERT_NO_FATAL_FAILURE(reachTheCorner(hand));
  ASSERT_TRUE(waitFor([&] { return logged("cycle-windows strip shows 2 windows"); }, 10)) << fileText(output);
  Rect strip;
  ASSERT_TRUE(waitFor([&] { return (strip = stripShown()).size.width > 0; }, 10)) << fileText(output);
  // Inside the strip's rounded edge, where the xterm beneath shows.
  const Rect area(strip.minX() + 12, strip.minY() + 12, strip.size.width - 24, strip.size.height - 24);
  const auto green = pictureGreen;
  // The green thumbnail: the box its green pixels span, all of it green. With the strip pictured
  // inside it, its lower part shows the strip's own colours and a smaller strip.
  const auto thumbnailGreen = [&] {
    const Rect box = hand.shownBounds(area, green);
    return box.size.width > 20 && box.size.height > 20 ? hand.shownShare(box, green) : 0.0;
  };
  EXPECT_TRUE(waitFor([&] { return thumbnailGreen() > 0.9; }, 10))
      << "the first picture: green share " << thumbnailGreen() << " in " << hand.shownBounds(area, green) << " of "
      << area << "\n"
      << fileText(output);
  const int before = timesLogged("strip refresh takes");
  EXPECT_TRUE(waitFor([&] { return timesLogged("strip refresh takes") >= before + 3; }, 10)) << fileText(output);
  EXPECT_GT(thumbnailGreen(), 0.9) << "after the refresh: green share " << thumbnailGreen() << " in "
                                   << hand.shownBounds(area, green);
  if (const char* keep = std::getenv("ZENTILE_TEST_SCREENSHOT")) run({"import", "-window", "root", keep});
}

// The same for the previous-window tooltip at the left-bottom corner over the xterm used before
// the active one (stepping through two windows, titles shown): its picture is the xterm's green,
// not empty, first and after its refreshes, and neither the tooltip nor its count and next-window
// icon has a black border around it.
TEST_F(ZentileWindowPictures, TheWindowUnderThePreviousWindowTooltipIsPicturedWithoutIt) {
  ASSERT_FALSE(display.display().empty());
  startXtermsAtAndAwayFromTheCorner();
  ASSERT_NO_FATAL_FAILURE(
      startWithLeftBottomCorner(2, {{"FlagHotCornerWindowListSelectNextPreviousWindow", PlistValue::boolean(true)},
                                    {"FlagHotCornerWindowListShowTitle", PlistValue::boolean(true)},
                                    {"FlagHotCornerWindowListRefreshWindowImage", PlistValue::boolean(true)},
                                    {"HotCornerWindowListRefreshWindowImageInterval", PlistValue::real(0.2)}}));
  startXterm("pic-third", "40x10+800+400", "red");
  activate("pic-third");
  activate("pic-under");
  activate("pic-other");

  PicturesHand hand(display.display());
  ASSERT_NO_FATAL_FAILURE(reachTheCorner(hand));
  ASSERT_TRUE(waitFor([&] { return logged("previous-window tooltip shows 2 windows"); }, 10)) << fileText(output);
  Rect tooltip;
  ASSERT_TRUE(waitFor([&] { return (tooltip = tooltipShown()).size.width > 0; }, 10)) << fileText(output);
  const Rect area(tooltip.minX() + 4, tooltip.minY() + 4, tooltip.size.width - 8, tooltip.size.height - 8);
  const auto green = pictureGreen;
  // The picture: green over most of the tooltip, and green all over the box it spans, without the
  // black edges of a smaller tooltip inside it.
  const auto black = [](int r, int g, int b) { return r + g + b < 40; };
  const auto pictured = [&] {
    const Rect box = hand.shownBounds(area, green);
    return box.size.width * box.size.height > 0.4 * area.size.width * area.size.height &&
           hand.shownShare(box, green) > 0.9 && hand.shownShare(box, black) < 0.01;
  };
  const auto describe = [&] {
    const Rect box = hand.shownBounds(area, green);
    std::ostringstream out;
    out << "green " << box << " in " << area << ", share " << hand.shownShare(box, green) << ", black share "
        << hand.shownShare(box, black);
    return out.str();
  };
  EXPECT_TRUE(waitFor(pictured, 10)) << "the first picture: " << describe() << "\n" << fileText(output);
  const int before = timesLogged("refreshed");
  EXPECT_TRUE(waitFor([&] { return timesLogged("refreshed") >= before + 3; }, 10)) << fileText(output);
  EXPECT_TRUE(pictured()) << "after the refresh: " << describe();
  // Its frame is a line, not a thick black border where the see-through margin would be.
  EXPECT_LT(hand.shownShare(tooltip, black), 0.02) << "black in the tooltip " << tooltip;
  // Above it the count of the windows it steps through and the next one's icon (an xterm has none):
  // nothing black around them either.
  const Rect companions(tooltip.minX(), tooltip.minY() - 40, tooltip.size.width, 40);
  EXPECT_LT(hand.shownShare(companions, black), 0.02) << "black above the tooltip " << companions;
  if (const char* keep = std::getenv("ZENTILE_TEST_SCREENSHOT")) run({"import", "-window", "root", keep});
}

// Three xterms with a half see-through icon, the green one under the previous-window tooltip at the
// left-bottom corner and under the switcher Shift+Alt+Space shows at the bottom's middle. Without a
// compositing manager and again with xcompmgr: the tooltip shows the icon's magenta, nothing black;
// the switcher's panel too, and each 32-pixel icon window beside its count strip is magenta in its
// left half and shows the green xterm beneath through its right half.
void ZentileWindowPictures::iconsShowTheirOwnPixelsOverWhatLiesBeneath() {
  ASSERT_FALSE(display.display().empty());
  startXterm("pic-under", "200x45+0+230", "green");
  startXterm("pic-other", "40x10+800+20", "blue");
  startXterm("pic-third", "40x10+300+20", "red");
  PicturesHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  for (const char* t : {"pic-under", "pic-other", "pic-third"}) giveIcon(hand, t);
  const auto key = [](int code, platform::ModifierFlags flags) {
    return PlistValue(settings::HotKeyRecord::withKey(code, flags, " ", " ").toPlist());
  };
  ASSERT_NO_FATAL_FAILURE(startWithLeftBottomCorner(
      2, {{"FlagWindowListPreviousWindowShortCut", PlistValue::boolean(true)},
          {"windowListPreviousWindowHotKey", key(49, platform::kModifierOption | platform::kModifierShift)}}));
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  const auto black = [](int r, int g, int b) { return r + g + b < 40; };
  const auto magenta = [](int r, int g, int b) { return r > 200 && g < 60 && b > 200; };
  for (const bool composited : {false, true}) {
    SCOPED_TRACE(composited ? "with xcompmgr" : "without a compositing manager");
    if (composited) {
      display.spawn({"xcompmgr"});
      ASSERT_TRUE(waitFor([&] { return hand.compositing(); }, 10)) << "xcompmgr is up";
    }
    activate("pic-third");
    activate("pic-other");
    activate("pic-under");

    ASSERT_NO_FATAL_FAILURE(reachTheCorner(hand));
    Rect tooltip;
    ASSERT_TRUE(waitFor([&] { return (tooltip = tooltipShown()).size.width > 0; }, 10)) << fileText(output);
    EXPECT_TRUE(waitFor([&] { return hand.shownShare(tooltip, magenta) > 0.005; }, 10))
        << "the icon in the tooltip " << tooltip << ": magenta share " << hand.shownShare(tooltip, magenta) << "\n"
        << fileText(output);
    EXPECT_LT(hand.shownShare(tooltip, black), 0.02) << "black in the tooltip " << tooltip;
    hand.moveTo(Point{640, 100});
    ASSERT_TRUE(waitFor([&] { return tooltipShown().size.width == 0; }, 10)) << fileText(output);

    hand.key(XK_Shift_L, true);
    hand.key(XK_Alt_L, true);
    hand.key(XK_space, true);
    hand.key(XK_space, false);
    const auto square = [](int w, int h) { return w == 32 && h == 32; };
    std::vector<Rect> icons;
    EXPECT_TRUE(waitFor([&] { return !(icons = hand.shownOf(std::uint32_t(zentile), square)).empty(); }, 10))
        << icons.size() << " icon windows\n"
        << fileText(output);
    for (const Rect& icon : icons) {
      const Rect left(icon.minX(), icon.minY(), 16, 32), right(icon.minX() + 16, icon.minY(), 16, 32);
      EXPECT_TRUE(waitFor([&] { return hand.shownShare(left, magenta) > 0.9; }, 10))
          << "the icon's own half " << left << ": magenta share " << hand.shownShare(left, magenta);
      EXPECT_GT(hand.shownShare(right, pictureGreen), 0.9)
          << "the see-through half " << right << ": green share " << hand.shownShare(right, pictureGreen)
          << ", black share " << hand.shownShare(right, black);
    }
    const std::vector<Rect> panels =
        hand.shownOf(std::uint32_t(zentile), [](int w, int h) { return w > 60 && h > 60; });
    ASSERT_EQ(panels.size(), 1u) << "the switcher's panel";
    const Rect panel = panels.front();
    EXPECT_TRUE(waitFor([&] { return hand.shownShare(panel, magenta) > 0.005; }, 10))
        << "the icon in the switcher " << panel << ": magenta share " << hand.shownShare(panel, magenta);
    EXPECT_LT(hand.shownShare(panel, black), 0.02) << "black in the switcher " << panel;
    if (const char* keep = std::getenv("ZENTILE_TEST_SCREENSHOT")) run({"import", "-window", "root", keep});
    hand.key(XK_Alt_L, false);
    hand.key(XK_Shift_L, false);
    ASSERT_TRUE(waitFor([&] { return hand.shownOf(std::uint32_t(zentile), square).empty(); }, 10));
  }
}

// Without a compositing manager, an opening reads again only the windows that changed since the
// last one: the overlay's own close, which uncovers every window, changes none (the server's
// drawing of what it uncovered is not the windows' own), and one drawn in since is read again.
void ZentileWindowPictures::anOpeningReadsAgainOnlyTheWindowsThatChangedSinceTheLast() {
  ASSERT_FALSE(display.display().empty());
  PicturesHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  startXterm("pic-red", "30x8+40+60", "red");
  startXterm("pic-green", "30x8+420+60", "green");
  startXterm("pic-blue", "30x8+800+60", "blue");
  // The grid stays open once its keys are let go.
  ASSERT_NO_FATAL_FAILURE(startWithLeftBottomCorner(3, {{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)}},
                                                    ";zentile.features.desktop_windows.info=true"
                                                    ";zentile.features.desktop_windows.debug=true"));
  ASSERT_TRUE(waitFor([&] { return logged("window tracking took in"); }, 30)) << fileText(output);
  activate("pic-red");
  activate("pic-blue");
  const std::string told = "windows unchanged since their last read: ";
  // The grid opened and closed again; how many windows its opening found unchanged (and which, in
  // `which`).
  std::string which;
  const auto openAndClose = [&](int opening, const std::function<void()>& whileOpen = {}) {
    pressGridKeys(hand);
    EXPECT_TRUE(waitFor([&] { return timesLogged("opened (type") == opening; }, 10)) << fileText(output);
    // Open: some window of Zentile's shows a window's colour; closed: none does.
    const auto pictured = [&] {
      for (const xcb_window_t w : hand.ownTopLevels(std::uint32_t(zentile))) {
        const ColourShares s(hand.windowImage(w));
        if (s.red > 0.001 || s.green > 0.001 || s.blue > 0.001) return true;
      }
      return false;
    };
    EXPECT_TRUE(waitFor(pictured, 10)) << fileText(output);
    if (whileOpen) whileOpen();
    hand.key(XK_Escape, true);
    hand.key(XK_Escape, false);
    EXPECT_TRUE(waitFor([&] { return !pictured(); }, 10)) << fileText(output);
    const std::string all = fileText(output);
    const auto at = all.rfind(told);
    if (at == std::string::npos) return -1;
    which = all.substr(at, all.find('\n', at) - at);
    return std::atoi(all.c_str() + at + told.size());
  };
  ASSERT_EQ(openAndClose(1), 0) << "nothing read before";
  const int unchanged = openAndClose(2);
  // The focused xterm draws itself anew as the grid takes and gives back the keyboard.
  EXPECT_GE(unchanged, 2) << fileText(output);
  const std::string green = windowId("pic-green");
  hand.drawIn(xcb_window_t(std::stoul(green)));
  // The focused xterm's own redraw as the grid takes the keyboard may come after the grid's read
  // on a loaded machine: which windows were read again is what counts, not how many.
  EXPECT_LE(openAndClose(3), unchanged) << fileText(output);
  EXPECT_EQ((which + " ").find(" " + std::to_string(std::stoul(green)) + " "), std::string::npos)
      << "the window drawn in is read again: " << which << "\n"
      << fileText(output);

  // The large preview of the selection, the red xterm after the focused blue one, read as it showed
  // is kept while its window stays unchanged; painted blue since, it is read again and shows blue.
  const xcb_window_t red = xcb_window_t(std::stoul(windowId("pic-red")));
  const std::string preview = "the preview of window " + std::to_string(red);
  EXPECT_GE(timesLogged(preview + " kept from an earlier opening"), 1) << fileText(output);
  const int reads = timesLogged(preview + " read as it shows");
  hand.drawIn(red, 0x0000ffu, {0, 0, 2000, 2000});
  openAndClose(4, [&] {
    EXPECT_TRUE(waitFor(
        [&] {
          for (const xcb_window_t w : hand.ownTopLevels(std::uint32_t(zentile))) {
            const ColourShares s(hand.windowImage(w));
            if (s.blue > 0.4 && s.red < 0.01 && s.green < 0.01) return true;
          }
          return false;
        },
        10))
        << "the preview of the red xterm painted blue, in blue\n"
        << fileText(output);
  });
  EXPECT_EQ(timesLogged(preview + " read as it shows"), reads + 1) << fileText(output);
}

TEST_F(ZentileWindowPictures, AnOpeningReadsAgainOnlyTheWindowsThatChangedSinceTheLast) {
  anOpeningReadsAgainOnlyTheWindowsThatChangedSinceTheLast();
}

TEST_F(ZentileWindowPictures, TheApplicationIconsShowTheirOwnPixelsOverWhatLiesBeneath) {
  iconsShowTheirOwnPixelsOverWhatLiesBeneath();
}

// The same under fluxbox, its toolbar at the bottom.
class ZentileWindowPicturesUnderFluxbox : public ZentileWindowPictures {
 protected:
  ZentileWindowPicturesUnderFluxbox() : ZentileWindowPictures("fluxbox") {}
};

TEST_F(ZentileWindowPicturesUnderFluxbox, TheApplicationIconsShowTheirOwnPixelsOverWhatLiesBeneath) {
  iconsShowTheirOwnPixelsOverWhatLiesBeneath();
}

TEST_F(ZentileWindowPicturesUnderFluxbox, StackedWindowsArePicturedInTheirOwnColoursWithoutACompositingManager) {
  stackedWindowsArePicturedInTheirOwnColours(false);
}

TEST_F(ZentileWindowPicturesUnderFluxbox, AnOpeningReadsAgainOnlyTheWindowsThatChangedSinceTheLast) {
  anOpeningReadsAgainOnlyTheWindowsThatChangedSinceTheLast();
}

}  // namespace
}  // namespace zentile_test
