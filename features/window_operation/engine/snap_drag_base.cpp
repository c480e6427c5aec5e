#include "features/window_operation/engine/snap_drag_base.h"

#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/geometry/single_precision.h"

namespace WindowOperation {

std::optional<platform::Point> snapDragBaseOrigin(const platform::PlistDictionary& drag, std::int32_t targetScreenID,
                                                  const platform::Rect& visible) {
  const bool hasBefore = drag.count("beforeRect") != 0;
  const platform::Rect p = recordRect(drag, hasBefore ? "beforeRect" : "rect");
  if (platform::rectIsEmpty(p)) return std::nullopt;
  const char* idKey = drag.count("beforeWindowScreenID") ? "beforeWindowScreenID" : "windowScreenID";
  const auto it = drag.find(idKey);
  const std::int64_t from = it == drag.end() ? 0 : it->second.toInt();
  const platform::Rect u = recordRect(drag, "windowVisibleScreenRect");
  if (from == targetScreenID || from <= 0 || u.size.width == 0 || u.size.height == 0) return p.origin;
  auto carry = [](double pos, double len, double uPos, double uLen, double vPos, double vLen) {
    return roundSingle((pos + len / 2 - (uPos + uLen / 2)) * vLen / uLen + vPos + vLen / 2 - len / 2);
  };
  return platform::Point{
      carry(p.origin.x, p.size.width, u.origin.x, u.size.width, visible.origin.x, visible.size.width),
      carry(p.origin.y, p.size.height, u.origin.y, u.size.height, visible.origin.y, visible.size.height)};
}

}  // namespace WindowOperation
