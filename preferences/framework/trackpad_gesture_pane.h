// trackpad_gesture_pane.h: the trackpad-gesture page an overlay's section has (the window list's,
// the desktop windows'): one switch for all of the overlay's trackpad gestures and one for each,
// and cautions that depend on the system's own trackpad gesture settings. Those are read (never
// written) from the system's global settings domain, a foreign domain of the settings store; this
// system has none, so every one reads as off and the page says so. While the page shows with the gestures on it reads them again every half
// second on a runtime timer, so the cautions follow a change made outside. Main thread.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.h"
#include "platform/runtime.h"
#include "preferences/framework/pane_base.h"

namespace preferences {

// What differs between the sections' pages: the settings keys and the page's own texts.
struct TrackpadGesturePageSpec {
  std::string masterKey;                  // the switch of all gestures
  std::array<std::string, 6> switchKeys;  // zoom, rotate, swipe up, down, left, right
  core::TextKey description, enable;
  std::array<core::TextKey, 6> switchTitles;
  core::TextKey systemSettingsAbsent;
};

class PTrackpadGestureViewController : public PViewController {
  Q_OBJECT

 public:
  // The domain the system keeps its trackpad settings in.
  static constexpr const char* kSystemSettingsDomain = "NSGlobalDomain";

  PTrackpadGestureViewController(std::string className, QString title, TrackpadGesturePageSpec spec,
                                 QWidget* parent = nullptr);
  ~PTrackpadGestureViewController() override;

  // Where the system's values are read; read only (tests give one of their own).
  std::shared_ptr<platform::SettingsStore> systemDefaults;

  // Mirror of the master switch; its setter starts and stops the refresh timer.
  std::optional<bool> flagTrackpadGesture() const { return enabled_; }
  void setFlagTrackpadGesture(std::optional<bool> value);

  // The system's values as last read; absent ones read as off and 0.
  bool trackpadPinchGesture() const { return pinch_; }
  bool trackpadRotateGesture() const { return rotate_; }
  std::int64_t trackpadThreeFingerVertSwipeGesture() const { return vertical_; }
  std::int64_t trackpadThreeFingerHorizSwipeGesture() const { return horizontal_; }
  const QString& trackpadGesturePinchCautionString() const { return pinchCaution_; }
  const QString& trackpadGestureRotateCautionString() const { return rotateCaution_; }
  const QString& trackpadGestureSwipeUpDownCautionString() const { return upDownCaution_; }
  const QString& trackpadGestureSwipeLeftRightCautionString() const { return leftRightCaution_; }

  // Coming on screen: reads the system's values, announces each, and starts the timer while the
  // switch is on. Going away: stops it.
  void viewWillAppear() override;
  void viewWillDisappear();
  // The timer's action: reads again, announcing only what changed.
  void timerTrackpad();
  bool trackpadTimerRunning() const { return trackpadTimer_ != nullptr; }

  std::vector<QCheckBox*> gestureSwitches;  // zoom, rotate, swipe up, down, left, right
  QLabel* pinchCautionLabel = nullptr;
  QLabel* rotateCautionLabel = nullptr;
  QLabel* swipeUpDownCautionLabel = nullptr;
  QLabel* swipeLeftRightCautionLabel = nullptr;
  QLabel* systemSettingsAbsentLabel = nullptr;

 signals:
  // A property's value was set (named as the property), changed or not.
  void propertyAnnounced(const QString& name);

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  struct SystemValues {
    bool pinch = false, rotate = false;
    std::int64_t vertical = 0, horizontal = 0;
    bool anyPresent = false;
  };
  SystemValues readSystemValues() const;
  QString upDownCautionFor(std::int64_t vertical) const;
  void announce(const char* name);
  void startTimer();
  void stopTimer();
  void updateCautionLabels(bool anyPresent);

  std::optional<bool> enabled_;
  bool pinch_ = false, rotate_ = false;
  std::int64_t vertical_ = 0, horizontal_ = 0;
  QString pinchCaution_, rotateCaution_, upDownCaution_, leftRightCaution_;
  bool isVisible_ = false;
  std::shared_ptr<platform::Timer> trackpadTimer_;
  std::shared_ptr<platform::SettingsStore::Subscription> enabledBinding_;
};

// The system cautions' texts, which every section's page shows.
std::vector<core::TextKey> trackpadCautionTextKeys();

}  // namespace preferences
