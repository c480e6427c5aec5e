// The key-assignment field and its sheet: the key table, the refusals (modifier keys, Escape, the
// delegate), what is stored against the registered default, the restore-default menu, and the
// sheet's modifier-key check boxes, conflict alert and whole-list restore.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/key_display_notation.h"
#include "preferences/framework/key_assign_view.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;
using preferences::PKeyAssignView;

TEST(KeyAssignKeys, TheKeyTableNamesEveryKeyAsTheFieldShowsIt) {
  core::loadLocalizationTable(ZENTILE_RESOURCES_DIR "/preferences/Localizable.json");
  struct Case {
    std::int32_t keyCode;
    const char* string;
    const char* equivalent;
  };
  const Case cases[] = {
      {36, "↩", "↩"},         {48, "⇥", "⇥"},       {49, "Space", " "}, {51, "⌫", "⌫"},        {52, "⌅", "⌅"},
      {76, "⌅", "⌅"},         {71, "⌧", "⌧"},       {65, "Pad .", "."}, {95, "Pad ,", ","},    {82, "Pad 0", "0"},
      {89, "Pad 7", "7"},     {91, "Pad 8", "8"},   {92, "Pad 9", "9"}, {90, "F20", "\uF717"}, {122, "F1", "\uF704"},
      {105, "F13", "\uF710"}, {114, "?", "\uF746"}, {115, "↖", "↖"},    {121, "⇟", "⇟"},       {126, "↑", "↑"},
      {15, "R", "r"},         {50, "`", "`"},       {27, "-", "-"},
  };
  for (const Case& c : cases) {
    const auto key = preferences::keyAssignKeyForKeyCode(c.keyCode);
    ASSERT_TRUE(key.has_value()) << c.keyCode;
    EXPECT_EQ(key->string, c.string) << c.keyCode;
    EXPECT_EQ(key->equivalent, c.equivalent) << c.keyCode;
  }
  EXPECT_FALSE(preferences::keyAssignKeyForKeyCode(53)) << "Escape ends a capture";
  EXPECT_FALSE(preferences::keyAssignKeyForKeyCode(-1));
  // Qt's keypad keys reach the keypad's codes; 8 and 9 are 91 and 92, not 90 (F20).
  EXPECT_EQ(preferences::keyAssignKeyCodeForQtKey(Qt::Key_8, Qt::KeypadModifier), 91);
  EXPECT_EQ(preferences::keyAssignKeyCodeForQtKey(Qt::Key_9, Qt::KeypadModifier), 92);
  EXPECT_EQ(preferences::keyAssignKeyCodeForQtKey(Qt::Key_Enter, Qt::KeypadModifier), 76);
  EXPECT_EQ(preferences::keyAssignKeyCodeForQtKey(Qt::Key_8, Qt::NoModifier), 28);
  core::resetLocalizationTable();
}

class KeyAssignTest : public PreferencesAppTest, public preferences::PKeyAssignViewDelegate {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
    window = std::make_unique<QWidget>();
    field = makeField("HotKeyCycleWindowsReorderKeyAssign");  // default R
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  void TearDown() override {
    window.reset();
    PreferencesAppTest::TearDown();
  }
  PKeyAssignView* makeField(const std::string& key) {
    auto* f = new PKeyAssignView(window.get());
    f->delegate = this;
    f->setUserDefaultsKeyString(key, zentile.get());
    f->show();
    return f;
  }
  bool shouldKeyAssign(PKeyAssignView*, std::int32_t keyCode, const std::string& keyString) override {
    asked.push_back(keyCode);
    askedStrings.push_back(keyString);
    return accept;
  }
  // Starts a capture as a click does.
  void capture(PKeyAssignView* f) {
    f->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(f->isCapturing());
  }
  std::unique_ptr<QWidget> window;
  PKeyAssignView* field = nullptr;
  std::vector<std::int32_t> asked;
  std::vector<std::string> askedStrings;
  bool accept = true;
};

