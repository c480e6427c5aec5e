// x11_window_moves.cpp: the window reader's moves and resizes: the request that carries the whole
// frame, the wait that settles it before the next read (with the manager's answers it counts), and
// leaving and regaining the manager's maximised state.
#include "platform/x11/x11_windows.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>

#include "platform/x11/x11_log.h"
#include "platform/x11/x11_window_protocol.h"

namespace platform::x11 {

namespace {

// A coordinate as the X protocol carries it: positions are 16-bit signed, sizes 16-bit and at
// least 1 (the server refuses 0, and a size above 32767 wraps in some managers). Whatever a caller
// computed (huge, negative, not finite), what goes out fits; NaN goes out as `low`.
// A manager that answers moves and has not answered one in this long is taken to hang.
constexpr double kHungManagerSeconds = 3;

std::int32_t protocolCoordinate(double v, std::int32_t low = -32768, std::int32_t high = 32767) {
  if (!(v >= low)) return low;
  if (v >= high) return high;
  return static_cast<std::int32_t>(std::lround(v));
}

}  // namespace

Size constrainToSizeHints(Size requested, const SizeHints& h) {
  auto axis = [](double want, int min, int max, int base, int inc) {
    double v = std::max(want, 1.0);
    if (min > 0) v = std::max(v, double(min));
    if (max > 0) v = std::min(v, double(max));
    if (inc > 1) {
      // Whole increments above the base (the minimum when no base is given), never below the minimum.
      const int b = base > 0 ? base : std::max(min, 0);
      const double steps = std::floor((v - b) / inc);
      v = b + std::max(steps, 0.0) * inc;
      if (min > 0 && v < min) v += inc;
    }
    return std::round(v);
  };
  return Size{axis(requested.width, h.minWidth, h.maxWidth, h.baseWidth, h.widthInc),
              axis(requested.height, h.minHeight, h.maxHeight, h.baseHeight, h.heightInc)};
}

bool Windows::moveResize(xcb_window_t client, std::optional<Point> origin, std::optional<Size> frameSize) {
  // A second write to the same window before anything read it follows the first, which the manager
  // may not have applied yet: what a read gave now could be stale, so nothing is read (the frame's
  // extents and the client's hints are the first write's) and the write is never skipped as a no-op.
  // Each thread keeps its own write pending: a background job's position and size go to the
  // manager one after the other as the main thread's do, and its next read waits for both.
  const bool dispatchThread = c_.onDispatchThread();
  std::optional<PendingMove>& mine = pendingMoveHere();
  std::optional<PendingMove> chained;
  if (mine && mine->client == client) chained.swap(mine);
  if (chained) roundAskedSize(*chained);
  std::optional<WindowFacts> before;
  if (!chained) {
    before = facts(client, kNeedGeometry | kNeedState);
    if (!before) return false;
    const Rect target{origin ? *origin : before->frame.origin, frameSize ? *frameSize : before->frame.size};
    const bool managerHeld = before->maximizedVert || before->maximizedHorz || before->fullscreen;
    if (managerHeld && target == before->frame) return true;
    if (!managerHeld) {
      if (const auto back = returnToMaximized(client, target)) {
        if (*back) return true;
        before = facts(client, kNeedGeometry | kNeedState);
        if (!before) return false;
      }
    }
    // A maximised or full-screen window keeps its frame against any write: it leaves those states
    // first, as a user moving it expects. Callers write only what differs from the frame they
    // read, so the rest of that frame is written too (the manager would bring back another).
    if (before->maximizedVert || before->maximizedHorz || before->fullscreen) {
      const Rect held = before->frame;
      leaveManagerStates(*before);
      before = facts(client, kNeedGeometry | kNeedState);
      if (!before) return false;
      if (!origin) origin = held.origin;
      if (!frameSize) frameSize = held.size;
    }
  }
  if (chained) {
    // The frame the writes in a row end at: a restore may write the place and the size apart.
    const Point at = origin ? *origin : chained->origin ? *chained->origin : chained->before.origin;
    const Size size = frameSize ? *frameSize : chained->frameSize ? *chained->frameSize : chained->before.size;
    if (leftMaximizedAt(client, Rect{at, size})) {
      settleMove(*chained);
      if (returnToMaximized(client, Rect{at, size}).value_or(false)) return true;
      chained.reset();
      before = facts(client, kNeedGeometry | kNeedState);
      if (!before) return false;
    }
  }
  PendingMove pending;
  if (chained) {
    pending = *chained;
  } else {
    pending.client = client;
    pending.before = before->frame;
    pending.beforeClient = before->clientRect.size;
    pending.extents = before->extents;
  }
  const FrameExtents ext = pending.extents;
  auto hints = [&]() -> const SizeHints& { return pendingHints(pending); };
  // A size written after a position the manager moved elsewhere (it kept the window, still too
  // large for the place, on the screen) carries that position again: it fits now.
  if (dispatchThread && !origin && frameSize && !chained && refusedOrigin_ && refusedOrigin_->client == client &&
      before->frame.origin == refusedOrigin_->landed &&
      std::chrono::steady_clock::now() - refusedOrigin_->at < std::chrono::seconds(1))
    origin = refusedOrigin_->asked;
  if (dispatchThread && refusedOrigin_ && refusedOrigin_->client == client) refusedOrigin_.reset();
  std::uint32_t flags = 1;  // NorthWest gravity: x, y name the outer frame's top left
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  if (origin) {
    flags |= (1u << 8) | (1u << 9);
    x = protocolCoordinate(origin->x);
    y = protocolCoordinate(origin->y);
  }
  if (frameSize) {
    flags |= (1u << 10) | (1u << 11);
    w = protocolCoordinate(frameSize->width - double(ext.left + ext.right), 1);
    h = protocolCoordinate(frameSize->height - double(ext.top + ext.bottom), 1);
  }
  flags |= kSourcePager << 12;
  if (!chained) {
    const bool sameOrigin = !origin || (before->frame.origin.x == x && before->frame.origin.y == y);
    // A size the client's increments round to the one it has changes nothing either: no change
    // would come to wait for.
    const bool sameSize = !frameSize || (before->clientRect.size.width == w && before->clientRect.size.height == h) ||
                          constrainToSizeHints(Size{double(w), double(h)}, hints()) == before->clientRect.size;
    if (sameOrigin && sameSize) return true;
  }
  if (moveResizeSupported()) {
    // A move carries the size the window has (or was last asked to take) in the same message: a
    // position alone lets some managers (fluxbox) grow the window by its title bar; and a resize
    // chained to a move carries that move, so the manager judges the whole frame at once.
    std::uint32_t sent = flags;
    std::int32_t sw = w, sh = h;
    if (!frameSize) {
      const Size present = pending.clientSize ? *pending.clientSize
                           : chained          ? pending.beforeClient
                                              : before->clientRect.size;
      sent |= (1u << 10) | (1u << 11);
      sw = std::int32_t(present.width);
      sh = std::int32_t(present.height);
    }
    std::int32_t sx = x, sy = y;
    if (!origin && pending.origin) {
      sent |= (1u << 8) | (1u << 9);
      sx = std::int32_t(pending.origin->x);
      sy = std::int32_t(pending.origin->y);
    }
    {
      // Known before the request goes out: its answer may be read at once by another thread.
      std::lock_guard lock(answersMutex_);
      managerAnswers_[client];
    }
    const std::uint32_t request = sendClientMessage(client, c_.ewmh()->_NET_MOVERESIZE_WINDOW, sent, std::uint32_t(sx),
                                                    std::uint32_t(sy), std::uint32_t(sw), std::uint32_t(sh));
    {
      std::lock_guard lock(answersMutex_);
      managerAnswers_[client].lastRequest = request;
    }
    if (!pending.firstRequest) {
      pending.firstRequest = request;
      if (c_.onDispatchThread() && managerAnswersMoves_) {
        movingRequest_ = request;
        movingSent_ = std::chrono::steady_clock::now().time_since_epoch().count();
        movingClient_ = client;
      }
    }
  } else {
    // Without the request the manager understands (or without a manager) the client is configured
    // directly; its size hints are applied here, as a manager would.
    std::uint16_t mask = 0;
    std::vector<std::uint32_t> values;
    if (origin) {
      mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
      values.push_back(std::uint32_t(x + std::int32_t(ext.left)));
      values.push_back(std::uint32_t(y + std::int32_t(ext.top)));
    }
    if (frameSize) {
      const Size constrained = constrainToSizeHints(Size{double(w), double(h)}, hints());
      mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
      values.push_back(std::uint32_t(constrained.width));
      values.push_back(std::uint32_t(constrained.height));
    }
    touched(client, xcb_configure_window(c_.xcb(), client, mask, values.data()).sequence);
    c_.flush();
  }
  // The manager applies it while the caller goes on (writing the size after the position, or
  // waiting for the window to settle as callers do after a move); the next read waits for it.
  ++pending.writes;
  if (origin) pending.origin = Point{double(x), double(y)};
  if (frameSize) {
    if (pending.hints) {
      pending.clientSize = constrainToSizeHints(Size{double(w), double(h)}, *pending.hints);
    } else {
      // Asked now and answered when the size is first needed: a read here would wait behind
      // whatever the server does before it (a screen area copied ahead of a move), and so would
      // the pause after the write.
      pending.askedClientSize = Size{double(w), double(h)};
      if (!pending.hintsAsked)
        pending.hintsAsked = std::make_shared<HintsAsked>(c_.xcb(), xcb_icccm_get_wm_normal_hints(c_.xcb(), client));
    }
    pending.frameSize = *frameSize;
  }
  pendingMoveHere() = pending;
  if (dispatchThread && pending.firstRequest && managerAnswersMoves_) readAheadOfSettle(pending);
  return true;
}

void Windows::readAheadOfSettle(const PendingMove& pending) {
  {
    std::lock_guard lock(aheadMutex_);
    if (aheadStop_) return;
    ahead_ = ReadAhead{pending.client, *pending.firstRequest, pending.writes, std::chrono::steady_clock::now(),
                       ++aheadNumber_};
    if (!aheadThread_.joinable()) aheadThread_ = std::thread([this] { runReadsAhead(); });
  }
  aheadChanged_.notify_all();
}

void Windows::endReadAhead(xcb_window_t client) {
  {
    std::lock_guard lock(aheadMutex_);
    if (!ahead_ || ahead_->client != client) return;
    ahead_.reset();
  }
  aheadChanged_.notify_all();
}

void Windows::runReadsAhead() {
  std::unique_lock lock(aheadMutex_);
  for (;;) {
    aheadChanged_.wait(lock, [&] { return aheadStop_ || ahead_; });
    if (aheadStop_) return;
    const ReadAhead move = *ahead_;
    followingAhead_ = true;
    lock.unlock();
    readAheadFor(move);
    lock.lock();
    followingAhead_ = false;
    if (ahead_ && ahead_->number == move.number) ahead_.reset();
  }
}

void Windows::readAheadFor(const ReadAhead& move) {
  // A look at the socket each millisecond until the manager has answered and the window told
  // nothing new for a look: the facts read then are the ones the window settled at. It ends when
  // the caller reads the window itself (endReadAhead): a busy machine's manager may answer after
  // the frame writes' 20 ms pause would end on a quiet one, and their pause lasts longer there too.
  // Bounded, as a settle is for a manager not seen answering, for a caller that reads no more and a
  // write the manager leaves unanswered: the looks wake the thread each millisecond meanwhile.
  constexpr auto kLook = std::chrono::milliseconds(1);
  constexpr auto kFollow = std::chrono::milliseconds(250);
  constexpr unsigned kSettleNeeds = kNeedGeometry | kNeedTitle | kNeedState;  // what facts() asks together
  auto changes = [&] {
    std::lock_guard lock(cacheMutex_);
    const auto told = toldChanges_.find(move.client);
    return told == toldChanges_.end() ? 0u : told->second;
  };
  auto changesSeen = changes();
  while (std::chrono::steady_clock::now() < move.sent + kFollow) {
    {
      std::unique_lock lock(aheadMutex_);
      if (aheadChanged_.wait_for(lock, kLook, [&] { return aheadStop_ || !ahead_ || ahead_->number != move.number; }))
        return;
    }
    c_.collect();
    if (managerAnswersSince(move.client, move.firstRequest) < move.writes) continue;
    // Told something since the last look: it may tell more (a terminal writes its hints again once
    // resized).
    if (const auto now = changes(); now != changesSeen) {
      changesSeen = now;
      continue;
    }
    bool kept = false;
    {
      std::lock_guard lock(cacheMutex_);
      const auto it = factCache_.find(move.client);
      kept =
          it != factCache_.end() && (it->second.valid & kSettleNeeds) == kSettleNeeds && keptHints_.count(move.client);
    }
    if (kept) return;
    // Read once: a change after it is read by the caller, as without the look ahead.
    fetch({move.client}, kSettleNeeds);
    sizeHints(move.client);
    ++readsAhead_;
    return;
  }
}

Windows::HintsAsked::~HintsAsked() {
  if (!read) xcb_discard_reply(c, cookie.sequence);
}

SizeHints Windows::HintsAsked::answer() {
  read = true;
  xcb_size_hints_t h{};
  if (!xcb_icccm_get_wm_normal_hints_reply(c, cookie, &h, nullptr)) return {};
  return sizeHintsOf(h);
}

const SizeHints& Windows::pendingHints(PendingMove& pending) {
  if (!pending.hints) pending.hints = pending.hintsAsked ? pending.hintsAsked->answer() : sizeHints(pending.client);
  pending.hintsAsked.reset();
  return *pending.hints;
}

void Windows::roundAskedSize(PendingMove& pending) {
  if (!pending.askedClientSize) return;
  pending.clientSize = constrainToSizeHints(*pending.askedClientSize, pendingHints(pending));
  pending.askedClientSize.reset();
}

bool Windows::setFrameDuringMove(xcb_window_t client, const Rect& frame, Point pointer) {
  if (!windowExists(client)) return false;
  constexpr std::uint32_t kMove = 8, kCancel = 11, kFirstButton = 1, kSourceApplication = 1;
  auto* e = c_.ewmh();
  sendClientMessage(client, e->_NET_WM_MOVERESIZE, 0, 0, kCancel, 0, kSourceApplication);
  if (!moveResize(client, frame.origin, frame.size)) return false;
  sendClientMessage(client, e->_NET_WM_MOVERESIZE, std::uint32_t(protocolCoordinate(pointer.x)),
                    std::uint32_t(protocolCoordinate(pointer.y)), kMove, kFirstButton, kSourceApplication);
  return true;
}

void Windows::askSupportedAhead() {
  xcb_connection_t* x = c_.xcb();
  const auto cookie = xcb_get_property(x, 0, c_.root(), c_.ewmh()->_NET_SUPPORTED, XCB_ATOM_ATOM, 0, 4096);
  c_.flushSoon();
  std::lock_guard lock(supportedMutex_);
  if (supportedAsked_) xcb_discard_reply(x, supportedAsked_->sequence);
  supportedAsked_ = cookie;
  moveResizeSupport_.reset();
}

bool Windows::moveResizeSupported() {
  std::lock_guard lock(supportedMutex_);
  if (moveResizeSupport_) return *moveResizeSupport_;
  xcb_connection_t* x = c_.xcb();
  const auto cookie = supportedAsked_
                          ? *supportedAsked_
                          : xcb_get_property(x, 0, c_.root(), c_.ewmh()->_NET_SUPPORTED, XCB_ATOM_ATOM, 0, 4096);
  supportedAsked_.reset();
  Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(x, cookie, nullptr)};
  const auto supported = cardinalsOf(reply.get(), XCB_ATOM_ATOM);
  moveResizeSupport_ =
      std::find(supported.begin(), supported.end(), c_.ewmh()->_NET_MOVERESIZE_WINDOW) != supported.end();
  return *moveResizeSupport_;
}

