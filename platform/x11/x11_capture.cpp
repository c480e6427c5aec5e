#include "platform/x11/x11_capture.h"

#include "platform/x11/x11_shm_image.h"

#include <xcb/composite.h>
#include <xcb/render.h>

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace platform::x11 {

namespace {

// 24- and 32-bit TrueColor images come as 32 bits per pixel, blue first: Qt's RGB32/ARGB32 layout on
// a little-endian machine. Other depths are not captured.
QImage fromGetImage(xcb_connection_t* x, xcb_drawable_t drawable, int sx, int sy, int w, int h, int depth,
                    bool keepBuffer = false) {
  if (w <= 0 || h <= 0 || (depth != 24 && depth != 32)) return {};
  // Large images come through shared memory when the server is on this machine.
  if (QImage shared = shmGetImage(x, drawable, sx, sy, w, h, depth, keepBuffer); !shared.isNull()) return shared;
  Reply<xcb_get_image_reply_t> r{xcb_get_image_reply(
      x,
      xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, static_cast<std::int16_t>(sx),
                    static_cast<std::int16_t>(sy), static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), ~0u),
      nullptr)};
  if (!r) return {};
  const int length = xcb_get_image_data_length(r.get());
  const int stride = length / h;
  if (stride < w * 4) return {};
  const QImage view(xcb_get_image_data(r.get()), w, h, stride,
                    depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  return view.copy();  // the reply's buffer goes away with it
}

// A one-bit image of a bitmap, in the server's bitmap layout: whether the pixel at (x, y) is set.
class BitmapBits {
 public:
  BitmapBits(xcb_connection_t* x, xcb_pixmap_t bitmap, int w, int h) {
    const xcb_setup_t* setup = xcb_get_setup(x);
    lsbFirst_ = setup->bitmap_format_bit_order == XCB_IMAGE_ORDER_LSB_FIRST;
    // Bytes within a scanline unit come in the image byte order.
    const int unitBytes = setup->bitmap_format_scanline_unit / 8;
    swap_ = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST && unitBytes > 1 ? unitBytes - 1 : 0;
    r_.reset(xcb_get_image_reply(x,
                                 xcb_get_image(x, XCB_IMAGE_FORMAT_XY_PIXMAP, bitmap, 0, 0,
                                               static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), 1u),
                                 nullptr));
    if (r_ && h > 0) stride_ = xcb_get_image_data_length(r_.get()) / h;
    if (stride_ * 8 < w) r_.reset();
  }
  bool valid() const { return r_ != nullptr; }
  bool at(int x, int y) const {
    const std::uint8_t byte = xcb_get_image_data(r_.get())[y * stride_ + ((x / 8) ^ swap_)];
    return ((lsbFirst_ ? byte >> (x % 8) : byte >> (7 - x % 8)) & 1) != 0;
  }

 private:
  Reply<xcb_get_image_reply_t> r_;
  int stride_ = 0, swap_ = 0;
  bool lsbFirst_ = true;
};

Rect rootBounds(xcb_connection_t* x, xcb_window_t root) {
  Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(x, xcb_get_geometry(x, root), nullptr)};
  return g ? Rect(0, 0, g->width, g->height) : Rect();
}

