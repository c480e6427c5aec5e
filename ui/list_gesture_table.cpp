// list_gesture_table.cpp: see list_gesture_table.h.
#include "ui/list_gesture_table.h"

namespace ui {

QString gestureArrows(const QString& gesture) {
  QString out;
  for (const QChar c : gesture) {
    switch (c.toUpper().unicode()) {
      case 'U': out += QChar(0x2191); break;
      case 'D': out += QChar(0x2193); break;
      case 'L': out += QChar(0x2190); break;
      case 'R': out += QChar(0x2192); break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace ui
