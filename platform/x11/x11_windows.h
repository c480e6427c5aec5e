// x11_windows.h: the managed client windows as an EWMH window manager publishes them: the stacking
// list, each window's outer frame (with the manager's decorations), owner pid, class, title, state
// and desktop, and the requests that move, resize, raise, activate, minimise, close and re-desk them.
// Geometry here is in root coordinates (origin top left of the root window, y down).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <xcb/res.h>
#include <xcb/xcb_icccm.h>

#include "platform/geometry.h"
#include "platform/x11/x11_connection.h"

namespace platform::x11 {

// _NET_WM_DESKTOP of a window shown on every desktop.
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;

// No manager has the window (ICCCM): it lies in no frame of a manager's, and its WM_STATE is
// missing or Withdrawn.
bool isWithdrawn(Connection& c, xcb_window_t window);
// The same in two halves, so that the questions go out with others and one wait serves them all.
struct WithdrawnQuestion {
  xcb_get_property_cookie_t state;
  xcb_query_tree_cookie_t tree;
};
WithdrawnQuestion askWithdrawn(Connection& c, xcb_window_t window);
bool answerWithdrawn(Connection& c, const WithdrawnQuestion& question);

struct FrameExtents {
  std::uint32_t left = 0, right = 0, top = 0, bottom = 0;
};

struct WindowFacts {
  xcb_window_t id = XCB_WINDOW_NONE;  // the client window (the window number)
  Rect frame;                         // outer frame, decorations included, root coordinates
  Rect clientRect;                    // the client area alone, root coordinates
  FrameExtents extents;
  int pid = 0;  // 0 when the client does not say
  std::string title;
  std::string instance, windowClass;  // WM_CLASS
  std::uint32_t desktop = kAllDesktops;
  bool hidden = false;  // iconic (minimised)
  bool fullscreen = false;
  bool maximizedVert = false, maximizedHorz = false;
  bool skipTaskbar = false;
  bool above = false;
  bool viewable = false;   // mapped and all its ancestors mapped
  bool isDock = false;     // a dock or panel
  bool isDesktop = false;  // the desktop background window
  bool isNormal = true;    // a normal or dialog window (not a utility, menu, splash...)
  bool isDialog = false;
  xcb_window_t transientFor = XCB_WINDOW_NONE;
  bool hiddenByUs = false;  // minimised by Zentile to hide its application (our mark)
};

// Which facts a fetch reads; a read of one attribute asks only for what it needs. The window's
// existence is always checked.
enum FactNeeds : unsigned {
  kNeedGeometry = 1,  // clientRect, extents, frame
  kNeedTitle = 2,
  kNeedOwner = 4,  // pid, instance, class
  kNeedState = 8,  // state, desktop, type, transient-for, viewable, our hiding mark
  kNeedAll = 15,
};

// Applications of windows whose owner is unknown (no _NET_WM_PID and no answer from the X-Resource
// extension) are keyed by the X client instead: a number above any process id.
constexpr int kClientKeyBase = 0x40000000;
inline bool isClientKey(int pid) { return pid >= kClientKeyBase; }

// WM_NORMAL_HINTS that bound a size.
struct SizeHints {
  int minWidth = 0, minHeight = 0;
  int maxWidth = 0, maxHeight = 0;  // 0: unbounded
  int baseWidth = 0, baseHeight = 0;
  int widthInc = 1, heightInc = 1;
};

// The client size a window manager gives for a requested size under `hints` (minimum, maximum, then
// rounding down to the resize increments above the base size).
Size constrainToSizeHints(Size requested, const SizeHints& hints);
// The hints a client's WM_NORMAL_HINTS give.
SizeHints sizeHintsOf(const xcb_size_hints_t& hints);

class Windows {
 public:
  explicit Windows(Connection& connection);
  ~Windows();
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;

