// x11_window_server.h: the window server over EWMH. The window list is the managed client windows
// front to back, numbered by X window id, with outer frames in accessibility coordinates. Spaces are
// the EWMH desktops (space id = desktop index + 1), shared by all monitors. The space-switching
// symbolic hot keys act when their key is posted (see X11Events). Images come from x11_capture.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/window_server.h"
#include "platform/x11/x11_context.h"

namespace platform::x11 {

class X11WindowServer : public WindowServer {
 public:
  explicit X11WindowServer(Context& context);
  ~X11WindowServer() override;

  std::vector<WindowInfo> windowListCopyWindowInfo(std::uint32_t options, WindowNumber relativeTo) override;
  CGError getWindowBounds(WindowNumber window, Rect& bounds) override;
  CGError getWindowResizeIncrement(WindowNumber window, Size& increment) override;
  CGError getScreenRectForWindow(WindowNumber window, Rect& rect) override;
  CGError copyWindowProperty(WindowNumber window, const std::string& property, PlistValue& value) override;
  CGError getWindowLevel(WindowNumber window, int& level) override;
  CGError getWindowAlpha(WindowNumber window, double& alpha) override;
  std::vector<WindowNumber> copyAssociatedWindows(WindowNumber window) override;
  std::vector<std::vector<WindowNumber>> copyAssociatedWindowsAmong(const std::vector<WindowNumber>& windows) override;
  std::shared_ptr<const void> holdWindowReads() override;
  std::shared_ptr<const void> holdWindowReadsFromFirstList() override;

  QImage windowListCreateImageFromArray(const Rect& bounds, const std::vector<WindowNumber>& windows,
                                        std::uint32_t imageOptions) override;
  QImage windowListCreateImage(const Rect& bounds, std::uint32_t listOptions, WindowNumber window,
                               std::uint32_t imageOptions) override;
  std::vector<QImage> hwCaptureWindowList(const std::vector<WindowNumber>& windows,
                                          std::uint32_t captureOptions) override;
  QImage desktopPicture(std::uint32_t displayId) override;
  bool windowImagesKeptWhole() override;
  void keepWindowImagesWhole() override;
  // Whether a compositing manager holds the screen (which translucent windows need).
  bool compositingManagerRuns();
  // Calls `handler` on the main thread each time a compositing manager takes the screen's selection
  // or lets it go; returns a token (0: the server cannot tell).
  int addCompositorObserver(std::function<void()> handler);
  void removeCompositorObserver(int token);
  // Whether our own redirection keeps the window images whole now.
  bool redirectsWindows() const { return redirecting_.load(); }
  // How many times compositingManagerRuns asked the server.
  std::uint64_t compositorReads() const { return compositorReads_.load(); }
  // The X server draws no shadow of its own; a compositing manager's is outside every window.
  bool windowsHaveShadows() override { return false; }
  void releaseKeptImageBuffers() override;
  void releaseKeptCaptureBuffers() override;
  void readyScreenPictureBuffer(const Rect& bounds) override;
  std::shared_ptr<HeldScreenArea> holdScreenArea(const Rect& bounds) override;
  std::shared_ptr<HeldScreenArea> holdScreenAreaAhead(const Rect& bounds) override;
  std::shared_ptr<HeldScreenArea> holdScreenAreaAheadForCuts(const Rect& bounds, const Rect& first) override;
  std::shared_ptr<HeldScreenArea> holdScreenPartsAhead(const Rect& bounds, const std::vector<Rect>& parts) override;
  std::unique_ptr<WindowContentWatch> watchWindowContents(const std::vector<WindowNumber>& windows) override;

