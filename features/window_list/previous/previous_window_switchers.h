// previous_window_switchers.h: PreviousWindowSwitchers, the window list's two previous-window
// switchers: the direct switch with its key repeat, and the thumbnail switcher with its waiting,
// monitors, keys, stepping and its panel's closings; and the hot corners' candidates. It owns their
// timers, monitors and flags and the candidates (their records and the list model over them); a
// list that opens in a switcher's place gathers its own and takes over only the selected window.
// PreviousWindowHost is what the switchers need of the list's controller. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/controllers/window_list.h"
#include "core/spaces/spaces.h"
#include "features/window_list/gathering/active_window.h"
#include "features/window_list/gathering/window_list_record.h"
#include "features/window_list/order/list_rebuild.h"
#include "platform/events.h"
#include "platform/geometry.h"
#include "platform/hot_keys.h"
#include "platform/runtime.h"

namespace app {
struct ShellServices;
}
namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}

namespace window_list {

class WindowListPanels;

// Who asks a previous-window switcher or the favourite: a hot key (press or release), a double
// press, the status menu or the controller itself; a retry carries the first call's generation.
struct SwitcherSender {
  enum class Kind { HotKey, Number, Menu, Controller } kind = Kind::Controller;
  std::optional<platform::HotKeyEvent> hotKey;
  std::optional<std::uint64_t> generation;  // set on a retry
  int retryCount = 0;
  static SwitcherSender of(const platform::HotKeyEvent& e) { return {Kind::HotKey, e, std::nullopt, 0}; }
  static SwitcherSender ofKind(Kind kind) { return {kind, std::nullopt, std::nullopt, 0}; }
};

class PreviousWindowHost {
 public:
  virtual ~PreviousWindowHost() = default;
  virtual const app::ShellServices* shell() const = 0;
  virtual std::string home() const = 0;
  // The screen an opening runs on (-1: none), and the frontmost window it found, forgotten.
  virtual void setOpeningScreen(std::int32_t screenID) = 0;
  virtual void forgetOpeningFrontmostWindow() = 0;
  // When the latest opening began (wall clock).
  virtual double openingDate() const = 0;
  virtual void setOpeningDate(double date) = 0;
  // The list's background panels and the list panel, closed before a switcher acts.
  virtual void closeListBackground() = 0;
  virtual void closeListPanel() = 0;
  // Stops the retry timers of an earlier switch.
  virtual void stopWindowChangeTimers() = 0;
  struct Switched {
    platform::Rect rect;  // the window's frame; the zero rectangle when nothing was switched to
    std::int32_t number = 0;
  };
  // Switches to the record's window and closes the panels the way that suits the switch.
  virtual Switched switchToWindow(const WindowListWindowRecord& record) = 0;
  // The open list's keys: whether it hears them itself, its hot key set aside, a key handed to it.
  virtual bool listHearsKeys() const = 0;
  virtual void unregisterListHotKey(const std::string& identifier) = 0;
  virtual bool listKeyDown(const platform::Event& event) = 0;
  // The keyboard taken whole by an opening, shared with the list.
  virtual bool keyboardGrabbed() const = 0;
  virtual void setKeyboardGrabbed(bool grabbed) = 0;
  // Gives the keyboard back if the list or a switcher took it (once the window switched to has the
  // focus after a switch).
  virtual void releaseKeyboard() = 0;
  // The tweak overlay's or the pointer-warp control's panel shows: a switcher does not act then.
  virtual bool otherPanelShows() const = 0;
  // The switcher's panel is shown and made key afresh: the list's key take-back starts anew.
  virtual void forgetMakeKeyDate() = 0;
  // Opens the list in the switcher's place.
  virtual void openListInSwitcherPlace() = 0;
  // Runs `close` once the space has changed, at the latest at the tenth look; `slot` holds the watch.
  virtual void watchSpaceChange(std::shared_ptr<platform::Timer>& slot, std::function<void()> close) = 0;
};

class PreviousWindowSwitchers {
 public:
  PreviousWindowSwitchers(PreviousWindowHost& host, core::Model& model, settings::PreferencesController& prefs,
                          WindowListPanels& panels);
  ~PreviousWindowSwitchers();
  PreviousWindowSwitchers(const PreviousWindowSwitchers&) = delete;
  PreviousWindowSwitchers& operator=(const PreviousWindowSwitchers&) = delete;

