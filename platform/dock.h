// dock.h: the Dock and the system features it runs: its side and pinning, auto-hide (setting it
// changes the screens' visible frames a little later), its rectangle, its hot-corner actions,
// Dock notifications (Mission Control, application windows, the Dashboard), and the state of
// Mission Control and Stage Manager with change notifications on the main queue. Where there is no
// Dock the calls answer as the platform does with the feature off: failure, nothing changed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/geometry.h"
#include "platform/keys.h"

namespace platform {

// The Dock's side (the platform's numbers): 3 is left, which puts the Stage Manager strip right.
enum class DockOrientation : int { Top = 1, Bottom = 2, Left = 3, Right = 4 };
enum class DockPinning : int { Ignore = 0, Start = 1, Middle = 2, End = 3 };

enum class ScreenCorner : int { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

// The Dock's own hot-corner actions (the platform's numbers).
enum class DockCornerAction : int {
  None = 1,
  MissionControl = 2,
  ApplicationWindows = 3,
  Desktop = 4,
  StartScreenSaver = 5,
  DisableScreenSaver = 6,
  Dashboard = 7,
  PutDisplayToSleep = 10,
  Launchpad = 11,
  NotificationCenter = 12,
  LockScreen = 13,
  QuickNote = 14,
};

struct DockCornerSetting {
  DockCornerAction action = DockCornerAction::None;
  ModifierFlags modifiers = 0;
  bool operator==(const DockCornerSetting&) const = default;
};

enum class DockNotification {
  MissionControlDidChange,  // Mission Control shown or dismissed
  StageManagerDidChange,    // "GloballyEnabled" or "AutoHide" of the window manager changed
  DockDidChange,            // side, pinning, auto-hide or size changed
};

class Dock {
 public:
  virtual ~Dock() = default;
  virtual bool present() = 0;
  virtual DockOrientation orientation() = 0;
  virtual DockPinning pinning() = 0;
  virtual bool autoHideEnabled() = 0;
  // False (nothing changes) when there is no Dock to ask.
  virtual bool setAutoHideEnabled(bool enabled) = 0;
  // The Dock's rectangle in accessibility coordinates; the zero rectangle when hidden or absent.
  virtual Rect dockRect() = 0;
  // The rectangle the Dock takes while it shows, also while it hides automatically (then the size
  // it comes out with), in accessibility coordinates; the zero rectangle when there is no Dock.
  virtual Rect shownDockRect() = 0;

  virtual DockCornerSetting exposeCornerAction(ScreenCorner corner) = 0;
  virtual bool setExposeCornerAction(ScreenCorner corner, const DockCornerSetting& setting) = 0;
  // Sends a Dock notification by name ("com.apple.expose.awake", "com.apple.expose.front.awake",
  // "com.apple.showdesktop.awake", "com.apple.dashboard.awake"); false when not sent.
  virtual bool sendNotification(const std::string& name) = 0;

  // Whether the system has Mission Control and Stage Manager at all (X11 has neither): the
  // settings pages offer their controls only where they exist.
  virtual bool missionControlAvailable() = 0;
  virtual bool stageManagerAvailable() = 0;

  virtual bool missionControlActive() = 0;
  // Stage Manager on ("GloballyEnabled") and its strip hidden ("AutoHide").
  virtual bool stageManagerEnabled() = 0;
  virtual bool stageManagerStripHidden() = 0;

  // Returns a token for removeObserver; handlers run on the main queue.
  virtual int addObserver(DockNotification notification, std::function<void()> handler) = 0;
  virtual void removeObserver(int token) = 0;
};

}  // namespace platform
