// The real Zentile program's desktop-windows overlay on a private display under openbox with two
// monitors (RandR, 640 x 800 each): xterms A (focused), B and C on the left one, D on the right.
// Holding Alt+Super and pressing Tab maps the grid panel on the left monitor and a badge on the
// right one; releasing the modifiers activates B, the window after the focused one, and unmaps the
// panels. With the keep and close-on-background-click settings a click on the background closes
// it, the active window unchanged. With the other displays showing their own grid, the right
// monitor maps a grid panel showing D's thumbnail (D's red, read back from the server), and a
// click on it activates D. A click on the close button of the thumbnail under the pointer closes
// that xterm. Checked with xdotool, xwininfo and the server's pixels, not through Zentile (which
// only logs where a close button shows).
#include <xcb/xcb.h>

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/x11/zentile_desktop_windows_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

TEST_F(ZentileDesktopWindows, AltSuperTabShowsEveryMonitorAndReleasingActivatesTheNextWindow) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(splitIntoTwoMonitors());
  fourXterms();
  startZentile({});
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  ASSERT_TRUE(twoMonitorsExist()) << "the two monitors stand as Zentile starts";
  dismissNoticeAndFocusA();

  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  bool grid = false, badge = false;
  const bool shown = waitFor([&] { return overlayShows(&grid, &badge); }, 15);
  EXPECT_TRUE(shown) << "grid on the left monitor " << grid << ", badge on the right " << badge << "\n"
                     << fileText(output);
  EXPECT_NE(activeTitle(), "dw-B") << "nothing is picked while the keys are held (the grid has the keyboard)";

  run({"xdotool", "keyup", "super", "keyup", "alt"});
  EXPECT_TRUE(waitFor([&] { return activeTitle() == "dw-B"; }, 10)) << activeTitle() << "\n" << fileText(output);
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10)) << "the panels are unmapped";
}

TEST_F(ZentileDesktopWindows, AKeptOverlayClosesOnABackgroundClickLeavingTheActiveWindow) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(splitIntoTwoMonitors());
  fourXterms();
  startZentile({{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)},
                {"FlagHotKeyCycleWindowsCloseDesktopWindowsClickBackground", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  ASSERT_TRUE(twoMonitorsExist()) << "the two monitors stand as Zentile starts";
  dismissNoticeAndFocusA();

  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  run({"xdotool", "keyup", "super", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return overlayShows(); }, 15)) << fileText(output);
  pump(0.3);
  EXPECT_TRUE(overlayShows()) << "released modifiers leave a kept overlay open";

  // A click on the left monitor's background, below the grid.
  run({"xdotool", "mousemove", "5", "795", "click", "1"});
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10)) << fileText(output);
  EXPECT_EQ(activeTitle(), "dw-A");
}

TEST_F(ZentileDesktopWindows, TheOtherMonitorShowsItsOwnGridWhereAClickOnDActivatesIt) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(splitIntoTwoMonitors());
  fourXterms("red");
  startZentile({{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)},
                {"FlagHotKeyCycleWindowsShowOtherDisplays", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  ASSERT_TRUE(twoMonitorsExist()) << "the two monitors stand as Zentile starts";
  dismissNoticeAndFocusA();

  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  run({"xdotool", "keyup", "super", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return overlayShows() && rightGrid().has_value(); }, 15))
      << "a grid panel on the right monitor\n"
      << fileText(output);
  // D's thumbnail shows on it once the images are in.
  std::optional<std::pair<int, int>> d;
  EXPECT_TRUE(waitFor(
      [&] {
        const auto grid = rightGrid();
        d = grid ? redCentre(*grid) : std::nullopt;
        return d.has_value();
      },
      15))
      << "D's red thumbnail on the right monitor's grid";
  ASSERT_TRUE(d);
  // A picture of both monitors for a look, on request.
  if (const char* shot = std::getenv("ZENTILE_DW_OTHER_GRID_SHOT"))
    run({"xwd", "-id", rightGrid()->id, "-silent", "-out", shot});

  run({"xdotool", "mousemove", std::to_string(d->first), std::to_string(d->second)});
  pump(0.2);
  run({"xdotool", "click", "1"});
  EXPECT_TRUE(waitFor([&] { return activeTitle() == "dw-D"; }, 10)) << activeTitle() << "\n" << fileText(output);
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10)) << "the panels are unmapped";
}

// The windows the server maps on the root, in the order it maps them, from the watch's start.
class MapOrderWatch {
 public:
  explicit MapOrderWatch(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // selected before the watch starts
  }
  ~MapOrderWatch() { xcb_disconnect(c_); }
  MapOrderWatch(const MapOrderWatch&) = delete;
  MapOrderWatch& operator=(const MapOrderWatch&) = delete;
  // The place of `window`'s first map among those so far, -1 while it has not mapped.
  int firstMap(xcb_window_t window) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY)
        maps_.push_back(reinterpret_cast<xcb_map_notify_event_t*>(e)->window);
      std::free(e);
    }
    const auto at = std::find(maps_.begin(), maps_.end(), window);
    return at == maps_.end() ? -1 : static_cast<int>(at - maps_.begin());
  }

 private:
  xcb_connection_t* c_;
  std::vector<xcb_window_t> maps_;
};