// A window inside a redirected top-level one (a client in its manager's frame), `w` x `h` with its
// border `b`, cut from that one's pixmap, which holds it whole also where it reaches past the
// screen's edges; null when there is none to read.
QImage fromTopLevelPixmap(Connection& c, xcb_window_t window, int w, int h, int b) {
  xcb_connection_t* x = c.xcb();
  xcb_window_t top = window;
  for (int depth = 0; depth < 16; ++depth) {
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(x, xcb_query_tree(x, top), nullptr)};
    if (!tree) return {};
    if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) break;
    top = tree->parent;
  }
  if (top == window) return {};
  const xcb_pixmap_t pixmap = xcb_generate_id(x);
  const xcb_void_cookie_t nameAsked = xcb_composite_name_window_pixmap_checked(x, top, pixmap);
  const auto geometryAsked = xcb_get_geometry(x, top);
  const auto inTopAsked = xcb_translate_coordinates(x, window, top, 0, 0);
  xcb_generic_error_t* err = xcb_request_check(x, nameAsked);
  const bool named = err == nullptr;
  std::free(err);
  Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(x, geometryAsked, nullptr)};
  Reply<xcb_translate_coordinates_reply_t> inTop{xcb_translate_coordinates_reply(x, inTopAsked, nullptr)};
  const std::shared_ptr<void> freePixmap(nullptr, [x, pixmap, named](void*) {
    if (named) xcb_free_pixmap(x, pixmap);
  });
  if (!named || !g || !inTop) return {};
  // The pixmap's origin is the outer corner of the top-level one's border.
  const int tb = g->border_width;
  const Rect inPixmap(inTop->dst_x + tb - b, inTop->dst_y + tb - b, w, h);
  const Rect kept = rectIntersection(inPixmap, Rect(0, 0, g->width + 2 * tb, g->height + 2 * tb));
  if (rectIsEmpty(kept)) return {};
  QImage part = fromGetImage(x, pixmap, int(kept.origin.x), int(kept.origin.y), int(kept.size.width),
                             int(kept.size.height), g->depth);
  if (part.isNull() || (part.width() == w && part.height() == h)) return part;
  QImage whole(w, h, QImage::Format_ARGB32_Premultiplied);
  whole.fill(Qt::transparent);
  QPainter painter(&whole);
  painter.drawImage(int(kept.origin.x - inPixmap.origin.x), int(kept.origin.y - inPixmap.origin.y), part);
  painter.end();
  return whole;
}

}  // namespace

QImage readHintsIcon(Connection& c, xcb_window_t window) {
  // WM_HINTS: flags, input, initial state, icon pixmap, icon window, icon x and y, icon mask, group.
  constexpr std::uint32_t kIconPixmapHint = 1u << 2, kIconMaskHint = 1u << 5;
  const std::vector<std::uint32_t> hints = c.cardinals(window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 9);
  if (hints.size() < 8 || !(hints[0] & kIconPixmapHint) || hints[3] == XCB_NONE) return {};
  xcb_connection_t* x = c.xcb();
  const xcb_pixmap_t pixmap = hints[3];
  const xcb_pixmap_t mask = (hints[0] & kIconMaskHint) ? hints[7] : XCB_NONE;
  Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(x, xcb_get_geometry(x, pixmap), nullptr)};
  // An icon larger than any task bar draws is no icon (nor is a pixmap that went away).
  if (!g || g->width == 0 || g->height == 0 || g->width > 512 || g->height > 512) return {};
  const int w = g->width, h = g->height;
  QImage image;
  if (g->depth == 1) {
    const BitmapBits bits(x, pixmap, w, h);
    if (!bits.valid()) return {};
    image = QImage(w, h, QImage::Format_ARGB32);
    for (int yy = 0; yy < h; ++yy) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(yy));
      for (int xx = 0; xx < w; ++xx) line[xx] = bits.at(xx, yy) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
  } else {
    // A 24-bit pixmap reads as opaque (its pad byte is no alpha); other depths are not read.
    image = fromGetImage(x, pixmap, 0, 0, w, h, g->depth).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return {};
  }
  if (mask != XCB_NONE) {
    const BitmapBits cut(x, mask, w, h);
    if (cut.valid()) {
      for (int yy = 0; yy < h; ++yy) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(yy));
        for (int xx = 0; xx < w; ++xx)
          if (!cut.at(xx, yy)) line[xx] = qRgba(0, 0, 0, 0);
      }
    }
  }
  return image;
}

// The pixels of a root rectangle; `keepBuffer`: a picture of the whole rectangle may reuse the
// buffer of the last one of its size.
QImage rootAreaImage(Connection& c, const Rect& rootRect, bool keepBuffer);