void Windows::stepAsideForMove() {
  // The manager answers a move within a millisecond or two; a read made meanwhile on another
  // thread would be served between the manager's requests and hold the move back.
  constexpr std::int64_t kStepAside = 4'000'000;
  const std::int64_t until = movingSent_.load() + kStepAside;
  if (std::chrono::steady_clock::now().time_since_epoch().count() >= until || c_.onDispatchThread()) return;
  const xcb_window_t client = movingClient_.load();
  const std::uint32_t since = movingRequest_.load();
  while (managerAnswersSince(client, since) == 0) {
    if (std::chrono::steady_clock::now().time_since_epoch().count() >= until) return;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    c_.collect();  // the answer comes as an event
  }
}

std::optional<Windows::PendingMove>& Windows::pendingMoveHere() {
  if (c_.onDispatchThread()) return pendingMove_;
  // Another thread's, by the tracker it wrote through.
  thread_local std::map<const Windows*, std::optional<PendingMove>> others;
  return others[this];
}

void Windows::settlePendingMove() {
  std::optional<PendingMove>& mine = pendingMoveHere();
  if (!mine) return;
  PendingMove pending = *mine;
  mine.reset();
  if (c_.onDispatchThread()) endReadAhead(pending.client);
  roundAskedSize(pending);
  settleMove(pending);
}

