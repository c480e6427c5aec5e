// operations_menu_layout.cpp: the stored layout turned into menu rows.
#include "features/window_operation/operations_menu_layout.h"

namespace WindowOperation {

namespace {

const platform::PlistDictionary* operationMenuEntry(const platform::PlistValue& v) {
  return v.kind() == platform::PlistValue::Kind::Dictionary ? &v.toDictionary() : nullptr;
}

std::int64_t operationMenuEntryTag(const platform::PlistValue& v) {
  const auto* d = operationMenuEntry(v);
  if (!d) return 0;
  const auto it = d->find("tag");
  return it == d->end() ? 0 : it->second.toInt();
}

bool operationMenuEntryFlag(const platform::PlistDictionary& d, const char* key) {
  const auto it = d.find(key);
  return it != d.end() && it->second.toBool();
}

OperationMenuRow operationMenuRowOfKind(OperationMenuRow::Kind kind) {
  OperationMenuRow row;
  row.kind = kind;
  return row;
}

}  // namespace

OperationMenuAction operationMenuActionForTag(std::int64_t tag) {
  switch (tag) {
    case 111:
    case 112:
    case 138:
    case 139: return OperationMenuAction::ResizeReposition2;
    case 115:
    case 116:
    case 117:
    case 118:
    case 140:
    case 141: return OperationMenuAction::MoveBetweenDisplays;
    case 121:
    case 127: return OperationMenuAction::Tweak;
    case 128: return OperationMenuAction::PresetContextMenu;
    default: return OperationMenuAction::ResizeReposition;
  }
}

std::vector<OperationMenuRow> operationMenuRows(const platform::PlistArray& list, bool numberShortCut) {
  std::vector<OperationMenuRow> rows;
  bool nothingYet = true;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::int64_t tag = operationMenuEntryTag(list[i]);
    if (tag >= 1) {
      if (tag < 101 || tag > 206) continue;
      const platform::PlistDictionary& d = *operationMenuEntry(list[i]);
      OperationMenuRow row;
      row.tag = tag;
      row.alternate = operationMenuEntryFlag(d, "alt");
      if (row.alternate) {
        if (operationMenuEntryFlag(d, "control")) row.modifiers |= platform::kModifierControl;
        if (operationMenuEntryFlag(d, "option")) row.modifiers |= platform::kModifierOption;
        if (operationMenuEntryFlag(d, "shift")) row.modifiers |= platform::kModifierShift;
        if (operationMenuEntryFlag(d, "command")) row.modifiers |= platform::kModifierCommand;
      }
      rows.push_back(row);
      nothingYet = false;
    } else if (tag == -1) {
      const bool last = i + 1 == list.size();
      if (!nothingYet && !last && operationMenuEntryTag(list[i + 1]) >= 1)
        rows.push_back(operationMenuRowOfKind(OperationMenuRow::Kind::Separator));
    }
  }
  if (nothingYet) return {operationMenuRowOfKind(OperationMenuRow::Kind::NoItem)};
  assignOperationMenuKeyEquivalents(rows, numberShortCut);
  return rows;
}

void assignOperationMenuKeyEquivalents(std::vector<OperationMenuRow>& rows, bool numberShortCut) {
  int counter = 0;
  for (auto& row : rows) {
    if (row.kind != OperationMenuRow::Kind::Operation || row.tag <= 0) continue;
    row.keyEquivalent.clear();
    if (!numberShortCut) continue;
    if (!row.alternate) ++counter;
    if (counter >= 1 && counter <= 9) row.keyEquivalent = std::to_string(counter);
    else if (counter == 10) row.keyEquivalent.assign(1, '0');  // not `= "0"`: GCC 12 warns wrongly there
  }
}

bool operationMenuItemEnabled(std::int64_t tag, const OperationMenuValidationFacts& f) {
  if (!f.hasRecord || f.otherPanelBusy) return false;
  switch (tag) {
    case 111:
    case 112:
    case 138:
    case 139: return !f.cycleStripRuns && !f.tweakVisible;
    case 113: return !f.tweakVisible && f.zoomButtonEnabled;
    case 114: return f.hasRestoreHistory;
    case 115:
    case 116:
    case 117:
    case 118:
    case 140:
    case 141: return f.screenCount >= 2 && !f.child;
    case 121:
    case 127: return !f.tweakVisible;
    default: return true;
  }
}

}  // namespace WindowOperation
