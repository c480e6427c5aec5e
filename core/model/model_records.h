// model_records.h: the records Model keeps in its shared caches (the window list, the element
// index, the focused-window record) and the two small tools its fields are built from: Shared<T>,
// a value swapped whole under a small lock (strings, points, application references), and
// SemaphoreLock, which holds one cache's semaphore for a scope. Features that read or write a cache
// take its semaphore with a SemaphoreLock and never hold two of Model's cache semaphores at once.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/accessibility.h"
#include "platform/runtime.h"

namespace core {

class OwnWindow;

// A value read and written whole from any thread; readers get a copy, never a half-written value.
template <typename T>
class Shared {
 public:
  Shared() = default;
  explicit Shared(T value) : v_(std::move(value)) {}
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  T get() const {
    std::lock_guard<std::mutex> l(m_);
    return v_;
  }
  void set(T value) {
    std::lock_guard<std::mutex> l(m_);
    v_ = std::move(value);
  }
  operator T() const { return get(); }
  Shared& operator=(T value) {
    set(std::move(value));
    return *this;
  }

 private:
  mutable std::mutex m_;
  T v_{};
};

// Waits on a cache's semaphore (without time-out) for the scope and signals it at the end.
class SemaphoreLock {
 public:
  explicit SemaphoreLock(platform::Semaphore& s) : s_(s) { s_.wait(); }
  ~SemaphoreLock() { s_.signal(); }
  SemaphoreLock(const SemaphoreLock&) = delete;
  SemaphoreLock& operator=(const SemaphoreLock&) = delete;

 private:
  platform::Semaphore& s_;
};

// One window of the shared window list, kept in most-recently-used order by the window tracking.
struct WindowEntry {
  std::string owner;
  int pid = 0;
  std::uint32_t number = 0;
  std::optional<double> date;  // last use, seconds since 1970; absent until first stamped
  int layer = 0;
  bool minimized = false;
  bool utility = false;
  std::string title;
  platform::AXElement element;
  std::uint64_t index = 0;  // insertion index from windowListArrayAddIndex
  // Written only by the per-application refresh for a focused window that reported its main state.
  std::optional<bool> canBecomeMain;
  bool operator==(const WindowEntry&) const = default;
};

// One recently minimised window, kept by the delegate in order of first minimising. Windows of other
// applications carry their element; Zentile's own panels carry the panel instead (and its own pid).
struct MinimizedWindowRecord {
  platform::AXElement element;
  const OwnWindow* orvanWindow = nullptr;  // the own panel, compared by identity
  int pid = 0;
  std::uint32_t number = 0;
  double date = 0;  // when it was minimised, seconds since 1970
  std::optional<std::string> title;
  bool operator==(const MinimizedWindowRecord&) const = default;
};

// One of Zentile's own panels in the own-window list.
struct OwnWindowEntry {
  const OwnWindow* orvanWindow = nullptr;  // the own window, compared by identity
  std::uint32_t number = 0;
  double keyDate = 0;  // last time it was key, seconds since 1970
  std::uint64_t index = 0;
  bool operator==(const OwnWindowEntry&) const = default;
};

// The element index's value, keyed by the window number as a decimal string.
struct WindowElementEntry {
  platform::AXElement element;
  int pid = 0;
  bool operator==(const WindowElementEntry&) const = default;
};

// Which window (or the desktop) had the focus last. Empty: neither; a window: pid and number; the
// desktop: the Finder's pid and desktop YES. Missing members read as 0 and NO.
struct FrontmostFocusedWindowRecord {
  std::optional<int> pid;
  std::optional<std::uint32_t> number;
  std::optional<bool> desktop;
  bool empty() const { return !pid && !number && !desktop; }
  bool operator==(const FrontmostFocusedWindowRecord&) const = default;
};

}  // namespace core
