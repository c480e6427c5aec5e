// menu_item_rows.cpp: see menu_item_rows.h.
#include "preferences/window_operation/menu_item_rows.h"

#include <algorithm>
#include <set>

#include "core/operations/operation_catalogue.h"
#include "preferences/window_operation/window_operation_pane_texts.h"

namespace preferences {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

namespace {

bool menuItemFlag(const PlistDictionary& d, const char* key) {
  const auto it = d.find(key);
  return it != d.end() && it->second.toBool();
}

bool sameModifiers(const OperationMenuItemRow& a, const OperationMenuItemRow& b) {
  return a.control == b.control && a.option == b.option && a.shift == b.shift && a.command == b.command;
}

}  // namespace

OperationMenuItemLooks operationMenuItemLooks() {
  return [](std::int64_t tag) {
    return OperationMenuItemLook{QString::fromStdString(MyMethod::windowOperationTitle(tag)),
                                 MyMethod::windowOperationIcon(tag)};
  };
}

std::vector<OperationMenuItemRow> operationMenuItemRowsOfList(const PlistValue& list,
                                                              const OperationMenuItemLooks& looks,
                                                              const std::function<std::uint64_t()>& nextId) {
  std::vector<OperationMenuItemRow> rows;
  if (list.kind() != PlistValue::Kind::Array) return rows;
  std::set<std::int64_t> taken;
  for (const PlistValue& entry : list.toArray()) {
    if (entry.kind() != PlistValue::Kind::Dictionary) continue;
    const PlistDictionary& d = entry.toDictionary();
    const auto tagIt = d.find("tag");
    const std::int64_t tag = tagIt == d.end() ? 0 : tagIt->second.toInt();
    OperationMenuItemRow row;
    row.tag = tag;
    row.alt = menuItemFlag(d, "alt");
    row.control = menuItemFlag(d, "control");
    row.option = menuItemFlag(d, "option");
    row.shift = menuItemFlag(d, "shift");
    row.command = menuItemFlag(d, "command");
    if (tag > 0) {
      const OperationMenuItemLook look = looks(tag);
      if (look.title.isEmpty() || taken.count(tag)) continue;
      row.item = look.title;
      row.icon = look.icon;
      taken.insert(tag);
    } else if (tag == -1) {
      row.altHidden = true;
    } else {
      continue;
    }
    row.id = nextId();
    rows.push_back(std::move(row));
  }
  return rows;
}

bool checkOperationMenuItemRows(std::vector<OperationMenuItemRow>& rows) {
  bool changed = false;
  int number = 1;
  std::int64_t previousTag = -2;
  std::vector<std::size_t> group;  // the alternates since the last item or separator
  auto numberRow = [&](OperationMenuItemRow& row) {
    row.index = QString::number(number++);
    row.caution = false;
    row.cautionTooltip.reset();
    group.clear();
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    OperationMenuItemRow& row = rows[i];
    if (row.tag < 1) {
      if (row.alt || row.control || row.option || row.shift || row.command) changed = true;
      row.alt = row.control = row.option = row.shift = row.command = false;
      row.index = row.tag == -1 ? QStringLiteral("-") : QString();
      row.altEnabled = false;
      row.caution = false;
      row.altTooltip.reset();
      row.cautionTooltip.reset();
      group.clear();
    } else if (number == 1 || previousTag == -1) {
      if (row.alt) {
        row.alt = false;
        changed = true;
      }
      row.altTooltip = number == 1 ? texts::kMenuItemAltTooltip1 : texts::kMenuItemAltTooltip2;
      row.altEnabled = false;
      numberRow(row);
    } else if (!row.alt) {
      row.altTooltip.reset();
      row.altEnabled = true;
      numberRow(row);
    } else {
      row.altEnabled = true;
      row.altTooltip.reset();
      row.index.clear();
      if (!row.control && !row.option && !row.shift && !row.command) {
        row.caution = true;
        row.cautionTooltip = texts::kMenuItemCautionTooltip1;
      } else {
        bool conflict = false;
        for (std::size_t g : group) {
          OperationMenuItemRow& other = rows[g];
          if (!other.alt || !sameModifiers(other, row)) continue;
          conflict = true;
          if (!other.caution) {
            other.caution = true;
            other.cautionTooltip = texts::kMenuItemCautionTooltip2;
          }
        }
        row.caution = conflict;
        if (conflict) row.cautionTooltip = texts::kMenuItemCautionTooltip2;
        else row.cautionTooltip.reset();
      }
      group.push_back(i);
    }
    previousTag = row.tag;
  }
  return changed;
}

PlistArray operationMenuItemListOfRows(const std::vector<OperationMenuItemRow>& rows) {
  PlistArray list;
  list.reserve(rows.size());
  for (const OperationMenuItemRow& row : rows) {
    list.push_back(PlistValue::dictionary({{"tag", PlistValue::integer32(static_cast<std::int32_t>(row.tag))},
                                           {"alt", PlistValue::boolean(row.alt)},
                                           {"control", PlistValue::boolean(row.control)},
                                           {"option", PlistValue::boolean(row.option)},
                                           {"shift", PlistValue::boolean(row.shift)},
                                           {"command", PlistValue::boolean(row.command)}}));
  }
  return list;
}

const std::vector<std::vector<std::int64_t>>& operationMenuAddCatalogue() {
  // clang-format off
  static const std::vector<std::vector<std::int64_t>> catalogue = {
      {101, 178, 177, 179, 119, 120, 102},
      {103, 130, 180, 104, 131, 181, 105, 132, 182, 106, 133, 183, 111, 138, 112, 139},
      {107, 134, 184, 109, 136, 186, 108, 135, 185, 110, 137, 187},
      {122, 150, 188, 123, 151, 189, 124, 152, 190, 125, 153, 191, 126, 154, 192},
      {155, 165, 193, 156, 166, 194, 157, 167, 195, 158, 168, 196, 159, 169, 197},
      {160, 170, 198, 161, 171, 199, 162, 172, 200, 163, 173, 201, 164, 174, 202},
      {129, 175, 176, 142, 203, 143, 204, 144, 205, 145, 206, 146, 148, 147, 149},
      {128, 121, 127, 113, 114},
      {115, 116, 140, 117, 118, 141},
  };
  // clang-format on
  return catalogue;
}

std::vector<std::int64_t> operationMenuAddMenuTags(const std::vector<std::int64_t>& listed) {
  const std::set<std::int64_t> taken(listed.begin(), listed.end());
  std::vector<std::int64_t> tags;
  const auto& groups = operationMenuAddCatalogue();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    bool added = false;
    for (std::int64_t tag : groups[g]) {
      if (taken.count(tag)) continue;
      tags.push_back(tag);
      added = true;
    }
    const bool last = g + 1 == groups.size();
    if (added || (last && tags.empty())) tags.push_back(0);
  }
  tags.push_back(-1);
  return tags;
}

}  // namespace preferences
