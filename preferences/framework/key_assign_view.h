// key_assign_view.h: the field that captures one in-panel key assignment (PKeyAssignView) and the
// base of the sheets that list such fields (PKeyAssignListViewController). A field captures a single
// key without modifier keys, shows it as a key cap and writes the KeyAssignRecord {"keyCode",
// "equivalent", "string"} to Zentile's settings store (removing it when it is the registered
// default); a Control-click or right click offers the default back, a small clear button
// unassigns. The sheet keeps one of its three modifier-key check boxes on, ends a capture when the
// user clicks elsewhere, gives its subclasses the conflict alert and restores the whole list.
// Key codes are the platform's; Qt's keys are translated here. Main thread.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/settings_store/settings_store.h"
#include "preferences/framework/pane_base.h"
#include "settings/key_assign_record.h"

namespace preferences {

// What a key records: its display text and the character it stands for (the key table). Nothing
// for Escape, which ends a capture, and for a key code without a character.
struct KeyAssignKey {
  std::string string;
  std::string equivalent;
};
std::optional<KeyAssignKey> keyAssignKeyForKeyCode(std::int32_t keyCode);
// The platform key code of a Qt key as a key field takes it: keys of the keypad (Qt's keypad
// modifier) give the keypad's codes ("Pad 8" is 91, Enter 76). -1 for keys without one.
std::int32_t keyAssignKeyCodeForQtKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The glyphs of the held modifier keys in the order ⌃ ⌥ ⇧ ⌘.
std::string heldModifierGlyphs(platform::ModifierFlags flags);
// The restore-default menu item's title for a default record (nothing: no default).
QString restoreDefaultMenuTitle(const std::optional<settings::KeyAssignRecord>& registered);
// Whether a click is a Control-click: Control is the only modifier key.
bool isControlClick(platform::ModifierFlags flags);

class PKeyAssignView;

class PKeyAssignViewDelegate {
 public:
  virtual ~PKeyAssignViewDelegate() = default;
  // Whether `keyCode` may be assigned to `view`; a refusal shows its own alert.
  virtual bool shouldKeyAssign(PKeyAssignView* view, std::int32_t keyCode, const std::string& keyString) = 0;
};

class PKeyAssignView : public QWidget {
  Q_OBJECT

 public:
  explicit PKeyAssignView(QWidget* parent = nullptr);
  ~PKeyAssignView() override;

  QLabel* keyTextField = nullptr;
  QLabel* cautionImageView = nullptr;
  QToolButton* clearButton = nullptr;
  PKeyAssignViewDelegate* delegate = nullptr;

  const std::string& userDefaultsKeyString() const { return userDefaultsKey_; }
  // Binds the field to the key's record in `store` (Zentile's store when null); empty: unbinds.
  void setUserDefaultsKeyString(const std::string& key, platform::SettingsStore* store = nullptr);
  const settings::KeyAssignRecord& keyAssignDict() const { return record_; }
  void setKeyAssignDict(const settings::KeyAssignRecord& record);
  QString title;
  std::int32_t keyAssignCode() const { return record_.keyCode; }
  // The shown text: the localised Space for key 49, else the record's display text.
  QString keyAssignString() const;
  // The width at which every key's name the field can show stands clear of its edges and of the
  // caution sign and clear button, in the field's font (the one every recorder uses).
  int fittingWidth() const;
  // Whether the field captures now (it has the keyboard focus).
  bool isCapturing() const { return hasFocus(); }

  // Writes the record: removed when it is the registered default (for Space whatever its text).
  void updateUserDefaults();
  void clearKeyAssign();
  // From the menu (asks the delegate, synchronises) or from the sheet's restore-defaults.
  void restoreDefault(bool fromMenu);
  // Shows the restore-default menu for a click with these modifier keys and button at `globalPos`;
  // false when the click is not one for the menu or the field has no settings key.
  bool showRestoreDefaultContextualMenu(platform::ModifierFlags flags, bool rightButton, const QPoint& globalPos);
  // A key as the field receives it; true when taken (also when refused with a beep).
  bool performKeyEquivalent(std::int32_t keyCode, platform::ModifierFlags flags);
  // A change of the modifier keys held during a capture.
  void flagsChanged(platform::ModifierFlags flags);
  // How menus pop up (tests answer them).
  std::function<void(QMenu*, const QPoint&)> popUpContextMenu;

