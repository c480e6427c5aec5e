// x11_windows.cpp: the window reader's list and what it keeps: the managed clients front to back with
// their frames, the held reads, and the notices that end kept facts as they arrive.
#include "platform/x11/x11_windows.h"

#include <xcb/xcbext.h>

#include <algorithm>
#include <list>
#include <unordered_set>

#include "platform/x11/x11_window_protocol.h"

namespace platform::x11 {

Windows::~Windows() {
  {
    std::lock_guard lock(aheadMutex_);
    aheadStop_ = true;
  }
  aheadChanged_.notify_all();
  if (aheadThread_.joinable()) aheadThread_.join();
  c_.setArrivalHook(nullptr);
}

Windows::Windows(Connection& connection) : c_(connection), hiddenMark_(connection.atom("_ZENTILE_HIDDEN")) {
  c_.setArrivalHook([this](const xcb_generic_event_t& e) { noteArrival(e); });
  // A manager that starts, stops or changes what it supports says so on the root.
  c_.addListener([this](const xcb_generic_event_t& e) {
    askResizableAhead(e);
    if ((e.response_type & 0x7f) == XCB_REPARENT_NOTIFY) {
      // A client the manager takes from the root into a frame of its own: a newcomer to its list.
      const auto& r = reinterpret_cast<const xcb_reparent_notify_event_t&>(e);
      if (r.event == c_.root() && r.parent != c_.root()) askOwnerAhead(r.window);
      return;
    }
    if ((e.response_type & 0x7f) == XCB_MAP_NOTIFY) {
      // The manager shows a new client's frame once it has placed it and set its state: every fact
      // asked now stays good, and a look at every window then (a hot key's) waits for none.
      const auto& m = reinterpret_cast<const xcb_map_notify_event_t&>(e);
      if (m.event != c_.root()) return;
      xcb_window_t client = XCB_WINDOW_NONE;
      {
        std::lock_guard lock(cacheMutex_);
        for (const auto& [w, frame] : frames_) {
          if (frame == m.window && w != frame) client = w;
        }
      }
      if (client != XCB_WINDOW_NONE) askOwnerAhead(client, kNeedAll);
      return;
    }
    if ((e.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return;
    const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
    if (p.window == c_.root() && p.atom == c_.ewmh()->_NET_CLIENT_LIST) askManagerListAhead();
    if (p.window == c_.root() &&
        (p.atom == c_.ewmh()->_NET_SUPPORTED || p.atom == c_.ewmh()->_NET_SUPPORTING_WM_CHECK)) {
      askSupportedAhead();
      managerAnswersMoves_ = false;
      std::lock_guard lock(answersMutex_);
      managerTellsResizes_ = false;
    }
  });
  // The first hot key's write would otherwise wait for it on a server busy with new windows.
  askSupportedAhead();
}

std::shared_ptr<const Windows::HeldReads> Windows::heldReads() {
  c_.collectRecent();  // a change already told ends the hold (noteArrival)
  std::lock_guard lock(heldMutex_);
  std::shared_ptr<const HeldReads> held = held_.lock();
  return held && held->generation == c_.generation() ? held : nullptr;
}

std::shared_ptr<const Windows::HeldReads> Windows::readHeld() {
  auto held = std::make_shared<HeldReads>();
  // A hold is taken for a look at every window (a fit's, a hot key's), often while windows appear:
  // the list is told from the notices where they can, without waiting on a busy server.
  held->facts = readEvery(kNeedAll, true);
  held->generation = c_.generation();  // after the read, whose look at the events may move it
  for (std::size_t i = 0; i < held->facts.size(); ++i) held->index.emplace(held->facts[i].id, i);
  std::lock_guard lock(heldMutex_);
  held_ = held;
  return held;
}

std::shared_ptr<const void> Windows::holdReads() {
  if (auto held = heldReads()) return held;
  return readHeld();
}

std::shared_ptr<const void> Windows::holdReadsFromFirstList() {
  if (auto held = heldReads()) return held;
  auto deferred = std::make_shared<DeferredHold>();
  std::lock_guard lock(heldMutex_);
  deferred_ = deferred;
  return deferred;
}

std::shared_ptr<const Windows::HeldReads> Windows::takeDeferredHold() {
  std::shared_ptr<DeferredHold> deferred;
  {
    std::lock_guard lock(heldMutex_);
    deferred = deferred_.lock();
    // Made once: a read that no longer holds is not made again for each question.
    if (!deferred || deferred->taken) return nullptr;
    deferred->taken = true;
  }
  std::shared_ptr<const HeldReads> held = readHeld();
  std::lock_guard lock(heldMutex_);
  deferred->read = held;
  return held;
}

std::vector<xcb_window_t> Windows::transientsOf(xcb_window_t window) {
  std::vector<xcb_window_t> out;
  auto collect = [&](const std::vector<WindowFacts>& all) {
    for (const WindowFacts& f : all)
      if (f.transientFor == window && f.id != window) out.push_back(f.id);
  };
  if (auto held = heldReads()) collect(held->facts);
  else if (auto first = takeDeferredHold()) collect(first->facts);
  else if (auto kept = transientsFromKept(window)) return *kept;
  else collect(snapshot(kNeedState));
  return out;
}

std::optional<std::vector<xcb_window_t>> Windows::transientsFromKept(xcb_window_t window) {
  // Asked for each of the windows on screen in turn (a fit looks at each one's dialogs): while many
  // windows appear, a read of every window for each would wait on a busy server every time.
  c_.collectRecent();
  std::vector<xcb_window_t> out, unread;
  {
    std::lock_guard lock(cacheMutex_);
    if (!lastListSequence_ || (noticesDroppedThrough_ && !sequenceBefore(*noticesDroppedThrough_, *lastListSequence_)))
      return std::nullopt;
    std::unordered_set<xcb_window_t> left;  // withdrawn, gone or put elsewhere since the list
    for (const ListNotice& n : listNotices_)
      if (!n.configured && !n.wholeListOnly && !sequenceBefore(n.sequence, *lastListSequence_)) left.insert(n.window);
    std::vector<xcb_window_t> candidates = lastList_;
    std::unordered_set<xcb_window_t> seen(lastList_.begin(), lastList_.end());
    for (const auto& [client, frame] : frames_)
      if (frame != client && seen.insert(client).second) candidates.push_back(client);
    for (const auto& shown : unframedShown_)
      if (seen.insert(shown.first).second) candidates.push_back(shown.first);
    for (xcb_window_t w : candidates) {
      const auto it = factCache_.find(w);
      const bool kept = it != factCache_.end() && (it->second.valid & kNeedState);
      // A window gone since keeps nothing and is left out; one only withdrawn is not told here.
      if (left.count(w)) {
        if (kept || frames_.count(w)) return std::nullopt;
        continue;
      }
      if (!kept) unread.push_back(w);
      else if (it->second.facts.transientFor == window && w != window) out.push_back(w);
    }
  }
  // The new windows not read yet are read alone (one found gone meanwhile is left out).
  if (!unread.empty()) {
    for (const WindowFacts& f : fetch(unread, kNeedState))
      if (f.transientFor == window && f.id != window) out.push_back(f.id);
  }
  return out;
}

std::vector<std::optional<xcb_window_t>> Windows::transientForOfEach(const std::vector<xcb_window_t>& windows) {
  std::vector<std::optional<xcb_window_t>> out(windows.size());
  std::vector<std::size_t> unread;
  if (auto held = heldReads()) {
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (auto it = held->index.find(windows[i]); it != held->index.end())
        out[i] = held->facts[it->second].transientFor;
      else unread.push_back(i);
    }
  } else {
    c_.collectRecent();  // a change already told ends the kept fact
    std::lock_guard lock(cacheMutex_);
    for (std::size_t i = 0; i < windows.size(); ++i) {
      const auto it = factCache_.find(windows[i]);
      if (it != factCache_.end() && (it->second.valid & kNeedState)) out[i] = it->second.facts.transientFor;
      else unread.push_back(i);
    }
  }
  if (unread.empty()) return out;
  std::vector<xcb_window_t> ask;
  ask.reserve(unread.size());
  for (std::size_t i : unread) ask.push_back(windows[i]);
  std::unordered_map<xcb_window_t, xcb_window_t> read;
  for (const WindowFacts& f : fetch(ask, kNeedState)) read.emplace(f.id, f.transientFor);
  for (std::size_t i : unread) {
    if (auto it = read.find(windows[i]); it != read.end()) out[i] = it->second;
  }
  return out;
}

std::vector<xcb_window_t> Windows::clientsFrontToBack() {
  std::shared_ptr<const HeldReads> held = heldReads();
  if (!held) held = takeDeferredHold();
  if (held) {
    std::vector<xcb_window_t> out;
    out.reserve(held->facts.size());
    for (const WindowFacts& f : held->facts) out.push_back(f.id);
    return out;
  }
  return listNow(false);
}

std::vector<xcb_window_t> Windows::listNow(bool fromNotices) {
  // The list as read last holds until the manager's lists change or the root's children do.
  stepAsideForMove();
  takeListAhead();
  c_.collectRecent();
  if (fromNotices) {
    takeManagerList();
    c_.collectQueued();  // the notices that came before the answer
  }
  {
    std::lock_guard lock(cacheMutex_);
    if (clientList_) return *clientList_;
    if (fromNotices) {
      if (auto told = listFromNotices()) return *told;
    }
  }
  return readClientsFrontToBack();
}

bool Windows::unframedMayBeListed(const std::unordered_set<xcb_window_t>& listed,
                                  const std::unordered_set<xcb_window_t>* managerListed) const {
  // A window shown on the root outside a frame may be listed without a notice that says so. Not by
  // a manager that frames every client it lists, once the list was read without it: one shown
  // before that read (a frame the manager left without its client) is no newcomer. Nor one the
  // manager's current list leaves out.
  const bool framesEveryClient = std::all_of(lastList_.begin(), lastList_.end(), [&](xcb_window_t w) {
    const auto frame = frames_.find(w);
    return frame != frames_.end() && frame->second != w;
  });
  return std::any_of(unframedShown_.begin(), unframedShown_.end(), [&](const auto& entry) {
    const auto& [w, shown] = entry;
    return !listed.count(w) && !(managerListed && !managerListed->count(w)) &&
           !(framesEveryClient && sequenceBefore(shown, *lastListSequence_));
  });
}

std::optional<std::vector<xcb_window_t>> Windows::listFromNotices() {
  if (!lastListSequence_ || !lastTreeSequence_ ||
      (noticesDroppedThrough_ && !sequenceBefore(*noticesDroppedThrough_, *lastListSequence_)))
    return std::nullopt;
  const std::unordered_set<xcb_window_t> listed(lastList_.begin(), lastList_.end());
  // The manager's own list asked since its latest change, when there is one, says which newcomers
  // it lists: those it does not yet are left out, however they stand among the notices.
  const std::unordered_set<xcb_window_t>* managerListed = currentManagerList();
  const auto unlisted = [&](xcb_window_t w) { return managerListed && !managerListed->count(w); };
  if (unframedMayBeListed(listed, managerListed)) return std::nullopt;
  // The root's children bottom to top, moved by each notice as the server moved them.
  std::list<xcb_window_t> stack(lastRootChildren_.begin(), lastRootChildren_.end());
  std::unordered_map<xcb_window_t, std::list<xcb_window_t>::iterator> at;
  for (auto it = stack.begin(); it != stack.end(); ++it) at.emplace(*it, it);
  const auto take = [&](xcb_window_t w) {
    const auto it = at.find(w);
    if (it == at.end()) return false;
    stack.erase(it->second);
    at.erase(it);
    return true;
  };
  const auto put = [&](xcb_window_t w, std::list<xcb_window_t>::iterator where) { at[w] = stack.insert(where, w); };
  // The clients the manager took from the root into a frame since, in that order, and how many of
  // them came before the manager's list last changed (those it lists by then).
  std::vector<xcb_window_t> newcomers;
  std::unordered_map<xcb_window_t, xcb_window_t> newFrames;
  std::size_t listedNewcomers = 0;
  std::unordered_set<xcb_window_t> destroyed, left;
  for (const ListNotice& n : listNotices_) {
    if (sequenceBefore(n.sequence, *lastListSequence_)) continue;
    // A change between the read's list and its look at the root's children: the two may differ.
    if (sequenceBefore(n.sequence, *lastTreeSequence_)) return std::nullopt;
    const xcb_window_t w = n.window;
    if (!n.onRoot) {
      // A client's own notice: withdrawn or put elsewhere (not the manager's framing told already).
      if (n.type == XCB_DESTROY_NOTIFY) destroyed.insert(w);
      else if (n.type != XCB_REPARENT_NOTIFY || !newFrames.count(w) || newFrames[w] != n.other) left.insert(w);
      continue;
    }
    switch (n.type) {
      case XCB_CREATE_NOTIFY:
        if (at.count(w)) return std::nullopt;
        put(w, stack.end());
        break;
      case XCB_CONFIGURE_NOTIFY: {
        if (!take(w)) return std::nullopt;
        if (n.other == XCB_WINDOW_NONE) {
          put(w, stack.begin());
          break;
        }
        const auto below = at.find(n.other);
        if (below == at.end()) return std::nullopt;
        put(w, std::next(below->second));
        break;
      }
      case XCB_CIRCULATE_NOTIFY:
        if (!take(w)) return std::nullopt;
        put(w, n.onTop ? stack.end() : stack.begin());
        break;
      case XCB_DESTROY_NOTIFY:
        take(w);
        destroyed.insert(w);
        break;
      case XCB_REPARENT_NOTIFY:
        if (n.other == c_.root()) {
          if (at.count(w)) return std::nullopt;
          put(w, stack.end());
          left.insert(w);
        } else if (!take(w)) {
          return std::nullopt;
        } else if (listed.count(w)) {
          left.insert(w);  // a listed window framed since
        } else if (!at.count(n.other)) {
          // Put deeper than the root's children (IceWM frames a client two windows deep): the
          // notices do not say which of them holds it.
          return std::nullopt;
        } else {
          newFrames[w] = n.other;
          newcomers.push_back(w);
        }
        break;
      case XCB_PROPERTY_NOTIFY: listedNewcomers = newcomers.size(); break;
      default: break;  // sent by another client: nothing moved
    }
  }
  for (xcb_window_t w : left)
    if ((listed.count(w) || (newFrames.count(w) && !unlisted(w))) && !destroyed.count(w)) return std::nullopt;
  if (managerListed) {
    std::erase_if(newcomers, unlisted);
    // A client framed before the last read and listed only after it: in the frame it was seen go
    // into.
    for (xcb_window_t w : *managerListed) {
      if (listed.count(w) || newFrames.count(w) || goneListed_.count(w) || destroyed.count(w)) continue;
      if (left.count(w) || !frames_.count(w)) return std::nullopt;
      newcomers.push_back(w);
    }
  } else {
    // The manager lists a client after it framed it: one framed since its list last changed may
    // not be there yet.
    for (std::size_t i = listedNewcomers; i < newcomers.size(); ++i)
      if (!destroyed.count(newcomers[i])) return std::nullopt;
  }
  // Each client in a frame of its own among the root's children (the manager's list orders clients
  // that share one or have none), front to back as the frames stand.
  std::unordered_map<xcb_window_t, xcb_window_t> clientOfFrame;
  for (const std::vector<xcb_window_t>* clients : {&lastList_, &newcomers}) {
    for (xcb_window_t w : *clients) {
      if (destroyed.count(w)) continue;  // a gone window has no facts to read
      xcb_window_t frame = XCB_WINDOW_NONE;
      if (const auto it = newFrames.find(w); it != newFrames.end()) frame = it->second;
      else if (const auto kept = frames_.find(w); kept != frames_.end()) frame = kept->second;
      if (!at.count(frame) || !clientOfFrame.emplace(frame, w).second) return std::nullopt;
    }
  }
  std::vector<xcb_window_t> out;
  out.reserve(clientOfFrame.size());
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (const auto client = clientOfFrame.find(*it); client != clientOfFrame.end()) out.push_back(client->second);
  return out;
}

Windows::ListQuestion Windows::askList() {
  xcb_connection_t* x = c_.xcb();
  auto* e = c_.ewmh();
  // The manager's list and the server's stacking in one round trip.
  ListQuestion q;
  q.stacking = xcb_get_property(x, 0, c_.root(), e->_NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW, 0, 1 << 16);
  q.list = xcb_get_property(x, 0, c_.root(), e->_NET_CLIENT_LIST, XCB_ATOM_WINDOW, 0, 1 << 16);
  q.tree = xcb_query_tree(x, c_.root());
  return q;
}

std::vector<xcb_window_t> Windows::readClientsFrontToBack() {
  listReads_.fetch_add(1, std::memory_order_relaxed);
  xcb_connection_t* x = c_.xcb();
  const ListQuestion q = askList();
  Reply<xcb_get_property_reply_t> stacking{xcb_get_property_reply(x, q.stacking, nullptr)};
  Reply<xcb_get_property_reply_t> list{xcb_get_property_reply(x, q.list, nullptr)};
  Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(x, q.tree, nullptr)};
  return *answerList(q, stacking.get(), list.get(), tree.get(), true);
}

void Windows::askListAhead() {
  {
    std::lock_guard lock(listAheadMutex_);
    if (listAhead_) return;  // the one out is answered first
  }
  const ListQuestion q = askList();
  c_.flushSoon();
  std::lock_guard lock(listAheadMutex_);
  if (listAhead_) {
    xcb_discard_reply(c_.xcb(), q.stacking.sequence);
    xcb_discard_reply(c_.xcb(), q.list.sequence);
    xcb_discard_reply(c_.xcb(), q.tree.sequence);
    return;
  }
  listAhead_ = q;
}

void Windows::takeListAhead() {
  xcb_connection_t* x = c_.xcb();
  ListQuestion q;
  Reply<xcb_get_property_reply_t> stacking, list;
  Reply<xcb_query_tree_reply_t> tree;
  {
    std::lock_guard lock(listAheadMutex_);
    if (!listAhead_) return;
    // The answers come in the order asked: the tree's, the last, having come, the others have.
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(x, listAhead_->tree.sequence, &reply, &error)) return;
    std::free(error);
    tree.reset(static_cast<xcb_query_tree_reply_t*>(reply));
    stacking.reset(xcb_get_property_reply(x, listAhead_->stacking, nullptr));
    list.reset(xcb_get_property_reply(x, listAhead_->list, nullptr));
    q = *listAhead_;
    listAhead_.reset();
  }
  answerList(q, stacking.get(), list.get(), tree.get(), false);
}

