// own_titled_windows.h: which of Zentile's own windows count as ordinary windows for the fit and the
// window behind. Titled windows (the about panel, alerts) do; panels without a title bar never do.
#pragma once

#include <cstdint>

namespace WindowOperation {

// True when one of this process's top-level windows has this window number and a title bar.
bool isOwnTitledWindow(std::int32_t windowNumber);

}  // namespace WindowOperation