void Windows::settleMove(const PendingMove& pending) {
  // Until the frame's top left is where the last move asked and the client has the size asked (or,
  // rounded differently by the manager, a new one); the manager may refuse, so bounded. A window
  // that died meanwhile is found gone by the read that follows. Writes in a row are applied in
  // order, so an earlier one's place is not taken for the end.
  Rect last = pending.before, lastClient;
  bool gone = false;
  const auto began = std::chrono::steady_clock::now();
  // A manager seen to answer moves is waited for until it has answered each write, however late
  // (a busy machine's manager may take far longer than the short bound, and the frame read before
  // its answer is the one the write left); the long bound is for a manager that hangs. One not seen
  // answering keeps the short bound. A write that changes nothing may go unanswered (openbox), so
  // the frame asked for still ends the wait.
  const bool answers = pending.firstRequest && managerAnswersMoves_;
  auto answered = [&] {
    return pending.firstRequest && managerAnswersSince(pending.client, *pending.firstRequest) >= pending.writes;
  };
  const bool arrived = c_.waitUntil(
      [&] {
        auto now = facts(pending.client, kNeedGeometry);
        if (!now) return gone = true;
        last = now->frame;
        lastClient = now->clientRect;
        const Size client = now->clientRect.size;
        // A single move may be put elsewhere by the manager (kept on the screen): any new place ends it.
        const bool placed = !pending.origin || now->frame.origin == *pending.origin ||
                            (pending.writes == 1 && !(now->frame.origin == pending.before.origin));
        const bool sized = !pending.clientSize || client == *pending.clientSize || !(client == pending.beforeClient);
        return (placed && sized) || (answers && answered());
      },
      answers ? kHungManagerSeconds : 0.25);
  if (!arrived || gone) {
    if (!gone) {
      qCDebug(lcX11) << "window" << pending.client << "not yet where asked after its move, at" << last.origin.x
                     << last.origin.y << last.size.width << last.size.height;
      noteSettledAnswer(pending, lastClient);
    }
    return;
  }
  // Some managers answer in steps (fluxbox: the requested size first, the client's increments
  // next): the frame is final once it is the one asked for, or once it has held still a moment
  // with a size the client's hints allow.
  const std::optional<SizeHints> hints = pending.clientSize ? pending.hints : std::nullopt;
  auto heldSince = std::chrono::steady_clock::now();
  Rect placed = last;
  c_.waitUntil(
      [&] {
        auto now = facts(pending.client, kNeedGeometry);
        if (!now) return true;
        placed = now->frame;
        lastClient = now->clientRect;
        const Size got = now->clientRect.size;
        const bool asked = (!pending.origin || now->frame.origin == *pending.origin) &&
                           (!pending.clientSize || got == *pending.clientSize);
        if (asked) return true;
        const auto t = std::chrono::steady_clock::now();
        if (!(now->frame == last)) {
          last = now->frame;
          heldSince = t;
          return false;
        }
        if (t - heldSince < std::chrono::milliseconds(40)) return false;
        // Held still once the manager answered each write is its decision.
        if (answers && answered()) return true;
        return !hints || constrainToSizeHints(got, *hints) == got;
      },
      0.25);
  noteSettledAnswer(pending, lastClient);
  if (answers)
    qCDebug(lcX11)
        << "window" << pending.client << "settled at" << placed.origin.x << placed.origin.y << placed.size.width
        << placed.size.height << "after"
        << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count()
        << "ms, the manager" << (answered() ? "answered" : "did not answer");
  // A position the manager moved elsewhere is asked again by the size write that may follow.
  if (c_.onDispatchThread() && pending.origin && !(placed.origin == *pending.origin))
    refusedOrigin_ = RefusedOrigin{pending.client, *pending.origin, placed.origin, std::chrono::steady_clock::now()};
}

