// window_server.h: the window server as the features see it: the window list with its options and
// keys, a window's server-side bounds, screen rectangle, properties, level, alpha and associated
// windows; window images; spaces (current, managed per display, spaces of windows, moving windows
// between spaces); symbolic hot keys; cursor hiding and the background blur of own windows.
// Rectangles are in accessibility coordinates (origin top left of the primary display, y down).
// Window numbers are 32-bit, space ids 64-bit. Calls answer a CGError; none throws.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "platform/geometry.h"
#include "platform/plist_value.h"

namespace platform {

using WindowNumber = std::uint32_t;
using SpaceId = std::uint64_t;

// The window server's status codes, with the platform's numbers.
enum class CGError : int {
  Success = 0,
  Failure = 1000,
  IllegalArgument = 1001,
  InvalidConnection = 1002,
  InvalidContext = 1003,
  CannotComplete = 1004,
  NotImplemented = 1006,
  RangeCheck = 1007,
  TypeCheck = 1008,
  InvalidOperation = 1010,
  NoneAvailable = 1011,
};

// Window-list options (bits, the platform's numbers). All (0) lists every window.
enum WindowListOption : std::uint32_t {
  kCGWindowListOptionAll = 0,
  kCGWindowListOptionOnScreenOnly = 1 << 0,
  kCGWindowListOptionOnScreenAboveWindow = 1 << 1,
  kCGWindowListOptionOnScreenBelowWindow = 1 << 2,
  kCGWindowListOptionIncludingWindow = 1 << 3,
  kCGWindowListExcludeDesktopElements = 1 << 4,
};

// One entry of the window list. Keys of its dictionary form: "kCGWindowNumber",
// "kCGWindowOwnerPID", "kCGWindowOwnerName", "kCGWindowName" (only with screen-recording
// permission), "kCGWindowBounds" (dictionary X, Y, Width, Height), "kCGWindowLayer",
// "kCGWindowAlpha", "kCGWindowIsOnscreen", "kCGWindowSharingState", "kCGWindowMemoryUsage",
// "kCGWindowStoreType".
struct WindowInfo {
  WindowNumber number = 0;
  int ownerPid = 0;
  std::string ownerName;
  std::optional<std::string> name;  // absent without screen-recording permission
  Rect bounds;
  int layer = 0;
  double alpha = 1;
  bool isOnscreen = false;
  int sharingState = 1;
  std::int64_t memoryUsage = 0;
  int storeType = 1;
  // Kept over the other windows of its layer by the window manager at the person's wish (X11's
  // "always on top"): the layer still names its kind, and a raise of another window of that layer
  // never brings it in front of this one. Not in the dictionary form.
  bool keptAbove = false;
  bool operator==(const WindowInfo&) const = default;
};

// The dictionary form, with the platform's key names.
inline PlistDictionary windowInfoDictionary(const WindowInfo& w) {
  PlistDictionary d;
  d["kCGWindowNumber"] = PlistValue::integer(w.number);
  d["kCGWindowOwnerPID"] = PlistValue::integer(w.ownerPid);
  d["kCGWindowOwnerName"] = PlistValue::string(w.ownerName);
  if (w.name) d["kCGWindowName"] = PlistValue::string(*w.name);
  d["kCGWindowBounds"] = PlistValue::dictionary({{"X", PlistValue::real(w.bounds.origin.x)},
                                                 {"Y", PlistValue::real(w.bounds.origin.y)},
                                                 {"Width", PlistValue::real(w.bounds.size.width)},
                                                 {"Height", PlistValue::real(w.bounds.size.height)}});
  d["kCGWindowLayer"] = PlistValue::integer(w.layer);
  d["kCGWindowAlpha"] = PlistValue::real(w.alpha);
  d["kCGWindowIsOnscreen"] = PlistValue::boolean(w.isOnscreen);
  d["kCGWindowSharingState"] = PlistValue::integer(w.sharingState);
  d["kCGWindowMemoryUsage"] = PlistValue::integer(w.memoryUsage);
  d["kCGWindowStoreType"] = PlistValue::integer(w.storeType);
  return d;
}

// Image options of the public image calls (bits, the platform's numbers).
enum WindowImageOption : std::uint32_t {
  kCGWindowImageDefault = 0,
  kCGWindowImageBoundsIgnoreFraming = 1 << 0,
  kCGWindowImageShouldBeOpaque = 1 << 1,
  kCGWindowImageOnlyShadows = 1 << 2,
  kCGWindowImageBestResolution = 1 << 3,
  kCGWindowImageNominalResolution = 1 << 4,
};

// Option words of the private capture of a list of windows (one image per window).
enum WindowCaptureOption : std::uint32_t {
  kCGSCaptureDefault = 0,
  kCGSCaptureIgnoreGlobalClipShape = 1 << 11,  // only the window, not its framing
  kCGSCaptureNominalResolution = 1 << 9,       // points, not pixels
  kCGSCaptureBestResolution = 1 << 8,
};

// Space selector masks of the space calls: 5 the current user spaces, 7 all spaces.
enum SpaceMask : int {
  kCGSSpaceCurrent = 5,
  kCGSSpaceAll = 7,
};

// Space type codes: 0 a desktop, 1 full screen, 2 system, 3 other, 4 a tiled full-screen pair.
enum SpaceType : int {
  kCGSSpaceTypeUser = 0,
  kCGSSpaceTypeFullscreen = 1,
  kCGSSpaceTypeSystem = 2,
  kCGSSpaceTypeOther = 3,
  kCGSSpaceTypeTiled = 4,
};

// A symbolic hot key's binding: the character (65535 when none), virtual key code and modifier flags.
struct SymbolicHotKeyValue {
  std::uint16_t character = 65535;
  std::uint16_t keyCode = 0;
  std::uint64_t modifiers = 0;
  bool operator==(const SymbolicHotKeyValue&) const = default;
};

// Symbolic hot keys that switch spaces: 79 and 81 one space left and right, 118 + n - 1 to desktop n.
inline constexpr int kSymbolicHotKeySpaceLeft = 79;
inline constexpr int kSymbolicHotKeySpaceRight = 81;
inline constexpr int kSymbolicHotKeyDesktop1 = 118;
inline constexpr int kSymbolicHotKeyDesktop16 = 133;

// A part of the screen as it showed at the moment it was held, kept by the window server until the
// last holder lets go. Holding costs the caller next to nothing; the pixels cross to us only when
// read, on any thread, the whole or a part: a picture of the displays taken before our panels map,
// read once they show.
class HeldScreenArea {
 public:
  virtual ~HeldScreenArea() = default;
  // The area held (accessibility coordinates): the asked area, cut to the screen where the backend
  // knows its edges.
  virtual Rect bounds() const = 0;
  // The pixels of `part` within the area (the whole for the null rectangle), at the screen's pixel
  // density; null when `part` misses the area or the server is gone.
  virtual QImage read(const Rect& part) = 0;
  // Asks for the whole area's pixels now, ahead of what is asked after (X11: the read is sent, not
  // waited for; an area held ahead, where the server makes pixmaps in our shared memory, is ours
  // already once taken), for a caller that shows the area before it needs them: reads of the whole,
  // on any thread, give them from then on, the area as held also once showAsBackground has darkened
  // it.
  virtual void readAhead() = 0;
  // Waits until the server holds the area (one held ahead is only asked for); false when it
  // refused. What anyone asks the server after this, such as our panel's map, is not in it.
  virtual bool awaitTaken() { return true; }
  // A hold for cuts that took only its first part (WindowServer::holdScreenAreaAheadForCuts): takes
  // the rest of the area now, as it shows once the map it was held before is asked for; a read takes
  // it first where this was not called. Nothing for any other hold.
  virtual void takeRest() {}
  // Has the window system show the area, darkened by `dim` (the share of black over it, 0 to 1; the
  // first call's, later calls show the copy as darkened then), as the background of the program's
  // own opaque window `window`, which covers the area: drawn there from the held copy at each
  // exposure, so the window's own painting is not needed, nor any pixels of ours (X11: the black
  // blended into the server's pixmap with RENDER, the pixmap made the window's background). Later
  // reads see the darkened area. It stays until this hold goes, which gives the window a background
  // of nothing again. False where the window system cannot (the caller then paints a picture
  // itself).
  virtual bool showAsBackground(std::uint32_t window, double dim) {
    (void)window;
    (void)dim;
    return false;
  }
  // The parts of the area (accessibility coordinates) that opaque windows of the program's own cover
  // over the background, as they are now: their darkening waits until a later call no longer lists
  // them, and is then done and drawn at once. Told before the first showAsBackground to spare it;
  // reads see the darkened area whole all the same.
  virtual void setCovered(const std::vector<Rect>& covered) { (void)covered; }
};

// Tells which of some windows changed how they look since it was last asked: drawn in (their frame
// too), moved, resized or retitled. A caller that keeps pictures of windows reads again only those,
// and nothing while nothing changes. The server keeps a record per window while the watch lives and
// none after it. Made, asked and dropped on the main thread.
class WindowContentWatch {
 public:
  virtual ~WindowContentWatch() = default;
  // The watched windows that changed since the last call (the first call: since the watch began),
  // each once; a window the server cannot watch is among them at every call.
  virtual std::vector<WindowNumber> takeChangedWindows() = 0;
};

class WindowServer {
 public:
  virtual ~WindowServer() = default;

