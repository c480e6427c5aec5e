// preset_editor_commands.cpp: the preset editor's commands — remove, separate, duplicate, hide, the
// order of the two groups, the single-preset sheet that adds and edits — and the rows' drag and drop.

#include "features/window_operation/presets/preset_editor.h"

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/displays/coordinate_flips.h"
#include "core/localized_format.h"
#include "core/model/model.h"
#include "features/window_operation/engine/screen_list.h"
#include "features/window_operation/presets/preset_editor_rows.h"
#include "features/window_operation/presets/preset_item_sheet.h"
#include "features/window_operation/window_operation_log.h"
#include "features/window_operation/window_operation_texts.h"
#include "platform/platform.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

// ---- Commands

void PresetEditor::removeEditWindowOperationPresetItem() {
  const auto selected = selectedRows();
  if (selected.empty()) return;
  const std::size_t first = selected.front();
  storeViewState();
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) rows_.erase(rows_.begin() + static_cast<long>(*it));
  reorder();
  rowsChanged();
  if (first < rows_.size() && !isPresetEditorDivider(rows_[first])) selectRows({first});
  setEdited(true);
  updateButtons();
  recordUndoState();
}

void PresetEditor::insertSeparatorEditWindowOperationPresetItem() {
  const auto selected = selectedRows();
  if (selected.size() != 1 || isPresetEditorDivider(rows_[selected.front()])) {
    separator_->setEnabled(false);
    platform::uiServices().beep();
    return;
  }
  const std::size_t at = selected.front();
  storeViewState();
  rows_.insert(rows_.begin() + static_cast<long>(at),
               presetEditorSeparatorRow(presetEditorRowIsAll(rows_[at]), false, nextRowNumber()));
  const std::int64_t id = rowCounter_;
  reorder();
  rowsChanged();
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].count("id") && rows_[i].at("id").toInt() == id) selectRows({i});
  scrollToSelection();
  setEdited(true);
  updateButtons();
  recordUndoState();
}

void PresetEditor::duplicateEditWindowOperationPresetItem(long row) {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size() ||
      isPresetEditorDivider(rows_[static_cast<std::size_t>(row)])) {
    platform::uiServices().beep();
    return;
  }
  // The copy takes neither the hot key nor the identifier other settings refer to.
  PlistDictionary copy = rows_[static_cast<std::size_t>(row)];
  copy["id"] = PlistValue::integer(nextRowNumber());
  if (presetEditorRowHasTitle(copy)) copy["shortcut"] = PlistValue::boolean(false);
  copy.erase("hotkey1String");
  copy.erase("hotkey2String");
  copy.erase("presetAllID");
  storeViewState();
  rows_.insert(rows_.begin() + row + 1, std::move(copy));
  reorder();
  rowsChanged();
  scrollToRow(row + 1);
  setEdited(true);
  updateButtons();
  recordUndoState();
}

void PresetEditor::hideEditWindowOperationPresetItem(std::size_t row, bool hide) {
  if (row >= rows_.size() || isPresetEditorDivider(rows_[row])) return;
  storeViewState();
  rows_[row]["hide"] = PlistValue::boolean(hide);
  reorder();
  rowsChanged();
  restoreViewState(undoViewState_);
  setEdited(true);
  recordUndoState();
}

void PresetEditor::changeEditWindowOperationPresetAllOrderUp(bool on) {
  storeViewState();
  allFirst_->setChecked(on);
  reorder();
  rowsChanged();
  setEdited(true);
  updateButtons();
  recordUndoState();
}

void PresetEditor::editWindowOperationPresetItem() {
  const auto selected = selectedRows();
  if (isOpen() && selected.size() == 1 && presetEditorRowHasTitle(rows_[selected.front()])) {
    openSheet(selected.front());
    return;
  }
  edit_->setEnabled(false);
  platform::uiServices().beep();
}

void PresetEditor::addEditWindowOperationPresetItem() { openSheet(std::nullopt); }

