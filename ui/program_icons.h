// program_icons.h: the two programs' own icons, drawn as the desktop's icon theme has them
// (resources/icons/*.svg), for their windows' icons (_NET_WM_ICON on X11). Both programs' mains
// set them as the application's window icon; main thread only.
#pragma once

#include <QIcon>
#include <QImage>

namespace ui {

// Zentile's icon: a window and two stacked ones beside it.
QImage zentileIconImage(int size);
// Zentile Preferences' icon: a window with lines of text and a pair of sliders beside it.
QImage preferencesIconImage(int size);

// Each at the sizes a window manager and a task bar ask for.
QIcon zentileIcon();
QIcon preferencesIcon();

}  // namespace ui
