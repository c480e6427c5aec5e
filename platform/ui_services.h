// ui_services.h: user-interface services of the system that are not our own widgets: the beep,
// sounds from files, modal alerts with a suppression box and notices, open and save panels, the
// status-bar item and its place's coming and going, the appearance and its changes, the
// accessibility display options, Mouse Keys and Sticky Keys, the function-key usage type, and text
// input sources. Popovers and our own panels are Qt widgets of ui/ and need no platform call. Tests
// script the answers of alerts and panels.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QRect>

#include "platform/geometry.h"

class QMenu;

namespace platform {

// A sound loaded from a file.
class Sound {
 public:
  virtual ~Sound() = default;
  virtual void setVolume(float volume) = 0;  // 0 to 1
  virtual float volume() const = 0;
  virtual bool play() = 0;  // false when it could not start
  virtual void stop() = 0;
  virtual bool isPlaying() const = 0;
};

enum class AlertStyle { Warning, Informational, Critical };

// Closes an alert from code while it runs, as closed unanswered: a message whose reason has gone
// (the tray that was missing has started). The caller makes one and puts it in the request; the
// backend attaches its close while the alert shows. Closed before it shows, the alert never does.
// Main thread only.
class AlertCloser {
 public:
  void close() {
    closed_ = true;
    if (close_) close_();
  }
  bool closed() const { return closed_; }
  // For the backend: `close` runs at close() until detached.
  void attach(std::function<void()> close) { close_ = std::move(close); }
  void detach() { close_ = nullptr; }

 private:
  std::function<void()> close_;
  bool closed_ = false;
};

struct AlertRequest {
  AlertStyle style = AlertStyle::Warning;
  std::string messageText;
  std::string informativeText;
  std::vector<std::string> buttons;  // first is the default; none: one "OK" button
  bool showsSuppressionButton = false;
  std::string suppressionTitle;  // empty: the system's own text
  // False for a message the user did not ask for (one at start-up): it shows without taking the
  // focus from the user's window, stays out of task bars, and is modeless: the alert returns at
  // once (answering as closed unanswered, the person's answer told nobody), every other window of
  // the program keeps its input while it stands, and it closes unanswered as the program ends. On
  // X11, while one of the program's own windows has the focus (an open window list), it waits for
  // the user's window to have it back: a manager would hand it the focus.
  bool takesFocus = true;
  // The button Escape answers, as a Cancel button does (an index into `buttons`); -1: none.
  int escapeButton = -1;
  // Raised above every other window and given the focus as it opens, also over another program's
  // window that has it (the settings application asking for this answer).
  bool opensInFront = false;
  // Null: only the user closes it.
  std::shared_ptr<AlertCloser> closer;
};

// The first button answers 1000, the second 1001, and so on; closed unanswered, the escape button's, or 0.
inline constexpr int kAlertFirstButtonReturn = 1000;

struct AlertResponse {
  int button = kAlertFirstButtonReturn;
  bool suppressed = false;
};

struct OpenPanelRequest {
  std::string title, prompt, message;
  std::string directory;
  std::vector<std::string> allowedExtensions;  // empty: any
  bool canChooseFiles = true;
  bool canChooseDirectories = false;
  bool allowsMultipleSelection = false;
};

struct SavePanelRequest {
  std::string title, prompt, message;
  std::string directory;
  std::string fileName;
  std::vector<std::string> allowedExtensions;
};

// The menu-bar status item.
class StatusItem {
 public:
  virtual ~StatusItem() = default;
  virtual void setImage(const QImage& image) = 0;
  virtual void setTitle(const std::string& title) = 0;
  virtual void setToolTip(const std::string& text) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual bool isVisible() const = 0;
  // Whether the system has a place for the item now. On X11 that is a tray on the display: without
  // one the item waits, and shows as soon as a tray starts.
  virtual bool hasPlace() const = 0;
  // Whether the item shows on the screen now: placed, and its place shown too. On X11 a tray may
  // hold the icon in a panel that is hidden (fluxbox's toolbar), or leave it of no size.
  virtual bool isShown() const = 0;
  // The item's frame in screen coordinates (zero when not shown).
  virtual Rect frame() const = 0;
  // Called on the main queue when the item is clicked (the button number and modifier flags).
  virtual void setClickHandler(std::function<void(int button, std::uint64_t modifierFlags)> handler) = 0;
  // The menu the item opens (not owned; it must outlive the item or be replaced first); null: none.
  virtual void setMenu(QMenu* menu) = 0;
  virtual QMenu* menu() const = 0;
};

struct Appearance {
  bool dark = false;
  bool highContrast = false;
  std::uint32_t accentColor = 0xFF007AFF;     // ARGB
  std::uint32_t highlightColor = 0xFFB3D7FF;  // ARGB
  bool operator==(const Appearance&) const = default;
};

struct AccessibilityDisplayOptions {
  bool increaseContrast = false;
  bool reduceTransparency = false;
  bool reduceMotion = false;
  bool differentiateWithoutColor = false;
  bool invertColors = false;
  bool operator==(const AccessibilityDisplayOptions&) const = default;
};

struct InputSource {
  std::string identifier;  // e.g. "com.apple.keylayout.US"
  std::string localizedName;
  bool selectable = true;
  bool operator==(const InputSource&) const = default;
};

class UiServices {
 public:
  virtual ~UiServices() = default;

