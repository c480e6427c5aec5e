// model_feature_state.h: ModelFeatureState, the part of Model that holds the codes, counters and
// dates one feature records for the others: what opened the window list, the window tracking's
// insertion counter, the thumbnail strip's date and the maximum-size tolerance of window operations.
//
// Threads: atomic; written on the main thread by the feature that owns each value, read anywhere.
#pragma once

#include <atomic>
#include <cstdint>

namespace core {

class ModelFeatureState {
 public:
  // The sender code of what opened the window list; -1 none.
  std::atomic<std::int32_t> wlSenderName{-1};
  // Counts the windows the window tracking adds to the window list, to order new ones.
  std::atomic<std::uint64_t> windowListArrayAddIndex{0};
  // How far (points) a window may fall short of a requested size and still count as maximised.
  std::atomic<double> windowMaxSizeDelta{2.0};
  // When the hot corners' thumbnail strip was last used; seconds since 1970.
  std::atomic<double> cycleWindowsDate{0};
};

}  // namespace core
