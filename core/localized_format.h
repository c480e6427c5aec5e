// localized_format.h: filling the "%@" placeholders of a localised format text, for the messages of
// both programs (hot-key reports, alerts, page texts). No state; any thread.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/localization.h"

namespace core {

// `format` with each "%@" (or positional "%1$@", "%2$@", ...) replaced by the matching argument
// and "%%" by "%"; a placeholder without an argument reads as the empty string. Arguments are
// inserted as they are, so a "%@" inside an argument is never expanded again.
std::string formatLocalized(std::string_view format, std::initializer_list<std::string_view> arguments);

// The localised text of `key` used as such a format.
std::string localizedFormat(std::string_view key, std::initializer_list<std::string_view> arguments);
inline std::string localizedFormat(const core::TextKey& key, std::initializer_list<std::string_view> arguments) {
  return localizedFormat(key.key, arguments);
}

}  // namespace core
