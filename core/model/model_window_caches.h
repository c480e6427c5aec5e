// model_window_caches.h: ModelWindowCaches, the part of Model that holds the window caches the
// window tracking fills and the features read: the window list, accessibility elements by window,
// recorded frames, the focused-window record, resizability, title-bar heights, activation dates and
// the tab-scroll exclusions, each with its own semaphore.
//
// Threads: any thread, but a cache only while holding its semaphore (SemaphoreLock); no operation of
// Model holds two of these semaphores at once, and neither should a caller.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/model/model_records.h"
#include "platform/plist_value.h"
#include "platform/runtime.h"

namespace core {

class ModelWindowCaches {
 public:
  std::vector<WindowEntry>& mutableWindowListArray() { return mutableWindowListArray_; }
  std::map<std::string, WindowElementEntry>& windowElementDict() { return windowElementDict_; }
  platform::PlistDictionary& windowRectListDict() { return windowRectListDict_; }
  FrontmostFocusedWindowRecord& frontmostFocusedWindowDict() { return frontmostFocusedWindowDict_; }
  std::map<std::string, bool>& windowIsResizableDict() { return windowIsResizableDict_; }
  std::map<std::string, double>& windowsTitlebarManualHeightDict() { return windowsTitlebarManualHeightDict_; }
  std::map<std::string, double>& appActivateDateDict() { return appActivateDateDict_; }
  std::vector<std::string>& notTabScrollAppPathArray() { return notTabScrollAppPathArray_; }
  platform::Semaphore& semaphore_appActivateDateDict() const { return *semaphore_appActivateDateDict_; }
  platform::Semaphore& semaphore_mutableWindowListArray() const { return *semaphore_mutableWindowListArray_; }
  platform::Semaphore& semaphore_windowElementDict() const { return *semaphore_windowElementDict_; }
  platform::Semaphore& semaphore_windowRectListDict() const { return *semaphore_windowRectListDict_; }
  platform::Semaphore& semaphore_frontmostFocusedWindowDict() const { return *semaphore_frontmostFocusedWindowDict_; }
  platform::Semaphore& semaphore_windowIsResizableDict() const { return *semaphore_windowIsResizableDict_; }
  platform::Semaphore& semaphore_windowsTitlebarManualHeightDict() const {
    return *semaphore_windowsTitlebarManualHeightDict_;
  }
  platform::Semaphore& semaphore_notTabScrollAppPathArray() const { return *semaphore_notTabScrollAppPathArray_; }

 protected:
  std::vector<WindowEntry> mutableWindowListArray_;
  std::map<std::string, WindowElementEntry> windowElementDict_;
  platform::PlistDictionary windowRectListDict_;
  FrontmostFocusedWindowRecord frontmostFocusedWindowDict_;
  std::map<std::string, bool> windowIsResizableDict_;
  std::map<std::string, double> windowsTitlebarManualHeightDict_;
  std::map<std::string, double> appActivateDateDict_;
  std::vector<std::string> notTabScrollAppPathArray_;

  // Made by Model's constructor, before any other thread sees the model.
  std::shared_ptr<platform::Semaphore> semaphore_appActivateDateDict_, semaphore_mutableWindowListArray_,
      semaphore_windowElementDict_, semaphore_windowRectListDict_, semaphore_frontmostFocusedWindowDict_,
      semaphore_windowIsResizableDict_, semaphore_windowsTitlebarManualHeightDict_, semaphore_notTabScrollAppPathArray_;
};

}  // namespace core