void Windows::walkUpToFrames(std::vector<xcb_window_t> pending, std::unordered_map<xcb_window_t, xcb_window_t>& found,
                             std::vector<std::pair<xcb_window_t, std::uint32_t>>& foundGone) {
  xcb_connection_t* x = c_.xcb();
  std::unordered_map<xcb_window_t, xcb_window_t> cursor;  // client -> window reached so far
  for (xcb_window_t w : pending) cursor[w] = w;
  for (int level = 0; level < 8 && !pending.empty(); ++level) {
    std::vector<xcb_query_tree_cookie_t> cookies;
    cookies.reserve(pending.size());
    for (xcb_window_t w : pending) cookies.push_back(xcb_query_tree(x, cursor[w]));
    std::vector<xcb_window_t> next;
    for (std::size_t i = 0; i < pending.size(); ++i) {
      Reply<xcb_query_tree_reply_t> up{xcb_query_tree_reply(x, cookies[i], nullptr)};
      const xcb_window_t client = pending[i];
      if (!up) {
        // The client itself is gone (a frame above it may merely have gone meanwhile).
        if (level == 0) foundGone.emplace_back(client, cookies[i].sequence);
        continue;
      }
      if (up->parent == c_.root() || up->parent == XCB_WINDOW_NONE) {
        found[client] = cursor[client];
      } else {
        cursor[client] = up->parent;
        next.push_back(client);
      }
    }
    pending = std::move(next);
  }
}