TEST_F(KeyAssignTest, AKeyIsStoredUnlessItIsTheDefaultAndModifierKeysAreRefused) {
  EXPECT_EQ(field->keyAssignString().toStdString(), "R");
  capture(field);
  EXPECT_TRUE(field->clearButton->isVisibleTo(field)) << "an assigned key can be cleared while capturing";
  // A key with a modifier key held: a beep, and the capture goes on.
  EXPECT_TRUE(field->performKeyEquivalent(14, platform::kModifierShift));
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(field->isCapturing());
  EXPECT_TRUE(asked.empty());
  // The delegate refuses: nothing changes, the capture goes on.
  accept = false;
  EXPECT_TRUE(field->performKeyEquivalent(14, 0));
  EXPECT_EQ(asked, std::vector<std::int32_t>{14});
  EXPECT_EQ(askedStrings, std::vector<std::string>{"E"});
  EXPECT_TRUE(field->isCapturing());
  EXPECT_EQ(zentile->storedObject("HotKeyCycleWindowsReorderKeyAssign"), PlistValue());
  // Accepted: stored, and the capture ends.
  accept = true;
  EXPECT_TRUE(field->performKeyEquivalent(14, 0));
  EXPECT_FALSE(field->isCapturing());
  EXPECT_EQ(settings::KeyAssignRecord::fromPlist(zentile->storedObject("HotKeyCycleWindowsReorderKeyAssign")),
            (settings::KeyAssignRecord{14, "e", "E"}));
  // The default key again: removed.
  capture(field);
  field->performKeyEquivalent(15, 0);
  EXPECT_EQ(zentile->storedObject("HotKeyCycleWindowsReorderKeyAssign"), PlistValue());
  // Escape ends a capture without a change.
  capture(field);
  EXPECT_TRUE(field->performKeyEquivalent(53, 0));
  EXPECT_FALSE(field->isCapturing());
  EXPECT_EQ(field->keyAssignCode(), 15);
  // Not capturing: keys are declined.
  EXPECT_FALSE(field->performKeyEquivalent(14, 0));
}

TEST_F(KeyAssignTest, SpaceAndClearingFollowTheDefault) {
  auto* preview = makeField("HotKeyCycleWindowsPreviewKeyAssign");  // default Space
  auto* forward = makeField("HotKeyCycleWindowsForwardKeyAssign");  // default unassigned
  // A Space stored in another language is still the default Space.
  zentile->set("HotKeyCycleWindowsPreviewKeyAssign", settings::KeyAssignRecord{49, " ", "Leertaste"}.toPlist());
  rt.drain();
  EXPECT_EQ(preview->keyAssignString().toStdString(), "Space");
  capture(preview);
  preview->performKeyEquivalent(49, 0);
  EXPECT_EQ(zentile->storedObject("HotKeyCycleWindowsPreviewKeyAssign"), PlistValue());
  // Clearing where the default is a key stores the unassigned record; where it is none, removes.
  field->clearKeyAssign();
  EXPECT_EQ(settings::KeyAssignRecord::fromPlist(zentile->storedObject("HotKeyCycleWindowsReorderKeyAssign")),
            settings::KeyAssignRecord::unassigned());
  EXPECT_TRUE(zentile->storedObject("HotKeyCycleWindowsReorderKeyAssign").toDictionary().count("string"));
  zentile->set("HotKeyCycleWindowsForwardKeyAssign", settings::KeyAssignRecord{14, "e", "E"}.toPlist());
  forward->clearKeyAssign();
  EXPECT_EQ(zentile->storedObject("HotKeyCycleWindowsForwardKeyAssign"), PlistValue());
  // A field without a settings key captures and shows, and stores nothing.
  auto* loose = new PKeyAssignView(window.get());
  loose->delegate = this;
  loose->show();
  const auto before = zentile->storedValues();
  capture(loose);
  loose->performKeyEquivalent(14, 0);
  EXPECT_EQ(loose->keyAssignString().toStdString(), "E");
  EXPECT_EQ(zentile->storedValues(), before);
}

// The stored record keeps the key's glyph; the field names it as this desktop's users do.
TEST_F(KeyAssignTest, KeysWithGlyphsShowByTheirNamesWhereTheDesktopNamesThem) {
  const struct {
    std::int32_t keyCode;
    const char* glyphs;
    const char* named;
  } cases[] = {{115, "↖", "Home"}, {119, "↘", "End"}, {116, "⇞", "Page Up"}, {121, "⇟", "Page Down"},
               {36, "↩", "Enter"}, {126, "↑", "↑"},   {15, "R", "R"}};
  for (const auto& c : cases) {
    capture(field);
    ASSERT_TRUE(field->performKeyEquivalent(c.keyCode, 0)) << c.keyCode;
    EXPECT_EQ(field->keyAssignString().toStdString(), c.glyphs) << c.keyCode;
    platform::setKeyNotationStyle(platform::KeyNotationStyle::LinuxNames);
    EXPECT_EQ(field->keyAssignString().toStdString(), c.named) << c.keyCode;
    platform::setKeyNotationStyle(platform::KeyNotationStyle::Glyphs);
    if (c.keyCode != 15) {  // R is the default: not stored
      EXPECT_EQ(
          settings::KeyAssignRecord::fromPlist(zentile->storedObject("HotKeyCycleWindowsReorderKeyAssign")).string,
          c.glyphs)
          << "stored as composed";
    }
  }
}

