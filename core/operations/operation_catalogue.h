// operation_catalogue.h: the vocabulary of window operations. An operation number
// (resizeRepositionNumber) names what the window operation engine does; menus, toolbars and the
// settings application name the same operations by menu tag, hot keys by identifier and the split
// assist by area code. These look-ups translate between them and give each operation its title and
// icon. Numbers above 10,000,000 name presets and have no entry here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <QImage>

namespace MyMethod {

// One operation of the catalogue. Empty texts and 0 mean "none".
struct OperationCatalogueEntry {
  int number;              // the operation number
  int tag;                 // its menu item tag
  const char* titleKey;    // localisation key of its title
  bool titleByTagOnly;     // 11, 12 and 111 show a title only when reached by tag
  const char* iconName;    // template image shown for its tag
  const char* identifier;  // its global hot key's identifier
  int edge;                // split-assist area code that maps to it
};

// A menu tag that names no operation (next, grid, preset, ...); it still has a title and an icon.
struct MenuTagEntry {
  int tag;
  const char* titleKey;
  const char* iconName;
};

// Catalogue order; settings store these numbers and tags, so the values are fixed.
std::span<const OperationCatalogueEntry> operationCatalogue();
std::span<const MenuTagEntry> menuTagsWithoutOperation();

// The number of the row with that tag; a tag above 10,000,000 (a preset item) comes back unchanged;
// 0 for any other tag, 10,000,000 itself and the tags that name no operation.
std::int64_t windowOperationResizeRepositionNumberForTag(std::int64_t tag);
// The number whose hot-key identifier equals `identifier` exactly; 0 otherwise.
int windowOperationResizeRepositionNumberForIdentifier(std::string_view identifier);
// The number of the row with that split-assist area code; 0 for 9-16 and outside 1-31.
int windowOperationResizeRepositionNumberForEdge(int edge);

// The title of a menu tag 101-207, localised; proportional tags (178-202) read "<title> ❖".
// Empty for any other tag.
std::string windowOperationTitle(std::int64_t tag);
// The template image name of a tag 101-206 ("WOTopLeftTemplate" for 107); empty for any other tag.
std::string windowOperationIconName(std::int64_t tag);
// The template image of a tag 101-206 from the bundle's resources; a null image for any other tag.
QImage windowOperationIcon(std::int64_t tag);
// The template image name of the preset menu's own icon (its panel icon, its menu entry).
inline constexpr const char* kPresetMenuIconName = "WindowOperationPresetIconTemplate";
// The title of an operation number 1-170 or, as "<title> ❖", 201-283; empty for numbers without
// a title of their own (11, 12 and 111 included) and any other number.
std::string windowOperationTitleForResizeRepositionNumber(std::int64_t number);

}  // namespace MyMethod