QImage captureWindow(Connection& c, xcb_window_t frame, bool composited) {
  xcb_connection_t* x = c.xcb();
  // The window's facts, and where the windows are redirected its pixmap, asked together: one wait
  // for the server rather than one for each (a grid of a hundred windows asks them all in turn).
  const bool named = composited && c.hasComposite();
  const auto attrsAsked = xcb_get_window_attributes(x, frame);
  const auto geometryAsked = xcb_get_geometry(x, frame);
  const auto originAsked = xcb_translate_coordinates(x, frame, c.root(), 0, 0);
  const xcb_pixmap_t pixmap = named ? xcb_generate_id(x) : XCB_NONE;
  // Named only for a redirected window (a top-level one); BadMatch otherwise.
  const xcb_void_cookie_t nameAsked =
      named ? xcb_composite_name_window_pixmap_checked(x, frame, pixmap) : xcb_void_cookie_t{0};
  // The screen's edges, for a window read from within a redirected one.
  const auto rootAsked = xcb_get_geometry(x, c.root());
  Reply<xcb_get_window_attributes_reply_t> attrs{xcb_get_window_attributes_reply(x, attrsAsked, nullptr)};
  Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(x, geometryAsked, nullptr)};
  Reply<xcb_translate_coordinates_reply_t> origin{xcb_translate_coordinates_reply(x, originAsked, nullptr)};
  Reply<xcb_get_geometry_reply_t> rootGeometry{xcb_get_geometry_reply(x, rootAsked, nullptr)};
  bool pixmapNamed = false;
  if (named) {
    xcb_generic_error_t* err = xcb_request_check(x, nameAsked);
    pixmapNamed = err == nullptr;
    std::free(err);
  }
  // Freed when done with, whichever way this ends.
  const std::shared_ptr<void> freePixmap(nullptr, [x, pixmap, pixmapNamed](void*) {
    if (pixmapNamed) xcb_free_pixmap(x, pixmap);
  });
  if (!attrs || attrs->map_state != XCB_MAP_STATE_VIEWABLE || !g || !origin) return {};
  const int w = g->width + 2 * g->border_width, h = g->height + 2 * g->border_width;
  const double b = g->border_width;

  // Where nothing redirects the windows, a window's own image is undefined where another covers it
  // (the server leaves it black) and where a child of another depth draws (a 32-bit client in a
  // manager's frame): the screen's pixels over the window are taken instead, as the
  // desktop-windows overlay pictures each display, so covered parts show what covers them and
  // off-screen parts stay transparent. The X border some managers draw round the frame (fluxbox)
  // is among them.
  if (!named) return rootAreaImage(c, Rect(origin->dst_x - b, origin->dst_y - b, w, h), false);

  if (pixmapNamed) {
    QImage image = fromGetImage(x, pixmap, 0, 0, w, h, g->depth);
    if (!image.isNull()) return image;
  }
  // A window inside a redirected one is read from its own image, which the server keeps whole
  // there, where it lies wholly on the screen: the server refuses an image reaching outside it. One
  // reaching past the screen's edges (or with a border) is cut from the top-level one's pixmap.
  const Rect screen = rootGeometry ? Rect(0, 0, rootGeometry->width, rootGeometry->height) : Rect();
  const Rect inRoot(origin->dst_x, origin->dst_y, g->width, g->height);
  if (g->border_width > 0 || !rectContainsRect(screen, inRoot))
    if (QImage whole = fromTopLevelPixmap(c, frame, w, h, int(b)); !whole.isNull()) return whole;
  if (g->border_width > 0) return rootAreaImage(c, Rect(origin->dst_x - b, origin->dst_y - b, w, h), false);
  const Rect visible = rectIntersection(inRoot, screen);
  if (rectIsEmpty(visible)) return {};
  const int vx = int(visible.origin.x - inRoot.origin.x), vy = int(visible.origin.y - inRoot.origin.y);
  QImage part = fromGetImage(x, frame, vx, vy, int(visible.size.width), int(visible.size.height), g->depth);
  if (part.isNull()) return {};
  if (part.width() == g->width && part.height() == g->height) return part;
  QImage whole(g->width, g->height, QImage::Format_ARGB32_Premultiplied);
  whole.fill(Qt::transparent);
  QPainter painter(&whole);
  painter.drawImage(vx, vy, part);
  painter.end();
  return whole;
}

