// x11_screens.h: the displays of an X server as RandR monitors, with visible frames that leave out
// the edges docks and panels reserve. Also the conversions between root coordinates (y down, origin
// at the root's top left) and the platform's two systems, both anchored at the primary monitor.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "platform/screens.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_windows.h"

namespace platform::x11 {

struct Monitor {
  Rect rootFrame;  // root coordinates
  bool primary = false;
  std::string name;
  std::uint32_t outputId = 0;
  double refreshRate = 0;
};

// Which root edge a reserved strip hangs on.
enum class StrutEdge { Left, Right, Top, Bottom };
struct Strut {
  Rect rect;  // root coordinates
  StrutEdge edge;
};

// A monitor's area minus the strips reserved on it (pure). A strip reserves only where it overlaps
// the monitor: a top panel over the right monitor leaves the left one whole.
Rect visibleRootFrame(const Rect& monitor, const std::vector<Strut>& struts);

// What the screen's edges hold back: the panels' strips and the manager's work area (of the current
// desktop, root coordinates), read together.
struct ReservedAreas {
  std::vector<Strut> struts;
  std::optional<Rect> workArea;
  Rect root;
  // The windows whose strips were found, and the root's children they hang under: their going
  // away frees the edge.
  std::vector<xcb_window_t> holders = {};
  // The managed clients with a strut that were not shown at the read: shown, they reserve.
  std::vector<xcb_window_t> hiddenHolders = {};
  // The managed clients of other programs at the read (sorted): a client list that changes only by
  // this program's own windows (a panel shown or hidden) moves no strip.
  std::vector<xcb_window_t> clients = {};
};
// The same narrowed by the manager's work area where no strut explains it (pure).
Rect visibleRootFrame(const Rect& monitor, const ReservedAreas& reserved);

// Conversions anchored at the primary monitor's root rectangle.
struct CoordinateSpace {
  Rect primary;  // root coordinates
  // Root (y down) to accessibility coordinates (y down, origin at the primary's top left).
  Point toAccessibility(Point root) const { return {root.x - primary.origin.x, root.y - primary.origin.y}; }
  Rect toAccessibility(const Rect& root) const { return Rect(toAccessibility(root.origin), root.size); }
  Point fromAccessibility(Point ax) const { return {ax.x + primary.origin.x, ax.y + primary.origin.y}; }
  Rect fromAccessibility(const Rect& ax) const { return Rect(fromAccessibility(ax.origin), ax.size); }
  // Root to screen coordinates (y up, origin at the primary's bottom left).
  Rect toScreen(const Rect& root) const {
    return Rect(root.origin.x - primary.origin.x,
                primary.origin.y + primary.size.height - (root.origin.y + root.size.height), root.size.width,
                root.size.height);
  }
  // Screen coordinates back to root ones (the same flip).
  Rect fromScreen(const Rect& screen) const {
    return Rect(screen.origin.x + primary.origin.x,
                primary.origin.y + primary.size.height - (screen.origin.y + screen.size.height), screen.size.width,
                screen.size.height);
  }
  Point pointToScreen(Point root) const {
    return {root.x - primary.origin.x, primary.origin.y + primary.size.height - root.y};
  }
};

// The struts of every shown window (managed clients and unmanaged windows down to three levels
// below the root, past the frames in `clientFrames`) with their edges, and the manager's work area.
// With `watch`, every window looked at is asked for its property and structure notices, so a strut
// set later on it is announced; windows `own` answers true for (this program's) are passed over.
ReservedAreas readReserved(Connection& connection, const std::unordered_set<xcb_window_t>& clientFrames = {},
                           bool watch = false, const std::function<bool(xcb_window_t)>& own = {});
// Whether a shown window among `windows`, or below one of them three levels down, holds a strut;
// each window looked at is watched, as readReserved's `watch` does.
bool holdsShownStrut(Connection& connection, const std::vector<xcb_window_t>& windows);
// One client's strut asked without waiting (its notices already selected, so that a strut set
// after the read is announced), and the answer once it has come: the strips it holds and whether
// it still exists. Whether it is shown is asked only of one found with a strip (`askShown`): most
// new clients hold none, and each request waits in the server's queue ahead of a hot key's.
struct StrutQuestion {
  xcb_window_t window = XCB_WINDOW_NONE;
  xcb_get_property_cookie_t partial{}, plain{};
  std::optional<xcb_get_window_attributes_cookie_t> attributes;  // asked once a strip was found
  std::vector<std::uint32_t> strut;                              // that strip
};
StrutQuestion askStrut(Connection& connection, xcb_window_t client);
void askShown(Connection& connection, StrutQuestion& question);
struct StrutAnswer {
  bool exists = false;
  std::optional<bool> shown;         // none until asked
  std::vector<std::uint32_t> strut;  // twelve cardinals as _NET_WM_STRUT_PARTIAL, or none
};
// The answer if it has come (none yet otherwise: nothing waited for).
std::optional<StrutAnswer> answeredStrut(Connection& connection, const StrutQuestion& question);
void discardStrut(Connection& connection, const StrutQuestion& question);
// Active RandR monitors, the primary first; one monitor covering the root when RandR is absent.
std::vector<Monitor> readMonitors(Connection& connection);

class X11Screens : public Screens {
 public:
  X11Screens(Connection& connection, Windows& windows);
  ~X11Screens() override;