  // ---- window list and window facts
  // Front to back. `relativeTo` is the window of the above/below/including options (0 otherwise).
  virtual std::vector<WindowInfo> windowListCopyWindowInfo(std::uint32_t options, WindowNumber relativeTo) = 0;
  // The bounds the server holds for the window (may differ from the listed bounds, e.g. mid-animation).
  virtual CGError getWindowBounds(WindowNumber window, Rect& bounds) = 0;
  // The rectangle the window occupies on screen (differs from its bounds while Stage Manager shows
  // it in the strip).
  virtual CGError getScreenRectForWindow(WindowNumber window, Rect& rect) = 0;
  // Properties by name: "kCGSWindowTitle" (string), "kCGSMovementParent" (number, 0 when none).
  virtual CGError copyWindowProperty(WindowNumber window, const std::string& property, PlistValue& value) = 0;
  virtual CGError getWindowLevel(WindowNumber window, int& level) = 0;
  virtual CGError getWindowAlpha(WindowNumber window, double& alpha) = 0;
  // The steps the window's size goes by (a terminal's character cell), each 0 where it takes any size.
  virtual CGError getWindowResizeIncrement(WindowNumber window, Size& increment) = 0;
  // The windows attached to `window` (sheets, drawers, child windows), itself included.
  virtual std::vector<WindowNumber> copyAssociatedWindows(WindowNumber window) = 0;
  // For each of `windows` in turn, its attached windows among `windows` (itself first, as
  // copyAssociatedWindows answers), empty for one that is gone: one answer for a look at each window
  // of a list, which while many windows appear would otherwise wait on the server for each.
  virtual std::vector<std::vector<WindowNumber>> copyAssociatedWindowsAmong(
      const std::vector<WindowNumber>& windows) = 0;
  // While the returned hold lives, reads of the windows' facts (this interface's and the
  // accessibility interface's, on any thread) may answer from one read of every window made now,
  // as long as nothing changes: a gathering asking about each window in turn asks the server once.
  // Only for a stretch of reads; a change seen or made ends it.
  virtual std::shared_ptr<const void> holdWindowReads() = 0;
  // The same hold with its one read made at the first question about every window (the list,
  // every window's facts, a window's family) rather than now: the questions about one window or
  // one application's windows before it answer as without a hold, from what is already known. For
  // an action that may ask only about the window it acts on (a hot key while many windows appear).
  virtual std::shared_ptr<const void> holdWindowReadsFromFirstList() = 0;

