// window_operation_basic_pane.h: the window manager's basic page: the margin (whether arranged
// windows keep a margin from the screen's edges and from each other, and how wide it is: a slider
// with its step buttons and a number field with its stepper, all bound to "WindowOperationMargin"),
// the operations menu's hot key, and the button that opens the list of every window operation's
// hot key, and the opener of the operations menu's item list (its button shows once a maker of that
// list is given), which keeps the list's sheet on screen by moving the settings window up. The
// smallest real pane, and the example docs/HACKING.md gives.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>

#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/pane_base.h"
#include "preferences/framework/shortcut_pane.h"

namespace preferences {

class PWOShortCutListViewController;

// What the basic page needs of the operations menu's item list shown as a sheet: its height and its
// least height, set before it is laid out, and its own arrangement of its rows.
class PWOMenuItemListSheet : public PSheetViewController {
  Q_OBJECT

 public:
  using PSheetViewController::PSheetViewController;
  int menuItemListHeight = 0;     // 0: as its layout gives
  int menuItemListMinHeight = 0;  // 0: as its layout gives
  virtual void initializeArrangement() {}
};

// Where the settings window goes so a sheet hanging from it ends above the bottom of the screen's
// visible area, all in screen coordinates with y down: the window's new top, moved up just enough
// but never above the visible area's top; nothing when the sheet already fits or the area is empty.
std::optional<int> windowTopKeepingSheetOnScreen(const QRect& windowFrame, const QRect& sheetFrame,
                                                 const QRect& visibleFrame);

class PWOBasicViewController : public PShortCutViewController {
  Q_OBJECT

 public:
  PWOBasicViewController(QString title, QWidget* parent = nullptr);

  PSlider* marginSlider = nullptr;
  PStepper* marginStepper = nullptr;
  PSliderButton* marginDecrease = nullptr;
  PSliderButton* marginIncrease = nullptr;
  ui::ShortcutRecorder* windowOperationContextMenuHotKey = nullptr;
  QPushButton* shortCutListButton = nullptr;
  QPushButton* menuItemListButton = nullptr;
  QCheckBox* checkWindowOperationContextMenuShowInMenuBar = nullptr;
  QCheckBox* checkWindowOperationContextMenuNumberShortCut = nullptr;
  QLabel* windowOperationContextMenuShowInMenuBarImageView = nullptr;  // dimmed while the option is off
  QWidget* windowOperationFitView = nullptr;
  QComboBox* windowOperationFitWindowSnapPopUpButton = nullptr;        // items carry the codes 0, 1, 2
  QLabel* windowOperationFitWindowSnapDescriptionTextField = nullptr;  // hidden while the code is 0

  // The operations menu also in the menu bar: the picture's alpha follows (1.0 on, 0.25 off).
  bool FlagWindowOperationContextMenuShowInMenuBar() const { return showInMenuBar_; }
  void setFlagWindowOperationContextMenuShowInMenuBar(bool on);
  double menuBarImageAlpha() const { return menuBarImageAlpha_; }

  // Opens the list of every window operation's hot key as a sheet of the page's window, sized to the
  // visible area of the window's screen less the title bar.
  PWOShortCutListViewController* sheetShortCutList();
  // The maker of the operations menu's item list; the page's button for it shows once there is one.
  void setMenuItemListMaker(std::function<PWOMenuItemListSheet*()> maker);
  // Opens the operations menu's item list as a sheet of the page's window; nothing without a maker.
  PWOMenuItemListSheet* sheetMenuItemList();
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;

 protected:
  // The item list's sheet resized: the settings window moves up to keep it on screen.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void addMarginGroup();
  void addHotKeyGroup();
  void addFitGroup();
  void menuItemListSheetDidResize();
  std::function<PWOMenuItemListSheet*()> makeMenuItemList_;
  bool showInMenuBar_ = false;
  bool showInMenuBarKnown_ = false;
  double menuBarImageAlpha_ = 1.0;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
  QPointer<QWidget> menuItemListSheet_;
};

}  // namespace preferences