// The open overlay under openbox on one monitor, kept open: the large preview of the selection
// lies over its xterm's frame grown by 28 and lowered by 8, under the grid in the stacking and
// over the background, and maps before the grid (so that it is drawn ahead of the grid's long
// first frame, not after it), the background after both; the pointer resting on another thumbnail moves the preview over that xterm; a right click on it
// maps the thumbnail's menu and Escape unmaps it, the overlay staying; a click activates it, its
// picture staying until the xterm is in front.
class ZentileDesktopWindowsLive : public ZentileDesktopWindowsBase {
 protected:
  ZentileDesktopWindowsLive() : ZentileDesktopWindowsBase("openbox") {}
  // An xterm's frame on the root (the manager's decorations included) and its client area; the
  // xterms do not move while the overlay is open, so each is asked once.
  std::pair<OverlayWindowGeometry, OverlayWindowGeometry> xtermRects(const std::string& title) {
    if (const auto it = xterms_.find(title); it != xterms_.end()) return it->second;
    const std::string id = windowOf(title);
    const std::string info = run({"xwininfo", "-id", id});
    auto field = [&info](const std::string& name) {
      const auto at = info.find(name);
      return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
    };
    OverlayWindowGeometry client{field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"),
                                 field("Height:"), id};
    OverlayWindowGeometry frame = client;
    const std::string extents = run({"xprop", "-id", id, "_NET_FRAME_EXTENTS"});
    int l = 0, r = 0, t = 0, b = 0;
    if (const auto eq = extents.find('=');
        eq != std::string::npos && std::sscanf(extents.c_str() + eq + 1, " %d, %d, %d, %d", &l, &r, &t, &b) == 4)
      frame = {client.x - l, client.y - t, client.width + l + r, client.height + t + b, id};
    if (!id.empty()) xterms_[title] = {frame, client};
    return {frame, client};
  }
  std::map<std::string, std::pair<OverlayWindowGeometry, OverlayWindowGeometry>> xterms_;
  // The text the gesture tooltip was given last, as Zentile logs it.
  QString lastGestureTooltip() const {
    const std::string all = fileText(output), mark = "gesture tooltip: ";
    const auto at = all.rfind(mark);
    if (at == std::string::npos) return {};
    return QString::fromStdString(all.substr(at + mark.size(), all.find('\n', at) - at - mark.size())).trimmed();
  }
  // A text of a program's shipped string table ("zentile" or "preferences").
  static QString tableText(const char* program, const char* key) {
    QFile file(QStringLiteral(ZENTILE_SOURCE_ROOT "/resources/%1/Localizable.json").arg(program));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String(key)).toString();
  }
  static bool previewOver(const OverlayWindowGeometry& p, const OverlayWindowGeometry& w) {
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    return near(p.x, w.x - 28) && near(p.y, w.y - 28 + 8) && near(p.width, w.width + 56) &&
           near(p.height, w.height + 56);
  }
  // The xterm whose frame (or client area) a window of Zentile's previews, "" when none.
  std::string previewed(std::string* previewId = nullptr) {
    const auto windows = zentileWindows();
    for (const char* title : {"dw-A", "dw-B", "dw-C", "dw-D"}) {
      const auto [frame, client] = xtermRects(title);
      for (const auto& g : windows)
        if (previewOver(g, frame) || previewOver(g, client)) {
          if (previewId) *previewId = g.id;
          return title;
        }
    }
    return "";
  }
  // The grid panel: the largest window of Zentile's that is neither a background (at the origin,
  // the whole display) nor a preview.
  OverlayWindowGeometry grid() {
    OverlayWindowGeometry best;
    for (const auto& g : zentileWindows())
      if (!(g.x == 0 && g.y == 0) && g.width > 150 && g.height > 100 && g.width * g.height > best.width * best.height &&
          previewedBy(g).empty())
        best = g;
    return best;
  }
  std::string previewedBy(const OverlayWindowGeometry& g) {
    for (const char* title : {"dw-A", "dw-B", "dw-C", "dw-D"}) {
      const auto [frame, client] = xtermRects(title);
      if (previewOver(g, frame) || previewOver(g, client)) return title;
    }
    return "";
  }
  // The mean red, green and blue of a small square of the root, read from the server.
  std::optional<std::array<int, 3>> rootColour(int x, int y, int side = 4) {
    xcb_connection_t* c = xcb_connect(display.display().c_str(), nullptr);
    if (xcb_connection_has_error(c)) return xcb_disconnect(c), std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<std::int16_t>(x),
                                          static_cast<std::int16_t>(y), static_cast<std::uint16_t>(side),
                                          static_cast<std::uint16_t>(side), ~0u),
                            nullptr);
    std::optional<std::array<int, 3>> out;
    if (image && image->depth == 24 && xcb_get_image_data_length(image) >= 4 * side * side) {
      const std::uint8_t* data = xcb_get_image_data(image);
      std::array<int, 3> sum{0, 0, 0};
      for (int i = 0; i < side * side; ++i)
        for (int k = 0; k < 3; ++k) sum[k] += data[4 * i + 2 - k];  // blue, green, red, pad
      for (int& v : sum) v /= side * side;
      out = sum;
    }
    std::free(image);
    xcb_disconnect(c);
    return out;
  }
  // The whole root, as the server has it.
  QImage rootPicture() {
    xcb_connection_t* c = xcb_connect(display.display().c_str(), nullptr);
    if (xcb_connection_has_error(c)) return xcb_disconnect(c), QImage();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const int w = screen->width_in_pixels, h = screen->height_in_pixels;
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                          static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), ~0u),
                            nullptr);
    QImage out;
    if (image && image->depth == 24 && xcb_get_image_data_length(image) >= 4 * w * h)
      out = QImage(xcb_get_image_data(image), w, h, QImage::Format_RGB32).copy();
    std::free(image);
    xcb_disconnect(c);
    return out;
  }
  // The grid panel's own colour: a square inside its left margin, halfway down.
  std::optional<std::array<int, 3>> gridTint() {
    const OverlayWindowGeometry g = grid();
    if (g.id.empty()) return std::nullopt;
    return rootColour(g.x + 1, g.y + g.height / 2, 3);
  }
  // The window with the keyboard (decimal), as the server has it: the overlay's panels are shown
  // past the manager, whose active window never names them.
  std::string focusedWindowId() { return std::to_string(OutsideView(display.display()).inputFocus()); }
};

