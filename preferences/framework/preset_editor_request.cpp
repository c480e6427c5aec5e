// preset_editor_request.cpp: see preset_editor_request.h.
#include "preferences/framework/preset_editor_request.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "preferences/app_delegate.h"
#include "preferences/framework/display_id.h"
#include "preferences/preferences_log.h"
#include "preferences/window_manager/window_snap_assign_list.h"

namespace preferences {

void requestPresetEditor(const QWidget* window) {
  auto* delegate = AppDelegate::shared();
  if (!delegate) return;
  const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  const QScreen* primary = QGuiApplication::primaryScreen();
  qCDebug(lcPreferences) << "asking Zentile for its preset editor";
  delegate->center().post(
      "ZentilePreferences.performSelectorInWindowOperationController", std::to_string(delegate->orvanPreferencesPID()),
      snapPresetEditorRequest(screen ? screen->geometry() : QRect(), screen ? screen->availableGeometry() : QRect(),
                              window ? window->frameGeometry() : QRect(), primary ? primary->geometry().height() : 0,
                              displayIdOf(screen)),
      true);
}

}  // namespace preferences
