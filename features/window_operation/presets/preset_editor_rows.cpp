#include "features/window_operation/presets/preset_editor_rows.h"

#include <QDataStream>
#include <QIODevice>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "core/displays/dock_clearance.h"
#include "core/keys/key_notation.h"
#include "features/window_operation/geometry/preset_geometry.h"
#include "features/window_operation/presets/preset_store.h"
#include "platform/keys.h"
#include "settings/hot_key_record.h"

namespace WindowOperation {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

namespace {

// The platform's text alignments the columns take.
constexpr std::int64_t kEditorRowAlignCenter = 1;
constexpr std::int64_t kEditorRowAlignRight = 2;
// Tags the payload, so that an unrelated blob of the same type reads as nothing.
constexpr quint32 kDragPayloadMagic = 0x5a505231;  // "ZPR1"

std::int64_t editorRowInt(const PlistDictionary& d, const char* key, std::int64_t fallback = 0) {
  const auto it = d.find(key);
  return it == d.end() || !it->second.isNumber() ? fallback : it->second.toInt(fallback);
}

double editorRowDouble(const PlistDictionary& d, const char* key) {
  const auto it = d.find(key);
  return it == d.end() || !it->second.isNumber() ? 0.0 : it->second.toDouble();
}

bool editorRowBool(const PlistDictionary& d, const char* key) {
  const auto it = d.find(key);
  return it != d.end() && it->second.isNumber() && it->second.toBool();
}

std::string editorRowNumber(std::int64_t n) { return std::to_string(n); }

// The anchor icon of a set x or y field.
const char* editorRowAnchorIcon(std::int64_t type, bool x) {
  if (type & 4) return x ? "PositionXCenterTemplate" : "PositionYCenterTemplate";
  if (type & 8) return x ? "PositionXRightTemplate" : "PositionYBottomTemplate";
  if (type & 16) return x ? "PositionXThirdTemplate" : "PositionYThirdTemplate";
  if (type & 32) return x ? "PositionXTwoThirdsTemplate" : "PositionYTwoThirdsTemplate";
  return x ? "PositionXLeftTemplate" : "PositionYTopTemplate";
}

struct EditorRowFieldKeys {
  const char *name, *type, *value, *grid, *count;
  bool x;      // takes an anchor icon
  bool isPos;  // x or y
};

// clang-format off
const EditorRowFieldKeys kEditorRowFields[] = {
    {"x", "xType", "xValue", "xGrid", "horizontalGrid", true, true},
    {"y", "yType", "yValue", "yGrid", "verticalGrid", false, true},
    {"width", "widthType", "widthValue", "widthGrid", "horizontalGrid", false, false},
    {"height", "heightType", "heightValue", "heightGrid", "verticalGrid", false, false},
};
// clang-format on

// The preset fields a stored titled element hands its row, with their kinds.
const char* const kEditorRowIntegerFields[] = {"transformType", "xType",          "yType",        "widthType",
                                               "heightType",    "xGrid",          "yGrid",        "widthGrid",
                                               "heightGrid",    "horizontalGrid", "verticalGrid", "displayNumber"};
const char* const kEditorRowRealFields[] = {"xValue", "yValue", "widthValue", "heightValue"};

}  // namespace

PlistDictionary presetEditorSeparatorRow(bool all, bool hide, std::int64_t id) {
  return {{"all", PlistValue::boolean(all)},
          {"modeType", PlistValue::integer(kPresetSeparatorMode)},
          {"hide", PlistValue::boolean(hide)},
          {"id", PlistValue::integer(id)}};
}

std::optional<PlistDictionary> presetEditorRowFromElement(const PlistDictionary& element, bool all, std::int64_t id,
                                                          int tweakGridWidth, int tweakGridHeight) {
  if (!PresetStore::hasTitle(element)) {
    if (!PresetStore::isSeparator(element)) return std::nullopt;
    return presetEditorSeparatorRow(all, editorRowBool(element, "hide"), id);
  }
  PlistDictionary row;
  row["item"] = PlistValue::string(PresetStore::title(element));
  row["all"] = PlistValue::boolean(all);
  const std::int64_t mode = editorRowInt(element, "modeType");
  row["modeType"] = PlistValue::integer(mode == 1 ? 1 : 0);
  for (const char* key : kEditorRowIntegerFields) row[key] = PlistValue::integer(editorRowInt(element, key));
  // Values are kept in single precision, as the parameter fields show them.
  for (const char* key : kEditorRowRealFields)
    row[key] = PlistValue::real(static_cast<double>(static_cast<float>(editorRowDouble(element, key))));
  const auto count = [](std::int64_t stored, int fallback) {
    return std::clamp<std::int64_t>(stored == 0 ? fallback : stored, 1, 10);
  };
  const std::int64_t columns = count(editorRowInt(element, "horizontalGrid"), tweakGridWidth);
  const std::int64_t rowsCount = count(editorRowInt(element, "verticalGrid"), tweakGridHeight);
  row["horizontalGrid"] = PlistValue::integer(columns);
  row["verticalGrid"] = PlistValue::integer(rowsCount);
  const auto cell = [](std::int64_t v, std::int64_t limit) { return v <= 0 ? 1 : std::min(v, limit); };
  row["xGrid"] = PlistValue::integer(cell(editorRowInt(element, "xGrid"), columns));
  row["widthGrid"] = PlistValue::integer(cell(editorRowInt(element, "widthGrid"), columns));
  row["yGrid"] = PlistValue::integer(cell(editorRowInt(element, "yGrid"), rowsCount));
  row["heightGrid"] = PlistValue::integer(cell(editorRowInt(element, "heightGrid"), rowsCount));
  row["variableType"] =
      PlistValue::boolean(element.count("variableType") ? editorRowBool(element, "variableType") : true);
  row["ignoreMargin"] = PlistValue::boolean(editorRowBool(element, "ignoreMargin"));
  row["shortcut"] = PlistValue::boolean(editorRowBool(element, "shortcut"));
  row["hide"] = PlistValue::boolean(editorRowBool(element, "hide"));
  if (const auto hotkey = element.find("hotkey");
      hotkey != element.end() && hotkey->second.kind() == PlistValue::Kind::Dictionary)
    row["hotkey"] = hotkey->second;
  if (const std::int64_t identifier = PresetStore::presetAllID(element); identifier != 0)
    row["presetAllID"] = PlistValue::integer(identifier);
  row["id"] = PlistValue::integer(id);
  decoratePresetEditorRow(row);
  return row;
}

void decoratePresetEditorRow(PlistDictionary& row) {
  const std::int64_t display = editorRowInt(row, "displayNumber");
  row["displayString"] = PlistValue::string(display == 0 ? "-" : editorRowNumber(display));
  const bool grid = editorRowInt(row, "modeType") == 1;
  for (const EditorRowFieldKeys& f : kEditorRowFields) {
    const std::string name = f.name;
    const std::int64_t type = editorRowInt(row, f.type);
    const bool set = (type & 1) != 0;
    row.erase(name + "Unit");
    row.erase(name + "Icon");
    if (grid) {
      row[name + "String"] = PlistValue::string(editorRowNumber(editorRowInt(row, f.grid)) + " /");
      row[name + "Unit"] = PlistValue::string(editorRowNumber(editorRowInt(row, f.count)));
      row[name + "Alignment"] = PlistValue::integer(kEditorRowAlignRight);
      continue;
    }
    row[name + "String"] = PlistValue::string(stringForValue(editorRowDouble(row, f.value), static_cast<int>(type)));
    row[name + "Alignment"] = PlistValue::integer(set ? kEditorRowAlignRight : kEditorRowAlignCenter);
    if (!set) continue;
    row[name + "Unit"] = PlistValue::string((type & 2) ? "%" : "px");
    if (f.isPos) row[name + "Icon"] = PlistValue::string(editorRowAnchorIcon(type, f.x));
  }
  row.erase("hotkey1String");
  row.erase("hotkey2String");
  if (editorRowBool(row, "all") && editorRowBool(row, "shortcut")) {
    const auto hotkey = row.find("hotkey");
    const settings::HotKeyRecord record =
        hotkey == row.end() ? settings::HotKeyRecord::none() : settings::HotKeyRecord::fromPlist(hotkey->second);
    if (record.hasKey) {
      std::string glyphs;
      if (record.modifierFlags & platform::kModifierControl) glyphs += "⌃";
      if (record.modifierFlags & platform::kModifierOption) glyphs += "⌥";
      if (record.modifierFlags & platform::kModifierShift) glyphs += "⇧";
      if (record.modifierFlags & platform::kModifierCommand) glyphs += "⌘";
      // A letter key is named in capitals, a function key by its name ("F5", not the character the
      // key table holds for it); other special keys keep their glyph.
      const std::string key = MyMethod::keyGlyphForKeyEquivalent(MyMethod::keyGlyphForKeyCode(record.keyCode));
      row["hotkey1String"] = PlistValue::string(glyphs);
      row["hotkey2String"] = PlistValue::string(key);
    }
  }
  const int transform = static_cast<int>(editorRowInt(row, "transformType"));
  const bool variable = editorRowBool(row, "variableType");
  const bool ignore = editorRowBool(row, "ignoreMargin");
  row.erase("remark");
  row.erase("remarkTooltip");
  if (const auto remark = remarkStringForTransformType(transform, variable, ignore); remark && !remark->empty())
    row["remark"] = PlistValue::string(*remark);
  if (const auto tip = remarkTooltipForTransformType(transform, variable, ignore); tip && !tip->empty())
    row["remarkTooltip"] = PlistValue::string(*tip);
}

bool isPresetEditorDivider(const PlistDictionary& row) { return row.find("all") == row.end(); }
bool presetEditorRowIsAll(const PlistDictionary& row) { return editorRowBool(row, "all"); }
bool presetEditorRowHasTitle(const PlistDictionary& row) {
  const auto it = row.find("item");
  return it != row.end() && it->second.kind() == PlistValue::Kind::String;
}

std::string presetEditorRowString(const PlistDictionary& row, const char* key) {
  const auto it = row.find(key);
  return it == row.end() || it->second.kind() != PlistValue::Kind::String ? std::string() : it->second.toString();
}

bool presetEditorRowFlag(const PlistDictionary& row, const char* key) {
  const auto it = row.find(key);
  return it != row.end() && it->second.toBool();
}

void reorderPresetEditorRows(PresetEditorRows& rows, bool allFirst) {
  rows.erase(std::remove_if(rows.begin(), rows.end(), isPresetEditorDivider), rows.end());
  if (rows.empty()) return;
  // Ascending by group puts the application's rows first; the order inside a group is kept.
  std::stable_sort(rows.begin(), rows.end(), [allFirst](const PlistDictionary& a, const PlistDictionary& b) {
    const bool aAll = presetEditorRowIsAll(a), bAll = presetEditorRowIsAll(b);
    return allFirst ? (aAll && !bAll) : (!aAll && bAll);
  });
  std::int64_t allNumber = 1, ownNumber = 1;
  for (PlistDictionary& row : rows) {
    const bool hidden = editorRowBool(row, "hide");
    std::string index;
    if (!presetEditorRowHasTitle(row)) {
      index = "-";
    } else if (!hidden) {
      index = editorRowNumber(presetEditorRowIsAll(row) ? allNumber++ : ownNumber++);
    }
    row["index"] = PlistValue::string(index);
    row["indexColor"] = PlistValue::string(hidden ? kPresetRowColorDisabled : kPresetRowColorNormal);
  }
  const bool firstAll = presetEditorRowIsAll(rows.front());
  const auto other = std::find_if(rows.begin(), rows.end(),
                                  [firstAll](const PlistDictionary& r) { return presetEditorRowIsAll(r) != firstAll; });
  if (other != rows.end())
    rows.insert(other, PlistDictionary{{"index", PlistValue::string("")},
                                       {"indexColor", PlistValue::string(kPresetRowColorNormal)}});
}

SavedPresetLists savedPresetLists(const PresetEditorRows& rows) {
  SavedPresetLists lists;
  for (const PlistDictionary& row : rows) {
    if (isPresetEditorDivider(row)) continue;
    const bool all = presetEditorRowIsAll(row);
    PlistDictionary item;
    if (presetEditorRowHasTitle(row)) {
      item["title"] = row.at("item");
      item["modeType"] = PlistValue::integer(editorRowInt(row, "modeType"));
      for (const char* key : kEditorRowIntegerFields) item[key] = PlistValue::integer(editorRowInt(row, key));
      for (const char* key : kEditorRowRealFields) item[key] = PlistValue::real(editorRowDouble(row, key));
      item["variableType"] = PlistValue::boolean(editorRowBool(row, "variableType"));
      item["ignoreMargin"] = PlistValue::boolean(editorRowBool(row, "ignoreMargin"));
      item["shortcut"] = PlistValue::boolean(editorRowBool(row, "shortcut"));
      item["hide"] = PlistValue::boolean(editorRowBool(row, "hide"));
      if (const auto hotkey = row.find("hotkey"); hotkey != row.end()) item["hotkey"] = hotkey->second;
      // Only the all-applications list carries identifiers: a preset moved out of it loses its own.
      if (const std::int64_t identifier = editorRowInt(row, "presetAllID"); all && identifier != 0)
        item["presetAllID"] = PlistValue::integer(identifier);
    } else if (editorRowInt(row, "modeType") == kPresetSeparatorMode) {
      item = {{"modeType", PlistValue::integer(kPresetSeparatorMode)},
              {"hide", PlistValue::boolean(editorRowBool(row, "hide"))}};
    } else {
      continue;
    }
    (all ? lists.all : lists.application).push_back(PlistValue::dictionary(std::move(item)));
  }
  return lists;
}

bool movePresetEditorRows(PresetEditorRows& rows, const std::vector<std::size_t>& dragged, std::size_t dropRow) {
  if (dragged.empty() || dropRow > rows.size()) return false;
  std::set<std::size_t> picked;
  for (std::size_t i : dragged) {
    if (i >= rows.size() || !picked.insert(i).second) return false;
  }
  std::size_t destination = dropRow;
  for (std::size_t i : picked)
    if (i < dropRow) --destination;
  PresetEditorRows moving, rest;
  for (std::size_t i = 0; i < rows.size(); ++i) (picked.count(i) ? moving : rest).push_back(std::move(rows[i]));
  rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(destination), std::make_move_iterator(moving.begin()),
              std::make_move_iterator(moving.end()));
  rows = std::move(rest);
  return true;
}