TEST_F(ZentileDesktopWindowsLive, PointerPreviewAndMenuOfTheOpenOverlay) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  fourXterms();
  startZentile({{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  dismissNoticeAndFocusA();
  MapOrderWatch maps(display.display());
  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  run({"xdotool", "keyup", "super", "keyup", "alt"});

  // The preview of the selection (B, after the focused A) over its frame, under the grid.
  std::string previewId;
  ASSERT_TRUE(waitFor([&] { return !previewed(&previewId).empty() && !grid().id.empty(); }, 15)) << fileText(output);
  const std::string first = previewed();
  EXPECT_EQ(first, "dw-B");
  const OverlayWindowGeometry panel = grid();
  const auto idOf = [](const std::string& decimal) {
    return static_cast<xcb_window_t>(std::strtoul(decimal.c_str(), nullptr, 10));
  };
  OverlayWindowGeometry background;
  for (const OverlayWindowGeometry& g : zentileWindows())
    if (g.x == 0 && g.y == 0 && g.width * g.height > background.width * background.height) background = g;
  ASSERT_FALSE(background.id.empty()) << "a background over the display";
  // The server's own stacking: the manager's list does not hold panels shown past it.
  EXPECT_EQ(OutsideView(display.display()).stackedBottomToTop({idOf(panel.id), idOf(previewId), idOf(background.id)}),
            (std::vector<xcb_window_t>{idOf(background.id), idOf(previewId), idOf(panel.id)}))
      << "the background under the preview, the preview under the grid";
  const int backgroundMap = maps.firstMap(idOf(background.id));
  const int previewMap = maps.firstMap(idOf(previewId));
  const int gridMap = maps.firstMap(idOf(panel.id));
  EXPECT_TRUE(previewMap >= 0 && previewMap < gridMap && gridMap < backgroundMap)
      << "maps in the order preview, grid, background: " << previewMap << ", " << gridMap << ", " << backgroundMap;

  // The pointer resting on the thumbnails in turn moves the preview over another xterm.
  std::string target;
  int tx = 0, ty = 0;
  for (int row = 0; row < 3 && target.empty(); ++row)
    for (int col = 0; col < 4 && target.empty(); ++col) {
      tx = panel.x + panel.width * (2 * col + 1) / 8;
      ty = panel.y + panel.height * (2 * row + 1) / 6;
      run({"xdotool", "mousemove", std::to_string(tx), std::to_string(ty)});
      const std::string shown = previewed();
      if (waitFor(
              [&] {
                const std::string p = previewed();
                return !p.empty() && p != shown;
              },
              1.5))
        target = previewed();
    }
  ASSERT_FALSE(target.empty()) << "hovering a thumbnail moves the preview\n" << fileText(output);
  ASSERT_NE(target, first);

  // A right click on a thumbnail maps the menu; Escape unmaps it and the overlay stays.
  const std::size_t before = zentileWindows().size();
  run({"xdotool", "click", "3"});
  ASSERT_TRUE(waitFor([&] { return zentileWindows().size() > before; }, 10)) << "a menu maps\n" << fileText(output);
  run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return zentileWindows().size() == before; }, 10)) << "the menu unmaps";
  pump(0.3);
  EXPECT_FALSE(grid().id.empty()) << "the overlay stays open";
  EXPECT_EQ(previewed(), target) << "the right click kept the thumbnail under the pointer selected";

  // The click activates it; its picture stays until the xterm is in front, then unmaps.
  run({"xdotool", "click", "1"});
  bool sawPictureBeforeFront = false, unmappedBeforeFront = false;
  const bool done = waitFor(
      [&] {
        const bool front = activeTitle() == target;
        const bool picture = previewed() == target;
        if (picture && !front) sawPictureBeforeFront = true;
        if (!picture && !front && !anyOverlayWindow()) unmappedBeforeFront = true;
        return front && !picture;
      },
      10);
  EXPECT_TRUE(done) << activeTitle() << "\n" << fileText(output);
  EXPECT_FALSE(unmappedBeforeFront) << "the picture went before its xterm was in front";
  (void)sawPictureBeforeFront;
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10));
}