PlistDictionary PresetEditor::newPresetFields() const {
  const platform::SettingsStore& store = preferences_.store();
  const double margin =
      store.boolForKey("FlagWindowOperationMargin") ? store.doubleForKey("WindowOperationMargin") : -1;
  return WindowOperation::newPresetFields(target_->windowRect, target_->windowVisibleScreenRect,
                                          target_->windowScreenRect, margin, target_->isResizable,
                                          static_cast<int>(store.integerForKey("WindowOperationTweakGridWidth")),
                                          static_cast<int>(store.integerForKey("WindowOperationTweakGridHeight")));
}

void PresetEditor::openSheet(std::optional<std::size_t> row) {
  if (!isOpen() || !target_) {
    platform::uiServices().beep();
    return;
  }
  platform::workspace().activate(model_.orvanPID.load(), false);
  sheet_->parameterView()->setContext(parameterContext());
  if (row) {
    const PlistDictionary& r = rows_[*row];
    if (!presetEditorRowHasTitle(r)) {
      platform::uiServices().beep();
      return;
    }
    const auto hotkey = r.find("hotkey");
    sheet_->load(true, presetEditorRowString(r, "item"), presetEditorRowIsAll(r), presetEditorRowFlag(r, "shortcut"),
                 hotkey == r.end() ? std::nullopt : std::optional(hotkey->second), r);
    // The recording feedback knows the key of the preset being edited.
    preferences_.setWindowOperationPresetItemHotKeyDict(hotkey == r.end() ? PlistValue() : hotkey->second);
  } else {
    std::size_t titled = 0;
    for (const auto& r : rows_)
      if (presetEditorRowHasTitle(r)) ++titled;
    const std::string title =
        core::localizedFormat(texts::kSheetNewPresetTitleFormat, {std::to_string(static_cast<long>(titled) + 1)});
    sheet_->load(false, title, allAppFlag_, false, std::nullopt, newPresetFields());
    preferences_.setWindowOperationPresetItemHotKeyDict(PlistValue());
  }
  sheet_->open();
}

std::size_t PresetEditor::insertionIndex(bool all) const {
  const bool upper = all == allFirst();
  if (!upper) return rows_.size();
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (isPresetEditorDivider(rows_[i]) || presetEditorRowIsAll(rows_[i]) != all) return i;
  return rows_.size();
}

void PresetEditor::closeWindowOperationPresetItemWindow(bool ok) {
  if (!ok) return closeSheet();
  const std::string title = sheet_->title();
  if (title.empty()) {
    sheet_->okButton()->setEnabled(false);
    platform::uiServices().beep();
    return;
  }
  PlistDictionary fields = sheet_->fields();
  fields["item"] = PlistValue::string(title);
  fields["all"] = PlistValue::boolean(sheet_->allFlag());
  fields["shortcut"] = PlistValue::boolean(sheet_->shortcutFlag());
  const std::optional<PlistValue> hotkey = sheet_->hotkey();
  storeViewState();
  const auto selected = selectedRows();
  std::int64_t selectID = -1;
  if (!sheet_->editing()) {
    PlistDictionary row = fields;
    row["hide"] = PlistValue::boolean(false);
    row["id"] = PlistValue::integer(nextRowNumber());
    if (hotkey) row["hotkey"] = *hotkey;
    decoratePresetEditorRow(row);
    const bool all = sheet_->allFlag();
    std::size_t at = insertionIndex(all);
    if (selected.size() == 1 && !isPresetEditorDivider(rows_[selected.front()]) &&
        presetEditorRowIsAll(rows_[selected.front()]) == all)
      at = selected.front();
    rows_.insert(rows_.begin() + static_cast<long>(at), std::move(row));
    selectID = rowCounter_;
    setEdited(true);
  } else if (selected.size() != 1) {
    platform::uiServices().beep();
  } else {
    const std::size_t at = selected.front();
    PlistDictionary& row = rows_[at];
    bool changed = false;
    for (const auto& [key, value] : fields) {
      const auto it = row.find(key);
      if (it == row.end() || it->second != value) changed = true;
    }
    const auto oldKey = row.find("hotkey");
    if ((oldKey == row.end()) != !hotkey || (hotkey && oldKey != row.end() && oldKey->second != *hotkey))
      changed = true;
    const bool allChanged = presetEditorRowIsAll(row) != sheet_->allFlag();
    for (const auto& [key, value] : fields) row[key] = value;
    if (hotkey) row["hotkey"] = *hotkey;
    else row.erase("hotkey");
    decoratePresetEditorRow(row);
    if (changed && !isEdited()) setEdited(true);
    selectID = row.at("id").toInt();
    if (allChanged && rows_.size() >= 2) {
      PlistDictionary moved = std::move(rows_[at]);
      rows_.erase(rows_.begin() + static_cast<long>(at));
      const std::size_t to = insertionIndex(sheet_->allFlag());
      rows_.insert(rows_.begin() + static_cast<long>(to), std::move(moved));
    }
  }
  reorder();
  rowsChanged();
  for (std::size_t i = 0; i < rows_.size() && selectID >= 0; ++i) {
    const auto id = rows_[i].find("id");
    if (id != rows_[i].end() && id->second.toInt() == selectID) selectRows({i});
  }
  scrollToSelection();
  updateButtons();
  recordUndoState();
  closeSheet();
}