  // ---- the direct switch
  // Its hot key: a press switches and, held, repeats at the key-repeat rate.
  void hotKeyPreviousWindow(const SwitcherSender& sender);
  // `code`: kSenderHotCornerPreviousWindow, kSenderPreviousWindowHotKey or …Repeat.
  void switchToPreviousWindow(std::int32_t code);
  // The hot corner's switch.
  void switchToPreviousWindow(const platform::Event& mouseEvent);
  bool repeatRunning() const { return repeatTimer1_ != nullptr || repeatTimer2_ != nullptr; }

  // ---- the thumbnail switcher
  // Opens it, or steps it while it shows.
  void showWindowListPreviousWindow(const SwitcherSender& sender);
  void executeWindowListPreviousWindow();
  // -1 back, 0 forward with the end setting, 1 forward wrapping, 2 the one after next.
  void selectNextWindowListPreviousWindow(std::int32_t direction);
  bool windowListPreviousWindowKeyDown(const platform::Event& event);
  bool keyMonitorInstalled() const { return keyMonitor_ != 0; }
  bool waiting() const { return timer_ != nullptr; }
  // The list opened in the switcher's place (its conditions and hot key are the switcher's).
  bool listInSwitcherPlace() const { return listInPlace_; }
  void setListInSwitcherPlace(bool on) { listInPlace_ = on; }
  // The switcher's selected window that the list opening in its place selects (0: none).
  std::int64_t selectedWindowID() const { return selectedWindowID_; }
  void setSelectedWindowID(std::int64_t windowID) { selectedWindowID_ = windowID; }

  // ---- the panel's closings
  // After a switch on a shown space: its fade, with its count strip and icon panels.
  void closeWithFadeOut();
  // After a switch to another space: closed once the space has changed.
  void startCloseSpaceChangeTimer();
  // Closes the panel when it shows, else runs its tear-down itself.
  void closePanel();
  // The tear-down as the panel closes.
  void willClose();

  // ---- the hot corners' candidates
  bool hotCornerFlag() const { return hotCornerFlag_; }
  void setHotCornerFlag(bool on);
  // The hot corner's state forgotten at the start.
  void resetHotCorner();
  void updateCandidates(std::size_t limit, bool afterSwitch);
  // The user's window as the corner's last gathering of candidates read it, stamped again as just
  // used, once: a list the corner opens starts from it (nothing: none read, or it has gone).
  std::optional<ActiveWindowRecord> takeCornerActiveWindow();
  std::vector<app::PreviousWindowCandidate> candidates() const;
  void selectCandidate(std::size_t index);
  // The switcher's candidates as its panel shows them, and the selected one (none: no selection).
  const ListModel& candidateList() const { return candidates_; }
  const WindowListItem* selectedCandidate() const { return candidates_.selectedItem(); }

 private:
  // The candidates with `limit`, the first selected.
  void updateCandidateArray(std::size_t limit, const std::optional<ActiveWindowRecord>& active,
                            const std::vector<MyMethod::ManagedSpaceRecord>& spaces);
  void clearCandidates();
  bool busy() const;
  void stopRepeat();
  void timerRepeat1(platform::Timer& timer, const std::string& identifier);
  // Closes the list's and the switcher's panels and the preview before a switcher acts.
  void clearGround();
  // The run's start on the main display's current space: the ground cleared and the list marked
  // running, the spaces read for it; nothing, with a beep, while they are switching.
  std::optional<std::vector<MyMethod::ManagedSpaceRecord>> startRun();
  // The three monitors of the open switcher.
  void addMonitors();
  void removeMonitors();
  void timerWaiting(platform::Timer& timer, bool& skip);
  // Shows the thumbnail panel over the gathered candidates.
  void showPanel();
  void monitoredEvent(const platform::Event& e, bool local);
  void stopCloseAnimation();

  PreviousWindowHost& host_;
  core::Model& model_;
  settings::PreferencesController& prefs_;
  WindowListPanels& panels_;

  std::shared_ptr<platform::Timer> repeatTimer1_, repeatTimer2_, timer_;
  std::uint64_t hotKeyGeneration_ = 0;
  bool timerSkip_ = false;
  int globalMonitor_ = 0, localMonitor_ = 0, keyMonitor_ = 0;
  bool listInPlace_ = false;
  bool hotCornerFlag_ = false;
  std::int64_t selectedWindowID_ = 0;
  // The application and window the corner's last gathering took as the user's (pid, number).
  std::optional<std::pair<std::int32_t, std::int32_t>> cornerActive_;
  // The gathered candidates; the model's items point into the records.
  std::vector<WindowListWindowRecord> candidateRecords_;
  ListModel candidates_;
  std::shared_ptr<platform::Timer> closeAnimation_, closeSpaceChangeTimer_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace window_list