  // ---- images (pixel sizes; a null QImage when the capture fails or is not allowed)
  // The composite of `windows` within `bounds` (the null rectangle: the windows' own bounds).
  virtual QImage windowListCreateImageFromArray(const Rect& bounds, const std::vector<WindowNumber>& windows,
                                                std::uint32_t imageOptions) = 0;
  // The image of the screen area `bounds` with the windows the list options choose.
  virtual QImage windowListCreateImage(const Rect& bounds, std::uint32_t listOptions, WindowNumber window,
                                       std::uint32_t imageOptions) = 0;
  // One image per window (null where a window could not be captured), with WindowCaptureOption bits.
  virtual std::vector<QImage> hwCaptureWindowList(const std::vector<WindowNumber>& windows,
                                                  std::uint32_t captureOptions) = 0;
  // The desktop picture of a display.
  virtual QImage desktopPicture(std::uint32_t displayId) = 0;
  // Whether a window's image holds all of it while it is covered (on X11: a compositing manager
  // runs, or keepWindowImagesWhole redirects the windows); without that an image holds only what is
  // on screen. Whether windows show translucent is UiServices::translucentWindowsAvailable.
  virtual bool windowImagesKeptWhole() = 0;
  // From now on until the program ends, has the window server keep each window's own pixels where
  // nothing else does, so that window images hold covered parts too (X11 without a compositing
  // manager: the Composite extension's automatic redirection of every top-level window, let go
  // while a manager holds the screen and taken again once it leaves). For the program that
  // pictures windows, once at start-up.
  virtual void keepWindowImagesWhole() = 0;
  // Whether windows cast a shadow a window's image can take along (X11 windows have none).
  virtual bool windowsHaveShadows() = 0;
  // Lets go of what image reads keep for the next one (X11: the shared-memory segment and the last
  // screen pictures' buffers), so that an idle program holds none of it; the next read makes them
  // anew. The X server's copy of the last held screen area stays for the next hold, and so does its
  // side of the screen pictures' segment (attached again, its pages in, at the next read).
  virtual void releaseKeptImageBuffers() = 0;
  // Lets go of what window reads keep for the next one (X11: the shared-memory segment window
  // images are read through), keeping the screen pictures' buffers, which the next opening of a
  // panel over the screen reads into before anything of it can show.
  virtual void releaseKeptCaptureBuffers() = 0;
  // Makes the buffer the next screen picture of `bounds` (windowListCreateImage's on-screen picture)
  // is read into ready now, its pages brought in on a background queue (X11: the screen pictures'
  // shared-memory segment, made anew once let go): call it where an opening starts, ahead of the
  // work before its first picture.
  virtual void readyScreenPictureBuffer(const Rect& bounds) = 0;
  // The screen area `bounds` as it shows now (windowListCreateImage's on-screen picture), held to be
  // read later; null when nothing of it is on screen.
  virtual std::shared_ptr<HeldScreenArea> holdScreenArea(const Rect& bounds) = 0;
  // The same, answering before the server has taken the area (on X11 the copy is sent, not waited
  // for): for a caller whose next requests go to the server the same way (a window's move) and who
  // reads the area before showing anything of its own; the first read waits for it.
  virtual std::shared_ptr<HeldScreenArea> holdScreenAreaAhead(const Rect& bounds) { return holdScreenArea(bounds); }
  // The same for a caller that reads only small cuts of the area, if any, once its panel shows (the
  // window list's selected window): X11 holds it in the server's own memory, which stays in over a
  // rest, rather than copying the whole area into a segment of ours first, and sends the copy on the
  // connection our windows map on, so that awaitTaken answers at once: the server copies before it
  // maps a window of ours asked for after this call. Only `first` of the area (where that window
  // will lie; the null rectangle for the whole) is taken now, the rest at HeldScreenArea::takeRest,
  // called once the map is asked for: the window leaves the rest as it shows, and the server maps
  // it after copying only what it covers.
  virtual std::shared_ptr<HeldScreenArea> holdScreenAreaAheadForCuts(const Rect& bounds, const Rect& first) {
    (void)first;
    return holdScreenAreaAhead(bounds);
  }
  // The same for only `parts` of `bounds` (within it): those read as they show now, the rest of the
  // area as anything (X11: the server copies only the parts' pixels, so a move behind the copy waits
  // only for them). Null when no part lies in the area.
  virtual std::shared_ptr<HeldScreenArea> holdScreenPartsAhead(const Rect& bounds, const std::vector<Rect>& parts) {
    for (const Rect& part : parts)
      if (!rectIsEmpty(rectIntersection(part, bounds))) return holdScreenAreaAhead(bounds);
    return nullptr;
  }
  // Starts watching how `windows` look (X11: the DAMAGE extension on their frames); see
  // WindowContentWatch.
  virtual std::unique_ptr<WindowContentWatch> watchWindowContents(const std::vector<WindowNumber>& windows) = 0;