void PresetEditor::closeSheet() {
  presets_.closeWindowOperationPresetPreviewPanel();
  if (!sheet_) return;
  if (sheet_->isVisible()) sheet_->hide();
  // The edited parameters stay for the next opening to replace; the window context and the
  // parameter view's undo history go.
  sheet_->parameterView()->resetParameters();
  sheet_->parameterView()->clearBackgroundImage();
}

PresetEditContext PresetEditor::parameterContext() const {
  PresetEditContext c;
  for (const ScreenRecord& s : target_->screenListArray)
    c.screens.push_back(
        {s.screenID, MyMethod::convertRectFlipped(s.screenRect), MyMethod::convertRectFlipped(s.visibleScreenRect)});
  c.windowRect = target_->windowRect;
  c.windowScreenRect = target_->windowScreenRect;
  c.windowVisibleScreenRect = target_->windowVisibleScreenRect;
  c.windowScreenID = target_->windowScreenID;
  c.margin = preferences_.FlagWindowOperationMargin() ? preferences_.WindowOperationMargin() : -1;
  c.padding = preferences_.FlagWindowOperationPadding() ? preferences_.WindowOperationPadding() : -1;
  c.stageManagerMargin = preferences_.stageManagerMargin(target_->windowScreenRect);
  c.stageManagerMarginFixCenterFlag = preferences_.FlagWindowOperationStageManagerMarginFixCenter();
  return c;
}

// ---- Drag and drop

QByteArray PresetEditor::dragPayload(const std::vector<std::size_t>& rows) const {
  return encodePresetRowsDrag(rows, identifier_);
}

std::optional<std::vector<std::size_t>> PresetEditor::acceptableDrop(bool fromThisTable,
                                                                     const QByteArray* payload) const {
  // Only this table's own drag in this process; its rows must still be this table's rows.
  if (!fromThisTable || !payload) return std::nullopt;
  return decodePresetRowsDrag(*payload, identifier_, rows_.size());
}

bool PresetEditor::acceptDrop(bool fromThisTable, const QByteArray* payload, std::size_t dropRow) {
  const auto dragged = acceptableDrop(fromThisTable, payload);
  if (!dragged) {
    if (payload)
      qCWarning(lcWindowOperation) << "a drop on the preset editor's table was refused:"
                                   << (fromThisTable ? "its rows could not be read" : "it came from elsewhere");
    return false;
  }
  if (dropRow > rows_.size()) return false;
  storeViewState();
  const int scroll = tableScroll();
  std::vector<std::int64_t> ids;
  for (std::size_t i : dragged.value()) ids.push_back(rows_[i].count("id") ? rows_[i].at("id").toInt() : -1);
  const PresetEditorRows before = rows_;
  movePresetEditorRows(rows_, *dragged, dropRow);
  reorder();
  rowsChanged();
  setTableScroll(scroll);
  std::vector<std::size_t> reselect;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const auto id = rows_[i].find("id");
    if (id != rows_[i].end() && std::find(ids.begin(), ids.end(), id->second.toInt()) != ids.end())
      reselect.push_back(i);
  }
  selectRows(reselect);
  if (rows_ != before) setEdited(true);
  updateButtons();
  recordUndoState();
  return true;
}

}  // namespace WindowOperation
