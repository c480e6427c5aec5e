// workflow_input_list.h: the entries of the workflow input panel and what is done to them, apart
// from the panel: adding files without repeating a path, adding text, moving dragged rows as one
// block, removing the selection, and placing the panel on the pointer inside the visible frame.
// Pure; any thread.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace app_tools {

struct WorkflowInputItem {
  std::string object;  // the value the workflow receives: a path, or the dropped text
  bool isFile = false;
  std::string name;     // the display name of the file, or the text
  std::string tooltip;  // the path, or the text; empty for empty text
  bool operator==(const WorkflowInputItem&) const = default;
};

// The new entries for `paths` that no entry (nor an earlier path of the same call) has yet.
std::vector<WorkflowInputItem> newFileItems(const std::vector<WorkflowInputItem>& list,
                                            const std::vector<std::string>& paths,
                                            const std::vector<std::string>& displayNames);
// An entry for dropped text; text is never tested for repeats.
WorkflowInputItem textItem(const std::string& text);

// Moves the rows `rows` as one block to drop row `dropRow` (0 to the count): with A, B, C, D,
// rows {0, 2} to 4 give B, D, A, C and to 0 give A, C, B, D. Answers the block's first index.
int moveWorkflowInputRows(std::vector<WorkflowInputItem>& list, const std::set<int>& rows, int dropRow);

// Where the panel goes: centred on `pointer` (bottom-left coordinates), halves rounded away from
// zero, then pushed inside `visible` on each axis.
platform::Point workflowInputPanelOrigin(platform::Point pointer, platform::Size size, const platform::Rect& visible);

}  // namespace app_tools
