// model_app_lists.h: ModelAppLists, the part of Model that holds the application lists several
// features test (each the array stored under the settings key of the same name), the pointer
// glide's velocity and the two working copies the settings object's application-list tables edit.
// Model's list functions (AutoHideDockAppList, setLazyList, listSetUserDefaults, ...) read and
// write them.
//
// Threads: the lists are immutable snapshots swapped whole, so any thread may read them; a lazy
// list is loaded once under its own mutex and then rebound on the main thread. The working copies
// belong to the main thread.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QImage>

#include "core/model/model_records.h"
#include "platform/plist_value.h"

namespace core {

// An entry of the editable working copies "NotQuitAllAppList" and "HiddenRebootAppList": the stored
// entry with "index", "name" and the expanded "path" added, and the application's icon.
struct AppListWorkingEntry {
  platform::PlistDictionary entry;
  QImage icon;
};

using AppList = std::shared_ptr<const platform::PlistArray>;

class ModelAppLists {
 public:
  ModelAppLists();
  ~ModelAppLists();
  ModelAppLists(const ModelAppLists&) = delete;
  ModelAppLists& operator=(const ModelAppLists&) = delete;

  // The working copies the settings object's application-list tables edit (main thread).
  std::vector<AppListWorkingEntry>& notQuitAllAppList() { return notQuitAllAppList_; }
  std::vector<AppListWorkingEntry>& hiddenRebootAppList() { return hiddenRebootAppList_; }

 protected:
  struct LazyList;  // model.cpp

  Shared<AppList> notTerminateAppList_, allowTerminateAppList_;
  Shared<AppList> windowsTitlebarManualHeightAppList_, notTabScrollAppList_;
  std::map<std::string, std::unique_ptr<LazyList>> lazyLists_;  // fixed after construction
  std::mutex velocityMutex_;
  bool velocityLoaded_ = false;
  std::atomic<double> moveMouseCursorVelocity_{0.2};
  std::vector<AppListWorkingEntry> notQuitAllAppList_, hiddenRebootAppList_;
};

}  // namespace core
