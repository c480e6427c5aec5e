// The picture one of our own windows shows at its map: its background pixmap, which the server
// paints into the window as it maps it, before it sends the expose the toolkit waits for to draw.
// Sent on the toolkit's connection, so that the picture is in place before the toolkit's map
// request and goes only after it. The picture is drawn into memory shared with the server, whose
// pixmap over it costs no copy (a panel's picture is megabytes); the memory is kept for the next
// picture, so that drawing it touches no fresh pages, until a long closing lets it go (a picture
// to wait past that is copied by the server into a pixmap of its own first). A window shown past
// the manager may be mapped ahead of the toolkit's show, which asks the server a question before
// its map request.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shape.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_log.h"
#include "platform/x11/x11_services.h"
#include "platform/x11/x11_shm_image.h"

namespace platform::x11 {

xcb_connection_t* ownWindowsConnection(Connection& own) {
  if (auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
    if (xcb_connection_t* c = app->connection()) return c;
  return own.xcb();
}

namespace {

// Whether the server takes `depth` as 32 bits a pixel in our byte order, the layout of a QImage of
// 32-bit pixels: then the picture's lines go as they are.
bool takesImageLines(xcb_connection_t* c, std::uint8_t depth) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
    if (f.data->depth == depth) return f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
  return false;
}

// A segment of memory shared with the server of the canvas's connection, which pixmaps can be
// made over. Counted are the canvas images alive over it: one let go while images are goes with the
// last of them.
struct CanvasSegment {
  xcb_connection_t* connection = nullptr;
  xcb_shm_seg_t segment = 0;
  uchar* memory = nullptr;
  std::size_t bytes = 0;
  int images = 0;
  bool letGo = false;
};

// The canvas: its current segment, kept and grown, on one connection. Main thread only, the
// canvas images' ends as well.
struct Canvas {
  xcb_connection_t* connection = nullptr;
  bool asked = false, sharesPixmaps = false;
  CanvasSegment* current = nullptr;
  // Server-side detaches of segments whose last image went since the last call on the connection.
  std::vector<xcb_shm_seg_t> owedDetaches;
};

Canvas& canvas() {
  static Canvas c;
  return c;
}

// Our side of the memory goes at once, the server's at the next call on the connection; a window's
// pixmap over the segment keeps the server's until the pixmap goes.
void dropSegment(Canvas& canvas, CanvasSegment* s) {
  ::shmdt(s->memory);
  if (s->connection == canvas.connection) canvas.owedDetaches.push_back(s->segment);
  delete s;
}

void letGo(Canvas& canvas) {
  CanvasSegment* s = std::exchange(canvas.current, nullptr);
  if (!s) return;
  s->letGo = true;
  if (s->images == 0) dropSegment(canvas, s);
}

void sendOwedDetaches(Canvas& canvas) {
  for (const xcb_shm_seg_t segment : canvas.owedDetaches) xcb_shm_detach(canvas.connection, segment);
  canvas.owedDetaches.clear();
}

void canvasImageGone(void* info) {
  auto* s = static_cast<CanvasSegment*>(info);
  if (--s->images == 0 && s->letGo) dropSegment(canvas(), s);
}

// Whether the canvas can be had on `c`: its server makes shared pixmaps, asked once, and no
// segment failed to attach.
bool sharesPixmaps(Canvas& canvas, xcb_connection_t* c) {
  if (canvas.connection != c) {
    // The old connection's server detached its segments as it closed.
    letGo(canvas);
    canvas.owedDetaches.clear();
    canvas.connection = c;
    canvas.asked = false;
  }
  sendOwedDetaches(canvas);
  if (canvas.asked) return canvas.sharesPixmaps;
  canvas.asked = true;
  canvas.sharesPixmaps = serverSharesPixmaps(c);
  return canvas.sharesPixmaps;
}

// The canvas's segment, `bytes` at least, attached on both sides; null when it cannot be.
CanvasSegment* sharedMemory(Canvas& canvas, xcb_connection_t* c, std::size_t bytes) {
  if (canvas.current && canvas.current->bytes >= bytes) return canvas.current;
  letGo(canvas);
  sendOwedDetaches(canvas);
  xcb_shm_seg_t segment = 0;
  void* attached = nullptr;
  if (!attachShmSegment(c, bytes, segment, attached)) {
    canvas.sharesPixmaps = false;
    return nullptr;
  }
  canvas.current = new CanvasSegment{c, segment, static_cast<uchar*>(attached), bytes};
  return canvas.current;
}

// The depth of each window given a picture, asked once (a window keeps its depth).
std::uint8_t windowDepth(xcb_connection_t* c, std::uint32_t window) {
  static std::map<std::uint32_t, std::uint8_t> depths;
  const auto known = depths.find(window);
  if (known != depths.end()) return known->second;
  Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr)};
  if (!g) return 0;
  return depths[window] = g->depth;
}

}  // namespace