  virtual void beep() = 0;
  // Nothing when the file cannot be loaded.
  virtual std::shared_ptr<Sound> loadSound(const std::string& path) = 0;

  // Runs a modal alert (a nested run-loop pass in the modal-panel mode) and answers the choice; one
  // its closer closes answers as closed unanswered (the escape button's, or 0). A request that does
  // not take the focus shows modeless instead and returns at once (see `takesFocus`).
  virtual AlertResponse runModalAlert(const AlertRequest& request) = 0;
  // Shows a message the user did not ask for (one at start-up) as a notification does, and
  // returns at once: it blocks no other window, never takes the focus (a click answers it, the
  // keys stay where they are), shows above the normal windows, and stays until it is answered or
  // its closer closes it. The request's `takesFocus` and `opensInFront` are not read.
  virtual void showNotice(const AlertRequest& request) = 0;
  // The chosen paths, nothing when cancelled.
  virtual std::optional<std::vector<std::string>> runOpenPanel(const OpenPanelRequest& request) = 0;
  virtual std::optional<std::string> runSavePanel(const SavePanelRequest& request) = 0;

  virtual std::shared_ptr<StatusItem> createStatusItem() = 0;
  // Calls `handler` on the main queue whenever the place for status items may have come or gone
  // (on X11: a tray took the display's tray selection, or its owner went), so that a wait for one
  // needs no looks; a token for removeStatusItemPlaceObserver. Once this returns, every later
  // change is told.
  virtual int addStatusItemPlaceObserver(std::function<void()> handler) = 0;
  virtual void removeStatusItemPlaceObserver(int token) = 0;

  // The change count of the system's drag pasteboard: it grows whenever a drag puts new data on it,
  // so a press that sees the same count at its release started no drag of data.
  virtual long dragPasteboardChangeCount() = 0;

  virtual Appearance appearance() = 0;
  virtual AccessibilityDisplayOptions accessibilityDisplayOptions() = 0;
  // Called on the main queue when the appearance or the display options change; returns a token.
  virtual int addAppearanceObserver(std::function<void()> handler) = 0;
  virtual void removeAppearanceObserver(int token) = 0;

