#include "platform/x11/x11_backend.h"

#include "platform/key_display_notation.h"

#include <xcb/xcb.h>

#include <cstdlib>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>

namespace platform::x11 {

std::string X11Backend::displayProblem(const char* displayName) {
  int screen = 0;
  xcb_connection_t* c = xcb_connect(displayName, &screen);
  const int error = xcb_connection_has_error(c);
  xcb_disconnect(c);
  if (!error) return {};
  // ":0.7" on a server of one screen: the server answers, but no screen 7 is there to draw on.
  if (error == XCB_CONN_CLOSED_INVALID_SCREEN) {
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(displayName, &host, &display, &screen)) std::free(host);
    return "its X server has no screen " + std::to_string(screen);
  }
  return "no X server answers there";
}

std::unique_ptr<X11Backend> X11Backend::create(const char* displayName) {
  auto connection = Connection::open(displayName);
  if (!connection) return nullptr;
  std::unique_ptr<X11Backend> b(new X11Backend);
  b->connection_ = std::move(connection);
  Connection& c = *b->connection_;
  b->windows_ = std::make_unique<Windows>(c);
  b->screens_ = std::make_unique<X11Screens>(c, *b->windows_);
  b->tracker_ = std::make_unique<Tracker>(c, *b->windows_);
  b->keyboard_ = std::make_unique<Keyboard>(c.xcb());
  b->input_ = std::make_unique<Input>(c);
  b->context_ =
      std::make_unique<Context>(Context{c, *b->windows_, *b->screens_, *b->tracker_, *b->keyboard_, *b->input_});
  b->workspace_ = std::make_unique<X11Workspace>(*b->context_);
  b->accessibility_ = std::make_unique<X11Accessibility>(*b->context_, *b->workspace_);
  b->windowServer_ = std::make_unique<X11WindowServer>(*b->context_);
  b->events_ = std::make_unique<X11Events>(*b->context_, *b->windowServer_);
  b->hotKeys_ = std::make_unique<X11HotKeys>(*b->context_);
  b->events_->setHotKeyTest(
      [hk = b->hotKeys_.get()](std::uint8_t keycode, std::uint16_t state) { return hk->matches(keycode, state); });
  b->dock_ = std::make_unique<X11Dock>();
  b->uiServices_ = std::make_unique<X11UiServices>(c, b->context_.get());
  b->uiServices_->setCompositorSource([ws = b->windowServer_.get()] { return ws->compositingManagerRuns(); });
  b->uiServices_->setCompositorWatch(
      [ws = b->windowServer_.get()](std::function<void()> handler) {
        return ws->addCompositorObserver(std::move(handler));
      },
      [ws = b->windowServer_.get()](int token) { ws->removeCompositorObserver(token); });
  b->scripts_ = std::make_unique<X11Scripts>();
  b->permissions_ = std::make_unique<X11Permissions>();
  b->systemInfo_ = std::make_unique<X11SystemInfo>();
  // Without its X server Zentile can do nothing: the event loop ends (queued, so a loss found
  // before the loop runs ends it too) and the program winds down normally.
  c.setConnectionLostHandler([] {
    if (QCoreApplication* app = QCoreApplication::instance()) {
      QMetaObject::invokeMethod(
          app, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    }
  });
  if (QCoreApplication::instance()) c.attachToEventLoop();
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    b->toolkitPlaces_ = std::make_unique<ToolkitPlaces>(c);
  return b;
}

X11Backend::~X11Backend() {
  // Uninstall only what is ours, so a later backend is not cut off.
  if (platform::backend().accessibility == accessibility_.get()) {
    platform::installBackend(Backend{});
    platform::setKeyNotationStyle(KeyNotationStyle::Glyphs);
  }
}

Backend X11Backend::areas() {
  Backend b;
  b.accessibility = accessibility_.get();
  b.windowServer = windowServer_.get();
  b.workspace = workspace_.get();
  b.screens = screens_.get();
  b.events = events_.get();
  b.hotKeys = hotKeys_.get();
  b.dock = dock_.get();
  b.uiServices = uiServices_.get();
  b.scripts = scripts_.get();
  b.permissions = permissions_.get();
  b.systemInfo = systemInfo_.get();
  b.mediaPlayers = mediaPlayers_.get();
  return b;
}

void X11Backend::install() {
  platform::installBackend(areas());
  // Linux users read Ctrl, Alt, Shift and Super where the program composes "⌃⌥⇧⌘".
  platform::setKeyNotationStyle(KeyNotationStyle::LinuxNames);
}

}  // namespace platform::x11