PlistDictionary newPresetFields(const platform::Rect& window, const platform::Rect& visible,
                                const platform::Rect& screen, double margin, bool isResizable, int columns, int rows) {
  platform::Rect area = visible;
  if (margin >= 0) {
    area = platform::Rect(visible.minX() + margin, visible.minY() + margin, visible.size.width - 2 * margin,
                          visible.size.height - 2 * margin);
  } else {
    // A strip beside the visible frame: one point off it, so the preset does not touch the strip.
    area = MyMethod::dockClearedRect(visible, MyMethod::dockClearanceSide(screen, visible));
  }
  const auto limited = [](double v) { return std::clamp(v, 0.0, 10000.0); };
  const double x = limited(window.minX() - area.minX()), y = limited(window.minY() - area.minY());
  const double w = limited(window.size.width), h = limited(window.size.height);
  const int c = std::clamp(columns, 1, 10), r = std::clamp(rows, 1, 10);
  const double cellWidth = area.size.width / c, cellHeight = area.size.height / r;
  const auto cells = [](double v, double cell) {
    return static_cast<std::int64_t>(cell > 0 && std::isfinite(v / cell) ? std::round(v / cell) : 0);
  };
  const std::int64_t sizeType = isResizable ? 1 : 0;
  return {{"modeType", PlistValue::integer(0)},
          {"transformType", PlistValue::integer(0)},
          {"variableType", PlistValue::boolean(true)},
          {"ignoreMargin", PlistValue::boolean(false)},
          {"xType", PlistValue::integer(1)},
          {"yType", PlistValue::integer(1)},
          {"widthType", PlistValue::integer(sizeType)},
          {"heightType", PlistValue::integer(sizeType)},
          {"xValue", PlistValue::real(static_cast<float>(x))},
          {"yValue", PlistValue::real(static_cast<float>(y))},
          {"widthValue", PlistValue::real(static_cast<float>(w))},
          {"heightValue", PlistValue::real(static_cast<float>(h))},
          {"xGrid", PlistValue::integer(cells(x, cellWidth) + 1)},
          {"yGrid", PlistValue::integer(cells(y, cellHeight) + 1)},
          {"widthGrid", PlistValue::integer(cells(w, cellWidth))},
          {"heightGrid", PlistValue::integer(cells(h, cellHeight))},
          {"horizontalGrid", PlistValue::integer(c)},
          {"verticalGrid", PlistValue::integer(r)},
          {"displayNumber", PlistValue::integer(0)}};
}

QByteArray encodePresetRowsDrag(const std::vector<std::size_t>& rows, const std::string& identifier) {
  QByteArray payload;
  QDataStream out(&payload, QIODevice::WriteOnly);
  out << kDragPayloadMagic << QString::fromStdString(identifier) << static_cast<quint32>(rows.size());
  for (std::size_t i : rows) out << static_cast<quint32>(i);
  return payload;
}

std::optional<std::vector<std::size_t>> decodePresetRowsDrag(const QByteArray& payload, const std::string& identifier,
                                                             std::size_t rowCount) {
  QDataStream in(payload);
  quint32 magic = 0, count = 0;
  QString owner;
  in >> magic >> owner >> count;
  if (in.status() != QDataStream::Ok || magic != kDragPayloadMagic || owner.toStdString() != identifier || count == 0 ||
      count > rowCount)
    return std::nullopt;
  std::vector<std::size_t> rows;
  std::set<std::size_t> seen;
  for (quint32 n = 0; n < count; ++n) {
    quint32 index = 0;
    in >> index;
    if (in.status() != QDataStream::Ok || index >= rowCount || !seen.insert(index).second) return std::nullopt;
    rows.push_back(index);
  }
  if (!in.atEnd()) return std::nullopt;
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace WindowOperation