 signals:
  void keyAssignStringChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void endCapture();
  void layoutParts();
  platform::SettingsStore& store() const;
  std::optional<settings::KeyAssignRecord> registeredDefault() const;

  std::string userDefaultsKey_;
  settings::KeyAssignRecord record_;
  platform::SettingsStore* store_ = nullptr;
  std::shared_ptr<platform::SettingsStore::Subscription> binding_;
};

// The base of the key-assignment sheets.
class PKeyAssignListViewController : public PSheetViewController, public PKeyAssignViewDelegate {
  Q_OBJECT

 public:
  PKeyAssignListViewController(std::string className, QString title, QWidget* parent = nullptr);
  ~PKeyAssignListViewController() override;

  QString keyAssignListName;
  std::vector<PKeyAssignView*> keyAssignViewList;
  QCheckBox* checkKeyAssignModifierKeysControl = nullptr;
  QCheckBox* checkKeyAssignModifierKeysAlternate = nullptr;
  QCheckBox* checkKeyAssignModifierKeysCommand = nullptr;
  // Made by addKeyAssignSheetButtons.
  QPushButton* restoreDefaultsButton = nullptr;
  QPushButton* closeButton = nullptr;

  // Makes the three modifier-key check boxes bound to these settings (in that order).
  void makeModifierKeyCheckBoxes(const std::string& controlKey, const std::string& optionKey,
                                 const std::string& commandKey, QWidget* parent);
  // The sheet's modifier-key row: `title`, then those three check boxes, filling the rest.
  QHBoxLayout* makeModifierKeyRow(const QString& title, const std::string& controlKey, const std::string& optionKey,
                                  const std::string& commandKey, QWidget* parent);
  // The check boxes' action: the last one on stays on, after the alert.
  void changeKeyAssignModifierKeys(QCheckBox* sender);
  // The conflict alert; true when the new key may be assigned (`other` was then cleared).
  bool alertKeyAssign(PKeyAssignView* other, const std::string& keyString, const std::string& holderName);
  void restoreDefaultsKeyAssignList();
  // Removes the setting a bound control shows; a control without a binding is left alone.
  void restoreDefaultKeyAssignValue(QWidget* control);
  virtual void restoreDefaultKeyAssignAdditionalValues() {}

  void viewWillAppear() override;
  void viewWillDisappear();

  // Shows the sheet over `window`, no larger than `keyAssignListSize` when that is set.
  void beginSheet(QWidget* window);
  // The most the sheet may take (the screen's visible frame less the settings window's title bar).
  QSize keyAssignListSize;

 protected:
  void prepareSheet(QDialog* sheet) override;
  // The options group above the rows, in place in the content: its grid, with the modifier-key row
  // (makeModifierKeyRow) in row 0 over both columns and the second column taking the rest.
  QGridLayout* addKeyAssignOptions(const QString& modifierKeysTitle, const std::string& controlKey,
                                   const std::string& optionKey, const std::string& commandKey);
  // A group of rows with its bold `title` in row 0 of `grid` (the group's layout), over both columns.
  QFrame* makeKeyAssignGroup(const QString& title, QGridLayout*& grid);
  // The field of the key setting `key`, named after it and titled `title`, asking this sheet.
  PKeyAssignView* makeKeyAssignField(QWidget* parent, std::string_view key, const QString& title);
  // The restore-defaults and Done buttons, under the scrolling rows.
  void addKeyAssignSheetButtons();

  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool monitoring_ = false;
};

// Opens `list` as a sheet over `window`, capped by the visible part of the window's screen (the
// main screen's when it has none) under the settings window's title bar. `where` names the sheet in
// the debug log (a literal: "in-list", "in-grid"), which then also gives its window and its visible fields'
// places in it.
void beginKeyAssignListSheet(PKeyAssignListViewController* list, QWidget* window, const char* where);

}  // namespace preferences