QImage X11UiServices::ownWindowPictureCanvas(const QSize& size, QImage::Format format) {
  xcb_connection_t* c = ownWindowsConnection(c_);
  const auto bytes = std::size_t(size.width()) * std::size_t(size.height()) * 4;
  if (c && bytes > 0 && (format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32) &&
      sharesPixmaps(canvas(), c))
    if (CanvasSegment* s = sharedMemory(canvas(), c, bytes)) {
      ++s->images;
      return QImage(s->memory, size.width(), size.height(), size.width() * 4, format, canvasImageGone, s);
    }
  return QImage(size, format);
}

void X11UiServices::releaseOwnWindowPictureCanvas() {
  Canvas& shared = canvas();
  if (!shared.connection || shared.connection != ownWindowsConnection(c_)) return;
  letGo(shared);
  sendOwedDetaches(shared);
  xcb_flush(shared.connection);
}

void X11UiServices::setOwnWindowPicture(std::uint32_t windowNumber, const QImage& picture) {
  givePicture(windowNumber, picture, false);
}

void X11UiServices::setOwnWindowPictureKept(std::uint32_t windowNumber, const QImage& picture) {
  givePicture(windowNumber, picture, true);
}

void X11UiServices::givePicture(std::uint32_t windowNumber, const QImage& picture, bool kept) {
  if (windowNumber == 0) return;
  xcb_connection_t* c = ownWindowsConnection(c_);
  if (!c) return;
  if (picture.isNull()) {
    const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
    xcb_change_window_attributes(c, windowNumber, XCB_CW_BACK_PIXMAP, &none);
    xcb_flush(c);
    return;
  }
  const std::uint8_t depth = windowDepth(c, windowNumber);
  if (depth == 0) {
    qCWarning(lcX11) << "no window" << windowNumber << "to give a picture";
    return;
  }
  const bool alpha = picture.format() == QImage::Format_ARGB32_Premultiplied;
  if (!(alpha ? depth == 32 : picture.format() == QImage::Format_RGB32 && depth == 24) || !takesImageLines(c, depth)) {
    qCDebug(lcX11) << "window" << windowNumber << "of depth" << depth << "takes no picture of format"
                   << picture.format();
    return;
  }
  const auto width = std::uint16_t(picture.width()), height = std::uint16_t(picture.height());
  const auto line = static_cast<std::size_t>(picture.bytesPerLine());
  xcb_pixmap_t pixmap = xcb_generate_id(c);
  Canvas& shared = canvas();
  const uchar* bits = picture.constBits();
  if (shared.connection == c && shared.current && bits == shared.current->memory && line == std::size_t(width) * 4) {
    // Drawn on the canvas: the pixmap is its memory, or copied by the server into one of its own.
    xcb_shm_create_pixmap(c, pixmap, windowNumber, width, height, depth, shared.current->segment, 0);
    if (kept) {
      const xcb_pixmap_t copy = xcb_generate_id(c);
      xcb_create_pixmap(c, depth, copy, windowNumber, width, height);
      const xcb_gcontext_t gc = xcb_generate_id(c);
      xcb_create_gc(c, gc, copy, 0, nullptr);
      xcb_copy_area(c, pixmap, copy, gc, 0, 0, 0, 0, width, height);
      xcb_free_gc(c, gc);
      xcb_free_pixmap(c, pixmap);
      pixmap = copy;
      // Copied once this returns: the canvas may be drawn over at once.
      std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
  } else {
    xcb_create_pixmap(c, depth, pixmap, windowNumber, width, height);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    // In bands that each fit one request.
    const std::size_t requestBytes = std::size_t(xcb_get_maximum_request_length(c)) * 4 - 64;
    const int bandLines = std::max(1, static_cast<int>(requestBytes / line));
    for (int top = 0; top < picture.height(); top += bandLines) {
      const int lines = std::min(bandLines, picture.height() - top);
      xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, width, std::uint16_t(lines), 0, std::int16_t(top), 0,
                    depth, std::uint32_t(line * std::size_t(lines)), picture.constScanLine(top));
    }
    xcb_free_gc(c, gc);
  }
  xcb_change_window_attributes(c, windowNumber, XCB_CW_BACK_PIXMAP, &pixmap);
  // The window holds the pixmap as long as it is its background.
  xcb_free_pixmap(c, pixmap);
  xcb_flush(c);
}