std::optional<std::vector<xcb_window_t>> Windows::answerList(const ListQuestion& q,
                                                             xcb_get_property_reply_t* stackingReply,
                                                             xcb_get_property_reply_t* listReply,
                                                             xcb_query_tree_reply_t* tree, bool walk) {
  const std::uint32_t sequence = q.stacking.sequence, treeSequence = q.tree.sequence;
  const xcb_get_property_cookie_t listCookie = q.list;
  std::vector<xcb_window_t> managerOrder = cardinalsOf(stackingReply, XCB_ATOM_WINDOW);
  if (managerOrder.empty()) managerOrder = cardinalsOf(listReply, XCB_ATOM_WINDOW);
  std::reverse(managerOrder.begin(), managerOrder.end());  // front to back
  if (!tree) {
    if (!walk) return std::nullopt;
    return managerOrder;
  }

  const xcb_window_t* children = xcb_query_tree_children(tree);
  const int childCount = xcb_query_tree_children_length(tree);
  std::unordered_map<xcb_window_t, int> depthOfChild;  // 0 = the top of the stack
  for (int i = 0; i < childCount; ++i) depthOfChild[children[i]] = childCount - 1 - i;

  // Each client's frame: the root's child above it. Known frames are kept while they stay children
  // of the root; the others are found by walking up, one batched round trip per level (without the
  // lock: events arriving meanwhile take it).
  std::unordered_map<xcb_window_t, xcb_window_t> frameOf;
  std::vector<xcb_window_t> pending;
  std::unordered_set<xcb_window_t> gone;
  {
    std::lock_guard lock(cacheMutex_);
    for (xcb_window_t w : managerOrder) {
      if (goneListed_.count(w)) {
        gone.insert(w);
        continue;
      }
      auto it = frames_.find(w);
      if (it == frames_.end() || !depthOfChild.count(it->second)) pending.push_back(w);
      else frameOf[w] = it->second;
    }
  }
  // An answer taken without waiting asks nothing more: a client whose frame is not known yet
  // leaves it to the next read.
  if (!walk && !pending.empty()) return std::nullopt;
  std::unordered_map<xcb_window_t, xcb_window_t> found;
  std::vector<std::pair<xcb_window_t, std::uint32_t>> foundGone;  // with the question's sequence
  walkUpToFrames(std::move(pending), found, foundGone);
  if (!found.empty()) {
    std::lock_guard lock(cacheMutex_);
    for (const auto& entry : found) {
      frames_[entry.first] = entry.second;
      frameOf[entry.first] = entry.second;
    }
  }

  // Front to back by the frame's place in the server's stack; clients sharing a frame, or without
  // one among the root's children, keep the manager's relative order (the sort is stable). A
  // client found gone is no window to list, whatever the manager's list still says.
  for (const auto& entry : foundGone) gone.insert(entry.first);
  std::vector<xcb_window_t> out;
  out.reserve(managerOrder.size());
  for (xcb_window_t w : managerOrder)
    if (!gone.count(w)) out.push_back(w);
  auto depth = [&](xcb_window_t client) {
    auto f = frameOf.find(client);
    if (f == frameOf.end()) return childCount;
    auto d = depthOfChild.find(f->second);
    return d == depthOfChild.end() ? childCount : d->second;
  };
  std::vector<std::pair<int, xcb_window_t>> keyed;
  keyed.reserve(out.size());
  for (xcb_window_t w : out) keyed.emplace_back(depth(w), w);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) out[i] = keyed[i].second;
  c_.collectQueued();  // the changes that came in with the replies
  std::lock_guard lock(cacheMutex_);
  // Kept only while the manager names them, and not for a number made anew since it was asked.
  std::erase_if(goneListed_, [&](xcb_window_t w) { return !gone.count(w); });
  for (const auto& found : foundGone) {
    const xcb_window_t w = found.first;
    const auto asked = found.second;
    const bool madeAgain = std::any_of(listNotices_.begin(), listNotices_.end(), [&](const ListNotice& n) {
      return n.window == w && n.onRoot && (n.type == XCB_CREATE_NOTIFY || n.type == XCB_REPARENT_NOTIFY) &&
             !sequenceBefore(n.sequence, asked);
    });
    if (!madeAgain) goneListed_.insert(w);
  }
  if (sequenceBefore(clientListChange_, sequence)) clientList_ = out;
  if (listReply) keepManagerList(listReply, listCookie.sequence);
  const bool newest = !lastListSequence_ || sequenceBefore(*lastListSequence_, sequence);
  // An answer taken late may be older than a read made since: it tells what is listed only when it
  // is the newest, and not for the clients withdrawn since it was asked.
  if (walk || newest) {
    listedAtLastRead_ = std::unordered_set<xcb_window_t>(out.begin(), out.end());
    if (!walk) {
      for (const ListNotice& n : listNotices_)
        if (!n.onRoot && (n.type == XCB_UNMAP_NOTIFY || n.type == XCB_DESTROY_NOTIFY) &&
            !sequenceBefore(n.sequence, sequence))
          listedAtLastRead_.erase(n.window);
    }
  }
  if (newest) {
    lastList_ = out;
    lastListSequence_ = sequence;
    lastRootChildren_.assign(children, children + childCount);
    lastTreeSequence_ = treeSequence;
    while (!listNotices_.empty() && sequenceBefore(listNotices_.front().sequence, sequence)) listNotices_.pop_front();
  }
  return out;
}

