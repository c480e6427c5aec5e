// tweak_grid_pane.cpp: see tweak_grid_pane.h.
#include "preferences/window_operation/tweak_grid_pane.h"

#include <QGridLayout>
#include <QPointer>
#include <QShowEvent>

#include "platform/key_display_notation.h"
#include "platform/runtime.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"
#include "preferences/window_operation/window_operation_pane_texts.h"
#include "settings/preference_spec.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString tweakText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

// A hot key's text while it is in use: its switch on and a key assigned.
QString tweakHotKeyInUse(const char* flagKey, const char* recordKey) {
  auto& store = PViewController::pUDC();
  const PlistValue record = store.value(recordKey);
  if (!store.value(flagKey).toBool() || record.kind() != PlistValue::Kind::Dictionary || record["noHotKey"].toBool())
    return QString();
  return PShortCutViewController::hotKeyStringForKeyCode(
      static_cast<std::uint16_t>(record["keyCode"].toInt()),
      static_cast<platform::ModifierFlags>(record["modifierFlags"].toInt()));
}

PStepper* tweakGridStepper(QWidget* parent, const char* name, const SettingKey& key) {
  auto* s = new PStepper(parent);
  s->setObjectName(name);
  s->setRange(1, 10);
  s->setDecimals(0);
  s->setDefaultIncrement(1);
  SettingBinding::bindValue(s, PViewController::pUDC(), key);
  return s;
}

}  // namespace

QString tweakQuitDescription(const QString& tweakHotKey, const QString& gridHotKey) {
  // The glyphs beside the names only where keys are written in glyphs.
  QString text =
      QString::fromStdString(platform::keyNamesInStyle("Esc{ ⎋}, Return{ ↩}, Enter{ ⌅}", platform::keyNotationStyle()));
  if (!gridHotKey.isEmpty()) text = QString("%1, %2").arg(gridHotKey, text);
  if (!tweakHotKey.isEmpty()) text = QString("%1, %2").arg(tweakHotKey, text);
  return text;
}

PWOTweakGridViewController::PWOTweakGridViewController(QString title, QWidget* parent)
    : PShortCutViewController("PWOTweakGridViewController", std::move(title), parent) {
  setDescription(tweakText(texts::kTweakDescription));
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* grid = new QGridLayout(group);
  windowOperationTweakHotKey = makeHotKeyRecorder(group, "windowOperationTweakHotKey", "windowOperationTweak");
  windowOperationGridHotKey = makeHotKeyRecorder(group, "windowOperationGridHotKey", "windowOperationGrid");
  initializeShortcutRecorder(windowOperationTweakHotKey);
  initializeShortcutRecorder(windowOperationGridHotKey);
  grid->addWidget(makeShortCutCheckBox(windowOperationTweakHotKey, tweakText(texts::kTweakHotKey), group), 0, 0);
  grid->addWidget(windowOperationTweakHotKey, 0, 1, Qt::AlignLeft);
  grid->addWidget(makeShortCutCheckBox(windowOperationGridHotKey, tweakText(texts::kTweakGridHotKey), group), 1, 0);
  grid->addWidget(windowOperationGridHotKey, 1, 1, Qt::AlignLeft);
  windowOperationTweakGridWidthStepper =
      tweakGridStepper(group, "windowOperationTweakGridWidthStepper", Setting::WindowOperationTweakGridWidth);
  windowOperationTweakGridHeightStepper =
      tweakGridStepper(group, "windowOperationTweakGridHeightStepper", Setting::WindowOperationTweakGridHeight);
  auto* counts = new QHBoxLayout();
  counts->addWidget(windowOperationTweakGridWidthStepper);
  counts->addWidget(new QLabel(QStringLiteral("×"), group));
  counts->addWidget(windowOperationTweakGridHeightStepper);
  counts->addStretch(1);
  grid->addWidget(new QLabel(tweakText(texts::kTweakGridCells), group), 2, 0);
  grid->addLayout(counts, 2, 1);
  contentLayout()->insertWidget(contentLayout()->count() - 1, group);

  auto* legends = new QFrame(this);
  legends->setObjectName("settingsGroup");
  auto* column = new QVBoxLayout(legends);
  for (QLabel** label : {&repositionDescription, &resizeDescription, &quitDescription}) {
    *label = new QLabel(legends);
    (*label)->setWordWrap(true);
    column->addWidget(*label);
  }
  quitDescription->setObjectName("windowOperationTweakShortcutQuitDescription");
  contentLayout()->insertWidget(contentLayout()->count() - 1, legends);
  for (const char* key :
       {"FlagWindowOperationTweakShortCut", "windowOperationTweakHotKey", "FlagWindowOperationGridShortCut",
        "windowOperationGridHotKey", settingName(Setting::FlagWindowOperationTweakAlignmentEdgeAssist)}) {
    auto* holder = new QObject(this);
    new SettingBinding(holder, pUDC(), SettingKey::named(key), [this](const PlistValue&) { updateDescriptions(); });
  }
}

void PWOTweakGridViewController::updateDescriptions() {
  const bool alignment = pUDC().value("FlagWindowOperationTweakAlignmentEdgeAssist").toBool();
  repositionDescription->setText(tweakText(alignment ? texts::kTweakReposition1 : texts::kTweakReposition2));
  resizeDescription->setText(tweakText(alignment ? texts::kTweakResize1 : texts::kTweakResize2));
  quitDescription->setText(
      tweakText(texts::kTweakQuit) + " " +
      tweakQuitDescription(tweakHotKeyInUse("FlagWindowOperationTweakShortCut", "windowOperationTweakHotKey"),
                           tweakHotKeyInUse("FlagWindowOperationGridShortCut", "windowOperationGridHotKey")));
}

std::optional<bool> PWOTweakGridViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                          std::int32_t keyCode,
                                                                          platform::ModifierFlags flags) {
  if (&recorder != windowOperationTweakHotKey && &recorder != windowOperationGridHotKey) return true;
  return functionKeyAllowsNoModifiers(keyCode, flags);
}

void PWOTweakGridViewController::showEvent(QShowEvent* event) {
  PShortCutViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  QPointer<PWOTweakGridViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive) return;
    for (const QWidget* w : {static_cast<const QWidget*>(alive->windowOperationTweakGridWidthStepper),
                             static_cast<const QWidget*>(alive->windowOperationTweakGridHeightStepper)}) {
      const QPoint at = w->mapTo(w->window(), w->rect().center());
      qCDebug(lcPreferences).nospace() << "tweak grid " << qUtf8Printable(w->objectName()) << " in window at " << at.x()
                                       << " " << at.y();
    }
  });
}

}  // namespace preferences
