// preset_editor_rows.h: the rows of the preset editor's table (PresetEditorRow dictionaries) — made
// from the stored presets, sorted into the application's and the all-applications group with a
// divider between them, numbered, moved by a drop, and turned back into the stored lists. A row
// keeps the preset's fields plus what the table shows ("index", "xString", "hotkey2String", …); a
// row without "all" is the divider. The drag payload of the table's rows is made and checked here.
// Pure; main thread.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/plist_value.h"

namespace WindowOperation {

using PresetEditorRows = std::vector<platform::PlistDictionary>;

// The drag type of the editor's rows.
inline constexpr const char* kPresetRowsDragType = "WindowOperationPresetItemTableViewDataType";
// "indexColor" of a row: the control text colour, or the disabled one (hidden rows).
inline constexpr const char* kPresetRowColorNormal = "controlTextColor";
inline constexpr const char* kPresetRowColorDisabled = "disabledControlTextColor";

// The row of a stored element for the "all" list (`all`) or the application's, with the row
// number `id`; the tweak grid's size stands in for a grid count of 0. Nothing for an untitled
// element that is no separator.
std::optional<platform::PlistDictionary> presetEditorRowFromElement(const platform::PlistDictionary& element, bool all,
                                                                    std::int64_t id, int tweakGridWidth,
                                                                    int tweakGridHeight);
platform::PlistDictionary presetEditorSeparatorRow(bool all, bool hide, std::int64_t id);
// Sets what the table shows of a titled row from its preset fields (display, the four values or
// grid cells with their units, alignments and anchor icons, the hot key's glyphs, the remark).
void decoratePresetEditorRow(platform::PlistDictionary& row);

bool isPresetEditorDivider(const platform::PlistDictionary& row);
bool presetEditorRowIsAll(const platform::PlistDictionary& row);
bool presetEditorRowHasTitle(const platform::PlistDictionary& row);
// A row's string field (not a string or missing: empty) and its switch (missing: off).
std::string presetEditorRowString(const platform::PlistDictionary& row, const char* key);
bool presetEditorRowFlag(const platform::PlistDictionary& row, const char* key);

// Sorts by group (all-applications rows first when `allFirst`), keeping the order within a group,
// numbers each group's shown titled rows from 1 and puts the divider between two groups.
void reorderPresetEditorRows(PresetEditorRows& rows, bool allFirst);

// The stored lists of the rows in table order: the "all" list and the application's.
struct SavedPresetLists {
  platform::PlistArray all, application;
};
SavedPresetLists savedPresetLists(const PresetEditorRows& rows);

// Rows `dragged` (ascending) dropped above row `dropRow` (rows.size(): at the end): where they
// land, in their order. False, rows unchanged, for an index out of range.
bool movePresetEditorRows(PresetEditorRows& rows, const std::vector<std::size_t>& dragged, std::size_t dropRow);

// The fields of a new preset for a window: its frame `window` within the layout area of its
// display's visible frame `visible` (the display's frame `screen`), inset by `margin` (below 0:
// none), in points and as cells of a `columns` by `rows` grid. A window that cannot be resized
// leaves width and height unset. Top-left coordinates.
platform::PlistDictionary newPresetFields(const platform::Rect& window, const platform::Rect& visible,
                                          const platform::Rect& screen, double margin, bool isResizable, int columns,
                                          int rows);

// The drag payload: the dragged row indexes and the table's identifier.
QByteArray encodePresetRowsDrag(const std::vector<std::size_t>& rows, const std::string& identifier);
// The row indexes of a payload made by this table: nothing when it cannot be read, names another
// table, repeats a row or names a row at or past `rowCount`.
std::optional<std::vector<std::size_t>> decodePresetRowsDrag(const QByteArray& payload, const std::string& identifier,
                                                             std::size_t rowCount);

}  // namespace WindowOperation
