// preview_closing.h: the ways every preview of the settings application closes besides a second
// press of its button, each as that press would: Escape pressed in the button's window, and a
// click on the preview itself. A page marks its preview's toggle button (markPreviewButton) and the
// panels the preview shows (markPreviewPanel); from the first mark on, a filter on the application
// toggles off every checked, shown marked button of the window that has the Escape (the key goes
// no further), and every checked marked button at a press on a shown marked panel. Main thread.
#pragma once

class QAbstractButton;
class QWidget;

namespace ui {
class Panel;
}

namespace preferences {

void markPreviewButton(QAbstractButton* button);
// A panel a click closes its preview on: it must take the pointer where it is to be clicked.
void markPreviewPanel(QWidget* panel);
bool isPreviewPanel(const QWidget* panel);
// A sample panel of a preview made to take the pointer, so that a click on it closes the preview.
void takeClicksThatClosePreview(ui::Panel& panel);

}  // namespace preferences