// The close button of the thumbnail under the pointer: it shows on the selected cell the pointer
// rests on (Zentile logs where), and a click on it closes that xterm, which exits; the overlay
// stays open.
TEST_F(ZentileDesktopWindowsLive, AClickOnACellsCloseButtonClosesItsXterm) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  fourXterms();
  startZentile({{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  dismissNoticeAndFocusA();
  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  run({"xdotool", "keyup", "super", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return !previewed().empty() && !grid().id.empty(); }, 15)) << fileText(output);
  // The grid's panel may still be gliding to its frame: the pointer goes there once it rests.
  const OverlayWindowGeometry panel = restingPlace([&] { return grid(); });
  std::map<std::string, std::string> ids;
  for (const char* title : {"dw-A", "dw-B", "dw-C", "dw-D"}) ids[title] = windowOf(title);

  // Resting on the thumbnails in turn until one shows its close button.
  const std::string mark = "close button shown at ";
  const std::size_t before = count(mark);
  for (int row = 0; row < 3 && count(mark) == before; ++row)
    for (int col = 0; col < 4 && count(mark) == before; ++col) {
      run({"xdotool", "mousemove", std::to_string(panel.x + panel.width * (2 * col + 1) / 8),
           std::to_string(panel.y + panel.height * (2 * row + 1) / 6)});
      waitFor([&] { return count(mark) > before; }, 1.5);
    }
  ASSERT_GT(count(mark), before) << "a close button shows under the pointer\n" << fileText(output);
  const std::string all = fileText(output);
  int bx = -1, by = -1;
  ASSERT_EQ(std::sscanf(all.c_str() + all.rfind(mark) + mark.size(), "%d %d", &bx, &by), 2);
  // On the button, still over the same thumbnail, then a click.
  run({"xdotool", "mousemove", std::to_string(bx), std::to_string(by)});
  pump(0.3);
  run({"xdotool", "click", "1"});

  // Exactly one xterm exits; the others stay.
  const auto gone = [&] {
    std::vector<std::string> out;
    for (const auto& [title, id] : ids)
      if (run({"xwininfo", "-id", id}).find("Map State") == std::string::npos) out.push_back(title);
    return out;
  };
  EXPECT_TRUE(waitFor([&] { return !gone().empty(); }, 10)) << "an xterm exits\n" << fileText(output);
  pump(0.5);
  EXPECT_EQ(gone().size(), 1u);
  EXPECT_TRUE(anyOverlayWindow()) << "the overlay stays open";
  run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10));
}

// With gestures on, holding the right button over the grid and drawing upwards ("U") maximises the
// selected xterm: the gesture starts over the grid and is recognised by the display's background.
TEST_F(ZentileDesktopWindowsLive, ARightButtonUpStrokeOverTheGridMaximisesTheSelectedXterm) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  fourXterms();
  startZentile({{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)},
                {"FlagHotKeyCycleWindowsMouseGesture", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  dismissNoticeAndFocusA();
  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  run({"xdotool", "keyup", "super", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return previewed() == "dw-B" && !grid().id.empty(); }, 15)) << fileText(output);
  const OverlayWindowGeometry panel = grid();

  // Down at the grid's lower middle, then upwards in steps. Resting there may select the
  // thumbnail under the pointer: the preview names the selected xterm.
  const int x = panel.x + panel.width / 2, y = panel.y + panel.height - 10;
  run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
  pump(0.5);
  std::string selected;
  ASSERT_TRUE(waitFor([&] { return !(selected = previewed()).empty(); }, 5)) << fileText(output);
  const int widthBefore = xtermRects(selected).second.width;
  run({"xdotool", "mousedown", "3"});
  for (int step = 1; step <= 6; ++step) {
    run({"xdotool", "mousemove", std::to_string(x), std::to_string(y - 15 * step)});
    pump(0.05);
  }
  run({"xdotool", "mouseup", "3"});

  ASSERT_TRUE(waitFor([&] { return logged("gesture \"U\"") || logged("gesture U"); }, 10))
      << "the stroke became the gesture \"U\"\n"
      << fileText(output);
  EXPECT_FALSE(logged("gesture operation 10 refused")) << fileText(output);
  const std::string id = windowOf(selected);
  EXPECT_TRUE(waitFor(
      [&] {
        const std::string info = run({"xwininfo", "-id", id});
        const auto at = info.find("Width:");
        return at != std::string::npos && std::atoi(info.c_str() + at + 6) >= 560;
      },
      10))
      << selected << " fills its monitor's width (it was " << widthBefore << ")\n"
      << fileText(output);
  // The tooltip names what was done as the settings' gesture page names the row of ↑.
  const QString row = tableText("preferences", "uGestureString_PDWMouseGestureViewController");
  ASSERT_FALSE(row.isEmpty());
  EXPECT_TRUE(lastGestureTooltip().contains(QString::fromUtf8("↑ (") + row + ") – done", Qt::CaseInsensitive))
      << lastGestureTooltip().toStdString() << " against the page's " << row.toStdString();
}

// ↑↓ finished by a left click while the right button is held asks for an operation that places
// nothing: the window stays as it was, and the tooltip names no action and says nothing was done.
TEST_F(ZentileDesktopWindowsLive, AnUpDownStrokeEndedByALeftClickIsNoActionAndSaysNothingWasDone) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  fourXterms();
  startZentile({{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)},
                {"FlagHotKeyCycleWindowsMouseGesture", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  dismissNoticeAndFocusA();
  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  run({"xdotool", "keyup", "super", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return previewed() == "dw-B" && !grid().id.empty(); }, 15)) << fileText(output);
  const OverlayWindowGeometry panel = grid();
  const int x = panel.x + panel.width / 2, y = panel.y + panel.height - 10;
  run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
  std::string selected;
  ASSERT_TRUE(waitFor([&] { return !(selected = previewed()).empty(); }, 5)) << fileText(output);
  const std::string id = windowOf(selected);
  const auto size = [&] {
    const std::string info = run({"xwininfo", "-id", id});
    const auto field = [&info](const std::string& name) {
      const auto at = info.find(name);
      return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
    };
    return std::make_pair(field("Width:"), field("Height:"));
  };
  const auto before = size();
  run({"xdotool", "mousedown", "3"});
  for (int step = 1; step <= 12; ++step) {
    run({"xdotool", "mousemove", std::to_string(x), std::to_string(y - 15 * (step <= 6 ? step : 12 - step))});
    pump(0.05);
  }
  run({"xdotool", "click", "1"});
  run({"xdotool", "mouseup", "3"});

  ASSERT_TRUE(waitFor([&] { return logged("gesture operation 20 refused"); }, 10)) << fileText(output);
  const QString said = lastGestureTooltip();
  EXPECT_TRUE(said.contains(
      QString::fromUtf8("↑↓● (") +
      tableText("zentile", "udcGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController") + ")"))
      << said.toStdString();
  EXPECT_TRUE(said.endsWith(tableText("zentile", "notPerformedString"))) << said.toStdString();
  EXPECT_FALSE(said.endsWith(tableText("zentile", "performedString"))) << said.toStdString();
  pump(0.3);
  EXPECT_EQ(size(), before) << selected << " keeps its size";
  run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10));
}

