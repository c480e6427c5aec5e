// preview_closing.cpp: see preview_closing.h.

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <vector>

#include "preferences/framework/preview_closing.h"
#include "preferences/preferences_log.h"
#include "ui/panels.h"

namespace preferences {

namespace {

constexpr const char* kPreviewButtonProperty = "closesItsPreview";
constexpr const char* kPreviewPanelProperty = "closedByAClick";

// Every marked button still alive.
std::vector<QPointer<QAbstractButton>>& markedButtons() {
  static std::vector<QPointer<QAbstractButton>> buttons;
  return buttons;
}

// Toggles off the checked marked buttons that `take` accepts; whether there was one.
template <typename Take>
bool toggleOff(const char* how, Take take) {
  std::vector<QPointer<QAbstractButton>> checked;
  for (const QPointer<QAbstractButton>& b : markedButtons())
    if (b && b->isChecked() && b->isVisible() && take(*b)) checked.push_back(b);
  for (const QPointer<QAbstractButton>& b : checked) {
    if (!b) continue;
    qCDebug(lcPreferences).noquote() << "preview of" << b->objectName() << "closed by" << how;
    // As the person's press of it: the page's own handler closes the preview.
    b->click();
  }
  return !checked.empty();
}

class PreviewClosingFilter final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      auto* widget = qobject_cast<QWidget*>(watched);
      if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !widget) return false;
      // Only the window of the preview's button: Escape in a pop-up or a sheet is theirs.
      const QWidget* window = widget->window();
      return toggleOff("Escape", [window](const QAbstractButton& b) { return b.window() == window; });
    }
    if (event->type() == QEvent::MouseButtonPress) {
      // The press reaches the panel's native window first; a panel passing its clicks on to what
      // lies beneath sees none there.
      auto* window = qobject_cast<QWindow*>(watched);
      const QWidget* panel = window ? QWidget::find(window->winId()) : nullptr;
      if (!panel || !isPreviewPanel(panel) || !panel->isVisible()) return false;
      return toggleOff("a click", [](const QAbstractButton&) { return true; });
    }
    return false;
  }
};

void installFilterOnce() {
  static PreviewClosingFilter* filter = nullptr;
  if (filter || !qApp) return;
  filter = new PreviewClosingFilter;
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace

void markPreviewButton(QAbstractButton* button) {
  if (!button) return;
  installFilterOnce();
  button->setProperty(kPreviewButtonProperty, true);
  auto& buttons = markedButtons();
  std::erase_if(buttons, [](const QPointer<QAbstractButton>& b) { return b.isNull(); });
  buttons.emplace_back(button);
}

void markPreviewPanel(QWidget* panel) {
  if (!panel) return;
  installFilterOnce();
  panel->setProperty(kPreviewPanelProperty, true);
}

bool isPreviewPanel(const QWidget* panel) { return panel && panel->property(kPreviewPanelProperty).toBool(); }

void takeClicksThatClosePreview(ui::Panel& panel) {
  panel.setIgnoresMouseEvents(false);
  markPreviewPanel(&panel);
}

}  // namespace preferences