  // Whether windows can be drawn translucent over what lies beneath (a compositing manager runs);
  // without it a see-through panel has to be shaped to what it draws.
  virtual bool translucentWindowsAvailable() = 0;
  // Called on the main queue when that changes (a compositing manager started or ended); returns a
  // token.
  virtual int addTranslucencyObserver(std::function<void()> handler) = 0;
  virtual void removeTranslucencyObserver(int token) = 0;
  // Readies one of our own opaque windows to be cut to an outline by its mask, so the parts cut
  // away show what lies beneath even where nothing composites the screen. Done when it returns.
  virtual void prepareCutOutWindow(std::uint32_t windowNumber) = 0;
  // Gives one of our own windows `picture` (its size in device pixels, in the window's own format:
  // premultiplied ARGB for a see-through window, else RGB) as what the window server shows in it
  // wherever the program has not drawn, so that from the moment it next maps it shows that picture
  // instead of nothing until the program hears of the map and paints. A null picture takes it away:
  // later exposures are the program's alone. Sent in order with the toolkit's own requests (the map
  // among them); nothing for a picture not of the window's format.
  virtual void setOwnWindowPicture(std::uint32_t windowNumber, const QImage& picture) = 0;
  // As setOwnWindowPicture, but the window server keeps a copy of its own of a picture drawn on the
  // canvas below, so that the canvas may be drawn over or let go while the window waits to map;
  // copied when it returns.
  virtual void setOwnWindowPictureKept(std::uint32_t windowNumber, const QImage& picture) = 0;
  // An image of `size` (device pixels) in `format` to draw such a picture in: memory the window
  // server reads without a copy where it can, kept for the next picture (so drawing one touches no
  // fresh pages), a plain image elsewhere. Its pixels are left as they were; one picture at a time
  // (the next canvas is the same memory). Main thread.
  virtual QImage ownWindowPictureCanvas(const QSize& size, QImage::Format format) = 0;
  // Lets the canvas's memory go; the next canvas is made anew. An image of the canvas still alive
  // keeps its memory until it goes. Main thread.
  virtual void releaseOwnWindowPictureCanvas() = 0;
  // Maps one of our own windows shown past the window manager at once, at `frame` (device pixels on
  // the screen), ahead of the toolkit's show of it, which then finds it mapped: that show asks the
  // server a question before its own map request, which a panel waiting to be seen need not wait
  // for. Sent in order with the toolkit's requests (after a picture given); done when it returns.
  // Not for a window a manager takes: what the show tells a manager must come before the map.
  virtual void mapOwnWindowAhead(std::uint32_t windowNumber, const QRect& frame) = 0;
  // Stacks one of our own windows shown past the window manager just below `above`, another such
  // window of ours, in order with the toolkit's requests: a hidden one then maps in that place, under
  // `above` from its first moment instead of raised over it first. Nothing for a window of ours a
  // manager takes (its stacking is the manager's) or for either number 0.
  virtual void placeOwnWindowBelow(std::uint32_t windowNumber, std::uint32_t above) = 0;
  // Lets one of our own windows shown past the window manager take the pointer only within
  // `region` (rectangles in the window's own device pixels, y down); clicks elsewhere on it reach
  // the windows beneath, as on a window that ignores the mouse. An empty region takes none. Sent in
  // order with the toolkit's requests; nothing for number 0. A window a manager frames keeps its
  // frame's input: only one past the manager lets clicks through to the windows beneath.
  virtual void setOwnWindowInputRegion(std::uint32_t windowNumber, const std::vector<QRect>& region) = 0;
  // Gives one of our own windows the part of a panel of this program: kept out of task bars, pagers
  // and the manager's focus cycling, as a utility window or, for a message the user did not ask
  // for, a notification. Called before each showing too: a manager drops the states of a window it
  // unmaps.
  virtual void markOwnPanelWindow(std::uint32_t windowNumber, bool notification) = 0;
  // Calls `handler` once on the main queue when the window manager has taken one of our own windows
  // just shown (mapped it as a normal window), so that what a manager placing new windows itself
  // overrode can be asked for again. Never called where no manager takes the window: one shown past
  // the manager, one that went or that the manager did not take within some seconds.
  virtual void whenManagerHasWindow(std::uint32_t windowNumber, std::function<void()> handler) = 0;
  virtual bool mouseKeysEnabled() = 0;
  virtual bool stickyKeysEnabled() = 0;
  // What the fn key does: 0 nothing, 1 change input source, 2 show emoji, 3 start dictation.
  virtual int functionKeyUsageType() = 0;
  // Whether the keyboard's fn key reaches programs as a modifier of its own (X11's keyboards never
  // report it: the key is handled inside the keyboard).
  virtual bool reportsFunctionKey() = 0;

  virtual std::vector<InputSource> inputSources() = 0;
  virtual InputSource currentInputSource() = 0;
  virtual bool selectInputSource(const std::string& identifier) = 0;
  // Shows or hides the keyboard viewer.
  virtual bool setKeyboardViewerVisible(bool visible) = 0;

  // Key appearance of one of Zentile's own windows (by its window number): whether it is drawn as
  // the key window, and making it so when it became key without the look (false when the window is
  // not one that can be shown as key).
  virtual bool ownWindowHasKeyAppearance(std::uint32_t windowNumber) = 0;
  virtual bool acquireOwnWindowKeyAppearance(std::uint32_t windowNumber) = 0;
  // One of our own windows shown past the window manager had the keyboard and was just hidden. No
  // manager hands the keyboard on for a window it never took, and one that waits for a click
  // leaves it to no window: it goes back to the window the manager names active (unless the
  // manager or a switch asked for meanwhile gave it to a window already). Also told of a managed
  // window of ours that may have had it: where the manager still names one of ours that is gone,
  // the person's frontmost window gets the keyboard.
  virtual void ownWindowLeftKeyboard(std::uint32_t windowNumber) = 0;
  // Whether one of our own windows shows on the screen: mapped with every window it lies in, and
  // more than a pixel wide and high.
  virtual bool ownWindowShown(std::uint32_t windowNumber) = 0;
};

}  // namespace platform