void Windows::noteListChange(std::uint8_t type, xcb_window_t told, const xcb_generic_event_t& e) {
  // Called under cacheMutex_ for the structure notices.
  xcb_window_t window = XCB_WINDOW_NONE;
  ListNotice notice{.sequence = e.full_sequence,
                    .window = XCB_WINDOW_NONE,
                    .configured = type == XCB_CONFIGURE_NOTIFY || type == XCB_CIRCULATE_NOTIFY,
                    .type = (e.response_type & 0x80) ? std::uint8_t(0) : type,
                    .onRoot = told == c_.root(),
                    .other = XCB_WINDOW_NONE,
                    .onTop = false,
                    .wholeListOnly = false};
  if (told == c_.root()) {
    switch (type) {
      case XCB_CONFIGURE_NOTIFY: {
        const auto& c = reinterpret_cast<const xcb_configure_notify_event_t&>(e);
        window = c.window;
        notice.other = c.above_sibling;
        break;
      }
      case XCB_CIRCULATE_NOTIFY: {
        const auto& c = reinterpret_cast<const xcb_circulate_notify_event_t&>(e);
        window = c.window;
        notice.onTop = c.place == XCB_PLACE_ON_TOP;
        break;
      }
      case XCB_DESTROY_NOTIFY: window = reinterpret_cast<const xcb_destroy_notify_event_t&>(e).window; break;
      case XCB_REPARENT_NOTIFY: {
        const auto& r = reinterpret_cast<const xcb_reparent_notify_event_t&>(e);
        window = r.window;
        notice.other = r.parent;
        goneListed_.erase(window);
        break;
      }
      case XCB_CREATE_NOTIFY:
        window = reinterpret_cast<const xcb_create_notify_event_t&>(e).window;
        notice.wholeListOnly = true;
        goneListed_.erase(window);
        break;
      case XCB_UNMAP_NOTIFY: unframedShown_.erase(reinterpret_cast<const xcb_unmap_notify_event_t&>(e).window); break;
      case XCB_MAP_NOTIFY: {
        const auto& m = reinterpret_cast<const xcb_map_notify_event_t&>(e);
        const bool frame =
            std::any_of(frames_.begin(), frames_.end(), [&](const auto& f) { return f.second == m.window; });
        if (!m.override_redirect && !frame) unframedShown_[m.window] = e.full_sequence;
        break;
      }
      default: break;
    }
    if (type == XCB_DESTROY_NOTIFY || type == XCB_REPARENT_NOTIFY) unframedShown_.erase(window);
  } else if (type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY || type == XCB_REPARENT_NOTIFY) {
    // A listed client's own notice: withdrawn, gone or put in another window.
    window = reinterpret_cast<const xcb_unmap_notify_event_t&>(e).window;  // the same place in all three
    if (window != told) window = XCB_WINDOW_NONE;
    if (type == XCB_REPARENT_NOTIFY) notice.other = reinterpret_cast<const xcb_reparent_notify_event_t&>(e).parent;
  }
  if (window == XCB_WINDOW_NONE) return;
  notice.window = window;
  addListNotice(notice);
}

