// maximize_or_restore.h: whether a title-bar gesture that toggles (maximise, maximise vertically or
// horizontally, slim) restores instead: the window came to its frame by that operation, or it
// already spans what the operation would give it. Accessibility coordinates. Pure.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/geometry.h"
#include "platform/plist_value.h"

namespace mouse_operations {

// Whether the window came to its frame by that operation: `record` is its restore-history record,
// if any; `window` its frame now. For every window.
bool restoresByHistory(const std::optional<platform::PlistDictionary>& record, const platform::Rect& window,
                       std::int32_t operation);
// The same, or the window already spans `margin`, the area the operation fills. For a resizable
// window.
bool restoresInsteadOfMaximizing(const std::optional<platform::PlistDictionary>& record, const platform::Rect& window,
                                 const platform::Rect& margin, std::int32_t operation);

}  // namespace mouse_operations
