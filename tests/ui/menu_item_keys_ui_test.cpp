// The keys a menu item shows and answers to: the combination written as the platform's users read
// it ("⌥⌘Z" composed, "Alt+Super+Z" on X11) in the column Qt's menus draw after a tab, the Qt shortcut
// the keys arrive as (Command as Qt's Meta), the title kept across changes of the keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "platform/key_display_notation.h"
#include "ui/menu_item_keys.h"

namespace {

using platform::KeyNotationStyle;

// The X11 backend's notation for the test's span, glyphs again after it.
struct LinuxNamesForTheTest {
  LinuxNamesForTheTest() { platform::setKeyNotationStyle(KeyNotationStyle::LinuxNames); }
  ~LinuxNamesForTheTest() { platform::setKeyNotationStyle(KeyNotationStyle::Glyphs); }
};

TEST(MenuItemKeys, AnItemShowsItsKeysInThePlatformsNotationAndAnswersToThemAsQtDeliversThem) {
  struct Case {
    platform::ModifierFlags flags;
    Qt::Key key;
    const char* keyText;
    const char* glyphs;
    const char* linuxNames;
    QKeySequence arrives;
  };
  const Case cases[] = {
      {0, Qt::Key_1, "1", "1", "1", QKeySequence(Qt::Key_1)},
      {platform::kModifierCommand, Qt::Key_Q, "Q", "⌘Q", "Super+Q", QKeySequence(Qt::MetaModifier | Qt::Key_Q)},
      {platform::kModifierOption | platform::kModifierCommand, Qt::Key_Z, "Z", "⌥⌘Z", "Alt+Super+Z",
       QKeySequence(Qt::AltModifier | Qt::MetaModifier | Qt::Key_Z)},
      {platform::kModifierShift | platform::kModifierCommand, Qt::Key_Z, "Z", "⇧⌘Z", "Shift+Super+Z",
       QKeySequence(Qt::ShiftModifier | Qt::MetaModifier | Qt::Key_Z)},
      {platform::kModifierControl | platform::kModifierOption, Qt::Key_3, "3", "⌃⌥3", "Ctrl+Alt+3",
       QKeySequence(Qt::ControlModifier | Qt::AltModifier | Qt::Key_3)},
      {platform::kModifierCommand, Qt::Key_BracketLeft, "[", "⌘[", "Super+[",
       QKeySequence(Qt::MetaModifier | Qt::Key_BracketLeft)},
  };
  for (const bool linuxNames : {false, true}) {
    platform::setKeyNotationStyle(linuxNames ? KeyNotationStyle::LinuxNames : KeyNotationStyle::Glyphs);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.glyphs) + (linuxNames ? " on X11" : " composed"));
      QAction action(QStringLiteral("Undo"));
      ui::setMenuItemKeys(action, c.flags, c.key, QString::fromUtf8(c.keyText));
      EXPECT_EQ(ui::shownMenuItemKeys(action).toStdString(), linuxNames ? c.linuxNames : c.glyphs);
      EXPECT_EQ(action.shortcut(), c.arrives);
      EXPECT_EQ(ui::menuItemTitle(action).toStdString(), "Undo");
    }
  }
  platform::setKeyNotationStyle(KeyNotationStyle::Glyphs);
}

TEST(MenuItemKeys, TheTitleSurvivesNewKeysAndTheirRemovalAndAnotherKeyAnswersUnshown) {
  LinuxNamesForTheTest x11;
  QMenu menu;
  // A window's title with a tab of its own and a "&".
  QAction* item = menu.addAction(QStringLiteral("Notes\tdraft && copy"));
  ui::setMenuItemKeys(*item, platform::kModifierCommand, Qt::Key_1, QStringLiteral("1"));
  EXPECT_EQ(item->text().toStdString(), "Notes draft && copy\tSuper+1") << "one tab, before the keys";
  ui::setMenuItemKeys(*item, platform::kModifierOption, Qt::Key_2, QStringLiteral("2"));
  EXPECT_EQ(item->text().toStdString(), "Notes draft && copy\tAlt+2");
  ui::clearMenuItemKeys(*item);
  EXPECT_EQ(item->text().toStdString(), "Notes draft && copy");
  EXPECT_TRUE(item->shortcut().isEmpty());
  EXPECT_TRUE(ui::shownMenuItemKeys(*item).isEmpty());

  // The desktop's own key for the same command answers too, and the item still shows its own.
  QAction* quit = menu.addAction(QStringLiteral("Quit"));
  ui::setMenuItemKeys(*quit, platform::kModifierCommand, Qt::Key_Q, QStringLiteral("Q"), {QKeySequence::Quit});
  EXPECT_EQ(ui::shownMenuItemKeys(*quit).toStdString(), "Super+Q");
  EXPECT_TRUE(quit->shortcuts().contains(QKeySequence(QKeySequence::Quit)));
  EXPECT_EQ(quit->shortcuts().size(), 2);
}

}  // namespace
