// preset_editor_request.h: the request that opens Zentile's preset editor over the display of a
// settings page ("editWindowOperationPreset:" on "ZentilePreferences.performSelectorInWindowOperationController"),
// in the form the snap assignment sheet sends it (snapPresetEditorRequest): the screen's frame and
// visible frame, its display number and the settings window's frame, so the editor places itself
// there. Zentile edits the presets; the settings application has no editor of its own. Main thread.
#pragma once

#include <cstdint>

#include "platform/plist_value.h"

class QRect;
class QWidget;

namespace preferences {

// The "editWindowOperationPreset:" request: the screen's frame and visible frame in screen
// coordinates (y up from the primary display's bottom), the sheet window's frame in accessibility
// coordinates, each as {"X", "Y", "Width", "Height"}, and the display's number. Rectangles come in
// Qt's global coordinates (y down); `primaryHeight` is the primary display's height.
platform::PlistDictionary snapPresetEditorRequest(const QRect& screen, const QRect& visible, const QRect& window,
                                                  int primaryHeight, std::int64_t screenNumber);

// Posts the request for the screen of `window` (the primary screen when it has none); nothing
// without the application delegate.
void requestPresetEditor(const QWidget* window);

}  // namespace preferences