QImage captureRootArea(Connection& c, const Rect& rootRect) { return rootAreaImage(c, rootRect, true); }

QImage rootAreaImage(Connection& c, const Rect& rootRect, bool keepBuffer) {
  xcb_connection_t* x = c.xcb();
  const Rect area = rectStandardize(rootRect);
  const Rect visible = rectIntersection(area, rootBounds(x, c.root()));
  if (rectIsEmpty(visible)) return {};
  // A whole display's picture keeps its buffer for the next opening's.
  QImage part = fromGetImage(x, c.root(), int(visible.origin.x), int(visible.origin.y), int(visible.size.width),
                             int(visible.size.height), c.screen()->root_depth, keepBuffer && visible == area);
  if (part.isNull() || visible == area) return part;
  QImage whole(int(area.size.width), int(area.size.height), QImage::Format_ARGB32_Premultiplied);
  whole.fill(Qt::transparent);
  QPainter painter(&whole);
  painter.drawImage(int(visible.origin.x - area.origin.x), int(visible.origin.y - area.origin.y), part);
  painter.end();
  return whole;
}

xcb_pixmap_t holdRootArea(Connection& c, const Rect& rootRect, const Rect& shown, const std::vector<Rect>& parts,
                          Rect& held, xcb_void_cookie_t& copied,
                          const std::function<xcb_pixmap_t(const Rect& held)>& kept, xcb_connection_t* copyOn) {
  xcb_connection_t* x = copyOn ? copyOn : c.xcb();
  held = rectIntersection(rectStandardize(rootRect), shown);
  if (rectIsEmpty(held)) return XCB_NONE;
  // The parts as clip rectangles of the copy, in the pixmap's coordinates.
  std::vector<xcb_rectangle_t> clip;
  for (const Rect& part : parts) {
    const Rect inHeld = rectIntersection(rectStandardize(part), held);
    if (rectIsEmpty(inHeld)) continue;
    clip.push_back(xcb_rectangle_t{static_cast<std::int16_t>(inHeld.origin.x - held.origin.x),
                                   static_cast<std::int16_t>(inHeld.origin.y - held.origin.y),
                                   static_cast<std::uint16_t>(inHeld.size.width),
                                   static_cast<std::uint16_t>(inHeld.size.height)});
  }
  if (!parts.empty() && clip.empty()) return XCB_NONE;
  xcb_pixmap_t pixmap = kept ? kept(held) : XCB_NONE;
  if (pixmap == XCB_NONE) {
    pixmap = xcb_generate_id(x);
    xcb_create_pixmap(x, c.screen()->root_depth, pixmap, c.root(), static_cast<std::uint16_t>(held.size.width),
                      static_cast<std::uint16_t>(held.size.height));
  }
  // The windows' contents too, not only the root's own background.
  const xcb_gcontext_t gc = xcb_generate_id(x);
  const std::uint32_t values[] = {XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS};
  xcb_create_gc(x, gc, pixmap, XCB_GC_SUBWINDOW_MODE, values);
  if (!clip.empty())
    xcb_set_clip_rectangles(x, XCB_CLIP_ORDERING_UNSORTED, gc, 0, 0, static_cast<std::uint32_t>(clip.size()),
                            clip.data());
  copied = xcb_copy_area_checked(
      x, c.root(), pixmap, gc, static_cast<std::int16_t>(held.origin.x), static_cast<std::int16_t>(held.origin.y), 0, 0,
      static_cast<std::uint16_t>(held.size.width), static_cast<std::uint16_t>(held.size.height));
  xcb_free_gc(x, gc);
  xcb_flush(x);
  return pixmap;
}

QImage readHeldArea(Connection& c, xcb_pixmap_t pixmap, const Rect& area) {
  return fromGetImage(c.xcb(), pixmap, int(area.origin.x), int(area.origin.y), int(area.size.width),
                      int(area.size.height), c.screen()->root_depth);
}