void X11UiServices::mapOwnWindowAhead(std::uint32_t windowNumber, const QRect& frame) {
  if (windowNumber == 0 || frame.isEmpty()) return;
  xcb_connection_t* c = ownWindowsConnection(c_);
  if (!c) return;
  // The toolkit places a hidden window only as it shows it.
  const std::uint32_t place[] = {static_cast<std::uint32_t>(frame.x()), static_cast<std::uint32_t>(frame.y()),
                                 static_cast<std::uint32_t>(frame.width()), static_cast<std::uint32_t>(frame.height())};
  xcb_configure_window(c, windowNumber,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       place);
  xcb_map_window(c, windowNumber);
  // Waited for: the server, woken by the map, runs it at once instead of queued behind the rest of
  // the show on the core the program keeps busy meanwhile.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

void X11UiServices::placeOwnWindowBelow(std::uint32_t windowNumber, std::uint32_t above) {
  if (windowNumber == 0 || above == 0 || windowNumber == above) return;
  xcb_connection_t* c = ownWindowsConnection(c_);
  if (!c) return;
  // Both children of the root (shown past the manager): a sibling only of those. An unmapped window
  // keeps its place in the stacking and maps there.
  const std::uint32_t below[] = {above, XCB_STACK_MODE_BELOW};
  xcb_configure_window(c, windowNumber, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, below);
  xcb_flush(c);
}

void X11UiServices::setOwnWindowInputRegion(std::uint32_t windowNumber, const std::vector<QRect>& region) {
  if (windowNumber == 0) return;
  xcb_connection_t* c = ownWindowsConnection(c_);
  if (!c) return;
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
  if (!ext || !ext->present) {
    qCWarning(lcX11) << "the X server has no XFixes: window" << windowNumber << "keeps the input it has";
    return;
  }
  // The version is asked once per connection before any other request of the extension.
  static xcb_connection_t* asked = nullptr;
  if (asked != c) {
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
    asked = c;
  }
  std::vector<xcb_rectangle_t> rectangles;
  for (const QRect& r : region)
    if (!r.isEmpty())
      rectangles.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                            static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height())});
  const xcb_xfixes_region_t shape = xcb_generate_id(c);
  xcb_xfixes_create_region(c, shape, static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
  xcb_xfixes_set_window_shape_region(c, windowNumber, XCB_SHAPE_SK_INPUT, 0, 0, shape);
  xcb_xfixes_destroy_region(c, shape);
  xcb_flush(c);
}

}  // namespace platform::x11
