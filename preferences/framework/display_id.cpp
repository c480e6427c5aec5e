#include "preferences/framework/display_id.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/platform.h"
#include "platform/screens.h"

namespace preferences {

std::int64_t displayIdOf(const QScreen* screen) {
  if (!screen) return 0;
  const QRect g = screen->geometry();
  if (platform::Screens* screens = platform::backend().screens) {
    const std::vector<platform::ScreenInfo> all = screens->screens();
    if (!all.empty()) {
      // Qt's frames are y-down from the primary display's top; the platform's y-up from its bottom.
      const double primaryHeight = all.front().frame.size.height;
      for (const platform::ScreenInfo& s : all) {
        const double top = primaryHeight - s.frame.maxY();
        if (std::abs(s.frame.minX() - g.x()) < 1 && std::abs(top - g.y()) < 1 &&
            std::abs(s.frame.size.width - g.width()) < 1 && std::abs(s.frame.size.height - g.height()) < 1)
          return s.displayId;
      }
    }
  }
  // Displays in the order the system lists them, from 1 (0: none).
  return QGuiApplication::screens().indexOf(const_cast<QScreen*>(screen)) + 1;
}

}  // namespace preferences
