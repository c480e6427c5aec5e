// pane_base.h: the base classes of every page of the settings window. PViewController is a pane: a
// title, a description, an optional main switch bound to a setting, a go-back button that appears
// while a one-step go-back target is stored, and a scrolling content area that the pane fills with
// controls bound through SettingBinding to Zentile's settings store (pUDC()). PSubViewController is
// a section with sub-pages and its own sidebar; PSheetViewController a pane shown as a window-modal
// sheet; POpenSettingButton opens another page. The settings window (settings_window.h) holds them.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/settings_store/settings_store.h"

namespace preferences {

// A sidebar of the settings window: rows with a name (and an icon in the main sidebar); the window
// gets the arrow keys first, so they can move between the two sidebars.
class PTableView : public QListWidget {
  Q_OBJECT

 public:
  explicit PTableView(QWidget* parent = nullptr);
  // Asked first about each key; true when it took the key.
  std::function<bool(PTableView*, QKeyEvent*)> keyDown;
  // Selects `row` as a user would, switching the page.
  void selectRow(int row);
  // Indents the rows of pages that belong to the page above them.
  void setRowLevel(int row, int level);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class PViewController : public QWidget {
  Q_OBJECT

 public:
  // `className` names the pane in navigation requests ("PWindowListViewController").
  PViewController(std::string className, QString title, QWidget* parent = nullptr);

  const std::string& className() const { return className_; }
  // The page title the go-back tool tip uses; empty when the pane has none.
  virtual QString titleText() const;

  // Zentile's settings store, the one every pane binds its controls to.
  static platform::SettingsStore& pUDC();

  // Called as the pane is about to show: scrolls its content back to the top.
  virtual void viewWillAppear();

  // The size that shows the header and all of the content without scrolling; a sheet that opens at
  // its own size takes it, bounded by the screen.
  QSize contentFittingSize() const;

  // Shows `menu` under `button` and returns when it closed (pop_up_menu.h).
  static void popUpMenu(QMenu* menu, QWidget* button);

  // Asks the window to show another page (the open-setting buttons' action); both empty: nothing.
  static void openSetting(const std::string& mainName, const std::string& subName);

  // The shared tool tips of the panes' buttons.
  static QString addAppTooltipString();
  static QString removeAppTooltipString();
  static QString addItemTooltipString();
  static QString removeItemTooltipString();
  static QString itemUpTooltipString();
  static QString itemDownTooltipString();
  static QString mainDisplayTooltipString();
  static QString primaryDisplayTooltipString();
  static QString openSettingTooltipString();
  static QFont monospacedDigitSystemRegularFont();
  static QFont monospacedDigitSystem12Font();

  QToolButton* goBackButton = nullptr;
  QLabel* titleTextField = nullptr;
  QLabel* descriptionTextField = nullptr;
  QCheckBox* checkEnable = nullptr;
  QFrame* horizontalLine = nullptr;
  QLabel* noGesturesNote = nullptr;  // see markTrackpadRows
  QScrollArea* scrollView = nullptr;

 protected:
  // The pane's header: description and a main switch bound to `enableKey` (empty: none).
  void setDescription(const QString& text);
  void addEnableSwitch(const QString& title, const std::string& enableKey);
  // A note under the controls: what of the page acts on this desktop today.
  QLabel* makePageNote(const QString& text);
  // The note that on this desktop a hidden application's windows are minimized windows, so a
  // "hidden" beside "minimized" names no second state.
  QLabel* makeHiddenIsMinimizedNote();
  // Trackpad rows, which act only where the desktop reports what they take (`reported`). Where it
  // does not, `note` (unless empty) says so on the line under the description and `rows` are drawn
  // faint; they stay editable, as their values serve a settings file taken elsewhere.
  void markTrackpadRows(bool reported, const QString& note, const std::vector<QWidget*>& rows);
  // Where the pane's controls go, under the header.
  QVBoxLayout* contentLayout() const { return content_; }

 private:
  std::string className_;
  QWidget* headerBox_ = nullptr;
  QVBoxLayout* header_ = nullptr;
  QVBoxLayout* content_ = nullptr;
  std::shared_ptr<platform::SettingsStore::Subscription> tooltipBinding_;
  std::vector<QPointer<QWidget>> trackpadRows_;
  bool trackpadRowsDimmed_ = false;
};

// A section with sub-pages: a sidebar of their names beside the page shown. It remembers the
// selected page in the settings application's own domain under `selectedIndexKey`.
class PSubViewController : public PViewController {
  Q_OBJECT

 public:
  struct Page {
    std::string nameKey;
    int level = 0;  // 1 for a page that belongs to the page above it
    PViewController* pane = nullptr;
  };
  PSubViewController(std::string className, QString title, std::string selectedIndexKey, QWidget* parent = nullptr);

  // Adds a page; its pane is made by `make` when the page first shows (or is asked for), so the
  // window opens without building every page.
  void addPage(const QString& name, int level, std::string className, std::function<PViewController*()> make);
  PTableView* subTableView = nullptr;
  QStackedWidget* subTabViewController = nullptr;

  PViewController* currentPage();
  int pageCount() const { return subTabViewController->count(); }
  PViewController* page(int index);
  const std::string& pageClassName(int index) const { return pageClassNames_[static_cast<std::size_t>(index)]; }
  void viewWillAppear() override;
  QString titleText() const override { return title_; }
  // Fits the sidebar to the page names.
  void fitSidebar();

 private:
  void selectionChanged();
  std::vector<std::string> pageClassNames_;
  std::vector<std::function<PViewController*()>> makePage_;
  std::string selectedIndexKey_;
  QString title_;
};

// A pane shown as a window-modal sheet over the settings window.
class PSheetViewController : public PViewController {
  Q_OBJECT

 public:
  using PViewController::PViewController;
  // Shows the pane as a sheet of `window`; ending the sheet deletes the pane with it.
  void beginSheet(QWidget* window);
  // Ends the sheet when the pane is shown as one; otherwise nothing.
  virtual void closeSheetWindow();
  QWidget* sheetWindow() const { return sheet_; }

 protected:
  // Titles and sizes the sheet before it shows: sized once shown, it would be placed and drawn at
  // one size and then resized, moving what a click aimed at while the window manager catches up.
  virtual void prepareSheet(QDialog*) {}

 private:
  QPointer<QWidget> sheet_;
};

// A button that opens another settings page, named by the class names of its panes.
class POpenSettingButton : public QPushButton {
  Q_OBJECT

 public:
  explicit POpenSettingButton(const QString& title, QWidget* parent = nullptr);
  std::string mainName;
  std::string subName;
  // Names the page the button opens; the button is enabled only while that page is built (a page
  // still a stand-in, or one this desktop does not have, is not offered).
  void setTarget(std::string main, std::string sub);

 protected:
  void showEvent(QShowEvent* event) override;
};

// A page whose settings are not built yet: its title and a line that says so.
class StandInPane : public PViewController {
  Q_OBJECT

 public:
  StandInPane(std::string className, QString title, QWidget* parent = nullptr);
};

}  // namespace preferences
