// dw_gesture_panes.h: three small pages of the Desktop Windows section. The mouse-gesture page
// switches the grid's right-button gestures on, sets their options and shows a fixed table of the 34
// gestures with what each does (two rows follow settings whichever program changes them). The
// trackpad page is the framework's trackpad page over the grid's switches. The exclusion page says
// which windows the grid leaves out; its Stage Manager option only where Stage Manager exists.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/localization.h"
#include "preferences/framework/gesture_table.h"
#include "preferences/framework/pane_base.h"
#include "preferences/framework/trackpad_gesture_pane.h"

namespace preferences {

class PDWMouseGestureViewController;

// A row of the gesture table: its glyphs ("↑↓●"), and the key of its text for the right-click tag
// and the pointer switch the page follows. Row 0 to 33; the string-table test holds each row's text
// to the action Zentile's own gesture table gives the glyphs.
const char* dwMouseGestureGlyphs(int row);
const core::TextKey& dwMouseGestureRowTextKey(int row, std::optional<std::int64_t> rightClickTag, bool moveCursor);

// The gesture table: 34 rows, the glyph column ("GESTURE") and the action column, asked of the page.
class PDWMouseGestureTableModel : public PGestureTableModel {
  Q_OBJECT

 public:
  static constexpr int kRowCount = 34;
  explicit PDWMouseGestureTableModel(PDWMouseGestureViewController& pane);
};

class PDWMouseGestureViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PDWMouseGestureViewController(QString title, QWidget* parent = nullptr);
  ~PDWMouseGestureViewController() override;

  // Mirrors of the two settings the table's texts follow; an equal value changes nothing, another
  // reloads the table.
  void setFlagHotKeyCycleWindowsMoveMouseCursorSwitch(std::optional<bool> value);
  void setTagHotKeyCycleWindowsMouseGestureRightMouseClick(std::optional<std::int64_t> value);

  int numberOfRowsInTableView() const { return PDWMouseGestureTableModel::kRowCount; }
  // The row's glyphs for the column "GESTURE", its text for any other; empty outside the table.
  QString objectValueForTableColumn(const QString& identifier, int row) const;
  // How many times the table was reloaded (each change of a followed setting reloads it once).
  int reloadCount() const { return reloads_; }

  QCheckBox* checkShowTooltip = nullptr;
  QComboBox* rightClickPopUpButton = nullptr;
  QComboBox* scrollPopUpButton = nullptr;
  QCheckBox* checkMoveMouseCursor = nullptr;
  QTableView* tableListView = nullptr;
  PDWMouseGestureTableModel* tableModel = nullptr;

 private:
  std::optional<bool> moveCursor_;
  std::optional<std::int64_t> rightClick_;
  int reloads_ = 0;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

class PDWTrackpadGestureViewController : public PTrackpadGestureViewController {
  Q_OBJECT

 public:
  explicit PDWTrackpadGestureViewController(QString title, QWidget* parent = nullptr);
};

class PDWExclusionViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PDWExclusionViewController(QString title, QWidget* parent = nullptr);

  std::vector<QCheckBox*> filterCheckBoxes;
  QCheckBox* checkHotKeyCycleWindowsExcludeWindowOnOtherDisplay = nullptr;
  QCheckBox* checkHotKeyCycleWindowsOnlyWindowOnCenterStage = nullptr;  // null without Stage Manager
};

}  // namespace preferences