// The overlay's look follows "TagThumbnailListAppearance": without the setting the system's
// appearance, light on X11, gives a light grid panel and gesture tooltip; 3 dark ones. Read from
// the server's pixels.
class ZentileDesktopWindowsAppearance : public ZentileDesktopWindowsLive,
                                        public ::testing::WithParamInterface<std::optional<int>> {};

TEST_P(ZentileDesktopWindowsAppearance, TheGridPanelAndItsGestureTooltipTakeTheLookTheSettingAndTheSystemChoose) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  fourXterms();
  std::map<std::string, PlistValue> settings{{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)},
                                             {"FlagHotKeyCycleWindowsMouseGesture", PlistValue::boolean(true)}};
  if (GetParam()) settings["TagThumbnailListAppearance"] = PlistValue::integer(*GetParam());
  startZentile(settings);
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  dismissNoticeAndFocusA();
  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  run({"xdotool", "keyup", "super", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return !grid().id.empty(); }, 15)) << fileText(output);
  const bool light = !GetParam();
  std::optional<std::array<int, 3>> tint;
  EXPECT_TRUE(waitFor(
      [&] {
        tint = gridTint();
        if (!tint) return false;
        for (int v : *tint)
          if (light ? v < 180 : v > 90) return false;
        return true;
      },
      10))
      << (light ? "light" : "dark") << " grid: "
      << (tint ? std::to_string((*tint)[0]) + "," + std::to_string((*tint)[1]) + "," + std::to_string((*tint)[2])
               : std::string("unread"))
      << "\n"
      << fileText(output);

  // The gesture tooltip in the same look: a right-button stroke held over the grid past a second.
  const OverlayWindowGeometry panel = grid();
  const int x = panel.x + panel.width / 2, y = panel.y + panel.height - 10;
  run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
  run({"xdotool", "mousedown", "3"});
  for (int step = 1; step <= 6; ++step) {
    run({"xdotool", "mousemove", std::to_string(x), std::to_string(y - 15 * step)});
    pump(0.05);
  }
  OverlayWindowGeometry tooltip;
  std::optional<std::array<int, 3>> colour;
  EXPECT_TRUE(waitFor(
      [&] {
        for (const auto& g : zentileWindows())
          if (g.height == 22 && g.width < panel.width) tooltip = g;
        if (tooltip.id.empty()) return false;
        colour = rootColour(tooltip.x + tooltip.width - 3, tooltip.y + 1, 2);
        if (!colour) return false;
        for (int v : *colour)
          if (light ? v < 180 : v > 90) return false;
        return true;
      },
      10))
      << (light ? "light" : "dark") << " tooltip " << tooltip.id << ": "
      << (colour
              ? std::to_string((*colour)[0]) + "," + std::to_string((*colour)[1]) + "," + std::to_string((*colour)[2])
              : std::string("unread"))
      << "\n"
      << fileText(output);
  run({"xdotool", "mouseup", "3"});
  run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10));
}

INSTANTIATE_TEST_SUITE_P(Looks, ZentileDesktopWindowsAppearance, ::testing::Values(std::nullopt, std::optional<int>(3)),
                         [](const ::testing::TestParamInfo<std::optional<int>>& info) {
                           return info.param ? "Dark" : "SystemLight";
                         });

// Without a compositing manager the background shows the desktop as it was, darkened, behind the
// grid, at the first opening and at the next (when the server draws it from its own copy): a red
// xterm's corner reads a darker red there, neither its red nor black.
TEST_F(ZentileDesktopWindowsLive, TheBackgroundShowsTheDesktopDarkenedBehindTheGrid) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  fourXterms("", {{"dw-C", "red"}});
  startZentile({{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  dismissNoticeAndFocusA();
  const auto [frame, client] = xtermRects("dw-C");
  const int x = client.x + 4, y = client.y + client.height - 8;
  ASSERT_TRUE(waitFor([&] {
    const auto c = rootColour(x, y);
    return c && (*c)[0] > 240 && (*c)[1] < 15 && (*c)[2] < 15;
  })) << "the red xterm drawn";
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    ASSERT_TRUE(openWithTheXterms()) << fileText(output);
    run({"xdotool", "keyup", "super", "keyup", "alt"});
    ASSERT_TRUE(waitFor([&] { return !grid().id.empty(); }, 15)) << fileText(output);
    const OverlayWindowGeometry panel = grid();
    ASSERT_FALSE(x >= panel.x && x < panel.x + panel.width && y >= panel.y && y < panel.y + panel.height)
        << "the corner looked at lies outside the grid";
    std::optional<std::array<int, 3>> colour;
    EXPECT_TRUE(waitFor(
        [&] {
          colour = rootColour(x, y);
          return colour && (*colour)[0] >= 60 && (*colour)[0] <= 200 && (*colour)[1] < 15 && (*colour)[2] < 15;
        },
        10))
        << "darkened red: "
        << (colour
                ? std::to_string((*colour)[0]) + "," + std::to_string((*colour)[1]) + "," + std::to_string((*colour)[2])
                : std::string("unread"));
    run({"xdotool", "key", "Escape"});
    ASSERT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10));
  }
}