void Windows::addListNotice(const ListNotice& notice) {
  // Kept from before the first read too: the read's answers may come after later notices.
  if (listNotices_.size() >= 16384) {
    noticesDroppedThrough_ = listNotices_.front().sequence;
    listNotices_.pop_front();
  }
  listNotices_.push_back(notice);
}

void Windows::askManagerListAhead() {
  {
    std::lock_guard lock(cacheMutex_);
    if (!lastListSequence_) return;  // nothing tells the list from the notices before a first read
  }
  xcb_connection_t* x = c_.xcb();
  const auto cookie = xcb_get_property(x, 0, c_.root(), c_.ewmh()->_NET_CLIENT_LIST, XCB_ATOM_WINDOW, 0, 1 << 16);
  c_.flushSoon();
  std::lock_guard lock(listAskMutex_);
  listAsks_.push_back(cookie);
  // While the server is slow to answer, only the latest few are worth their answers.
  constexpr std::size_t kKept = 16;
  while (listAsks_.size() > kKept) {
    xcb_discard_reply(x, listAsks_.front().sequence);
    listAsks_.pop_front();
  }
}

void Windows::takeManagerList() {
  xcb_connection_t* x = c_.xcb();
  std::lock_guard asksLock(listAskMutex_);
  // The answers come in the order asked: the latest of those that came is the one kept.
  Reply<xcb_get_property_reply_t> latest;
  std::uint32_t latestSequence = 0;
  while (!listAsks_.empty()) {
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(x, listAsks_.front().sequence, &reply, &error)) break;
    std::free(error);
    if (reply) {
      latest.reset(static_cast<xcb_get_property_reply_t*>(reply));
      latestSequence = listAsks_.front().sequence;
    }
    listAsks_.pop_front();
  }
  bool waitForLast = false;
  {
    c_.collectQueued();  // a change told before an answer taken
    std::lock_guard lock(cacheMutex_);
    if (latest) keepManagerList(latest.get(), latestSequence);
    // An ask sent after the latest change is on the way: its answer is due sooner than any read.
    waitForLast = !currentManagerList() && !listAsks_.empty() && managerListChange_ &&
                  sequenceBefore(*managerListChange_, listAsks_.back().sequence);
  }
  if (!waitForLast) return;
  while (listAsks_.size() > 1) {
    xcb_discard_reply(x, listAsks_.front().sequence);
    listAsks_.pop_front();
  }
  latest.reset(xcb_get_property_reply(x, listAsks_.front(), nullptr));
  latestSequence = listAsks_.front().sequence;
  listAsks_.pop_front();
  std::lock_guard lock(cacheMutex_);
  if (latest) keepManagerList(latest.get(), latestSequence);
}