void Windows::noteManagerAnswer(xcb_window_t client, const ToldFrame& told) {
  std::lock_guard lock(answersMutex_);
  const auto it = managerAnswers_.find(client);
  if (it == managerAnswers_.end()) return;  // a client we never moved
  ManagerAnswers& a = it->second;
  // Even late, an answer after our move shows that this manager answers moves.
  if (!sequenceBefore(told.sequence, a.lastRequest)) managerAnswersMoves_ = true;
  if (a.owed) {
    // The answer an earlier write was owed: the manager answers in order, so it comes first.
    if (told.synthetic && told.tells(*a.owed)) {
      a.owed.reset();
      qCDebug(lcX11) << "window" << client << "told late of the frame an earlier write settled at";
      return;
    }
    // The server's notice of a size the client already had tells of no write.
    if (!told.synthetic && told.client.size == a.owed->size) return;
    a.owed.reset();  // the manager has gone on to a later write: what it owed will not come
  }
  if (a.seen.size() >= 8) a.seen.erase(a.seen.begin());
  a.seen.push_back(told);
}

int Windows::managerAnswersSince(xcb_window_t client, std::uint32_t since) {
  std::lock_guard lock(answersMutex_);
  const auto it = managerAnswers_.find(client);
  if (it == managerAnswers_.end()) return 0;
  return int(std::count_if(it->second.seen.begin(), it->second.seen.end(),
                           [since](const ToldFrame& t) { return !sequenceBefore(t.sequence, since); }));
}