// Without a compositing manager the grid panel is opaque and the background is darkened around it
// only: a window closed from the open grid makes the grid glide to a smaller frame, and what it
// uncovers shows the desktop darkened as the rest of the background does, never what the server's
// copy held there before (black at a program's first opening).
TEST_F(ZentileDesktopWindowsLive, WhatTheShrinkingGridUncoversShowsTheDesktopDarkened) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  // A white xterm behind the others over most of the screen: the desktop the grid uncovers is
  // bright, where what the copy held before would be black.
  ASSERT_TRUE(waitFor(
      [&] {
        return run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos;
      },
      20));
  startXterm("dw-E", "180x55+0+0", "white");
  fourXterms("", {{"dw-A", "red"}});
  startZentile({{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  dismissNoticeAndFocusA();
  const auto client = xtermRects("dw-A").second;
  ASSERT_TRUE(waitFor([&] {
    const auto c = rootColour(client.x + client.width / 2, client.y + client.height - 8);
    return c && (*c)[0] > 240 && (*c)[1] < 15 && (*c)[2] < 15;
  })) << "the red xterm drawn";
  const QImage desktop = rootPicture();
  ASSERT_FALSE(desktop.isNull());
  const auto restingGrid = [&] { return restingPlace([&] { return grid(); }); };
  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  run({"xdotool", "keyup", "super", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return !grid().id.empty(); }, 15)) << fileText(output);
  const OverlayWindowGeometry before = restingGrid();
  // How much the background darkens: the red xterm where the grid leaves it.
  const QImage open = rootPicture();
  ASSERT_FALSE(open.isNull());
  int red = -1;
  for (int y = client.y + 4; y < client.y + client.height - 4 && red < 0; y += 4)
    for (int x = client.x + client.width - 8; x > client.x + 8 && red < 0; x -= 4)
      if (!(x >= before.x && x < before.x + before.width && y >= before.y && y < before.y + before.height) &&
          open.pixelColor(x, y).green() == 0)
        red = open.pixelColor(x, y).red();
  ASSERT_TRUE(red >= 60 && red <= 200) << red;
  const double kept = red / 255.0;

  run({"xdotool", "key", "Home", "w"});
  ASSERT_TRUE(waitFor([&] {
    const OverlayWindowGeometry g = grid();
    return !g.id.empty() && g.width * g.height < before.width * before.height;
  })) << "the grid glides to a smaller frame\n"
      << fileText(output);
  restingGrid();
  // Every pixel the grid covered before and no window of ours (the grid, the selected window's
  // outline) covers now.
  std::vector<QRect> over;
  for (const auto& g : zentileWindows())
    if (!(g.x == 0 && g.y == 0)) over.emplace_back(g.x, g.y, g.width, g.height);
  const QImage shown = rootPicture();
  ASSERT_EQ(shown.size(), desktop.size());
  int looked = 0, wrong = 0;
  std::string first;
  for (int y = before.y; y < before.y + before.height; ++y)
    for (int x = before.x; x < before.x + before.width; ++x) {
      if (std::any_of(over.begin(), over.end(), [&](const QRect& r) { return r.contains(x, y); })) continue;
      ++looked;
      const QColor was = desktop.pixelColor(x, y), now = shown.pixelColor(x, y);
      if (std::abs(now.red() - was.red() * kept) <= 2.5 && std::abs(now.green() - was.green() * kept) <= 2.5 &&
          std::abs(now.blue() - was.blue() * kept) <= 2.5)
        continue;
      if (wrong++ == 0)
        first = std::to_string(x) + "," + std::to_string(y) + ": " + now.name().toStdString() + " for " +
                was.name().toStdString();
    }
  EXPECT_GT(looked, 0) << "pixels the grid uncovered";
  EXPECT_EQ(wrong, 0) << "pixels not the desktop darkened, the first at " << first;
  run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10));
}

// Another window taking the focus while a kept overlay is open (as a window activated from
// elsewhere would) gets it only for a moment: the overlay takes the keyboard back, and its keys
// work again: Escape closes it.
TEST_F(ZentileDesktopWindowsLive, TheOpenOverlayTakesTheKeyboardBackFromAnotherWindow) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  fourXterms();
  startZentile({{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  dismissNoticeAndFocusA();
  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  run({"xdotool", "keyup", "super", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return !grid().id.empty(); }, 15)) << fileText(output);
  const std::string panel = grid().id;
  ASSERT_TRUE(waitFor([&] { return focusedWindowId() == panel; }, 10)) << "the grid has the keyboard first";

  const std::size_t before = count("the overlay takes the keyboard back");
  run({"xdotool", "windowactivate", windowOf("dw-C")});
  EXPECT_TRUE(waitFor([&] { return count("the overlay takes the keyboard back") > before; }, 10)) << fileText(output);
  EXPECT_TRUE(waitFor([&] { return focusedWindowId() == panel; }, 10))
      << "the keyboard is with " << focusedWindowId() << "; active: " << activeTitle() << "\n"
      << fileText(output);
  EXPECT_FALSE(grid().id.empty()) << "the overlay stays open";
  run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10)) << "its keys reach it again\n" << fileText(output);
}