void Windows::keepManagerList(xcb_get_property_reply_t* reply, std::uint32_t sequence) {
  if (managerList_ && !sequenceBefore(managerList_->sequence, sequence)) return;
  const std::vector<xcb_window_t> named = cardinalsOf(reply, XCB_ATOM_WINDOW);
  managerList_ = ManagerList{sequence, std::unordered_set<xcb_window_t>(named.begin(), named.end())};
}

const std::unordered_set<xcb_window_t>* Windows::currentManagerList() const {
  if (!managerList_ || (managerListChange_ && !sequenceBefore(*managerListChange_, managerList_->sequence)))
    return nullptr;
  return &managerList_->clients;
}

bool Windows::listedAtLastRead(xcb_window_t client) {
  takeListAhead();
  std::lock_guard lock(cacheMutex_);
  return listedAtLastRead_.count(client) > 0;
}

std::vector<WindowFacts> Windows::snapshot(unsigned needs) {
  if (auto held = heldReads()) return held->facts;
  if (auto held = takeDeferredHold()) return held->facts;
  return readEvery(needs, false);
}

std::vector<WindowFacts> Windows::readEvery(unsigned needs, bool fromNotices) {
  // The reuse below is the main thread's: other threads read afresh.
  if (!c_.onDispatchThread()) return fetch(listNow(fromNotices), needs);
  settlePendingMove();
  c_.drain();  // an event already here means a change: it ends the reuse below
  if (recentSnapshot_ && recentSnapshot_->generation == c_.generation() && (recentSnapshot_->needs & needs) == needs)
    return recentSnapshot_->facts;
  const std::vector<xcb_window_t> listed = listNow(fromNotices);
  std::vector<WindowFacts> all = fetch(listed, needs);
  recentSnapshot_ = RecentSnapshot{c_.generation(), needs, all};
  return all;
}