  // Managed client windows, front to back, as the server stacks their frames (the root's children
  // in stacking order, each frame mapped to the client it holds). Managers do not keep
  // _NET_CLIENT_LIST_STACKING current after every restack (fluxbox never reorders it, IceWM lags
  // one change behind); it only breaks ties and places clients without a frame.
  std::vector<xcb_window_t> clientsFrontToBack();
  // The same with their facts, fetched in one batch of requests.
  std::vector<WindowFacts> snapshot(unsigned needs = kNeedAll);
  // The list of every window asked without waiting for it (the window tracking asks it as it hears of
  // changes: the list read last then stays current for what is told from it and the notices since),
  // and its answer taken once it has come. Not counted in listReads.
  void askListAhead();
  void takeListAhead();
  // The same for the facts of `windows` that are not kept (a change told since their last read),
  // and every answer asked ahead that has come taken now, none waited for.
  void askFactsAhead(const std::vector<xcb_window_t>& windows);
  void takeAnswersAhead();
  // Whether the client was in the manager's list when it was last read and has not been withdrawn
  // since: answered without a request.
  bool listedAtLastRead(xcb_window_t client);
  // Facts of the given windows (those that still exist), in the same order.
  std::vector<WindowFacts> fetch(const std::vector<xcb_window_t>& ids, unsigned needs = kNeedAll);
  std::optional<WindowFacts> facts(xcb_window_t window, unsigned needs = kNeedAll);
  // One read of every managed window (snapshot), held: while a hold lives and nothing changed since
  // (no event delivered, no request of ours sent: the connection's generation), the reads of one
  // window, of the list, of an owner's windows and of a window's transients answer from it on any
  // thread without a request, so that a gathering asking about each window in turn costs one batch.
  // A hold taken while a valid one lives shares it.
  std::shared_ptr<const void> holdReads();
  // The same hold, its read made at the first question about every window (the list, every
  // window's facts, a window's transients) rather than now; the questions about one window or one
  // owner's windows before it answer as without a hold.
  std::shared_ptr<const void> holdReadsFromFirstList();
  // Counts the changes of any window's icon (_NET_WM_ICON, WM_HINTS) heard so far: an icon read
  // stays good while the count and the owner's windows stay the same.
  std::uint64_t iconChanges() const { return iconChanges_.load(std::memory_order_acquire); }
  // The managed windows transient for `window`.
  std::vector<xcb_window_t> transientsOf(xcb_window_t window);
  // For each of `windows`, the window it is transient for (XCB_WINDOW_NONE when none), or none
  // for one that is gone: from the hold or the kept facts, those not kept read together.
  std::vector<std::optional<xcb_window_t>> transientForOfEach(const std::vector<xcb_window_t>& windows);
  // Facts of the managed windows one owner (a pid or a client key) has, front to back, its owner
  // read. Asks only about the owner's windows that changed since they were read (and the owner of
  // each new window): a question about one application stays cheap however many the others have.
  std::vector<WindowFacts> windowsOf(int pid, unsigned needs = kNeedAll);
  // Whether an application key (a pid or a client key) still has a process or a window.
  bool ownerExists(int pid);
  // The reads of the list of every window (the stacking, the manager's list and the root's
  // children) and the windows whose owner was asked, so far.
  std::uint64_t listReads() const { return listReads_.load(std::memory_order_relaxed); }
  std::uint64_t ownerReads() const { return ownerReads_.load(std::memory_order_relaxed); }
  // Asks the server to close the client that owns `window` (the forced end of a client-keyed
  // application, which has no process we know).
  void killClient(xcb_window_t window);
  // ICCCM: false when the client never takes the input focus (input hint false and no
  // WM_TAKE_FOCUS protocol), so activating it cannot move the focus there.
  bool acceptsFocus(xcb_window_t client);
  // Our hiding mark on a window, read by any process (a restarted Zentile too).
  void setHiddenMark(xcb_window_t client, bool hidden);

  xcb_window_t activeWindow();
  // The windows the focus went to, in order, and how many times the manager changed the active
  // window, since they were last taken: the active window read once after several changes tells
  // only the last, these tell the ones between. Gathered only once gatherFocusTurns was called
  // (empty before): on the connection whose reads take them, not on every one that hears the focus.
  struct FocusTurns {
    std::vector<xcb_window_t> focused;
    unsigned activeChanges = 0;
  };
  void gatherFocusTurns() { gathersFocusTurns_.store(true, std::memory_order_relaxed); }
  // The active window and desktop with the turns that led there and no later one: a read taken
  // apart from its turns may be a change ahead of them, and the client of that change is lost.
  struct ActiveAndTurns {
    xcb_window_t active = XCB_WINDOW_NONE;
    std::uint32_t desktop = 0;
    FocusTurns turns;
  };
  ActiveAndTurns activeWithItsTurns();
  std::uint32_t currentDesktop();
  std::uint32_t numberOfDesktops();
  std::vector<std::string> desktopNames();
  // _NET_WORKAREA of the current desktop (root coordinates), empty when not published.
  std::optional<Rect> workArea();

