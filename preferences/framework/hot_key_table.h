// hot_key_table.h: the rows of a page that consists mainly of Zentile's global hot keys (the Switch
// Window, Mouse Cursor and Stage Manager sections' pages): each row a switch with the hot key's
// title and its recorder, tied to the hot key's catalogue row (its identifier, record and switch)
// and recorded through the page's exchange with Zentile. Also the debug line
// that tells the end-to-end tests where a page's controls are, once it is laid out. Main thread.
#pragma once

#include <QGridLayout>
#include <QString>
#include <string>
#include <vector>

#include "core/localization.h"
#include "preferences/framework/shortcut_pane.h"

namespace preferences {

struct HotKeyTableRow {
  std::string name;  // the catalogue row's name (settings/hot_key_catalogue.h)
  QString title;     // the page's title for it; empty: the hot key's display name
};
struct HotKeyTableControls {
  std::vector<PShortCutCheckBox*> checks;
  std::vector<ui::ShortcutRecorder*> recorders;
};

// Adds one row per hot key to `grid` from `firstRow` on: the switch in column 0, the recorder in 1.
// Each recorder allows Shift, Control, Option and Command and a combination without them (which
// the page's own rule may refuse), and is initialised through `page`.
HotKeyTableControls addHotKeyTable(PShortCutViewController& page, QGridLayout* grid, QWidget* parent, int firstRow,
                                   const std::vector<HotKeyTableRow>& rows);

// Logs, as a debug line of the settings application, "<what> <object name> in window at x y" for
// each widget once the event loop has laid the page out.
void logControlPlaces(const QString& what, const std::vector<QWidget*>& widgets);

// A text of the settings application's table as a QString.
inline QString paneText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

}  // namespace preferences