void Windows::noteSettledAnswer(const PendingMove& pending, const Rect& settledClient) {
  if (!pending.firstRequest) return;
  c_.collectQueued();  // the notices that came with the read that ended the wait
  std::lock_guard lock(answersMutex_);
  const auto it = managerAnswers_.find(pending.client);
  if (it == managerAnswers_.end()) return;
  ManagerAnswers& a = it->second;
  // ICCCM: a resize is told by the server's notice, a move alone by the manager's own. Some managers
  // (fluxbox, IceWM) tell a resize by their own notice too, after the server's: once seen, that is
  // the one owed.
  const bool resized = settledClient.size != pending.beforeClient;
  bool byManager = false, byServer = false;
  for (const ToldFrame& t : a.seen) {
    if (sequenceBefore(t.sequence, *pending.firstRequest)) continue;
    if (t.synthetic) byManager = byManager || t.tells(settledClient);
    else byServer = byServer || t.client.size == settledClient.size;
  }
  if (resized && byManager) managerTellsResizes_ = true;
  const bool told = byManager || (resized && byServer && !managerTellsResizes_);
  if (told) a.owed.reset();
  else a.owed = settledClient;
}

void Windows::leaveManagerStates(const WindowFacts& f) {
  auto* e = c_.ewmh();
  if (f.maximizedVert || f.maximizedHorz)
    changeState(f.id, 0, e->_NET_WM_STATE_MAXIMIZED_VERT, e->_NET_WM_STATE_MAXIMIZED_HORZ);
  if (f.fullscreen) changeState(f.id, 0, e->_NET_WM_STATE_FULLSCREEN);
  // Until the manager says the states are gone and has given the window its frame back (bounded: a
  // manager may keep them).
  std::optional<WindowFacts> left;
  c_.waitUntil(
      [&] {
        left = facts(f.id, kNeedGeometry | kNeedState);
        return !left ||
               (!left->maximizedVert && !left->maximizedHorz && !left->fullscreen && !(left->frame == f.frame));
      },
      0.5);
  std::lock_guard lock(leftMaximizedMutex_);
  if ((f.maximizedVert || f.maximizedHorz) && !f.fullscreen && left && !left->maximizedVert && !left->maximizedHorz)
    leftMaximized_[f.id] = LeftMaximized{f.frame, f.maximizedVert, f.maximizedHorz, left->frame};
  else leftMaximized_.erase(f.id);
}

