#include "features/mouse_operations/targets/maximize_or_restore.h"

#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/operations/operation_numbers.h"
#include "features/window_operation/engine/restore_history.h"

namespace mouse_operations {

bool restoresByHistory(const std::optional<platform::PlistDictionary>& record, const platform::Rect& window,
                       std::int32_t operation) {
  if (!record || !record->count("type")) return false;
  const std::int64_t type = record->at("type").toInt();
  const bool same = type == operation ||
                    (operation == MyMethod::kOperationMaximizeSlim && type >= MyMethod::kOperationMaximizeSlimLeft &&
                     type <= MyMethod::kOperationMaximizeSlimRight);
  return same && MyMethod::rectsNearlyEqual(window, WindowOperation::recordRect(*record, "afterRect"), 1, 1);
}

bool restoresInsteadOfMaximizing(const std::optional<platform::PlistDictionary>& record, const platform::Rect& window,
                                 const platform::Rect& margin, std::int32_t operation) {
  if (restoresByHistory(record, window, operation)) return true;
  auto near = [](double a, double b) { return std::fabs(a - b) < 1; };
  switch (operation) {
    case MyMethod::kOperationMaximizeSlim:
    case MyMethod::kOperationMaximizeVertical:
      return near(window.minY(), margin.minY()) && near(window.maxY(), margin.maxY());
    case MyMethod::kOperationMaximizeHorizontal:
      return near(window.minX(), margin.minX()) && near(window.maxX(), margin.maxX());
    default: return MyMethod::rectsNearlyEqual(window, margin, 1, 1);
  }
}

}  // namespace mouse_operations
