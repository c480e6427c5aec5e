// menu_item_rows.h: the rows of the operations menu's item list ("WindowOperationMenuItemList") as
// its sheet edits them: loading the stored entries (unknown and repeated tags dropped), the check
// that keeps first items and items after a separator from being alternates and marks alternates
// whose modifier keys clash, the numbers shown in front of the items, the entries saved back, and
// the add menu's catalogue of the operations not listed yet. Pure; the sheet is
// menu_item_list_sheet.h.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.h"
#include "platform/plist_value.h"

namespace preferences {

// One row of the sheet: the six stored members and what the table shows.
struct OperationMenuItemRow {
  std::int64_t tag = -1;  // 101-206, or -1 a separator
  bool alt = false, control = false, option = false, shift = false, command = false;
  QString item;  // the operation's title; empty for a separator
  QImage icon;
  std::uint64_t id = 0;  // identity within the sheet
  QString index;         // the number shown: "1".., "" for an alternate, "-" for a separator
  bool altHidden = false;
  bool altEnabled = false;
  std::optional<core::TextKey> altTooltip;  // why the row cannot be an alternate
  bool caution = false;
  std::optional<core::TextKey> cautionTooltip;

  bool sameStored(const OperationMenuItemRow& o) const {
    return tag == o.tag && alt == o.alt && control == o.control && option == o.option && shift == o.shift &&
           command == o.command;
  }
};

// The title and icon of an operation tag (empty title: no such operation).
struct OperationMenuItemLook {
  QString title;
  QImage icon;
};
using OperationMenuItemLooks = std::function<OperationMenuItemLook(std::int64_t tag)>;
// The looks the program shows (the operation catalogue's titles and icons).
OperationMenuItemLooks operationMenuItemLooks();

// The stored entries as rows, in order: a tag without a title, a tag listed before, 0 and any tag
// below -1 are left out. `nextId` numbers the rows made.
std::vector<OperationMenuItemRow> operationMenuItemRowsOfList(const platform::PlistValue& list,
                                                              const OperationMenuItemLooks& looks,
                                                              const std::function<std::uint64_t()>& nextId);

// Checks the alternates and numbers the rows. A separator loses its flags; the first item and an
// item right after a separator cannot be alternates; an alternate without modifier keys, or with
// the keys of another alternate of the same item, is marked with a caution. True when a stored
// member had to be corrected.
bool checkOperationMenuItemRows(std::vector<OperationMenuItemRow>& rows);

// The entries to store, without what only the table shows.
platform::PlistArray operationMenuItemListOfRows(const std::vector<OperationMenuItemRow>& rows);

// The add menu's catalogue: nine groups of tags, every tag 101-206 once.
const std::vector<std::vector<std::int64_t>>& operationMenuAddCatalogue();
// The add menu for a list holding `listed` tags: the tags not listed, by group, 0 standing for a
// separator line after a group that added items (after the last group also when nothing was
// added); the separator entry (-1) last.
std::vector<std::int64_t> operationMenuAddMenuTags(const std::vector<std::int64_t>& listed);

}  // namespace preferences