bool Windows::leftMaximizedAt(xcb_window_t client, const Rect& target) {
  std::lock_guard lock(leftMaximizedMutex_);
  const auto it = leftMaximized_.find(client);
  return it != leftMaximized_.end() && it->second.maximized == target;
}

std::optional<bool> Windows::returnToMaximized(xcb_window_t client, const Rect& target) {
  LeftMaximized left;
  {
    std::lock_guard lock(leftMaximizedMutex_);
    const auto it = leftMaximized_.find(client);
    if (it == leftMaximized_.end() || !(it->second.maximized == target)) return std::nullopt;
    left = it->second;
    leftMaximized_.erase(it);
  }
  auto* e = c_.ewmh();
  const std::optional<WindowFacts> now = facts(client, kNeedGeometry);
  if (!now) return false;
  if (moveResizeSupported() && !(now->frame == left.restored)) {
    const Size client0 = now->clientRect.size;
    sendClientMessage(
        client, e->_NET_MOVERESIZE_WINDOW, 1u | (0xfu << 8) | (kSourcePager << 12),
        std::uint32_t(protocolCoordinate(left.restored.origin.x)),
        std::uint32_t(protocolCoordinate(left.restored.origin.y)),
        std::uint32_t(protocolCoordinate(client0.width + left.restored.size.width - now->frame.size.width, 1)),
        std::uint32_t(protocolCoordinate(client0.height + left.restored.size.height - now->frame.size.height, 1)));
    // The manager keeps the frame it has when maximising as the one to give back: it has to be there.
    c_.waitUntil(
        [&] {
          auto f = facts(client, kNeedGeometry);
          return !f || f->frame == left.restored;
        },
        0.25);
  }
  changeState(client, 1, left.vert ? e->_NET_WM_STATE_MAXIMIZED_VERT : e->_NET_WM_STATE_MAXIMIZED_HORZ,
              left.vert && left.horz ? e->_NET_WM_STATE_MAXIMIZED_HORZ : xcb_atom_t{XCB_ATOM_NONE});
  // Until the manager has maximised it again and placed it (bounded: a manager may refuse, and the
  // frame is then written by hand as asked).
  std::optional<WindowFacts> f;
  const auto states = [&] { return f && f->maximizedVert == left.vert && f->maximizedHorz == left.horz; };
  c_.waitUntil(
      [&] {
        f = facts(client, kNeedGeometry | kNeedState);
        return !f || (states() && f->frame == left.maximized);
      },
      0.5);
  return !f || states();
}

}  // namespace platform::x11