// The field names its key in the font of the page's other controls, and as the sheet sizes it the
// longest name the desktop gives a key ("Page Down") stands clear of its edges and of the caution
// sign and clear button at either side.
TEST_F(KeyAssignTest, EveryKeysNameFitsTheFieldInThePagesFont) {
  platform::setKeyNotationStyle(platform::KeyNotationStyle::LinuxNames);
  auto* sized = makeField("HotKeyCycleWindowsReorderKeyAssign");
  sized->setFixedWidth(sized->fittingWidth());
  EXPECT_EQ(sized->keyTextField->font(), sized->font());
  const QFontMetrics metrics(sized->keyTextField->font());
  std::size_t names = 0;
  for (std::int32_t keyCode = 0; keyCode < 128; ++keyCode) {
    const auto key = preferences::keyAssignKeyForKeyCode(keyCode);
    if (!key) continue;
    ++names;
    const QString name = QString::fromStdString(platform::keyNotationForDisplay(key->string));
    EXPECT_LE(metrics.horizontalAdvance(name) + 2 * (6 + 16 + 4), sized->width()) << name.toStdString();
  }
  EXPECT_GT(names, 60u);
  platform::setKeyNotationStyle(platform::KeyNotationStyle::Glyphs);
}

TEST_F(KeyAssignTest, TheRestoreDefaultMenuAsksTheDelegateAndNamesTheDefault) {
  struct Case {
    std::optional<settings::KeyAssignRecord> registered;
    const char* title;
  };
  const Case cases[] = {
      {settings::KeyAssignRecord{15, "r", "R"}, "Restore Default: ‘ R ’"},
      {settings::KeyAssignRecord{91, "8", "Pad 8"}, "Restore Default: “Pad 8”"},
      {settings::KeyAssignRecord{49, " ", "Leertaste"}, "Restore Default: “Space”"},
      {settings::KeyAssignRecord::unassigned(), "Restore Default: None"},
      {std::nullopt, "Restore Default"},
  };
  for (const Case& c : cases) EXPECT_EQ(preferences::restoreDefaultMenuTitle(c.registered).toStdString(), c.title);

  // Only a Control-click (other modifier keys off) or a right click opens the menu.
  int menus = 0;
  QString shownTitle;
  field->popUpContextMenu = [&](QMenu* menu, const QPoint&) {
    ++menus;
    shownTitle = menu->actions().front()->text();
    menu->actions().front()->trigger();
  };
  zentile->set("HotKeyCycleWindowsReorderKeyAssign", settings::KeyAssignRecord{14, "e", "E"}.toPlist());
  rt.drain();
  EXPECT_FALSE(
      field->showRestoreDefaultContextualMenu(platform::kModifierControl | platform::kModifierShift, false, {}));
  accept = false;
  EXPECT_TRUE(field->showRestoreDefaultContextualMenu(platform::kModifierControl | 0x1, false, {}));
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(shownTitle.toStdString(), "Restore Default: ‘ R ’");
  EXPECT_EQ(asked, std::vector<std::int32_t>{15}) << "the menu asks the delegate";
  EXPECT_EQ(field->keyAssignCode(), 14) << "refused";
  accept = true;
  EXPECT_TRUE(field->showRestoreDefaultContextualMenu(0, true, {}));
  EXPECT_EQ(zentile->storedObject("HotKeyCycleWindowsReorderKeyAssign"), PlistValue());
  EXPECT_EQ(field->keyAssignCode(), 15);
  // Without a settings key there is no menu.
  PKeyAssignView loose(window.get());
  EXPECT_FALSE(loose.showRestoreDefaultContextualMenu(0, true, {}));
}

class KeyAssignSheet : public preferences::PKeyAssignListViewController {
 public:
  KeyAssignSheet() : PKeyAssignListViewController("PTestKeyAssignListViewController", "Keys") {}
  bool shouldKeyAssign(PKeyAssignView*, std::int32_t, const std::string&) override {
    ++asked;
    return true;
  }
  void restoreDefaultKeyAssignAdditionalValues() override { ++additional; }
  int asked = 0, additional = 0;
};