unsigned Windows::groupOfProperty(xcb_atom_t property) const {
  // The properties fetch reads, by the group they make; the others change no fact.
  auto* e = c_.ewmh();
  if (property == e->_NET_WM_NAME || property == XCB_ATOM_WM_NAME) return kNeedTitle;
  if (property == e->_NET_WM_PID || property == XCB_ATOM_WM_CLASS) return kNeedOwner;
  if (property == e->_NET_FRAME_EXTENTS) return kNeedGeometry;
  if (property == e->_NET_WM_STATE || property == e->_NET_WM_DESKTOP || property == e->_NET_WM_WINDOW_TYPE ||
      property == XCB_ATOM_WM_TRANSIENT_FOR || property == hiddenMark_)
    return kNeedState;
  return 0;
}

void Windows::noteArrival(const xcb_generic_event_t& e) {
  // Every event numbers the last of our requests the server had processed when it was made: a read
  // sent after that number saw the change, one sent up to it may not have.
  const std::uint32_t seq = e.full_sequence;
  const std::uint8_t type = e.response_type & 0x7f;
  switch (type) {
    case XCB_PROPERTY_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_CREATE_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
    case XCB_GRAVITY_NOTIFY: {
      // Held reads last only while nothing changes.
      std::lock_guard lock(heldMutex_);
      held_.reset();
      break;
    }
    default: break;
  }
  auto later = [seq](std::uint32_t& last) {
    if (sequenceBefore(last, seq)) last = seq;
  };
  if (type == XCB_PROPERTY_NOTIFY) {
    const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
    if (p.window == c_.root()) {
      auto* ewmh = c_.ewmh();
      std::lock_guard lock(cacheMutex_);
      if (p.atom == ewmh->_NET_ACTIVE_WINDOW || p.atom == ewmh->_NET_CURRENT_DESKTOP ||
          p.atom == ewmh->_NET_NUMBER_OF_DESKTOPS) {
        rootValues_.reset();
        later(rootValuesChange_);
        if (p.atom == ewmh->_NET_ACTIVE_WINDOW && gathersFocusTurns_.load(std::memory_order_relaxed)) {
          heardTurns_.push_back(HeardTurn{XCB_WINDOW_NONE, seq});
          boundHeardTurns();
        }
      } else if (p.atom == ewmh->_NET_CLIENT_LIST || p.atom == ewmh->_NET_CLIENT_LIST_STACKING) {
        clientList_.reset();
        later(clientListChange_);
        if (p.atom == ewmh->_NET_CLIENT_LIST && (!managerListChange_ || sequenceBefore(*managerListChange_, seq)))
          managerListChange_ = seq;
        addListNotice(ListNotice{.sequence = seq,
                                 .window = c_.root(),
                                 .configured = false,
                                 .type = (e.response_type & 0x80) ? std::uint8_t(0) : type,
                                 .onRoot = true,
                                 .other = XCB_WINDOW_NONE,
                                 .onTop = false,
                                 .wholeListOnly = true});
      }
      return;
    }
  }
  // The structure events lay out alike: the window told (`event`: the root for its children), then
  // the window changed.
  xcb_window_t window = XCB_WINDOW_NONE, told = XCB_WINDOW_NONE;
  unsigned groups = 0;
  switch (type) {
    case XCB_PROPERTY_NOTIFY: {
      const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
      window = p.window;
      groups = groupOfProperty(p.atom);
      if (p.atom == XCB_ATOM_WM_NORMAL_HINTS || p.atom == c_.ewmh()->_NET_WM_ALLOWED_ACTIONS ||
          p.atom == c_.ewmh()->_NET_WM_STATE) {
        std::lock_guard lock(cacheMutex_);
        resizable_.erase(window);
        later(resizableChange_[window]);
        if (p.atom == XCB_ATOM_WM_NORMAL_HINTS) {
          keptHints_.erase(window);
          later(hintsChange_[window]);
          ++toldChanges_[window];
        }
      }
      if (p.atom == c_.ewmh()->_NET_WM_ICON || p.atom == XCB_ATOM_WM_HINTS)
        iconChanges_.fetch_add(1, std::memory_order_release);
      break;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto& c = reinterpret_cast<const xcb_configure_notify_event_t&>(e);
      window = c.window;
      told = c.event;
      groups = kNeedGeometry;
      if (c.window == c.event)
        noteManagerAnswer(
            c.window, ToldFrame{seq, bool(e.response_type & 0x80), Rect(c.x, c.y, c.width, c.height), c.border_width});
      break;
    }
    case XCB_MAP_NOTIFY: {
      const auto& m = reinterpret_cast<const xcb_map_notify_event_t&>(e);
      window = m.window;
      told = m.event;
      groups = kNeedState;
      break;
    }
    case XCB_UNMAP_NOTIFY: {
      const auto& u = reinterpret_cast<const xcb_unmap_notify_event_t&>(e);
      window = u.window;
      told = u.event;
      groups = kNeedState;
      break;
    }
    case XCB_REPARENT_NOTIFY: {
      const auto& r = reinterpret_cast<const xcb_reparent_notify_event_t&>(e);
      window = r.window;
      told = r.event;
      groups = kNeedAll;
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto& d = reinterpret_cast<const xcb_destroy_notify_event_t&>(e);
      window = d.window;
      told = d.event;
      groups = kNeedAll;
      break;
    }
    case XCB_CREATE_NOTIFY: told = reinterpret_cast<const xcb_create_notify_event_t&>(e).parent; break;
    case XCB_CIRCULATE_NOTIFY: told = reinterpret_cast<const xcb_circulate_notify_event_t&>(e).event; break;
    case XCB_GRAVITY_NOTIFY: told = reinterpret_cast<const xcb_gravity_notify_event_t&>(e).event; break;
    case XCB_FOCUS_IN: {
      // The focus come into a client (from outside it, not a grab's): a use of it, heard in order.
      const auto& f = reinterpret_cast<const xcb_focus_in_event_t&>(e);
      const bool normal = f.mode == XCB_NOTIFY_MODE_NORMAL || f.mode == XCB_NOTIFY_MODE_WHILE_GRABBED;
      const bool intoIt = f.detail == XCB_NOTIFY_DETAIL_ANCESTOR || f.detail == XCB_NOTIFY_DETAIL_VIRTUAL ||
                          f.detail == XCB_NOTIFY_DETAIL_NONLINEAR || f.detail == XCB_NOTIFY_DETAIL_NONLINEAR_VIRTUAL;
      if (!normal || !intoIt || !gathersFocusTurns_.load(std::memory_order_relaxed)) return;
      std::lock_guard lock(cacheMutex_);
      if (!heardTurns_.empty() && heardTurns_.back().focused == f.event) return;
      heardTurns_.push_back(HeardTurn{f.event, seq});
      boundHeardTurns();
      return;
    }
    default: return;
  }
  std::lock_guard lock(cacheMutex_);
  noteListChange(type, told, e);
  // A change among the root's children may restack, add or take away a frame.
  if (told == c_.root()) {
    clientList_.reset();
    later(clientListChange_);
  }
  if (window == XCB_WINDOW_NONE || window == c_.root() || !groups) return;
  const bool destroyed = type == XCB_DESTROY_NOTIFY;
  // A client withdrawn leaves the manager's list.
  if (destroyed || type == XCB_UNMAP_NOTIFY) listedAtLastRead_.erase(window);
  auto changed = [&](xcb_window_t client) {
    later(lastChange_[client]);
    ++toldChanges_[client];
    if (groups & kNeedOwner) later(ownerChange_[client]);
    auto it = factCache_.find(client);
    if (it == factCache_.end()) return;
    it->second.valid &= ~groups;
    if (!it->second.valid) factCache_.erase(it);
  };
  changed(window);
  // A frame's change is its clients' (a reparented client is no longer where its frame said).
  const bool reparented = type == XCB_REPARENT_NOTIFY;
  for (auto it = frames_.begin(); it != frames_.end();) {
    if (it->second == window && it->first != window) changed(it->first);
    if ((reparented || destroyed) && it->first == window && it->second != window) leftFrames_.insert(it->second);
    if ((reparented || destroyed) && (it->first == window || it->second == window)) it = frames_.erase(it);
    else ++it;
  }
  if (reparented || destroyed) leftFrames_.erase(window);
  // A client the manager takes from the root into a window of its own is in its frame from now on:
  // the next list finds it without walking up from the client, and the frame's map is known as one.
  if (reparented && told == c_.root()) {
    const xcb_window_t parent = reinterpret_cast<const xcb_reparent_notify_event_t&>(e).parent;
    if (parent != c_.root()) frames_[window] = parent;
  }
  if (destroyed) {
    // Its number may come back for another client's window: nothing about it is kept, and the
    // events we selected went with it.
    factCache_.erase(window);
    watched_.erase(window);
    owners_.erase(window);
    resizable_.erase(window);
    resizableChange_.erase(window);
    keptHints_.erase(window);
    hintsChange_.erase(window);
    lastChange_.erase(window);  // a read of the next window of that number comes after this
    ownerChange_.erase(window);
    toldChanges_.erase(window);
  }
}