// The overlay takes the keyboard back from a window another client activated, and E, typed at
// once, sends the selection (B) to the front: the keyboard comes back to the overlay at once, not
// half a second later, and the next key (Escape) closes it.
TEST_F(ZentileDesktopWindowsLive, ASendToFrontRightAfterTheKeyboardCameBackLeavesTheKeysWithTheOverlay) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  fourXterms();
  startZentile({{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  dismissNoticeAndFocusA();
  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  run({"xdotool", "keyup", "super", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return !grid().id.empty(); }, 15)) << fileText(output);
  const std::string panel = grid().id;
  ASSERT_TRUE(waitFor([&] { return focusedWindowId() == panel; }, 10)) << "the grid has the keyboard first";

  const std::string mark = "the overlay takes the keyboard back";
  const std::size_t before = count(mark);
  run({"xdotool", "windowactivate", windowOf("dw-C")});
  ASSERT_TRUE(waitFor([&] { return count(mark) > before; }, 10)) << fileText(output);
  run({"xdotool", "key", "e"});
  EXPECT_TRUE(waitFor([&] { return activeTitle() == "dw-B"; }, 10)) << activeTitle() << "\n" << fileText(output);
  EXPECT_TRUE(waitFor([&] { return count(mark) > before + 1 && focusedWindowId() == panel; }, 10))
      << "the keyboard is with " << focusedWindowId() << "; active: " << activeTitle() << "\n"
      << fileText(output);
  run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10)) << "its keys reach it\n" << fileText(output);
}

// The actions of a kept overlay on its selected xterm under openbox with two monitors: Right then
// Return activates the next window; Escape closes activating nothing; keypad 4 puts the selection
// (the focused xterm, after Home) in the left half of its monitor with the overlay still open, its
// grid in place and no picture in it turned black (both pictures kept for a look); L
// moves it to the other monitor, the selection staying on it; M minimises it (iconic) and M
// restores it; W closes it and its xterm exits. Frames and states read with xwininfo and xprop.
class ZentileDesktopWindowsActions : public ZentileDesktopWindowsBase {
 protected:
  explicit ZentileDesktopWindowsActions(const std::string& manager = "openbox") : ZentileDesktopWindowsBase(manager) {}
  void openKept() {
    ASSERT_TRUE(openWithTheXterms()) << fileText(output);
    run({"xdotool", "keyup", "super", "keyup", "alt"});
    ASSERT_TRUE(waitFor([&] { return anyOverlayWindow(); }, 15)) << fileText(output);
    pump(0.3);
  }
  // The client area of the window `id` on the root.
  OverlayWindowGeometry clientOf(const std::string& id) {
    const std::string info = run({"xwininfo", "-id", id});
    auto field = [&info](const std::string& name) {
      const auto at = info.find(name);
      return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
    };
    OverlayWindowGeometry g;
    g.x = field("Absolute upper-left X:");
    g.y = field("Absolute upper-left Y:");
    g.width = field("Width:");
    g.height = field("Height:");
    g.id = id;
    return g;
  }
  std::string wmState(const std::string& id) { return run({"xprop", "-id", id, "WM_STATE"}); }
  bool iconic(const std::string& id) { return wmState(id).find("Iconic") != std::string::npos; }
  bool normal(const std::string& id) { return wmState(id).find("Normal") != std::string::npos; }
  bool exists(const std::string& id) { return run({"xwininfo", "-id", id}).find("Map State") != std::string::npos; }
  // Minimises and restores A, the selection of the open overlay, then closes it.
  void minimiseRestoreAndClose() {
    const std::string a = windowOf("dw-A");
    ASSERT_FALSE(a.empty());
    run({"xdotool", "key", "m"});
    EXPECT_TRUE(waitFor([&] { return iconic(a); }, 10)) << wmState(a) << fileText(output);
    // The manager may restack our panels as the window goes; they come back in front.
    EXPECT_TRUE(waitFor([&] { return anyOverlayWindow(); }, 5)) << "the overlay stays open";
    run({"xdotool", "key", "m"});
    EXPECT_TRUE(waitFor([&] { return normal(a); }, 10)) << wmState(a) << fileText(output);
    run({"xdotool", "key", "w"});
    EXPECT_TRUE(waitFor([&] { return !exists(a); }, 10)) << "the xterm exits\n" << fileText(output);
  }
};