TEST_F(KeyAssignTest, TheSheetKeepsOneModifierKeyOnAndRestoresTheWholeListWithoutAsking) {
  KeyAssignSheet sheet;
  sheet.makeModifierKeyCheckBoxes("FlagWindowListKeyAssignModifierKeysControl",
                                  "FlagWindowListKeyAssignModifierKeysAlternate",
                                  "FlagWindowListKeyAssignModifierKeysCommand", &sheet);
  rt.drain();
  zentile->set("FlagWindowListKeyAssignModifierKeysControl", PlistValue::boolean(true));
  zentile->set("FlagWindowListKeyAssignModifierKeysAlternate", PlistValue::boolean(true));
  zentile->set("FlagWindowListKeyAssignModifierKeysCommand", PlistValue::boolean(false));
  rt.drain();
  // Off with another still on: allowed.
  sheet.checkKeyAssignModifierKeysControl->click();
  rt.drain();
  EXPECT_TRUE(alerts.empty());
  EXPECT_FALSE(zentile->boolForKey("FlagWindowListKeyAssignModifierKeysControl"));
  // The last one: the alert, and it stays on.
  sheet.checkKeyAssignModifierKeysAlternate->click();
  rt.drain();
  ASSERT_EQ(alerts.size(), 1U);
  EXPECT_EQ(alerts[0].messageText, "At least one of the modifier keys must stay on.");
  EXPECT_TRUE(sheet.checkKeyAssignModifierKeysAlternate->isChecked());
  EXPECT_TRUE(zentile->boolForKey("FlagWindowListKeyAssignModifierKeysAlternate"));

  // Restoring the list: every field's key and the three switches removed, the fields not asked.
  auto* a = new PKeyAssignView(&sheet);
  a->setUserDefaultsKeyString("HotKeyCycleWindowsReorderKeyAssign", zentile.get());
  a->delegate = &sheet;
  sheet.keyAssignViewList = {a};
  zentile->set("HotKeyCycleWindowsReorderKeyAssign", settings::KeyAssignRecord{14, "e", "E"}.toPlist());
  alertAnswer = platform::kAlertFirstButtonReturn + 1;  // Cancel
  sheet.restoreDefaultsKeyAssignList();
  EXPECT_FALSE(zentile->storedObject("HotKeyCycleWindowsReorderKeyAssign").isNone()) << "no list name: nothing";
  sheet.keyAssignListName = "Window List";
  sheet.restoreDefaultsKeyAssignList();
  EXPECT_EQ(alerts.back().messageText, "Restore the default keys of “Window List”?");
  EXPECT_FALSE(zentile->storedObject("HotKeyCycleWindowsReorderKeyAssign").isNone()) << "cancelled";
  alertAnswer = platform::kAlertFirstButtonReturn;
  sheet.restoreDefaultsKeyAssignList();
  EXPECT_TRUE(zentile->storedObject("HotKeyCycleWindowsReorderKeyAssign").isNone());
  EXPECT_TRUE(zentile->storedObject("FlagWindowListKeyAssignModifierKeysCommand").isNone());
  EXPECT_EQ(sheet.asked, 0);
  EXPECT_EQ(sheet.additional, 1);

  // The conflict alert: with another field, the second button clears it and assigns.
  auto* b = new PKeyAssignView(&sheet);
  b->setUserDefaultsKeyString("HotKeyCycleWindowsForwardKeyAssign", zentile.get());
  zentile->set("HotKeyCycleWindowsForwardKeyAssign", settings::KeyAssignRecord{14, "e", "E"}.toPlist());
  rt.drain();
  alertAnswer = platform::kAlertFirstButtonReturn + 1;
  EXPECT_TRUE(sheet.alertKeyAssign(b, "E", "Forward"));
  EXPECT_EQ(alerts.back().messageText, "The key ‘ E ’ is already assigned to “Forward”.");
  EXPECT_EQ(alerts.back().buttons.size(), 2U);
  EXPECT_FALSE(b->keyAssignDict().isAssigned());
  // Without one: a single button, and no.
  EXPECT_FALSE(sheet.alertKeyAssign(nullptr, "Pad 8", "Select"));
  EXPECT_EQ(alerts.back().messageText, "The key “Pad 8” is already assigned to “Select”.");
  EXPECT_EQ(alerts.back().buttons.size(), 1U);
}

}  // namespace