  std::vector<SpaceId> copySpaces(int mask) override;
  int spaceGetType(SpaceId space) override;
  PlistDictionary spaceCopyValues(SpaceId space) override;
  std::vector<SpaceId> copySpacesForWindows(int mask, const std::vector<WindowNumber>& windows) override;
  PlistArray copyManagedDisplaySpaces() override;
  CGError getDisplayForUUID(const std::string& uuid, std::uint32_t& displayId) override;
  Rect getDisplayBounds(std::uint32_t displayId) override;
  void addWindowsToSpaces(const std::vector<WindowNumber>& windows, const std::vector<SpaceId>& spaces) override;
  void removeWindowsFromSpaces(const std::vector<WindowNumber>& windows, const std::vector<SpaceId>& spaces) override;
  CGError managedDisplaySetCurrentSpace(const std::string& displayIdentifier, SpaceId space) override;
  void moveOwnWindowToSpace(WindowNumber window, SpaceId space) override;
  CGError moveWindowsToManagedSpace(const std::vector<WindowNumber>& windows, SpaceId space) override;

  bool isSymbolicHotKeyEnabled(int hotKey) override;
  CGError setSymbolicHotKeyEnabled(int hotKey, bool enabled) override;
  CGError getSymbolicHotKeyValue(int hotKey, SymbolicHotKeyValue& value) override;
  CGError setSymbolicHotKeyValue(int hotKey, const SymbolicHotKeyValue& value) override;

  CGError setCursorHidden(bool hidden) override;
  bool isCursorHidden() override { return cursorHidden_; }
  CGError obscureCursor() override;
  bool isCursorObscured() override { return obscureListener_ != 0; }
  CGError setWindowBackgroundBlurRadius(WindowNumber window, int radius) override;
  CGError setOwnWindowOnAllSpaces(WindowNumber window, bool allSpaces) override;
  CGError orderOwnWindowBelow(WindowNumber window, WindowNumber relativeTo) override;
  CGError orderWindowBelow(WindowNumber window, WindowNumber relativeTo) override;
  CGError setWindowFrameDuringMove(WindowNumber window, const Rect& frame, Point pointer) override;

  // When a posted key press matches an enabled space-switching symbolic hot key, switches the
  // desktop and answers true (the key is then consumed, as the system consumes its shortcut).
  bool handlePostedKey(std::uint16_t keyCode, ModifierFlags flags);

  static WindowInfo infoOf(const WindowFacts& f, const CoordinateSpace& space, const std::string& ownerName,
                           std::uint32_t currentDesktop);

 private:
  struct Symbolic {
    bool enabled = false;
    SymbolicHotKeyValue value;
  };
  Symbolic* symbolic(int hotKey);
  QImage captureOne(WindowNumber window, bool ignoreFraming);
  // The owner name a window's entry shows (the application's name), remembered per pid and class.
  std::string ownerNameOf(const WindowFacts& f);
  std::mutex ownerNamesMutex_;
  std::map<std::pair<int, std::string>, std::string> ownerNames_;

  Context& x_;
  std::map<int, Symbolic> symbolic_;
  // Sends XFixes hide or show when the pointer's visibility (explicit or obscured) changes.
  CGError applyCursorVisibility(bool hidden, bool obscured);
  bool cursorHidden_ = false;
  bool xfixesHidden_ = false;
  int obscureListener_ = 0;  // the raw-input listener that ends the obscured state at the first motion
  // Whether a compositing manager owns the screen's selection, read once and then followed by the
  // selection's owner notices (XFixes) as they arrive, on any thread: the split assist asks it at
  // each hot key. -1 while not followed.
  std::atomic<int> compositorOwned_ = -1;
  std::once_flag compositorWatch_;
  std::atomic<std::uint64_t> compositorReads_ = 0;
  // Selects the selection's owner notices; false without XFixes.
  bool watchCompositorSelection(xcb_atom_t selection);
  xcb_atom_t compositorSelection();
  // Redirects the top-level windows while no compositing manager runs and lets them go while one
  // does (main thread).
  void followCompositor();
  void stopKeepingWindowImagesWhole();
  bool keepingWhole_ = false;
  std::atomic<bool> redirecting_ = false;
  int redirectionListener_ = 0;

  // Held screen areas outliving the backend find it gone through this.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform::x11
