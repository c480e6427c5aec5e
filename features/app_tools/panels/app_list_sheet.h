// app_list_sheet.h: the sheet of a tools panel that shows one of the settings object's application
// lists (the keep-running list of the quit panel, the hidden list of the restart panel): the list,
// Add… and Remove, one button of the owner's (add a running application, add the selection), and
// Close. It edits the list through its table model, which writes the setting. Window-modal on
// its panel; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/model/own_window.h"
#include "ui/panel_own_window.h"

class QDialog;
class QPushButton;
class QTableView;
class QWidget;

namespace app_tools {

class AppListTableModel;

class AppListSheet : public ui::WidgetOwnWindow {
 public:
  AppListSheet(QWidget* panel, AppListTableModel* list, const std::string& extraTitle);
  ~AppListSheet();

  void begin();
  // Ends the sheet, when it shows; the list's selection is cleared in every case.
  void end();
  bool isShown() const;
  QPushButton* extraButton() const { return extra_; }
  std::function<void()> onExtra;
  // The sheet ended (by its Close button, Escape or end()).
  std::function<void()> onEnd;
  void setSheetParent(core::OwnWindow* panel) { parent_ = panel; }

  // core::OwnWindow
  void close() override { end(); }
  core::OwnWindow* sheetParent() const override { return parent_; }

 private:
  std::unique_ptr<QDialog> sheet_;
  AppListTableModel* list_ = nullptr;
  QTableView* table_ = nullptr;
  QPushButton *remove_ = nullptr, *extra_ = nullptr;
  bool ending_ = false;
  core::OwnWindow* parent_ = nullptr;
};

}  // namespace app_tools
