// app_identifiers.h: the applications the tools treat apart (the file viewer, the Dock) and the
// name a panel shows for a bundle. Pure.
#pragma once

#include <string>

namespace app_tools {

inline constexpr const char* kFinderIdentifier = "com.apple.finder";
inline constexpr const char* kDockIdentifier = "com.apple.dock";

// "Mail.app" reads "Mail"; a name without an extension (or a dot file) stays.
inline std::string nameWithoutExtension(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace app_tools