  // The top-level window (child of the root) that holds `client`: the manager's frame.
  xcb_window_t frameWindow(xcb_window_t client);
  // The managers' frames of the clients as last seen in the stacking (no request).
  std::unordered_set<xcb_window_t> knownFrames() {
    std::lock_guard lock(cacheMutex_);
    std::unordered_set<xcb_window_t> out;
    for (const auto& entry : frames_) {
      if (entry.second != entry.first) out.insert(entry.second);
    }
    return out;
  }
  // Whether the manager is known to hold `client` in a frame of its own (no request).
  bool inKnownFrame(xcb_window_t client) {
    std::lock_guard lock(cacheMutex_);
    const auto it = frames_.find(client);
    return it != frames_.end() && it->second != client;
  }
  // Whether `window` is a frame the manager made for a client that has left it since (gone, put
  // elsewhere or forgotten) while the frame stays (no request): shown, it holds no client to look at.
  bool leftFrame(xcb_window_t window) {
    std::lock_guard lock(cacheMutex_);
    return leftFrames_.count(window) > 0;
  }
  // A client's WM_NORMAL_HINTS, kept until it changes them.
  SizeHints sizeHints(xcb_window_t client);
  // How many times a moved window's facts and hints were read again while its mover paused, and
  // how many reads of a window's facts or size hints asked the server.
  std::uint64_t readsAhead() const { return readsAhead_.load(); }
  // Whether the facts of a moved window are being followed or read ahead.
  bool readingAhead() {
    std::lock_guard lock(aheadMutex_);
    return ahead_ || followingAhead_;
  }
  std::uint64_t factReads() const { return factReads_.load(std::memory_order_relaxed); }
  // False for a window of one fixed size: its minimum size equals its maximum, or the manager
  // leaves resizing out of its allowed actions. Such a window is only moved.
  bool resizable(xcb_window_t client);
  // How many of resizable's answers waited for the server, and how many questions were asked
  // ahead, when a window asked about before told of a change (its answer then waits for nothing).
  std::uint64_t resizableReads() const { return resizableReads_.load(); }
  std::uint64_t resizableAskedAhead() const { return resizableAskedAhead_.load(); }
  bool windowExists(xcb_window_t window);

  // Requests. A move or resize returns once sent; the next read of any window's facts (or of its
  // frame window) first waits (bounded) until the manager applied it, so that it returns what the
  // window really got, while the caller's own pause after a write overlaps the manager's work.
  // `origin` is the outer frame's top left. False when the window does not exist.
  bool moveResize(xcb_window_t client, std::optional<Point> origin, std::optional<Size> frameSize);
  void activate(xcb_window_t client);
  // Asks the manager to stack `client` at the top of its layer, or just above `sibling` (another
  // client): fluxbox restacks only relative to a sibling.
  void raise(xcb_window_t client, xcb_window_t sibling = XCB_WINDOW_NONE);
  // Asks the manager to stack `client` just below `sibling` (another client).
  void restackBelow(xcb_window_t client, xcb_window_t sibling);
  // Asks the manager to stack `client` just below `sibling`, or below every window of its layer
  // (`sibling` none): _NET_RESTACK_WINDOW through a manager that supports it, else the lowering
  // configure request a client itself would make (ICCCM's synthetic ConfigureRequest on the root).
  void lower(xcb_window_t client, xcb_window_t sibling);
  // Gives a client the manager moves interactively the outer frame `frame` (root pixels) and starts
  // the move again at `pointer` with the first button, as a client's own title bar would: the
  // manager's move is ended first (_NET_WM_MOVERESIZE_CANCEL), since a manager that holds the
  // size still while it moves a window (openbox) puts the old size back at the next pointer motion.
  bool setFrameDuringMove(xcb_window_t client, const Rect& frame, Point pointer);
  // Asks politely: _NET_CLOSE_WINDOW through a manager that supports it, else WM_DELETE_WINDOW to
  // a client that takes it; nothing for a client that takes neither.
  void close(xcb_window_t client);
  void minimize(xcb_window_t client);
  void unminimize(xcb_window_t client);
  // _NET_WM_STATE change: action 0 remove, 1 add, 2 toggle.
  void changeState(xcb_window_t client, std::uint32_t action, xcb_atom_t first, xcb_atom_t second = XCB_ATOM_NONE);
  void setCurrentDesktop(std::uint32_t desktop);
  void moveToDesktop(xcb_window_t client, std::uint32_t desktop);
  // Gives a window of ours no manager has (not mapped, and withdrawn) its desktop as its own
  // _NET_WM_DESKTOP, which the manager takes when the window maps: it is born there, neither shown
  // on the current desktop first nor moved by the manager on the way. Served when it returns, ahead
  // of a map the toolkit sends on its own connection. False for a window a manager has (mapped, or
  // hidden by the manager on another desktop), which moveToDesktop asks for.
  bool placeUnmappedOnDesktop(xcb_window_t window, std::uint32_t desktop);

  // Selects property and structure events on a client (idempotent per window).
  void watch(xcb_window_t client);
  // Drops what is kept about a window that left the list.
  void forget(xcb_window_t client);

 private:
  // Owners of windows without _NET_WM_PID, asked of the X-Resource extension in one request.
  void resolveOwners(std::vector<WindowFacts>& facts);