namespace {

// The RENDER picture format of the root's visual; 0 without RENDER.
xcb_render_pictformat_t rootVisualFormat(Connection& c) {
  xcb_connection_t* x = c.xcb();
  const xcb_query_extension_reply_t* render = xcb_get_extension_data(x, &xcb_render_id);
  if (!render || !render->present) return 0;
  Reply<xcb_render_query_pict_formats_reply_t> formats{
      xcb_render_query_pict_formats_reply(x, xcb_render_query_pict_formats(x), nullptr)};
  if (!formats) return 0;
  const xcb_visualid_t visual = c.screen()->root_visual;
  for (auto screens = xcb_render_query_pict_formats_screens_iterator(formats.get()); screens.rem;
       xcb_render_pictscreen_next(&screens))
    for (auto depths = xcb_render_pictscreen_depths_iterator(screens.data); depths.rem;
         xcb_render_pictdepth_next(&depths))
      for (auto visuals = xcb_render_pictdepth_visuals_iterator(depths.data); visuals.rem;
           xcb_render_pictvisual_next(&visuals))
        if (visuals.data->visual == visual) return visuals.data->format;
  return 0;
}

}  // namespace

namespace {

// The root visual's RENDER format, asked once per connection: the formats do not change while it
// lives. 0 without RENDER.
xcb_render_pictformat_t rootVisualFormatOnce(Connection& c) {
  static std::mutex lock;
  static xcb_connection_t* asked = nullptr;
  static xcb_render_pictformat_t format = 0;
  std::lock_guard guard(lock);
  if (asked != c.xcb()) {
    format = rootVisualFormat(c);
    asked = c.xcb();
  }
  return format;
}

}  // namespace

bool darkenHeldParts(Connection& c, xcb_pixmap_t pixmap, const std::vector<xcb_rectangle_t>& parts, double dim) {
  const xcb_render_pictformat_t format = rootVisualFormatOnce(c);
  if (format == 0) return false;
  if (parts.empty() || dim <= 0) return true;
  xcb_connection_t* x = c.xcb();
  const xcb_render_picture_t picture = xcb_generate_id(x);
  xcb_render_create_picture(x, picture, pixmap, format, 0, nullptr);
  // Black over with the alpha premultiplied: each channel becomes (1 - dim) of what it was, as a
  // painter's black fill of that alpha over the picture gives.
  const auto alpha = static_cast<std::uint16_t>(std::clamp(dim, 0.0, 1.0) * 0xffff + 0.5);
  const xcb_render_color_t black{0, 0, 0, alpha};
  xcb_render_fill_rectangles(x, XCB_RENDER_PICT_OP_OVER, picture, black, static_cast<std::uint32_t>(parts.size()),
                             parts.data());
  xcb_render_free_picture(x, picture);
  return true;
}

bool showHeldAsBackground(Connection& c, xcb_pixmap_t pixmap, const Size& size, xcb_window_t window, double dim,
                          const std::vector<xcb_rectangle_t>* parts) {
  xcb_connection_t* x = c.xcb();
  Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr)};
  // A background pixmap must have the window's depth; one of another size would be tiled.
  if (!g || g->depth != c.screen()->root_depth || g->width != size.width || g->height != size.height) return false;
  const std::vector<xcb_rectangle_t> all{
      {0, 0, static_cast<std::uint16_t>(size.width), static_cast<std::uint16_t>(size.height)}};
  if (!darkenHeldParts(c, pixmap, parts ? *parts : all, dim)) return false;
  xcb_change_window_attributes(x, window, XCB_CW_BACK_PIXMAP, &pixmap);
  xcb_clear_area(x, 0, window, 0, 0, 0, 0);
  xcb_flush(x);
  return true;
}

void clearHeldBackground(Connection& c, xcb_window_t window) {
  xcb_connection_t* x = c.xcb();
  const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
  // Checked and dropped: a window gone meanwhile answers with an error nobody needs to hear of.
  xcb_discard_reply(x, xcb_change_window_attributes_checked(x, window, XCB_CW_BACK_PIXMAP, &none).sequence);
}

}  // namespace platform::x11
