// sim_observers.h: the observer lists of the simulated desktop's areas. A post queues one task per
// observer on the main queue, as the platform delivers its notifications; an observer removed (or a
// list destroyed) before its task runs is skipped.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/runtime.h"

namespace platform::sim {

template <typename... Args>
class SimObservers {
 public:
  using Handler = std::function<void(const Args&...)>;

  int add(Handler handler) {
    std::lock_guard<std::mutex> lock(s_->m);
    s_->handlers[s_->next] = std::move(handler);
    return s_->next++;
  }
  void remove(int token) {
    std::lock_guard<std::mutex> lock(s_->m);
    s_->handlers.erase(token);
  }
  bool empty() const {
    std::lock_guard<std::mutex> lock(s_->m);
    return s_->handlers.empty();
  }

  void post(const Args&... args) {
    std::vector<int> tokens;
    {
      std::lock_guard<std::mutex> lock(s_->m);
      for (const auto& [t, h] : s_->handlers) tokens.push_back(t);
    }
    for (int t : tokens) {
      runtime().async([weak = std::weak_ptr<State>(s_), t, args...] {
        const auto s = weak.lock();
        if (!s) return;
        Handler h;
        {
          std::lock_guard<std::mutex> lock(s->m);
          auto it = s->handlers.find(t);
          if (it == s->handlers.end()) return;
          h = it->second;
        }
        h(args...);
      });
    }
  }

 private:
  struct State {
    mutable std::mutex m;
    std::map<int, Handler> handlers;
    int next = 1;
  };
  std::shared_ptr<State> s_ = std::make_shared<State>();
};

}  // namespace platform::sim
