// hot_key_table.cpp: see hot_key_table.h.
#include "preferences/framework/hot_key_table.h"

#include <QPointer>

#include "platform/runtime.h"
#include "preferences/preferences_log.h"
#include "settings/hot_key_display_names.h"
#include "settings/hot_key_names.h"

namespace preferences {

HotKeyTableControls addHotKeyTable(PShortCutViewController& page, QGridLayout* grid, QWidget* parent, int firstRow,
                                   const std::vector<HotKeyTableRow>& rows) {
  HotKeyTableControls out;
  int row = firstRow;
  for (const HotKeyTableRow& r : rows) {
    const std::string recorderName = settings::hotKeySettingsKey(r.name);
    ui::ShortcutRecorder* recorder = PShortCutViewController::makeHotKeyRecorder(parent, recorderName.c_str(), r.name);
    page.initializeShortcutRecorder(recorder);
    // The page's own title, else the hot key's display name.
    const QString title =
        !r.title.isEmpty()
            ? r.title
            : QString::fromStdString(
                  settings::shortCutHotKeyNameForIdentifier(settings::hotKeyIdentifier(r.name)).value_or(r.name));
    PShortCutCheckBox* check = page.makeShortCutCheckBox(recorder, title, parent);
    check->setObjectName(QString::fromStdString("check" + settings::hotKeySwitchKey(r.name).substr(4)));
    grid->addWidget(check, row, 0);
    grid->addWidget(recorder, row, 1, Qt::AlignLeft);
    out.checks.push_back(check);
    out.recorders.push_back(recorder);
    ++row;
  }
  return out;
}

void logControlPlaces(const QString& what, const std::vector<QWidget*>& widgets) {
  if (!lcPreferences().isDebugEnabled()) return;
  std::vector<QPointer<QWidget>> guarded(widgets.begin(), widgets.end());
  platform::runtime().async([what, guarded] {
    for (const QPointer<QWidget>& w : guarded) {
      if (!w) continue;
      const QPoint at = w->mapTo(w->window(), w->rect().center());
      qCDebug(lcPreferences).nospace() << qUtf8Printable(what) << " " << qUtf8Printable(w->objectName())
                                       << " in window at " << at.x() << " " << at.y();
    }
  });
}

}  // namespace preferences
