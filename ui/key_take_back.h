// key_take_back.h: KeyTakeBack, how a panel whose keys are its interface (the window list, the
// previous-window switcher, the desktop-windows overlay, the tweak overlay, the stage switch panel)
// keeps the keyboard while it is open: another window taking it gets it only for a moment, a modal
// window of Zentile's closes the panel instead, and a window fighting for the keyboard gets it back
// at most twice a second: a loss within half a second of the last take-back is answered once that
// half second is over. No keyboard grab is taken: keys reach the panel only while it has the focus.
// The owning controller calls it from its panel's resign-key handler, main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace core {
class OwnWindow;
}

namespace ui {

class KeyTakeBack {
 public:
  struct Check {
    // The panel while it is still to be key (its feature open, the panel shown); null: nothing to
    // take back.
    std::function<core::OwnWindow*()> panel;
    // A modal window of Zentile's has the keyboard: the feature closes its panel.
    std::function<void(core::OwnWindow&)> closeForModal;
    // Another window of Zentile's keeps the keyboard on purpose (optional).
    std::function<bool()> leaveKey;
    // Runs once the panel was made key again (optional).
    std::function<void()> tookBack;
    // Runs when a loss waits for the end of the quiet time (optional).
    std::function<void()> waits;
  };

  KeyTakeBack() = default;
  KeyTakeBack(const KeyTakeBack&) = delete;
  KeyTakeBack& operator=(const KeyTakeBack&) = delete;

  // The panel lost the keyboard: the check runs 0.15 s later while Zentile is the active
  // application (its own window's activation settles first), else 0.05 s later.
  void panelDidResignKey(std::int32_t ownPid, Check check);
  // The panel was shown and made key afresh: its next loss is taken back without the quiet time,
  // and a loss of the last showing still waiting for the quiet time to end is dropped.
  void forget() {
    date_.reset();
    ++showing_;
    waiting_ = false;
  }
  // When the panel was last made key again (uptime); none since the last forget.
  std::optional<double> date() const { return date_; }

  static constexpr double kActiveWait = 0.15, kInactiveWait = 0.05, kQuiet = 0.5;

 private:
  void run(const Check& check);

  std::optional<double> date_;
  std::uint64_t showing_ = 0;  // counts the forgets, so a wait of an earlier showing does nothing
  bool waiting_ = false;       // a loss waits for the end of the quiet time
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace ui