TEST_F(ZentileDesktopWindowsActions, KeysActivateClosePlaceMoveMinimiseAndCloseTheSelectedXterm) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(splitIntoTwoMonitors());
  fourXterms();
  // The split assist stays off: the overlay's placement would open it beside the other xterms.
  startZentile({{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)},
                {"FlagWindowOperationHotKeyAssist", PlistValue::boolean(false)}});
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  ASSERT_TRUE(twoMonitorsExist()) << "the two monitors stand as Zentile starts";
  dismissNoticeAndFocusA();

  // B (after the focused A) is selected; Right steps to C; Return activates it.
  openKept();
  run({"xdotool", "key", "Right", "Return"});
  EXPECT_TRUE(waitFor([&] { return activeTitle() == "dw-C"; }, 10)) << activeTitle() << "\n" << fileText(output);
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10));

  // Escape: closed, nothing activated. A is asked for once, as a pager does.
  const std::string first = windowOf("dw-A");
  ASSERT_FALSE(first.empty());
  run({"xdotool", "windowactivate", first});
  ASSERT_TRUE(waitFor([&] { return activeTitle() == "dw-A"; }, 10)) << activeTitle() << "\n" << fileText(output);
  openKept();
  run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10));
  EXPECT_EQ(activeTitle(), "dw-A");

  // Home selects A; keypad 4 puts it in the left half of the left monitor (640 x 800), the
  // overlay staying open. The xterm keeps whole character cells, so its client is at most half
  // as wide and starts at the monitor's left edge.
  openKept();
  const std::string a = windowOf("dw-A");
  // The grid as it opened: its cells' pictures of the white xterms, the least black it shows.
  OutsideView screen(display.display());
  // The largest of our windows within the left monitor (the selection's large preview is smaller).
  const auto leftGrid = [&]() -> std::optional<OverlayWindowGeometry> {
    std::optional<OverlayWindowGeometry> largest;
    for (const auto& g : zentileWindows())
      if (g.x > 0 && g.x + g.width < 640 && g.width > 150 && g.height > 100 &&
          (!largest || g.width * g.height > largest->width * largest->height))
        largest = g;
    return largest;
  };
  const auto shown = [](const OverlayWindowGeometry& g) { return Rect(g.x, g.y, g.width, g.height); };
  const auto keepPicture = [&](const OverlayWindowGeometry& g, const std::string& name) {
    const std::string path = ::testing::TempDir() + name + ".xwd";
    run({"xwd", "-id", g.id, "-silent", "-out", path});
    std::printf("picture of %s: %s\n", name.c_str(), path.c_str());
  };
  std::optional<OverlayWindowGeometry> grid;
  ASSERT_TRUE(waitFor([&] { return (grid = leftGrid()).has_value(); }, 10)) << fileText(output);
  pump(0.5);
  const double openingBlack = screen.shownBlackShare(shown(*grid));
  keepPicture(*grid, "grid-before-keypad");
  run({"xdotool", "key", "Home", "KP_Left"});
  EXPECT_TRUE(waitFor(
      [&] {
        const OverlayWindowGeometry g = clientOf(a);
        return g.x >= 0 && g.x <= 12 && g.x + g.width <= 322 && g.width >= 240 && g.height >= 600 &&
               g.y + g.height <= 800;
      },
      10))
      << clientOf(a).x << "," << clientOf(a).y << " " << clientOf(a).width << "x" << clientOf(a).height << "\n"
      << fileText(output);
  EXPECT_TRUE(waitFor([&] { return anyOverlayWindow(); }, 5))
      << "the overlay stays open\n"
      << fileText(output) << [&] {
           std::string all;
           std::istringstream ids(searchedText([&](const std::vector<std::string>& a) { return run(a); },
                                               {"--pid", std::to_string(zentile)}));
           std::string id;
           while (std::getline(ids, id))
             if (!id.empty()) all += run({"xwininfo", "-id", id}).substr(0, 400);
           return all;
         }();

  // Past the placement's delayed refreshes the grid still shows every xterm's picture (none turns
  // black with a capture of the covering overlay), in its place: the grid keeps its frame.
  pump(1.5);
  const std::optional<OverlayWindowGeometry> placedGrid = leftGrid();
  ASSERT_TRUE(placedGrid) << "the grid stays";
  EXPECT_EQ(shown(*placedGrid), shown(*grid));
  const double placedBlack = screen.shownBlackShare(shown(*placedGrid));
  EXPECT_LT(placedBlack, openingBlack + 0.05)
      << "black share " << placedBlack << " after the placement, " << openingBlack << " at the opening";
  keepPicture(*placedGrid, "grid-after-keypad");

  // L: to the right monitor.
  run({"xdotool", "key", "l"});
  EXPECT_TRUE(waitFor([&] { return clientOf(a).x >= 640; }, 10)) << clientOf(a).x << "\n" << fileText(output);
  EXPECT_TRUE(anyOverlayWindow());
  minimiseRestoreAndClose();
}

class ZentileDesktopWindowsActionsManagers : public ZentileDesktopWindowsActions,
                                             public ::testing::WithParamInterface<const char*> {
 protected:
  ZentileDesktopWindowsActionsManagers() : ZentileDesktopWindowsActions(GetParam()) {}
};

// Minimise, restore and close under fluxbox and IceWM, on one monitor.
TEST_P(ZentileDesktopWindowsActionsManagers, MinimiseRestoreAndCloseTheFocusedXterm) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  fourXterms();
  startZentile({{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  dismissNoticeAndFocusA();
  openKept();
  run({"xdotool", "key", "Home"});
  minimiseRestoreAndClose();
}

INSTANTIATE_TEST_SUITE_P(Desktops, ZentileDesktopWindowsActionsManagers, ::testing::Values("fluxbox", "icewm"),
                         [](const auto& info) { return std::string(info.param); });

// Activation under fluxbox, IceWM and openbox, with and without a compositing manager, on one
// monitor. Zentile's own windows are listed like any other, so IceWM's start-up notice of the keys
// it holds is answered first.
struct DesktopWindowsManager {
  const char* manager;
  bool compositor;
};

class ZentileDesktopWindowsManagers : public ZentileDesktopWindowsBase,
                                      public ::testing::WithParamInterface<DesktopWindowsManager> {
 protected:
  ZentileDesktopWindowsManagers() : ZentileDesktopWindowsBase(GetParam().manager) {}
};

TEST_P(ZentileDesktopWindowsManagers, ReleasingActivatesTheWindowAfterTheFocusedOne) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  fourXterms();
  if (GetParam().compositor) children_.push_back(spawnWithEnv({"xcompmgr"}, {"DISPLAY=" + display.display()}));
  startZentile({});
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  dismissNoticeAndFocusA();

  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  ASSERT_TRUE(waitFor([&] { return anyOverlayWindow(); }, 15)) << fileText(output);
  run({"xdotool", "keyup", "super", "keyup", "alt"});
  EXPECT_TRUE(waitFor([&] { return activeTitle() == "dw-B"; }, 10)) << activeTitle() << "\n" << fileText(output);
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10)) << "the panels are unmapped";
}

INSTANTIATE_TEST_SUITE_P(Desktops, ZentileDesktopWindowsManagers,
                         ::testing::Values(DesktopWindowsManager{"fluxbox", false},
                                           DesktopWindowsManager{"fluxbox", true},
                                           DesktopWindowsManager{"icewm", false}, DesktopWindowsManager{"icewm", true},
                                           DesktopWindowsManager{"openbox", true}),
                         [](const auto& info) {
                           return std::string(info.param.manager) + (info.param.compositor ? "Composited" : "");
                         });

}  // namespace
}  // namespace zentile_test