  std::vector<ScreenInfo> screens() const override;
  // From the monitors alone: the panels' struts are not read.
  std::vector<Rect> screenFrames() const override;
  std::optional<ScreenInfo> mainScreen() const override;
  bool screensHaveSeparateSpaces() const override { return false; }
  int addScreensChangedObserver(std::function<void()> handler) override;
  void removeScreensChangedObserver(int token) override;
  // Qt places top-level windows in root coordinates.
  Point primaryOriginInWidgetCoordinates() const override;

  CoordinateSpace coordinates() const;
  // The monitors, kept between reads (each read is several RandR round trips) and read again after
  // a RandR notice. A copy: background jobs read them while a notice may drop the kept ones.
  std::vector<Monitor> monitors() const;

  // How many times the reserved strips were read from the server (each read is hundreds of
  // requests with many windows).
  std::uint64_t reservedReads() const { return reservedReads_.load(); }
  // How many windows shown since were looked at alone, and how many times the manager's client list
  // was read to compare it with the kept one: the reads a burst of new windows costs.
  std::uint64_t shownChecks() const { return shownChecks_.load(); }
  std::uint64_t clientListReads() const { return clientListReads_.load(); }
  // How many new clients' struts were asked as the manager took them in or listed them.
  std::uint64_t strutsAsked() const { return strutsAsked_.load(); }

  // This program's windows, and the frames the manager put them in (their maps move no strip).
  bool ownWindow(xcb_window_t window) const;
  bool ownOrOwnFrame(xcb_window_t window) const;
  // A window of ours made on the backend's connection (a catch of presses or of the wheel), before
  // its map: never looked at for a strip, which would select our notices on it in place of its own.
  void noteOwnWindow(xcb_window_t window);

 private:
  void onEvent(const xcb_generic_event_t& event);
  void notifyChanged() const;

  Connection& c_;
  Windows& windows_;
  int listener_ = 0;
  std::map<int, std::shared_ptr<std::function<void()>>> observers_;
  int nextToken_ = 1;
  mutable std::atomic<bool> notifyPending_ = false;
  mutable std::atomic<bool> shownCheckPending_ = false;  // a look at the windows shown is on the main queue
  std::atomic<bool> rereadPending_ = false;              // a read of the strips forgotten is on the main queue
  mutable std::atomic<bool> askPending_ = false;         // the new clients' struts are to be asked on the main queue
  mutable std::mutex monitorsMutex_;
  mutable std::optional<std::vector<Monitor>> monitors_;
  // The reserved strips, kept until an event says they may have moved: a strut or the manager's
  // work area, client list or desktop changing, a holder unmapped or gone, the root resized, a
  // window of another program mapped on the root that reserves an edge. Any thread; the dispatch
  // thread drains first.
  ReservedAreas currentReserved() const;
  // An event's forgetting of the kept strips: read again on the event loop's next turn.
  void forgetReserved();
  void forgetReservedLocked() const;  // under reservedMutex_
  // A window of another program shown on the root (or a watched one shown again): looked at on the
  // event loop's next turn (or by a use before it). `managed`: a client in a frame of the manager's.
  void windowShown(xcb_window_t window, bool managed);
  void scheduleShownCheck() const;
  // `work` once on the event loop's next turn, however many ask for it before then (`pending`
  // set meanwhile); not once this is gone.
  void onNextTurn(std::atomic<bool>& pending, std::function<void()> work) const;
  // A window unmapped or destroyed: no longer one for the next use to look at.
  void noLongerShown(xcb_window_t window);
  // Past this many windows shown (or clients asked) since the read, all are read again; a burst of
  // new windows stays below it, each looked at alone rather than every window again.
  static constexpr std::size_t kShownChecksMax = 1024;
  // The manager's client list changed since it was read (clientListStale_): asked at the next use
  // and compared once answered; clients gone that held no strip change nothing, new ones are asked
  // alone. Nothing waits for it.
  void clientListChanged() const;
  // A client the manager took in (or that came in its list): its strut asked on the event loop's
  // next turn, or by a use before it, together with the others noted meanwhile (a burst of new
  // windows brings them by the hundred, each flush of its own a wait in the server's queue).
  void noteNewClientLocked(xcb_window_t client) const;  // under reservedMutex_
  void askNewClients() const;
  // Takes the struts asked that have been answered, without waiting: one shown with a strip adds
  // it to the kept strips and tells the observers (an answer given meanwhile left it out).
  void takeAskedStruts() const;
  mutable std::mutex ownFramesMutex_;
  std::unordered_set<xcb_window_t> ownFrames_;
  mutable std::mutex reservedMutex_;
  mutable std::optional<ReservedAreas> reserved_;
  mutable std::vector<xcb_window_t> shownSinceRead_;            // windowShown's, not yet looked at
  mutable std::vector<xcb_window_t> newClients_;                // noted, their struts not yet asked
  mutable std::deque<StrutQuestion> strutQuestions_;            // new clients' struts not yet answered, in order
  mutable bool clientListStale_ = false;                        // the list changed since the kept one
  mutable std::optional<xcb_get_property_cookie_t> listAsked_;  // the list asked and not yet answered
  mutable std::uint64_t reservedEpoch_ = 0;  // bumped by each forgetting, so a read racing one is not kept
  mutable std::atomic<std::uint64_t> reservedReads_ = 0;
  mutable std::atomic<std::uint64_t> shownChecks_ = 0, clientListReads_ = 0, strutsAsked_ = 0;
  std::uint32_t ownIdBase_ = 0, idMask_ = 0;  // the ids of this program's windows (its toolkit's connection)
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::x11
