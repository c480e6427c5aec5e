// sim_window_server.h: the window-server area of the simulated desktop: the stack as a window list,
// server-side bounds and properties, synthetic window images, spaces and symbolic hot keys.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include <QColor>
#include <cstdint>
#include <vector>

#include "platform/window_server.h"

namespace platform::sim {

class SimDesktop;

class SimWindowServer final : public WindowServer {
 public:
  explicit SimWindowServer(SimDesktop& desktop) : d_(desktop) {}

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
  // The simulated server keeps every window's own pixels from then on.
  void keepWindowImagesWhole() override;
  bool windowsHaveShadows() override { return true; }  // the simulated desktop draws them
  void releaseKeptImageBuffers() override {}           // the simulated screen keeps no buffers between reads
  void releaseKeptCaptureBuffers() override {}
  void readyScreenPictureBuffer(const Rect&) override {}
  std::shared_ptr<HeldScreenArea> holdScreenArea(const Rect& bounds) override;
  // The first part pictured now, the rest when taken (HeldScreenArea::takeRest), as an X server
  // copies it.
  std::shared_ptr<HeldScreenArea> holdScreenAreaAheadForCuts(const Rect& bounds, const Rect& first) override;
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
  bool isCursorHidden() override;
  CGError obscureCursor() override;
  bool isCursorObscured() override;
  // The mouse moved (not a warp): ends an obscured pointer.
  void mouseMoved();
  CGError setWindowBackgroundBlurRadius(WindowNumber window, int radius) override;
  CGError setOwnWindowOnAllSpaces(WindowNumber window, bool allSpaces) override;
  CGError orderOwnWindowBelow(WindowNumber window, WindowNumber relativeTo) override;
  CGError orderWindowBelow(WindowNumber window, WindowNumber relativeTo) override;
  CGError setWindowFrameDuringMove(WindowNumber window, const Rect& frame, Point pointer) override;

  // The synthetic image of one window at its pixel size (or point size with `nominal`), after
  // `drawings` drawings in it, and its one colour.
  static QImage syntheticImage(WindowNumber number, QSize size, std::uint64_t drawings = 0);
  static QColor syntheticColour(WindowNumber number, std::uint64_t drawings = 0);

  // What a held screen area shows as the background of the program's window `window`
  // (HeldScreenArea::showAsBackground): the darkened picture, null while none does; where the
  // program's own windows cover it (HeldScreenArea::setCovered) and have not uncovered it since,
  // this colour: nothing drawn there.
  QImage backgroundOf(std::uint32_t window) const;
  static constexpr QRgb kBackgroundNotDrawn = 0xffff00ff;
  // Whether the simulated system shows held areas as backgrounds (on at the start): off, as a
  // server without RENDER, the callers paint the pictures themselves.
  void setHeldBackgroundsShown(bool shown);

  // The windows' backgrounds, shared with the held areas that set them.
  struct Backgrounds {
    std::mutex mutex;
    bool shown = true;
    std::map<std::uint32_t, QImage> ofWindow;
  };

 private:
  SimDesktop& d_;
  // Held areas outlive the server: what they picture later asks whether it still is.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::shared_ptr<Backgrounds> backgrounds_ = std::make_shared<Backgrounds>();
  // A held area pictures the screen as it holds it, but reads none of its windows until its pixels
  // are taken (as the window server copies the screen itself): while set, composites count no
  // reads and note the windows they take in. Under the desktop's lock.
  std::vector<WindowNumber>* uncountedReads_ = nullptr;
  // The area's picture now, its windows noted in `windows`, and what counts their reads later.
  QImage pictureForHold(const Rect& area, std::vector<WindowNumber>& windows);
  std::function<void()> readsOfHold(std::vector<WindowNumber> windows);
};

}  // namespace platform::sim
