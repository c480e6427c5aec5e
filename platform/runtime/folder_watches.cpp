#include "platform/runtime/folder_watches.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

namespace platform {

struct FolderWatches::State {
  struct Callback {
    const void* owner;
    Task task;
  };
  std::mutex m;
  int fd = -1;
  std::unordered_map<int, std::vector<Callback>> byWatch;  // inotify watch descriptor → callbacks
};

namespace {

class FolderWatchHandle final : public FolderWatch {
 public:
  FolderWatchHandle(std::weak_ptr<FolderWatches::State> state, int wd) : state_(std::move(state)), wd_(wd) {}
  ~FolderWatchHandle() override {
    auto s = state_.lock();
    if (!s) return;
    std::lock_guard lock(s->m);
    auto it = s->byWatch.find(wd_);
    if (it == s->byWatch.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& c) { return c.owner == this; }), list.end());
    // One watch descriptor serves every watch on the same folder: it goes with the last of them.
    if (list.empty()) {
      ::inotify_rm_watch(s->fd, wd_);
      s->byWatch.erase(it);
    }
  }

 private:
  std::weak_ptr<FolderWatches::State> state_;
  int wd_;
};

}  // namespace

FolderWatches::FolderWatches() : s_(std::make_shared<State>()) { s_->fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC); }

FolderWatches::~FolderWatches() {
  std::lock_guard lock(s_->m);
  if (s_->fd >= 0) ::close(s_->fd);
  s_->fd = -1;
  s_->byWatch.clear();
}

int FolderWatches::fd() const { return s_->fd; }

std::shared_ptr<FolderWatch> FolderWatches::add(const std::string& folder, Task onChange) {
  std::lock_guard lock(s_->m);
  if (s_->fd < 0) return nullptr;
  // Entries created, removed, renamed in or out (a rename over a file is how writers replace it),
  // and files written in place.
  constexpr uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB |
                               IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
  const int wd = ::inotify_add_watch(s_->fd, folder.c_str(), kEvents);
  if (wd < 0) return nullptr;
  auto handle = std::make_shared<FolderWatchHandle>(s_, wd);
  s_->byWatch[wd].push_back({handle.get(), std::move(onChange)});
  return handle;
}

void FolderWatches::dispatch() {
  std::set<int> changed;
  {
    std::lock_guard lock(s_->m);
    if (s_->fd < 0) return;
    alignas(inotify_event) char buf[8192];
    for (;;) {
      const ssize_t n = ::read(s_->fd, buf, sizeof buf);
      if (n <= 0) break;  // EAGAIN: nothing more waiting
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        // A full queue lost events: every folder counts as changed.
        if (e->mask & IN_Q_OVERFLOW) {
          for (const auto& [wd, list] : s_->byWatch) changed.insert(wd);
        } else {
          changed.insert(e->wd);
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
  }
  std::vector<Task> due;
  {
    std::lock_guard lock(s_->m);
    for (int wd : changed) {
      auto it = s_->byWatch.find(wd);
      if (it == s_->byWatch.end()) continue;
      for (const auto& c : it->second) due.push_back(c.task);
    }
  }
  for (auto& t : due) t();
}

}  // namespace platform
