// workflow_input_list.cpp: see workflow_input_list.h.
#include "features/app_tools/workflow/workflow_input_list.h"

#include <cmath>

namespace app_tools {

std::vector<WorkflowInputItem> newFileItems(const std::vector<WorkflowInputItem>& list,
                                            const std::vector<std::string>& paths,
                                            const std::vector<std::string>& displayNames) {
  std::vector<WorkflowInputItem> out;
  auto listed = [&](const std::string& path) {
    const std::vector<WorkflowInputItem>* both[] = {&list, &out};
    for (const auto* items : both)
      for (const WorkflowInputItem& i : *items)
        if (i.isFile && i.object == path) return true;
    return false;
  };
  for (std::size_t k = 0; k < paths.size(); ++k) {
    const std::string& path = paths[k];
    if (path.empty() || listed(path)) continue;
    WorkflowInputItem item;
    item.object = path;
    item.isFile = true;
    item.name = k < displayNames.size() && !displayNames[k].empty() ? displayNames[k] : path;
    item.tooltip = path;
    out.push_back(std::move(item));
  }
  return out;
}

WorkflowInputItem textItem(const std::string& text) {
  WorkflowInputItem item;
  item.object = text;
  item.name = text;
  item.tooltip = text;
  return item;
}

int moveWorkflowInputRows(std::vector<WorkflowInputItem>& list, const std::set<int>& rows, int dropRow) {
  std::vector<WorkflowInputItem> moved, kept;
  int target = dropRow;
  for (int r = 0; r < static_cast<int>(list.size()); ++r) {
    if (rows.count(r)) {
      moved.push_back(list[std::size_t(r)]);
      if (r < dropRow && target > 0) --target;
    } else {
      kept.push_back(list[std::size_t(r)]);
    }
  }
  target = std::max(0, std::min(target, static_cast<int>(kept.size())));
  kept.insert(kept.begin() + target, moved.begin(), moved.end());
  list = std::move(kept);
  return target;
}

platform::Point workflowInputPanelOrigin(platform::Point pointer, platform::Size size, const platform::Rect& visible) {
  double x = std::round(pointer.x - size.width / 2);
  double y = std::round(pointer.y - size.height / 2);
  if (x < visible.origin.x) x = visible.origin.x;
  else if (x + size.width > visible.origin.x + visible.size.width)
    x = visible.origin.x + visible.size.width - size.width;
  if (y < visible.origin.y) y = visible.origin.y;
  else if (y + size.height > visible.origin.y + visible.size.height)
    y = visible.origin.y + visible.size.height - size.height;
  return platform::Point{x, y};
}

}  // namespace app_tools