  // ---- spaces
  // The current spaces (mask 5): one per display with spaces of its own, one when displays share
  // spaces; during a space switch the answer holds more (or repeated) ids.
  virtual std::vector<SpaceId> copySpaces(int mask) = 0;
  virtual int spaceGetType(SpaceId space) = 0;
  // A space's values: "fs_wid", "TileLayoutManager" {"TileSpaces": [{"TileWindowID", "pid"}]}.
  virtual PlistDictionary spaceCopyValues(SpaceId space) = 0;
  virtual std::vector<SpaceId> copySpacesForWindows(int mask, const std::vector<WindowNumber>& windows) = 0;
  // One dictionary per display, in the server's order: "Display Identifier" (uuid or "Main"),
  // "Current Space" {"id64"}, "Spaces" [{"id64", "type", "uuid", "ManagedSpaceID", and for
  // type 1 "fs_wid" and "pid", for type 4 "TileLayoutManager" {"TileSpaces": [{"TileWindowID",
  // "pid"}]}}].
  virtual PlistArray copyManagedDisplaySpaces() = 0;
  virtual CGError getDisplayForUUID(const std::string& uuid, std::uint32_t& displayId) = 0;
  // The display's bounds; the zero rectangle when unknown.
  virtual Rect getDisplayBounds(std::uint32_t displayId) = 0;
  virtual void addWindowsToSpaces(const std::vector<WindowNumber>& windows, const std::vector<SpaceId>& spaces) = 0;
  virtual void removeWindowsFromSpaces(const std::vector<WindowNumber>& windows,
                                       const std::vector<SpaceId>& spaces) = 0;
  // Makes `space` the current space of the display set named by its "Display Identifier" (the
  // managed display's switch, no key is posted and no shortcut bound): Success once asked,
  // IllegalArgument for a space or an identifier the server does not know. The switch itself
  // finishes later; the current spaces tell when.
  virtual CGError managedDisplaySetCurrentSpace(const std::string& displayIdentifier, SpaceId space) = 0;
  // Places one of this process's own panels on a space; one not shown yet shows there when it is shown.
  virtual void moveOwnWindowToSpace(WindowNumber window, SpaceId space) = 0;
  // Moves windows (of any application, by number) onto one managed space, off the spaces they were
  // on, and answers once the system has them there: Success, IllegalArgument for an unknown space,
  // CannotComplete when a window did not arrive in time (the caller reads its spaces back).
  virtual CGError moveWindowsToManagedSpace(const std::vector<WindowNumber>& windows, SpaceId space) = 0;

