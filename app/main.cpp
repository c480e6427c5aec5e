// Zentile's entry point: the menu-bar application. It works on the windows of an X11 desktop: the
// X11 backend is chosen here, once, when a display is set.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/bundle_identity.h"
#include "platform/x11/x11_backend.h"

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr, "%s: no X display is available (DISPLAY is not set); scripts/run starts a private one\n",
                 platform::bundle::kZentileName);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(platform::bundle::kZentileName);
  QApplication::setQuitOnLastWindowClosed(false);
  std::unique_ptr<platform::x11::X11Backend> backend = platform::x11::X11Backend::create(display);
  if (!backend) {
    std::fprintf(stderr, "%s: cannot connect to the X display %s\n", platform::bundle::kZentileName, display);
    return 1;
  }
  backend->install();
  std::printf("%s %s started\n", platform::bundle::kZentileName, platform::bundle::kVersion);
  std::fflush(stdout);
  return app.exec();
}
