// split_assist_panes.h: the split assist's pages of the Window Manager section. The split assist
// page (PWOSplitAssistViewController): the two triggers (a placement by hot key, menu or double
// press; a window snapped by dragging), each with a switch and a menu of the placements after
// which the assist is offered and of the presets for all applications; the assist's own hot key
// with its explanation line. The exclusion page (PWOSplitAssistExclusionViewController): the
// filters that keep windows out of the candidates. The appearance page is split_assist_appearance.h.
// Main thread.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/plist_value.h"
#include "preferences/framework/pane_base.h"
#include "preferences/framework/shortcut_pane.h"

class QMenu;

namespace preferences {

// The 23 placements of the assist menus, in menu order, by the name the keys end in and the
// operation tag that names them; a group ends where `groupEnd` is set.
struct AssistPosition {
  const char* name;
  std::int64_t tag;
  bool groupEnd;
};
const std::vector<AssistPosition>& assistPositions();

// The smallest identifier from 1 up that no preset of `all` carries.
std::int64_t smallestFreePresetAllID(const platform::PlistArray& all);
// A preset list with `id` added at its end, or removed when it holds it.
platform::PlistArray togglePresetID(platform::PlistArray list, std::int64_t id);

class PWOSplitAssistViewController : public PShortCutViewController {
  Q_OBJECT

 public:
  PWOSplitAssistViewController(QString title, QWidget* parent = nullptr);

  // false: the hot-key trigger ("FlagWindowOperationHotKeyAssistWith..."), true: the window snap's.
  std::unique_ptr<QMenu> assistMenu(bool windowSnap);
  // Marks or unmarks the all-applications preset at `index` for a trigger, giving it an identifier
  // first when it has none (and asking Zentile to reload its presets).
  void changeWindowOperationPresetItem(bool windowSnap, int index);
  // Asks Zentile to open its preset editor over this page's display.
  void showWindowOperationPresetItemList();
  QString shortcutChangeDirectionDescription() const { return descriptionTextField->text(); }
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;

  QCheckBox* checkWindowOperationHotKeyAssist = nullptr;
  QCheckBox* checkWindowOperationWindowSnapAssist = nullptr;
  QPushButton* windowOperationHotKeyAssistButton = nullptr;
  QPushButton* windowOperationWindowSnapAssistButton = nullptr;
  ui::ShortcutRecorder* windowOperationAssistHotKey = nullptr;
  QLabel* descriptionTextField = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void updateDescription();
  void fillPresetMenu(QMenu* menu, bool windowSnap);
};

class PWOSplitAssistExclusionViewController : public PViewController {
  Q_OBJECT

 public:
  PWOSplitAssistExclusionViewController(QString title, QWidget* parent = nullptr);
  QCheckBox* checkWindowOperationWindowSnapAssistExcludeWindowOnOtherDisplay = nullptr;
  QCheckBox* checkWindowOperationWindowSnapAssistOnlyWindowOnCenterStage = nullptr;
  QCheckBox* checkWindowOperationWindowSnapAssistExcludeNonResizableWindow = nullptr;
  QCheckBox* checkWindowOperationWindowSnapAssistExcludeMinimizedOrHiddenWindow = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace preferences
