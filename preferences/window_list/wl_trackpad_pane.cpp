// wl_trackpad_pane.cpp: see wl_trackpad_pane.h.
#include "preferences/window_list/wl_trackpad_pane.h"

#include <QPointer>
#include <QVBoxLayout>
#include <array>

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "preferences/framework/setting_binding.h"

namespace preferences {

using platform::PlistValue;

namespace {

using core::TextKey;

// clang-format off
constexpr TextKey kTrackpadPinchCaution{"trackpadPinchCautionString"};
constexpr TextKey kTrackpadPinchCaution1300{"trackpadPinchCautionString1300"};
constexpr TextKey kTrackpadRotateCaution{"trackpadRotateCautionString"};
constexpr TextKey kTrackpadRotateCaution1300{"trackpadRotateCautionString1300"};
constexpr TextKey kTrackpadSwipeCaution1{"trackpadSwipeCaution1String"};
constexpr TextKey kTrackpadSwipeCaution1_1300{"trackpadSwipeCaution1String1300"};
constexpr TextKey kTrackpadSwipeCaution2{"trackpadSwipeCaution2String"};
constexpr TextKey kTrackpadSwipeCaution2_1300{"trackpadSwipeCaution2String1300"};
constexpr TextKey kTrackpadDescription{"descriptionString_PWLTrackpadGestureViewController"};
constexpr TextKey kTrackpadEnable{"enableString_PWLTrackpadGestureViewController"};
constexpr TextKey kTrackpadZoomInOut{"zoomInOutString_PWLTrackpadGestureViewController"};
constexpr TextKey kTrackpadRotate{"rotateString_PWLTrackpadGestureViewController"};
constexpr TextKey kTrackpadSwipeUp{"swipeUpString_PWLTrackpadGestureViewController"};
constexpr TextKey kTrackpadSwipeDown{"swipeDownString_PWLTrackpadGestureViewController"};
constexpr TextKey kTrackpadSwipeLeft{"swipeLeftString_PWLTrackpadGestureViewController"};
constexpr TextKey kTrackpadSwipeRight{"swipeRightString_PWLTrackpadGestureViewController"};
constexpr TextKey kTrackpadSystemSettingsAbsent{"systemSettingsAbsentString_PWLTrackpadGestureViewController"};
// clang-format on

constexpr const char* kTrackpadPinchKey = "com.apple.trackpad.pinchGesture";
constexpr const char* kTrackpadRotateKey = "com.apple.trackpad.rotateGesture";
constexpr const char* kTrackpadVerticalKey = "com.apple.trackpad.threeFingerVertSwipeGesture";
constexpr const char* kTrackpadHorizontalKey = "com.apple.trackpad.threeFingerHorizSwipeGesture";

constexpr double kTrackpadRefreshInterval = 0.5;

bool wlTrackpadNewTexts() { return MyMethod::systemVersion() >= MyMethod::kSystemVersion13; }

QString wlTrackpadText(const TextKey& older, const TextKey& newer) {
  return QString::fromStdString(core::localizedString(wlTrackpadNewTexts() ? newer : older));
}
QString wlTrackpadText(const TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

}  // namespace

PWLTrackpadGestureViewController::PWLTrackpadGestureViewController(QString title, QWidget* parent)
    : PViewController("PWLTrackpadGestureViewController", std::move(title), parent) {
  // Read only and not watched: the page's own timer is the one poll, and only while it is needed.
  platform::SettingsStore::Options options;
  options.readOnly = true;
  options.watch = false;
  systemDefaults = platform::SettingsStore::open(kSystemSettingsDomain, options);

  pinchCaution_ = wlTrackpadText(kTrackpadPinchCaution, kTrackpadPinchCaution1300);
  rotateCaution_ = wlTrackpadText(kTrackpadRotateCaution, kTrackpadRotateCaution1300);
  leftRightCaution_ = wlTrackpadText(kTrackpadSwipeCaution1, kTrackpadSwipeCaution1_1300);
  upDownCaution_ = upDownCautionFor(0);

  setDescription(wlTrackpadText(kTrackpadDescription));
  addEnableSwitch(wlTrackpadText(kTrackpadEnable), "FlagWindowListLocalTrackpadGesture");
  auto& store = pUDC();
  const std::pair<TextKey, const char*> switches[] = {
      {kTrackpadZoomInOut, "FlagWindowListLocalTrackpadGestureZoomInOut"},
      {kTrackpadRotate, "FlagWindowListLocalTrackpadGestureRotate"},
      {kTrackpadSwipeUp, "FlagWindowListLocalTrackpadGestureSwipeUp"},
      {kTrackpadSwipeDown, "FlagWindowListLocalTrackpadGestureSwipeDown"},
      {kTrackpadSwipeLeft, "FlagWindowListLocalTrackpadGestureSwipeLeft"},
      {kTrackpadSwipeRight, "FlagWindowListLocalTrackpadGestureSwipeRight"},
  };
  auto makeCaution = [this](const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(22, 0, 0, 4);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
  };
  pinchCautionLabel = makeCaution("pinchCautionLabel");
  rotateCautionLabel = makeCaution("rotateCautionLabel");
  swipeUpDownCautionLabel = makeCaution("swipeUpDownCautionLabel");
  swipeLeftRightCautionLabel = makeCaution("swipeLeftRightCautionLabel");
  // Each caution under its gesture: pinch, rotate, up and down, left and right.
  QLabel* cautionAfter[] = {pinchCautionLabel, rotateCautionLabel,        nullptr, swipeUpDownCautionLabel,
                            nullptr,           swipeLeftRightCautionLabel};
  int at = 0;
  for (std::size_t i = 0; i < std::size(switches); ++i) {
    auto* box = new QCheckBox(wlTrackpadText(switches[i].first), this);
    box->setObjectName(switches[i].second);
    SettingBinding::bindChecked(box, store, switches[i].second);
    SettingBinding::bindEnabled(box, store, "FlagWindowListLocalTrackpadGesture");
    gestureSwitches.push_back(box);
    contentLayout()->insertWidget(at++, box);
    if (cautionAfter[i]) contentLayout()->insertWidget(at++, cautionAfter[i]);
  }
  systemSettingsAbsentLabel = makeCaution("systemSettingsAbsentLabel");
  systemSettingsAbsentLabel->setContentsMargins(0, 8, 0, 0);
  systemSettingsAbsentLabel->setText(wlTrackpadText(kTrackpadSystemSettingsAbsent));
  contentLayout()->insertWidget(at++, systemSettingsAbsentLabel);
  updateCautionLabels(false);

  QPointer<PWLTrackpadGestureViewController> alive(this);
  enabledBinding_ = store.bind("values.FlagWindowListLocalTrackpadGesture", [alive](const PlistValue& v) {
    if (alive) alive->setFlagWindowListLocalTrackpadGesture(v.isNumber() ? std::optional(v.toBool()) : std::nullopt);
  });
}

PWLTrackpadGestureViewController::~PWLTrackpadGestureViewController() { stopTimer(); }

PWLTrackpadGestureViewController::SystemValues PWLTrackpadGestureViewController::readSystemValues() const {
  SystemValues v;
  if (!systemDefaults) return v;
  // Picks up a change of the domain's file; nothing when there is none.
  systemDefaults->reloadFromDisk();
  const PlistValue pinch = systemDefaults->object(kTrackpadPinchKey),
                   rotate = systemDefaults->object(kTrackpadRotateKey),
                   vertical = systemDefaults->object(kTrackpadVerticalKey),
                   horizontal = systemDefaults->object(kTrackpadHorizontalKey);
  v.pinch = pinch.toBool();
  v.rotate = rotate.toBool();
  v.vertical = vertical.toInt();
  v.horizontal = horizontal.toInt();
  v.anyPresent = !pinch.isNone() || !rotate.isNone() || !vertical.isNone() || !horizontal.isNone();
  return v;
}

QString PWLTrackpadGestureViewController::upDownCautionFor(std::int64_t vertical) const {
  return vertical == 2 ? wlTrackpadText(kTrackpadSwipeCaution2, kTrackpadSwipeCaution2_1300)
                       : wlTrackpadText(kTrackpadSwipeCaution1, kTrackpadSwipeCaution1_1300);
}

void PWLTrackpadGestureViewController::announce(const char* name) { emit propertyAnnounced(QString::fromLatin1(name)); }

void PWLTrackpadGestureViewController::viewWillAppear() {
  PViewController::viewWillAppear();
  isVisible_ = true;
  const SystemValues v = readSystemValues();
  pinch_ = v.pinch;
  announce("trackpadPinchGesture");
  rotate_ = v.rotate;
  announce("trackpadRotateGesture");
  vertical_ = v.vertical;
  announce("trackpadThreeFingerVertSwipeGesture");
  upDownCaution_ = upDownCautionFor(vertical_);
  announce("trackpadGestureSwipeUpDownCautionString");
  horizontal_ = v.horizontal;
  announce("trackpadThreeFingerHorizSwipeGesture");
  updateCautionLabels(v.anyPresent);
  stopTimer();
  if (enabled_.value_or(false)) startTimer();
}

void PWLTrackpadGestureViewController::viewWillDisappear() {
  isVisible_ = false;
  stopTimer();
}

void PWLTrackpadGestureViewController::hideEvent(QHideEvent* event) {
  PViewController::hideEvent(event);
  viewWillDisappear();
}

void PWLTrackpadGestureViewController::setFlagWindowListLocalTrackpadGesture(std::optional<bool> value) {
  if (value == enabled_) return;
  enabled_ = value;
  if (!enabled_.value_or(false)) {
    stopTimer();
  } else if (isVisible_ && !trackpadTimer_) {
    startTimer();
  }
}

void PWLTrackpadGestureViewController::timerTrackpad() {
  const SystemValues v = readSystemValues();
  if (v.pinch != pinch_) {
    pinch_ = v.pinch;
    announce("trackpadPinchGesture");
  }
  if (v.rotate != rotate_) {
    rotate_ = v.rotate;
    announce("trackpadRotateGesture");
  }
  if (v.vertical != vertical_) {
    vertical_ = v.vertical;
    announce("trackpadThreeFingerVertSwipeGesture");
    upDownCaution_ = upDownCautionFor(vertical_);
    announce("trackpadGestureSwipeUpDownCautionString");
  }
  if (v.horizontal != horizontal_) {
    horizontal_ = v.horizontal;
    announce("trackpadThreeFingerHorizSwipeGesture");
  }
  updateCautionLabels(v.anyPresent);
}

void PWLTrackpadGestureViewController::startTimer() {
  platform::TimerOptions options;
  options.interval = kTrackpadRefreshInterval;
  options.repeats = true;
  QPointer<PWLTrackpadGestureViewController> alive(this);
  trackpadTimer_ = platform::runtime().scheduleTimer(options, [alive](platform::Timer& timer) {
    if (!alive) {
      timer.invalidate();
      return;
    }
    alive->timerTrackpad();
  });
}

void PWLTrackpadGestureViewController::stopTimer() {
  if (!trackpadTimer_) return;
  trackpadTimer_->invalidate();
  trackpadTimer_.reset();
}

void PWLTrackpadGestureViewController::updateCautionLabels(bool anyPresent) {
  // A caution shows while the system uses the gesture itself.
  const std::pair<QLabel*, std::pair<const QString*, bool>> cautions[] = {
      {pinchCautionLabel, {&pinchCaution_, pinch_}},
      {rotateCautionLabel, {&rotateCaution_, rotate_}},
      {swipeUpDownCautionLabel, {&upDownCaution_, vertical_ != 0}},
      {swipeLeftRightCautionLabel, {&leftRightCaution_, horizontal_ != 0}},
  };
  for (const auto& [label, shown] : cautions) {
    label->setText(*shown.first);
    label->setVisible(shown.second);
  }
  systemSettingsAbsentLabel->setVisible(!anyPresent);
}

std::vector<core::TextKey> wlTrackpadGestureTextKeys() {
  return {kTrackpadPinchCaution,
          kTrackpadPinchCaution1300,
          kTrackpadRotateCaution,
          kTrackpadRotateCaution1300,
          kTrackpadSwipeCaution1,
          kTrackpadSwipeCaution1_1300,
          kTrackpadSwipeCaution2,
          kTrackpadSwipeCaution2_1300,
          kTrackpadDescription,
          kTrackpadEnable,
          kTrackpadZoomInOut,
          kTrackpadRotate,
          kTrackpadSwipeUp,
          kTrackpadSwipeDown,
          kTrackpadSwipeLeft,
          kTrackpadSwipeRight,
          kTrackpadSystemSettingsAbsent};
}

}  // namespace preferences
