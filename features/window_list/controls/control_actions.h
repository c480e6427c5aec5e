// control_actions.h: what happens when a control of the open list's control row is pushed: the
// three buttons' left and right clicks, the slider and its end buttons, and the refreshes of the
// selected window afterwards.
//
// A push that runs a script hands it to a background queue and returns at once: the keyboard and
// the list never wait for another application (a busy one answers within the 2-second time-out).
// A window whose process owns a media player is sent that player's calls the same way.
// The answer comes back to the main thread, where it counts only while no newer control action
// has been made (the action generation); the window's own accessibility buttons and Zentile's own
// panels are pressed on the main thread. Slider volumes are sent by one background job that always
// sends the latest value, so a drag over a slow application never builds a queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/window_list/controls/control_app_lookup.h"
#include "features/window_list/controls/list_control_hooks.h"
#include "features/window_list/controls/list_controls_model.h"

namespace window_list {

// One of the row's three buttons as the actions use it.
class ControlButtonFace {
 public:
  virtual ~ControlButtonFace() = default;
  virtual bool defaultEnabled() const = 0;
  virtual bool rightEnabled() const = 0;
  virtual bool disableFlag() const = 0;
  virtual void setDisableFlag(bool on) = 0;
  // Shows a click (left or right face) for a push from a key or gesture.
  virtual void runMouseClick() = 0;
  virtual void runRightMouseClick() = 0;
  virtual platform::AXElement buttonElement() const = 0;
  // Names of the application's images ("Pause11Template").
  virtual void setDefaultImage(const std::string& name) = 0;
  virtual bool runningClick() const = 0;
  virtual void updateEnabledTitleImage() = 0;
  // Seconds of system uptime of the last action (the repeated-key check compares with it).
  virtual void setTimestamp(double uptime) = 0;
};

// The row's slider as the actions use it.
class ControlSliderFace {
 public:
  virtual ~ControlSliderFace() = default;
  virtual bool isEnabled() const = 0;
  virtual bool disableFlag() const = 0;
  virtual void setDisableFlag(bool on) = 0;
  virtual double value() const = 0;
  virtual void setValue(double value) = 0;
  virtual double minValue() const { return 0; }
  virtual double maxValue() const { return 100; }
};

// A refresh of the selected window after a control action.
struct WindowListControlRefreshRequest {
  std::uint64_t count = 0;  // the action generation it was made at
  WindowListWindowRecord dict;
  bool button = false;    // button actions read the title again
  bool tracking = false;  // the slider is still being dragged
  bool control = false;   // choose the controls anew afterwards
};

// What the actions need of the list.
class ControlActionHost {
 public:
  virtual ~ControlActionHost() = default;
  virtual bool windowListOpen() const = 0;
  // The selected item's record; null without a selection.
  virtual const WindowListWindowRecord* selectedControlRecord() const = 0;
  // Writes a browser window id found by title into the record (in the list and the shown list).
  virtual void storeChromeID(const WindowListWindowRecord& record, std::int32_t id) = 0;
  // The list still holds the record; and the list's check that drops it when its window is gone.
  virtual bool windowListHolds(const WindowListWindowRecord& record) const = 0;
  virtual void removeWindowListItem(const WindowListWindowRecord& record) = 0;
  virtual WindowListControlFields& controlFields() = 0;
  virtual ControlButtonFace* controlButton(int n) = 0;  // 1 to 3; null while no row shows
  virtual ControlSliderFace* controlSlider() = 0;
  virtual void windowListSetController(const WindowListControlRequest& request) = 0;
  // The periodic image refresh holds off for half a second after this time (wall clock).
  virtual void setWindowListLocalDate(double now) = 0;
  virtual void beep() = 0;
  // Captures the record's window again off the main thread (its title too with `readTitle`) and
  // applies it on the main thread while the same record is selected and the list is open; while
  // `tracking` the lighter apply without a thumbnail. `done` runs on the main thread in every case,
  // after the apply or when it was skipped.
  virtual void refreshControlWindow(const WindowListWindowRecord& record, bool readTitle, bool tracking,
                                    std::function<void()> done) = 0;
};

class ControlActions {
 public:
  ControlActions(ControlActionHost& host, ControlScriptRunner run, WindowListControlHooks* hooks,
                 std::int32_t systemVersion);
  ~ControlActions();

  // A left push of button `n` (1 to 3); `fromKey`: a key or gesture (the button shows the click).
  void pushWindowListControlButton(int n, bool fromKey);
  // A right push of button `n`.
  void rightMousePushWindowListControlButton(int n, bool fromKey);
  // Applies a slider value: the value applied, or -1 when nothing was (see the callers' rules: a
  // result of 0 or more is written back to the slider).
  double changeWindowListControlSlider(double value, bool changed, double deltaValue, bool precise, bool tracking);
  // The slider's end buttons: `right` the right one.
  void pushWindowListControlSliderButton(bool right);
  // Starts a refresh of the selected window for a control action.
  void windowListChangedController(const WindowListControlRefreshRequest& request);

  // ---- state
  std::uint64_t controlActionGeneration() const { return generation_; }
  bool runningWindowListChangedController() const { return runningChanged_; }
  double windowListChangedControllerDate() const { return changedDate_; }
  // Scripts handed to the background and not yet answered.
  int scriptsInFlight() const { return inFlight_; }

 private:
  struct PushScript;
  // A media player's push: its call in place of a script (the mediaPlayer kind); nothing when the
  // button has no such action.
  static std::optional<PushScript> mediaPush(int n, bool right, const WindowListWindowRecord& record);
  // Hands the push to the background queue; its answer comes back to finishScriptPush.
  void sendPush(int n, bool right, const WindowListWindowRecord& record, std::uint64_t started,
                const PushScript& script);
  void finishScriptPush(int n, bool right, const WindowListWindowRecord& record, std::uint64_t started,
                        const PushScript& script, const ControlActionAnswer& answer, bool answered);
  // The fallback of a left push: the window's own button, or an own panel's; true when done.
  bool fallback(int n, const WindowListWindowRecord& record, bool& attempted);
  bool ownPanelAction(int n, const WindowListWindowRecord& record);
  void watchClosedWindow(const WindowListWindowRecord& record);
  void afterAction(int n, const WindowListWindowRecord& record, bool quickRefresh);
  void playPauseImage(ControlButtonFace& b, bool playing, bool redraw);
  std::optional<PushScript> scriptFor(int n, bool right, const WindowListWindowRecord& record) const;
  // A volume script for `identifier` as a sender (true when the application took the volume).
  std::function<bool()> scriptSender(const std::string& identifier, ControlActionScript script) const;
  void sendVolume(const std::string& target, std::function<bool()> send, double before);
  double sliderSuccess(const WindowListWindowRecord& record, double applied, bool tracking);
  std::optional<double> scroll(const WindowListWindowRecord& record, double value, double delta, bool precise,
                               bool changed, double before);

  ControlActionHost& host_;
  ControlScriptRunner run_;
  WindowListControlHooks* hooks_;
  std::int32_t systemVersion_;
  std::uint64_t generation_ = 0;
  bool runningChanged_ = false;
  double changedDate_ = 0;
  int inFlight_ = 0;
  struct VolumeJob;
  std::shared_ptr<VolumeJob> volume_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace window_list