  // Returns the sequence number of the request that sent it.
  std::uint32_t sendClientMessage(xcb_window_t window, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1 = 0,
                                  std::uint32_t d2 = 0, std::uint32_t d3 = 0, std::uint32_t d4 = 0);
  Connection& c_;
  // Background jobs read windows too: the caches below are shared under this lock.
  std::mutex cacheMutex_;
  // Windows whose events we select, with the sequence number of that request (0 while it is being
  // sent): a read sent after it is followed by an event for every change.
  std::unordered_map<xcb_window_t, std::uint32_t> watched_;
  std::unordered_map<xcb_window_t, int> owners_;           // client window -> pid or client key
  std::unordered_map<xcb_window_t, xcb_window_t> frames_;  // client window -> top-level frame
  // The frames whose client left them, until the frame itself goes or leaves the root.
  std::unordered_set<xcb_window_t> leftFrames_;
  // Forgets the frame of `client`, which no longer holds it; under cacheMutex_.
  void dropFrameOf(xcb_window_t client);
  // Every window's facts as last read, by group, kept until an event says a group changed: a list of
  // every window asks the server only about the windows that changed since the last one. Kept for
  // watched windows only (their changes come as events), their place and mapping only once their
  // frame is known. Read and written on any thread; events end them as they arrive (noteArrival).
  struct CachedFacts {
    WindowFacts facts;
    unsigned valid = 0;  // the FactNeeds groups that hold
  };
  std::unordered_map<xcb_window_t, CachedFacts> factCache_;
  // The sequence number of the latest event that changed a window: a read sent up to it is not kept.
  std::unordered_map<xcb_window_t, std::uint32_t> lastChange_;
  // The same for the changes of its owner (its pid or class property, a reparent, its end): an
  // owner asked ahead stays good through the manager's map and state changes that follow.
  std::unordered_map<xcb_window_t, std::uint32_t> ownerChange_;
  // How many notices changed a window's facts or size hints. While its mover pauses we send
  // nothing, so every notice then carries the same sequence number: a count tells one more.
  std::unordered_map<xcb_window_t, std::uint32_t> toldChanges_;
  void noteArrival(const xcb_generic_event_t& event);
  // resizable's answers, kept until the window's hints, allowed actions or state change (under
  // cacheMutex_), and the sequence number of the latest such change.
  std::unordered_map<xcb_window_t, bool> resizable_;
  std::unordered_map<xcb_window_t, std::uint32_t> resizableChange_;
  // The question in two halves: its three reads, and the answer with the sequence number of the read.
  struct ResizableQuestion {
    xcb_get_property_cookie_t hints, actions, state;
  };
  ResizableQuestion askResizable(xcb_window_t client);
  std::pair<bool, std::uint32_t> answerResizable(const ResizableQuestion& question);
  void discard(const ResizableQuestion& question);
  // The windows resizable was asked about, and the questions asked again for them as their hints,
  // allowed actions or state changed (main thread), so that the next answer (a hot key's, which
  // asks it of the front window) is read already; under cacheMutex_.
  std::unordered_set<xcb_window_t> resizableAsked_;
  std::unordered_map<xcb_window_t, ResizableQuestion> resizableAhead_;
  std::atomic<std::uint64_t> resizableReads_ = 0, resizableAskedAhead_ = 0;
  // Called for every event delivered on the main thread.
  void askResizableAhead(const xcb_generic_event_t& event);
  // The window found active, asked about before anyone does (a hot key asks it of the front
  // window) when its notices reach us, or else once they do: from then on it is asked again as it
  // changes.
  void askResizableOfActive(xcb_window_t window);
  // Under cacheMutex_, sent unflushed: the question about a watched window neither answered nor on
  // the way (whether it was asked); and about the active window as read last, once it is watched.
  bool askResizableOfWatched(xcb_window_t window);
  void askResizableOfActiveWatched(xcb_window_t window);
  // The group of facts a property makes (0: none).
  unsigned groupOfProperty(xcb_atom_t property) const;
  const xcb_atom_t hiddenMark_;  // our hiding mark's property
  // Our own request `sequence` changed `window`.
  void touched(xcb_window_t window, std::uint32_t sequence);
  // The facts of the window read last, for reads of several of its attributes in a row (title,
  // position, size): valid while no event arrived and nothing was requested or pumped since. Kept
  // on the thread that dispatches events only, the one that can tell whether an event arrived.
  struct Recent {
    std::uint64_t generation = 0;
    unsigned needs = 0;
    WindowFacts facts;
  };
  std::optional<Recent> recent_;
  // The same for the last list of every window (snapshot), which also answers for one window.
  struct RecentSnapshot {
    std::uint64_t generation = 0;
    unsigned needs = 0;
    std::vector<WindowFacts> facts;
  };
  std::optional<RecentSnapshot> recentSnapshot_;
  // The root's active window, current desktop and number of desktops as read last, kept until the
  // root says one changed (under cacheMutex_, like the two below): one operation asks for them
  // several times.
  struct RootValues {
    std::uint32_t active = 0, desktop = 0, desktops = 1;
  };
  std::optional<RootValues> rootValues_;
  std::atomic<std::uint64_t> iconChanges_{0};
  std::uint32_t rootValuesChange_ = 0;  // the sequence number of their latest change
  // Reads them in one round trip; returns the sequence number of the read.
  std::uint32_t readRootValues(RootValues& values);
  // Kept, or read anew; `underLock` runs with them under cacheMutex_, with the read's sequence
  // number (none when they were kept: no change was heard since they were read).
  using RootValuesHook = std::function<void(const RootValues&, std::optional<std::uint32_t> readAt)>;
  RootValues rootValues(const RootValuesHook& underLock = {});
  // The managed clients front to back as read last, kept until the manager's lists or the root's
  // children change.
  std::optional<std::vector<xcb_window_t>> clientList_;
  // The clients of the last list read, less those withdrawn or destroyed since.
  std::unordered_set<xcb_window_t> listedAtLastRead_;
  // Clients the manager still lists that a list read found gone (a manager that missed a client's
  // end keeps naming it): left out of the reads that follow without asking again, until a notice
  // says a window of that number was made or put on the root anew.
  std::unordered_set<xcb_window_t> goneListed_;
  std::uint32_t clientListChange_ = 0;
  // The manager's _NET_CLIENT_LIST asked as it changes (its notice delivered, after the asks of the
  // frames shown before it), so that a look at every window in a burst knows which newcomers the
  // manager lists without asking: the asks not answered yet in the order sent (under listAskMutex_,
  // which a wait for one holds), the latest answer taken with its request's sequence number, and
  // the sequence number of the list's latest change notice (those two under cacheMutex_).
  std::mutex listAskMutex_;
  std::deque<xcb_get_property_cookie_t> listAsks_;
  struct ManagerList {
    std::uint32_t sequence = 0;
    std::unordered_set<xcb_window_t> clients;
  };
  std::optional<ManagerList> managerList_;
  std::optional<std::uint32_t> managerListChange_;
  void askManagerListAhead();
  // Takes the answers that have come; when none is current and an ask sent after the latest change
  // is still on the way, waits for that one.
  void takeManagerList();
  // The manager's list as the latest answer has it, when no change was told after it was asked;
  // under cacheMutex_, like the one below.
  const std::unordered_set<xcb_window_t>* currentManagerList() const;
  // Keeps an answer asked by request `sequence` unless a later one is kept.
  void keepManagerList(xcb_get_property_reply_t* reply, std::uint32_t sequence);
  std::vector<xcb_window_t> readClientsFrontToBack();
  // The list's questions (the manager's stacking and list, the root's children) and their answer:
  // the list front to back, kept as the last list read. With `walk` false (an answer taken without
  // waiting) none, and nothing kept, when a client's frame is not known yet.
  struct ListQuestion {
    xcb_get_property_cookie_t stacking{}, list{};
    xcb_query_tree_cookie_t tree{};
  };
  ListQuestion askList();
  std::optional<std::vector<xcb_window_t>> answerList(const ListQuestion& question, xcb_get_property_reply_t* stacking,
                                                      xcb_get_property_reply_t* list, xcb_query_tree_reply_t* tree,
                                                      bool walk);
  // The root's child above each of `pending` (its frame), one batched round trip per level, and
  // the clients found gone with the sequence of the question that found them.
  void walkUpToFrames(std::vector<xcb_window_t> pending, std::unordered_map<xcb_window_t, xcb_window_t>& found,
                      std::vector<std::pair<xcb_window_t, std::uint32_t>>& foundGone);
  std::mutex listAheadMutex_;
  std::optional<ListQuestion> listAhead_;
  // The list as read last, front to back, with its read's sequence number, and since then the
  // notices that may have restacked, moved away or ended a root child or a listed client: enough to
  // tell one owner's windows from the last list while others come and go around them.
  struct ListNotice {
    std::uint32_t sequence = 0;
    xcb_window_t window = XCB_WINDOW_NONE;
    bool configured = false;  // moved, resized or restacked, still there
    // What the whole list told from the notices needs: the event's type (0 for one another client
    // sent, which changed nothing), whether the root told it (of one of its children), the sibling
    // the window went just above (none: the bottom) or the parent it went into, and whether a
    // circulation put it on top. A notice only that list needs (a child of the root made, the
    // manager's list changed) is left out by the other readers.
    std::uint8_t type = 0;
    bool onRoot = false;
    xcb_window_t other = XCB_WINDOW_NONE;
    bool onTop = false;
    bool wholeListOnly = false;
  };
  std::vector<xcb_window_t> lastList_;
  std::optional<std::uint32_t> lastListSequence_;
  // The root's children bottom to top as the last list read found them, and that read's sequence.
  std::vector<xcb_window_t> lastRootChildren_;
  std::optional<std::uint32_t> lastTreeSequence_;
  std::deque<ListNotice> listNotices_;
  // Heard since they were last taken, in order: a client the focus came into, or a change of the
  // active window (`focused` none); each with its event's sequence. Under cacheMutex_. Bounded:
  // changes let go are kept as a count.
  struct HeardTurn {
    xcb_window_t focused = XCB_WINDOW_NONE;
    std::uint32_t sequence = 0;
  };
  std::deque<HeardTurn> heardTurns_;
  unsigned olderActiveChanges_ = 0;
  // Those heard before `before` (all when none) up to the last change among them, for a read that
  // found `active`. The clients focused after that change are not named yet and stay for the read
  // that finds them named. While no window is named, all stay: a manager names none as the focus
  // moves (openbox between each two, after the focus has come into the next one). Under cacheMutex_.
  FocusTurns takeTurnsBefore(std::optional<std::uint32_t> before, xcb_window_t active);
  void boundHeardTurns();
  std::atomic<bool> gathersFocusTurns_{false};
  std::optional<std::uint32_t> noticesDroppedThrough_;  // past the bound, the latest one let go
  void addListNotice(const ListNotice& notice);
  // Every managed window front to back from the last list and the notices since (the root's
  // children restacked, made, reparented and ended; the manager's list changed), or none where
  // they do not tell for sure (a listed window withdrawn, a newcomer the manager's list may not
  // hold yet, one not in a frame of its own among the root's children); under cacheMutex_.
  std::optional<std::vector<xcb_window_t>> listFromNotices();
  // Whether a window shown on the root outside a frame since may be in the manager's list without
  // a notice that says so (`listed`: the last list read's); under cacheMutex_.
  bool unframedMayBeListed(const std::unordered_set<xcb_window_t>& listed,
                           const std::unordered_set<xcb_window_t>* managerListed) const;
  // The list now: kept, from the notices when `fromNotices` and they tell, else read.
  std::vector<xcb_window_t> listNow(bool fromNotices);
  // Every window's facts (snapshot without the holds), the list from the notices when they tell.
  std::vector<WindowFacts> readEvery(unsigned needs, bool fromNotices);
  // Windows shown on the root outside any frame the manager made (override-redirect ones aside),
  // with the sequence number of the map notice: a manager may list such a client without a notice
  // that says so.
  std::unordered_map<xcb_window_t, std::uint32_t> unframedShown_;
  void noteListChange(std::uint8_t type, xcb_window_t told, const xcb_generic_event_t& e);
  // The owner's managed windows front to back from the last list and the notices since, or none
  // where they do not tell (the owner's windows restacked or gone, a new window of its own).
  std::optional<std::vector<xcb_window_t>> ownerWindowsFromNotices(int pid);
  // A window's transients from the kept facts of the last list's clients and those framed or shown
  // since (the new ones not read yet read alone), or none where the notices do not tell (a listed
  // window withdrawn since, notices let go).
  std::optional<std::vector<xcb_window_t>> transientsFromKept(xcb_window_t window);
  std::atomic<std::uint64_t> listReads_{0}, ownerReads_{0};
  // The requests for a window's facts of some groups, the owner's sent last.
  struct FactQuestion {
    unsigned asked = 0;          // the groups asked
    std::uint32_t sequence = 0;  // the first request's
    std::uint32_t last = 0;      // the last request's
    xcb_get_geometry_cookie_t geometry{};
    xcb_translate_coordinates_cookie_t origin{};
    xcb_get_window_attributes_cookie_t attributes{};
    xcb_get_property_cookie_t extents{}, name{}, legacyName{}, pid{}, cls{}, state{}, desktop{}, type{}, transient{},
        mark{};
  };
  FactQuestion askFacts(xcb_window_t window, unsigned groups);
  // Reads the answers into `facts` (the groups not asked left as they are): false for a window
  // gone. With `lastTaken` the answer to the last request was already taken off the connection:
  // `taken` (none for an error).
  bool answerFacts(FactQuestion& question, WindowFacts& facts, bool lastTaken = false, void* taken = nullptr);
  // Keeps the groups `asked` of a read whose first request was `sequence`, unless a notice since
  // ended them or the window's notices did not reach us then; under cacheMutex_.
  void keepRead(const WindowFacts& read, unsigned asked, std::uint32_t sequence, bool frameKnown);
  // A client's facts asked as the manager takes it in (its events selected first): its owner as
  // the manager frames it, every group once the manager shows the frame (the place, state and
  // extents it gives come before that). The answers are taken when facts are next needed: a
  // burst's newcomers are known before anyone asks.
  struct OwnerAsked {
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_void_cookie_t watch{};  // sequence 0: watched already
    FactQuestion facts;
    bool frameKnown = false;                                     // when asked
    std::optional<xcb_res_query_client_ids_cookie_t> clientIds;  // for one without _NET_WM_PID
    // The last of its answers once seen to have come (taken off the connection by then).
    void* last = nullptr;
    bool lastCame = false;
  };
  std::mutex askedMutex_;
  std::vector<OwnerAsked> ownersAsked_;  // in the order asked, which is the order answered
  void askOwnerAhead(xcb_window_t client, unsigned groups = kNeedOwner);
  // Takes the answers that have come, waiting only for those about `needed` (every one without it):
  // the answers still on the way about other windows are left for later. Kept as fetch keeps what
  // it reads.
  void takeAskedOwners(const std::vector<xcb_window_t>* needed = nullptr);
  // The windows whose owner is asked and not yet taken.
  std::unordered_set<xcb_window_t> ownersInFlight();
  // A window found to exist in this turn.
  struct RecentExisting {
    std::uint64_t generation = 0;
    xcb_window_t window = XCB_WINDOW_NONE;
  };
  std::optional<RecentExisting> recentExisting_;
  // The moves and resizes sent in a row and not yet seen applied: the window, its frame and client
  // size before the first of them, and where the last ones asked its frame's top left to go and
  // the client size the hints make of the size asked.
  // The client's size hints asked for without waiting (the answer read when first needed; one
  // never read is let go).
  struct HintsAsked {
    HintsAsked(xcb_connection_t* c, xcb_get_property_cookie_t cookie) : c(c), cookie(cookie) {}
    ~HintsAsked();
    HintsAsked(const HintsAsked&) = delete;
    HintsAsked& operator=(const HintsAsked&) = delete;
    SizeHints answer();
    xcb_connection_t* c;
    xcb_get_property_cookie_t cookie;
    bool read = false;
  };
  struct PendingMove {
    xcb_window_t client = XCB_WINDOW_NONE;
    Rect before;
    Size beforeClient;
    FrameExtents extents;
    std::optional<SizeHints> hints;  // read once, when a write first needs them
    std::optional<Point> origin;
    std::optional<Size> clientSize;
    // A size written while the hints were not known: clientSize once they are (roundAskedSize).
    std::optional<Size> askedClientSize;
    std::shared_ptr<HintsAsked> hintsAsked;
    std::optional<Size> frameSize;  // the frame size last asked, before the hints round it
    int writes = 0;
    // The request of the first write, when the writes went to the manager (it answers each).
    std::optional<std::uint32_t> firstRequest;
  };
  std::optional<PendingMove> pendingMove_;  // the dispatch thread's
  // The dispatch thread's latest move sent to the manager: the window, the request and when it went
  // (steady clock, nanoseconds). In the moments after it a read on another thread (a gathering that
  // the hot key started) waits for the manager's first answer, so that the server takes the move
  // first and the read sees where the window went.
  std::atomic<xcb_window_t> movingClient_{XCB_WINDOW_NONE};
  std::atomic<std::uint32_t> movingRequest_{0};
  std::atomic<std::int64_t> movingSent_{0};
  void stepAsideForMove();
  // After a move the dispatch thread sent to the manager, its caller pauses (the frame writes do)
  // and then reads the window: a thread of our own meanwhile takes the notices off the socket as
  // they come and, once the manager has answered every write and the window has told nothing new
  // for a moment, reads its facts and size hints again, so that the read after the pause waits
  // for no answer. A later move takes the place of the one followed, and the caller's own read
  // ends it.
  struct ReadAhead {
    xcb_window_t client = XCB_WINDOW_NONE;
    std::uint32_t firstRequest = 0;
    int writes = 0;
    std::chrono::steady_clock::time_point sent;
    std::uint64_t number = 0;
  };
  std::mutex aheadMutex_;
  std::condition_variable aheadChanged_;
  std::optional<ReadAhead> ahead_;
  bool followingAhead_ = false;  // readAheadFor is underway
  std::uint64_t aheadNumber_ = 0;
  bool aheadStop_ = false;
  std::thread aheadThread_;
  std::atomic<std::uint64_t> readsAhead_ = 0, factReads_ = 0;
  void readAheadOfSettle(const PendingMove& pending);
  void runReadsAhead();
  void readAheadFor(const ReadAhead& move);
  // The caller reads the moved window itself: what the read ahead has not read yet it leaves.
  void endReadAhead(xcb_window_t client);
  // sizeHints' answers, kept while the window's notices reach us and until its WM_NORMAL_HINTS
  // change, and the sequence number of the latest such change (under cacheMutex_).
  std::unordered_map<xcb_window_t, SizeHints> keptHints_;
  std::unordered_map<xcb_window_t, std::uint32_t> hintsChange_;
  // The calling thread's pending write.
  std::optional<PendingMove>& pendingMoveHere();
  void settlePendingMove();
  void settleMove(const PendingMove& pending);
  // The hints of a pending write, and the client size its last size write comes to.
  const SizeHints& pendingHints(PendingMove& pending);
  void roundAskedSize(PendingMove& pending);
  // The last move the manager put elsewhere than asked, where it went and when (a size written
  // right after asks for the place again; main thread only).
  struct RefusedOrigin {
    xcb_window_t client = XCB_WINDOW_NONE;
    Point asked, landed;
    std::chrono::steady_clock::time_point at;
  };
  std::optional<RefusedOrigin> refusedOrigin_;
  // Takes the manager's maximised and full-screen states off the window and waits for its frame.
  void leaveManagerStates(const WindowFacts& facts);
  // A window taken out of the manager's maximised state by a write: its maximised frame and states,
  // and the frame the manager gave back. A later write of exactly that frame (a restore) asks the
  // manager to maximise it again rather than placing it by hand (a client's size increments would
  // leave a gap the manager's maximised state does not).
  struct LeftMaximized {
    Rect maximized;
    bool vert = false, horz = false;
    Rect restored;
  };
  std::mutex leftMaximizedMutex_;
  std::unordered_map<xcb_window_t, LeftMaximized> leftMaximized_;
  // Whether `target` is the maximised frame `client` was taken out of.
  bool leftMaximizedAt(xcb_window_t client, const Rect& target);
  // Brings back the manager's maximised state of `client` if `target` is the frame it left (none
  // when it is not; false when the manager did not): the window first takes the frame the manager
  // gave back, so that leaving the state again ends there.
  std::optional<bool> returnToMaximized(xcb_window_t client, const Rect& target);
  // Whether the manager takes _NET_MOVERESIZE_WINDOW: asked at the start and again once the root
  // says what the manager supports changed, the answer taken at the first write that needs it
  // (under supportedMutex_).
  bool moveResizeSupported();
  void askSupportedAhead();
  std::mutex supportedMutex_;
  std::optional<xcb_get_property_cookie_t> supportedAsked_;
  std::optional<bool> moveResizeSupport_;
  // The manager's answers to moves: the client hears the frame it decided, by a synthetic
  // ConfigureNotify (a move, as ICCCM asks) or the server's own (a resize). Kept per client, the
  // latest few with their sequence numbers (under answersMutex_), and whether this manager has been
  // seen to answer a move of ours.
  std::mutex answersMutex_;
  struct ToldFrame {
    std::uint32_t sequence = 0;
    bool synthetic = false;
    Rect client;  // the client's area: root coordinates when synthetic, its parent's otherwise
    int border = 0;
    // Whether a synthetic notice tells the client area `area` (root coordinates): managers place
    // it by the border's outer corner (openbox) or by the area itself (fluxbox, IceWM).
    bool tells(const Rect& area) const {
      return client.size == area.size && (client.origin == area.origin || (client.origin.x + border == area.origin.x &&
                                                                           client.origin.y + border == area.origin.y));
    }
  };
  struct ManagerAnswers {
    std::uint32_t lastRequest = 0;  // our latest move of the client sent to the manager
    std::vector<ToldFrame> seen;
    // A write whose wait ended at its frame before the manager told the client of it (the manager
    // seen placing the window, its answer still to come): that answer may reach the server after
    // our next write and carry a sequence past it. Until it comes, a notice that tells the frame
    // already read is not taken for an answer to a later write.
    std::optional<Rect> owed;
  };
  std::unordered_map<xcb_window_t, ManagerAnswers> managerAnswers_;
  std::atomic<bool> managerAnswersMoves_{false};
  bool managerTellsResizes_ = false;  // by a notice of its own (see noteSettledAnswer)
  void noteManagerAnswer(xcb_window_t client, const ToldFrame& told);
  // How many answers the manager has sent `client` since our request `since`.
  int managerAnswersSince(xcb_window_t client, std::uint32_t since);
  // At the end of a write's wait, the client area it settled at (root coordinates): whether the
  // manager still owes the answer that tells it.
  void noteSettledAnswer(const PendingMove& pending, const Rect& settledClient);
  struct HeldReads {
    std::uint64_t generation = 0;
    std::vector<WindowFacts> facts;
    std::unordered_map<xcb_window_t, std::size_t> index;
  };
  std::mutex heldMutex_;
  std::weak_ptr<const HeldReads> held_;
  // A hold whose read waits for the first question about every window (under heldMutex_); the
  // read, once made, lives as long as the hold.
  struct DeferredHold {
    std::shared_ptr<const HeldReads> read;
    bool taken = false;
  };
  std::weak_ptr<DeferredHold> deferred_;
  // Reads every window and holds the read.
  std::shared_ptr<const HeldReads> readHeld();
  // The read a living deferred hold still waits for, made now; null when none waits.
  std::shared_ptr<const HeldReads> takeDeferredHold();
  // The hold in force (alive and still valid), or null.
  std::shared_ptr<const HeldReads> heldReads();
};

}  // namespace platform::x11
