#include "platform/x11/x11_toolkit_places.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <cstring>

#include "platform/x11/x11_log.h"

namespace platform::x11 {

ToolkitPlaces::ToolkitPlaces(Connection& connection) : c_(connection) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

ToolkitPlaces::~ToolkitPlaces() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool ToolkitPlaces::eventFilter(QObject* object, QEvent* event) {
  if (event->type() != QEvent::Move || !event->spontaneous() || !object->isWindowType()) return false;
  auto* window = static_cast<QWindow*>(object);
  // Pop-ups and other windows past the manager are placed by Qt itself, and a scaled window's
  // place is not the server's in pixels.
  if (!window->handle() || window->parent() || window->devicePixelRatio() != 1.0) return false;
  xcb_connection_t* c = c_.xcb();
  if (!c) return false;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const auto attributes = xcb_get_window_attributes(c, id);
  const auto translated = xcb_translate_coordinates(c, id, c_.root(), 0, 0);
  const auto geometry = xcb_get_geometry(c, id);
  Reply<xcb_get_window_attributes_reply_t> a{xcb_get_window_attributes_reply(c, attributes, nullptr)};
  Reply<xcb_translate_coordinates_reply_t> at{xcb_translate_coordinates_reply(c, translated, nullptr)};
  Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c, geometry, nullptr)};
  if (!a || !at || !g || a->override_redirect || a->map_state != XCB_MAP_STATE_VIEWABLE) return false;
  const QPoint believed = window->geometry().topLeft();
  if (believed.x() == at->dst_x && believed.y() == at->dst_y) return false;
  // window at y 71 on the server, told y 90 by the manager (its title bar of 19 counted twice):
  // a notice of y 71, which Qt reads after the manager's.
  qCDebug(lcX11) << "window" << id << "stands at" << at->dst_x << at->dst_y << "where the toolkit was told"
                 << believed.x() << believed.y() << "; told again";
  xcb_configure_notify_event_t notice;
  std::memset(&notice, 0, sizeof notice);
  notice.response_type = XCB_CONFIGURE_NOTIFY;
  notice.event = id;
  notice.window = id;
  notice.above_sibling = XCB_WINDOW_NONE;
  notice.x = at->dst_x;
  notice.y = at->dst_y;
  notice.width = g->width;
  notice.height = g->height;
  notice.border_width = g->border_width;
  xcb_send_event(c, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&notice));
  xcb_flush(c);
  return false;
}

}  // namespace platform::x11
