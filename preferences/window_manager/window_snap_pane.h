// window_snap_pane.h: PWOWindowSnapViewController, the Snap page of the Window Manager section:
// a switch per snap setting Zentile reads, each one that refines another indented under it, the
// Mission Control delay and the button that opens the snap assignment sheet
// (window_snap_assign_list.h). Main thread only.
#pragma once

#include <QPushButton>
#include <QString>
#include <vector>

#include "preferences/framework/pane_base.h"

class QHideEvent;
class QShowEvent;
class QWidget;

namespace preferences {

class PWOWindowSnapAssignListViewController;

// The Snap page of the Window Manager section: its switches and the button that opens the sheet.
// Its address in navigation requests is "PWOSnapViewController", as the section table names it.
class PWOWindowSnapViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PWOWindowSnapViewController(QString title, QWidget* parent = nullptr);
  QPushButton* snapAssignListButton = nullptr;
  // Opens the snap assignment sheet over the settings window; returns it.
  PWOWindowSnapAssignListViewController* sheetSnapAssignList();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  std::vector<QWidget*> switchChecks_;
};

}  // namespace preferences