void Windows::dropFrameOf(xcb_window_t client) {
  const auto it = frames_.find(client);
  if (it == frames_.end()) return;
  if (it->second != client) leftFrames_.insert(it->second);
  frames_.erase(it);
}

void Windows::touched(xcb_window_t window, std::uint32_t sequence) {
  // A read after our own change asks the server again, and one sent before it is not kept. No
  // request of ours changes who made the window: its owner stays known (the next hot key asks for
  // the front application's windows, which would otherwise wait on a busy server for it).
  std::lock_guard lock(cacheMutex_);
  if (auto it = factCache_.find(window); it != factCache_.end()) {
    it->second.valid &= kNeedOwner;
    if (!it->second.valid) factCache_.erase(it);
  }
  auto& last = lastChange_[window];
  if (sequenceBefore(last, sequence)) last = sequence;
}

void Windows::watch(xcb_window_t client) {
  // The reads select the window's events themselves (and keep facts only once that held); this
  // makes sure of the notices of a window not read through fetch.
  {
    std::lock_guard lock(cacheMutex_);
    if (watched_.count(client)) return;
  }
  xcb_change_window_attributes(c_.xcb(), client, XCB_CW_EVENT_MASK, &kClientEventMask);
}

void Windows::forget(xcb_window_t client) {
  {
    std::lock_guard answersLock(answersMutex_);
    managerAnswers_.erase(client);
  }
  std::lock_guard lock(cacheMutex_);
  watched_.erase(client);
  owners_.erase(client);
  dropFrameOf(client);
  {
    std::lock_guard leftLock(leftMaximizedMutex_);
    leftMaximized_.erase(client);
  }
  factCache_.erase(client);
  lastChange_.erase(client);
  toldChanges_.erase(client);
  resizable_.erase(client);
  resizableChange_.erase(client);
  keptHints_.erase(client);
  hintsChange_.erase(client);
  resizableAsked_.erase(client);
  if (auto it = resizableAhead_.find(client); it != resizableAhead_.end()) {
    discard(it->second);
    resizableAhead_.erase(it);
  }
}

}  // namespace platform::x11
