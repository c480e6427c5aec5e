#include "features/mouse_operations/bars/tab_target.h"

#include <algorithm>
#include <cmath>

namespace mouse_operations {

std::optional<int> tabTarget(int n, int c, double d, double k, bool atEnd, bool continuation) {
  if (n <= 0 || c < 0 || c >= n) return std::nullopt;
  const int s = k > 0 ? static_cast<int>(std::ceil(static_cast<float>(std::fabs(d)) / static_cast<float>(k))) : 1;
  if (d > 0) {
    if (c > 0) return std::max(c - s, 0);
    if (!atEnd) return n - 1;
    if (continuation) return std::nullopt;
    return 0;
  }
  if (c < n - 1) return std::min(c + s, n - 1);
  if (!atEnd) return 0;
  if (continuation) return std::nullopt;
  return n - 1;
}

}  // namespace mouse_operations
