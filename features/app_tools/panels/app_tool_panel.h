// app_tool_panel.h: one of the application tools' panels (quit all, relaunch all, restart
// applications): a titled window with a table of applications, a row of options above the buttons,
// and Cancel and an OK button (the default, answering Return). Its rows are given whole each time;
// a row's check box (two or three states) and the selection are reported to the owner, which
// decides everything. Closing it, by any path, calls the owner's will-close handler once. It is
// one of Zentile's own windows. Main thread only.
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/model/own_window.h"
#include "ui/panel_own_window.h"

class QBoxLayout;
class QDialog;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

namespace app_tools {

struct AppToolPanelRow {
  std::string name;
  QImage icon;
  int check = 0;  // the check box: 1 on, 0 off, -1 the third state (force quit)
  std::string index;
  std::vector<std::string> figures;  // the columns after the name
  bool dimmed = false;
  bool red = false;
};

class AppToolPanel : public ui::WidgetOwnWindow {
 public:
  struct Spec {
    std::string title;
    // Column titles after the name's.
    std::vector<std::string> figureColumns;
    bool checkColumn = false;
    bool threeStates = false;
    bool selectable = false;
    std::string okTitle;
    std::string cancelTitle;
    std::string nameTitle;
    // Room a name needs in its cell beyond its text, for the zoom's width.
    double nameMargin = 25;
  };
  explicit AppToolPanel(Spec spec);
  ~AppToolPanel() override;

  void setRows(const std::vector<AppToolPanelRow>& rows);
  int rowCount() const;
  std::set<int> selectedRows() const;
  void selectRows(const std::set<int>& rows);
  void setOKEnabled(bool enabled);
  bool okEnabled() const;
  void setNote(const std::string& text, bool red, bool visible);
  // The row of options above the buttons, for the owner's own controls.
  QBoxLayout* optionsRow() const;
  QDialog* dialog() const { return dialog_.get(); }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  // The sheet this panel shows its list in (attached while it shows).
  void setSheet(core::OwnWindow* sheet) { sheet_ = sheet; }

  // Sizes the panel for its rows the first time, centres it on the main screen's visible frame
  // (the free space below twice that above) unless it shows already, and brings it forward.
  void present(const platform::Rect& visibleFrame);

  // The zoom (the title bar's maximise button): the frame that fits the table within
  // `defaultFrame`, or back to the frame the panel had before when it has that frame already.
  platform::Rect standardFrame(const platform::Rect& defaultFrame) const;
  void zoom(const platform::Rect& defaultFrame);
  // Whether a zoom fits the table; when it answers no the zoom takes the default frame.
  std::function<bool()> zoomFitsTable;

  std::function<void(int row, int check)> onCheck;
  std::function<void()> onOK, onCancel, onWillClose, onSelectionChanged;
  // The window became key, was minimised, was restored.
  std::function<void()> onDidBecomeKey, onDidMiniaturize, onDidDeminiaturize;
  // A click on a column's title: 0 the name, 1 onwards the figures.
  std::function<void(int column)> onColumnClicked;
  // The right-click menu for a row (null for none); the panel shows and then deletes it.
  std::function<QMenu*(int row)> contextMenuForRow;

  // core::OwnWindow
  bool isMiniaturized() const override;
  void miniaturize() override;
  void deminiaturize() override;
  std::string title() const override;
  core::OwnWindowListTraits windowListTraits() const override;
  core::OwnWindow* attachedSheet() const override { return sheet_ && sheet_->isVisible() ? sheet_ : nullptr; }

 private:
  Spec spec_;
  std::unique_ptr<QDialog> dialog_;
  QTableWidget* table_ = nullptr;
  QLabel* note_ = nullptr;
  QBoxLayout* options_ = nullptr;
  QPushButton *ok_ = nullptr, *cancel_ = nullptr;
  bool filling_ = false;
  bool sized_ = false;
  bool closing_ = false;
  std::optional<platform::Rect> userFrame_;
  core::OwnWindow* sheet_ = nullptr;
};

}  // namespace app_tools
