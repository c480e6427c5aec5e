// window_frame.h: a top-level window's frame, the manager's decorations included, as it is now.
// Main thread only.
#pragma once

#include <QRect>

class QWidget;

namespace ui {

// The frame as the window's platform window has it now. QWidget::frameGeometry keeps the margins
// it read at the window's last move or resize: a manager that sizes its frame only after that (under
// load, openbox's new frame is still 1 by 1 when the window moves into it) leaves them wrong until
// the window moves again, and the frame then comes out smaller than the window itself.
QRect frameGeometryNow(const QWidget& window);

}  // namespace ui
