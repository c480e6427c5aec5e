// preset_editor_request.cpp: see preset_editor_request.h.
#include "preferences/framework/preset_editor_request.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "preferences/app_delegate.h"
#include "preferences/framework/display_id.h"
#include "preferences/preferences_log.h"

namespace preferences {

using platform::PlistDictionary;
using platform::PlistValue;

namespace {

PlistValue presetEditorRectValue(double x, double y, double w, double h) {
  return PlistValue::dictionary({{"X", PlistValue::real(x)},
                                 {"Y", PlistValue::real(y)},
                                 {"Width", PlistValue::real(w)},
                                 {"Height", PlistValue::real(h)}});
}

}  // namespace

PlistDictionary snapPresetEditorRequest(const QRect& screen, const QRect& visible, const QRect& window,
                                        int primaryHeight, std::int64_t screenNumber) {
  auto flippedValue = [primaryHeight](const QRect& r) {
    return presetEditorRectValue(r.x(), primaryHeight - r.y() - r.height(), r.width(), r.height());
  };
  return {{"selector", PlistValue::string("editWindowOperationPreset:")},
          {"sender", PlistValue::string("ZentilePreferences")},
          {"windowScreenRect", flippedValue(screen)},
          {"windowVisibleScreenRect", flippedValue(visible)},
          {"windowRect", presetEditorRectValue(window.x(), window.y(), window.width(), window.height())},
          {"windowScreenID", PlistValue::integer(screenNumber)}};
}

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