  // ---- symbolic hot keys (system shortcuts by number)
  virtual bool isSymbolicHotKeyEnabled(int hotKey) = 0;
  virtual CGError setSymbolicHotKeyEnabled(int hotKey, bool enabled) = 0;
  virtual CGError getSymbolicHotKeyValue(int hotKey, SymbolicHotKeyValue& value) = 0;
  virtual CGError setSymbolicHotKeyValue(int hotKey, const SymbolicHotKeyValue& value) = 0;

  // ---- cursor and own windows' effects
  // Hides or shows the pointer, also while another application is frontmost.
  virtual CGError setCursorHidden(bool hidden) = 0;
  virtual bool isCursorHidden() = 0;
  // Hides the pointer until the mouse next moves, whichever application is frontmost; a warp is
  // not a movement. Leaves a pointer hidden by setCursorHidden as it is.
  virtual CGError obscureCursor() = 0;
  // Whether the pointer is hidden until the mouse moves (obscureCursor) at this moment.
  virtual bool isCursorObscured() = 0;
  // Blurs what lies behind one of this process's own windows (radius 0: none).
  virtual CGError setWindowBackgroundBlurRadius(WindowNumber window, int radius) = 0;
  // Shows one of this process's own (shown) windows on every space, or on the current one only.
  virtual CGError setOwnWindowOnAllSpaces(WindowNumber window, bool allSpaces) = 0;
  // Orders one of this process's own windows just below another window (of any application):
  // Success once asked, IllegalArgument for a window that is not this process's or a missing one.
  virtual CGError orderOwnWindowBelow(WindowNumber window, WindowNumber relativeTo) = 0;
  // Asks for any application's window to be stacked just below `relativeTo`, or (0) below every
  // other window of its layer: Success once asked, IllegalArgument for a missing window or
  // `relativeTo` equal to it. The window manager restacks in its own time (the window list shows
  // when) and may refuse.
  virtual CGError orderWindowBelow(WindowNumber window, WindowNumber relativeTo) = 0;
  // Gives a window that the window manager is moving by the pointer (the first button held) the
  // frame `frame` (accessibility coordinates) and lets the move go on from `pointer`, for a manager
  // that holds the size still while it moves a window. Success once asked, IllegalArgument for a
  // missing window.
  virtual CGError setWindowFrameDuringMove(WindowNumber window, const Rect& frame, Point pointer) = 0;
};

}  // namespace platform
