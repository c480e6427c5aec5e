// window_snap_reads.h: what the snap's files read alike: a number or a key of the drag's record,
// a window's bounds from the window server (none: empty) and the displays' frames. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/platform.h"
#include "platform/plist_value.h"
#include "platform/screens.h"
#include "platform/window_server.h"

namespace WindowOperation {

inline std::int64_t snapInt(const platform::PlistDictionary& d, const std::string& key, std::int64_t fallback = 0) {
  const auto it = d.find(key);
  return it == d.end() ? fallback : it->second.toInt(fallback);
}

inline bool snapHas(const platform::PlistDictionary& d, const std::string& key) { return d.find(key) != d.end(); }

inline platform::Rect windowBounds(std::uint32_t number) {
  platform::Rect bounds;
  if (platform::windowServer().getWindowBounds(static_cast<platform::WindowNumber>(number), bounds) !=
      platform::CGError::Success) {
    return platform::Rect();
  }
  return bounds;
}

inline std::vector<platform::Rect> snapScreenFrames(const std::vector<platform::ScreenInfo>& screens) {
  std::vector<platform::Rect> frames;
  frames.reserve(screens.size());
  for (const auto& s : screens) frames.push_back(s.frame);
  return frames;
}

}  // namespace WindowOperation
