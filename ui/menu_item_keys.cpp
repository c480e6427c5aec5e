// menu_item_keys.cpp: see menu_item_keys.h.
#include "ui/menu_item_keys.h"

#include <QAction>

#include "platform/key_display_notation.h"

namespace ui {

Qt::KeyboardModifiers qtModifiersForFlags(platform::ModifierFlags flags) {
  Qt::KeyboardModifiers m;
  if (flags & platform::kModifierControl) m |= Qt::ControlModifier;
  if (flags & platform::kModifierOption) m |= Qt::AltModifier;
  if (flags & platform::kModifierShift) m |= Qt::ShiftModifier;
  if (flags & platform::kModifierCommand) m |= Qt::MetaModifier;
  return m;
}

QString menuKeyText(platform::ModifierFlags flags, const QString& keyText) {
  // Composed in the one order the notation reads, then written the platform's way.
  std::string composed;
  if (flags & platform::kModifierControl) composed += "⌃";
  if (flags & platform::kModifierOption) composed += "⌥";
  if (flags & platform::kModifierShift) composed += "⇧";
  if (flags & platform::kModifierCommand) composed += "⌘";
  composed += keyText.toStdString();
  return QString::fromStdString(platform::keyNotationForDisplay(composed));
}

namespace {
constexpr const char* kShowsKeys = "zentileMenuItemShowsKeys";
}  // namespace

QString menuItemTitle(const QAction& action) {
  const QString text = action.text();
  if (!action.property(kShowsKeys).toBool()) return text;
  return text.left(text.lastIndexOf(QLatin1Char('\t')));
}

void setMenuItemKeys(QAction& action, platform::ModifierFlags flags, Qt::Key key, const QString& keyText,
                     const QList<QKeySequence>& alsoAnswersTo) {
  QList<QKeySequence> keys{QKeySequence(QKeyCombination(qtModifiersForFlags(flags), key))};
  keys.append(alsoAnswersTo);
  action.setShortcuts(keys);
  // A tab of the title itself would start the keys' column early.
  const QString title = menuItemTitle(action).replace(QLatin1Char('\t'), QLatin1Char(' '));
  action.setText(title + QLatin1Char('\t') + menuKeyText(flags, keyText));
  action.setProperty(kShowsKeys, true);
}

void showMenuItemKeys(QAction& action, platform::ModifierFlags flags, const QString& keyText) {
  const QString title = menuItemTitle(action).replace(QLatin1Char('\t'), QLatin1Char(' '));
  action.setText(title + QLatin1Char('\t') + menuKeyText(flags, keyText));
  action.setProperty(kShowsKeys, true);
}

void clearMenuItemKeys(QAction& action) {
  action.setShortcuts({});
  action.setText(menuItemTitle(action));
  action.setProperty(kShowsKeys, false);
}

QString shownMenuItemKeys(const QAction& action) {
  const QString text = action.text();
  if (const qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0) return text.mid(tab + 1);
  return action.shortcut().toString(QKeySequence::NativeText);
}

}  // namespace ui
