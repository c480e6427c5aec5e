// menu_item_keys.h: the keys a menu item of either program shows and answers to. Qt would write an
// item's shortcut in its own words ("Meta+1" for Super+1), so the item carries the combination as
// the platform's users read it (platform/key_display_notation.h: "⌘1" on the simulated desktop, "Super+1"
// on X11) after a tab, which Qt's menus draw in the shortcut column in place of their own text,
// beside the Qt shortcut the keys arrive as. Main thread.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include "platform/keys.h"

class QAction;

namespace ui {

// The Qt modifiers the keys of `flags` arrive with on this system: Command (Super) as Qt's Meta,
// Control as Qt's Control, Option (Alt) as Qt's Alt; the shortcut recorder reads them back alike.
Qt::KeyboardModifiers qtModifiersForFlags(platform::ModifierFlags flags);

// The text a menu shows for `flags` with the key written `keyText` ("1", "Z", "["), in the
// running program's notation: "⌥⌘Z" composed, "Alt+Super+Z" on X11.
QString menuKeyText(platform::ModifierFlags flags, const QString& keyText);

// Gives `action` the keys `flags` + `key` (written `keyText`), shown beside its title, and also
// `alsoAnswersTo` (such as the desktop's standard key for the same command), which is not shown.
// The title is kept.
void setMenuItemKeys(QAction& action, platform::ModifierFlags flags, Qt::Key key, const QString& keyText,
                     const QList<QKeySequence>& alsoAnswersTo = {});
// Shows `flags` + `keyText` beside the item's title without the item answering them (a copy of
// another program's menu item shows that program's keys).
void showMenuItemKeys(QAction& action, platform::ModifierFlags flags, const QString& keyText);
// Takes an item's keys away, shown and answered.
void clearMenuItemKeys(QAction& action);
// The item's title without the keys shown beside it.
QString menuItemTitle(const QAction& action);
// The keys shown beside the item's title, as the menu draws them: the text after the tab, else
// Qt's own text of its shortcut; empty when it has none.
QString shownMenuItemKeys(const QAction& action);

}  // namespace ui
