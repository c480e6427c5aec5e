// workflow_input_controller.h: WorkflowInputController, the panel that collects a workflow's input
// before it runs: files and folders chosen in an open panel or dropped, and dropped text, put in
// order by dragging rows; Run hands the entries' values, in list order, to the delegate, which
// runs the workflow (on X11 an executable file, the entries its arguments). An option runs it as
// soon as input has been added. Each opening starts empty, on the drop target. Main thread only.
#pragma once

#include <QImage>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/controllers/workflow_input.h"
#include "features/app_tools/workflow/workflow_input_list.h"
#include "platform/geometry.h"

class QAction;
class QDialog;
class QMimeData;
class QPushButton;
class QStackedLayout;
class QTableWidget;
class QToolButton;

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}

namespace app_tools {

class DragAndDropView;
class WorkflowInputPanelWindow;

class WorkflowInputController : public app::WorkflowInputController {
 public:
  WorkflowInputController(core::Model& model, settings::PreferencesController& preferences);
  ~WorkflowInputController() override;

  // ---- app::FeatureController and app::WorkflowInputController
  void setShellServices(const app::ShellServices& shell) override { shell_ = &shell; }
  void awakeFromOrvan() override;
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  app::HotKeyClaims hotKeyClaims() override { return {}; }
  core::OwnWindow* workflowInputPanel() const override;
  void openWorkflowInputPanel(const std::string& workflowPath) override;

  // ---- the panel's actions
  void addInput();
  void removeInput();
  void executeWorkflow();
  // A drop on the drop target, or on the list at `row` (-1: the drop target).
  bool acceptDrop(const QMimeData& data, int row);
  // Dragged rows dropped at `row` of the list.
  void moveRows(const std::set<int>& rows, int row);

  // The zoom (the title bar's maximise button): the minimum size while the drop target shows, else
  // the frame that fits the list, within `defaultFrame`; a second zoom goes back.
  platform::Rect standardFrame(const platform::Rect& defaultFrame) const;
  void zoom(const platform::Rect& defaultFrame);

  // ---- for tests
  const std::vector<WorkflowInputItem>& items() const { return items_; }
  const std::string& workflowPath() const { return workflowURL_; }
  bool listShows() const;
  DragAndDropView* dragAndDropView() const { return dropView_; }
  QTableWidget* listView() const { return list_; }
  QAction* executeAfterAddingItem() const { return executeAfterAdding_; }
  std::string panelTitle() const;
  QDialog* panelDialog() const;

 private:
  void makePanel();
  void reorderInputList();
  void showList(bool list);
  void insertItems(std::vector<WorkflowInputItem> items, int at);
  void runAfterAddingLater();
  void windowWillClose();
  std::vector<WorkflowInputItem> itemsFromData(const QMimeData& data) const;

  core::Model& model_;
  settings::PreferencesController& preferences_;
  const app::ShellServices* shell_ = nullptr;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::string workflowURL_;
  std::vector<WorkflowInputItem> items_;
  std::unique_ptr<WorkflowInputPanelWindow> panel_;
  DragAndDropView* dropView_ = nullptr;
  QTableWidget* list_ = nullptr;
  QStackedLayout* faces_ = nullptr;
  QPushButton *remove_ = nullptr, *run_ = nullptr, *add_ = nullptr;
  QToolButton* option_ = nullptr;
  QAction* executeAfterAdding_ = nullptr;
  bool runScheduled_ = false;
  std::optional<platform::Rect> userFrame_;
};

}  // namespace app_tools
