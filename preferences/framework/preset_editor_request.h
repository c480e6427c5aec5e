// preset_editor_request.h: the request that opens Zentile's preset editor over the display of a
// settings page ("editWindowOperationPreset:" on "ZentilePreferences.performSelectorInWindowOperationController"),
// in the form the snap assignment sheet sends it (snapPresetEditorRequest): the screen's frame and
// visible frame, its display number and the settings window's frame, so the editor places itself
// there. Zentile edits the presets; the settings application has no editor of its own. Main thread.
#pragma once

class QWidget;

namespace preferences {

// Posts the request for the screen of `window` (the primary screen when it has none); nothing
// without the application delegate.
void requestPresetEditor(const QWidget* window);

}  // namespace preferences
