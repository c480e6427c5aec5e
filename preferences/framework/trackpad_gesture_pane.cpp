// trackpad_gesture_pane.cpp: see trackpad_gesture_pane.h.
#include "preferences/framework/trackpad_gesture_pane.h"

#include <QPointer>
#include <QVBoxLayout>
#include <array>

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_texts.h"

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
// clang-format on

constexpr const char* kTrackpadPinchKey = "com.apple.trackpad.pinchGesture";
constexpr const char* kTrackpadRotateKey = "com.apple.trackpad.rotateGesture";
constexpr const char* kTrackpadVerticalKey = "com.apple.trackpad.threeFingerVertSwipeGesture";
constexpr const char* kTrackpadHorizontalKey = "com.apple.trackpad.threeFingerHorizSwipeGesture";

constexpr double kTrackpadRefreshInterval = 0.5;

bool trackpadPageNewTexts() { return MyMethod::systemVersion() >= MyMethod::kSystemVersion13; }

QString trackpadPageText(const TextKey& older, const TextKey& newer) {
  return QString::fromStdString(core::localizedString(trackpadPageNewTexts() ? newer : older));
}
QString trackpadPageText(const TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

}  // namespace

PTrackpadGestureViewController::PTrackpadGestureViewController(std::string className, QString title,
                                                               TrackpadGesturePageSpec spec, QWidget* parent)
    : PViewController(std::move(className), std::move(title), parent) {
  // Read only and not watched: the page's own timer is the one poll, and only while it is needed.
  platform::SettingsStore::Options options;
  options.readOnly = true;
  options.watch = false;
  systemDefaults = platform::SettingsStore::open(kSystemSettingsDomain, options);

  pinchCaution_ = trackpadPageText(kTrackpadPinchCaution, kTrackpadPinchCaution1300);
  rotateCaution_ = trackpadPageText(kTrackpadRotateCaution, kTrackpadRotateCaution1300);
  leftRightCaution_ = trackpadPageText(kTrackpadSwipeCaution1, kTrackpadSwipeCaution1_1300);
  upDownCaution_ = upDownCautionFor(0);

  setDescription(trackpadPageText(spec.description));
  addEnableSwitch(trackpadPageText(spec.enable), spec.masterKey);
  auto& store = pUDC();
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
  for (std::size_t i = 0; i < spec.switchKeys.size(); ++i) {
    auto* box = new QCheckBox(trackpadPageText(spec.switchTitles[i]), this);
    box->setObjectName(QString::fromStdString(spec.switchKeys[i]));
    SettingBinding::bindChecked(box, store, SettingKey::named(spec.switchKeys[i]));
    SettingBinding::bindEnabled(box, store, SettingKey::named(spec.masterKey));
    gestureSwitches.push_back(box);
    contentLayout()->insertWidget(at++, box);
    if (cautionAfter[i]) contentLayout()->insertWidget(at++, cautionAfter[i]);
  }
  systemSettingsAbsentLabel = makeCaution("systemSettingsAbsentLabel");
  systemSettingsAbsentLabel->setContentsMargins(0, 8, 0, 0);
  systemSettingsAbsentLabel->setText(trackpadPageText(spec.systemSettingsAbsent));
  contentLayout()->insertWidget(at++, systemSettingsAbsentLabel);
  updateCautionLabels(false);
  // Every gesture arrives only where the desktop reports a trackpad's gestures (on X11, a server
  // with XInput 2.4). The swipes come first: the first row's place is what the debug line tells.
  std::vector<QWidget*> gestureRows(gestureSwitches.begin() + 2, gestureSwitches.end());
  for (QWidget* row : {static_cast<QWidget*>(gestureSwitches[0]), static_cast<QWidget*>(gestureSwitches[1]),
                       static_cast<QWidget*>(checkEnable), static_cast<QWidget*>(pinchCautionLabel),
                       static_cast<QWidget*>(rotateCautionLabel), static_cast<QWidget*>(swipeUpDownCautionLabel),
                       static_cast<QWidget*>(swipeLeftRightCautionLabel)})
    gestureRows.push_back(row);
  markTrackpadRows(trackpadGesturesOffered(), trackpadPageText(texts::kNoTrackpadGestures), gestureRows);

  QPointer<PTrackpadGestureViewController> alive(this);
  enabledBinding_ = store.bind("values." + spec.masterKey, [alive](const PlistValue& v) {
    if (alive) alive->setFlagTrackpadGesture(v.isNumber() ? std::optional(v.toBool()) : std::nullopt);
  });
}

PTrackpadGestureViewController::~PTrackpadGestureViewController() { stopTimer(); }

PTrackpadGestureViewController::SystemValues PTrackpadGestureViewController::readSystemValues() const {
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

QString PTrackpadGestureViewController::upDownCautionFor(std::int64_t vertical) const {
  return vertical == 2 ? trackpadPageText(kTrackpadSwipeCaution2, kTrackpadSwipeCaution2_1300)
                       : trackpadPageText(kTrackpadSwipeCaution1, kTrackpadSwipeCaution1_1300);
}

void PTrackpadGestureViewController::announce(const char* name) { emit propertyAnnounced(QString::fromLatin1(name)); }

void PTrackpadGestureViewController::viewWillAppear() {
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

void PTrackpadGestureViewController::viewWillDisappear() {
  isVisible_ = false;
  stopTimer();
}

void PTrackpadGestureViewController::hideEvent(QHideEvent* event) {
  PViewController::hideEvent(event);
  viewWillDisappear();
}

void PTrackpadGestureViewController::setFlagTrackpadGesture(std::optional<bool> value) {
  if (value == enabled_) return;
  enabled_ = value;
  if (!enabled_.value_or(false)) {
    stopTimer();
  } else if (isVisible_ && !trackpadTimer_) {
    startTimer();
  }
}

void PTrackpadGestureViewController::timerTrackpad() {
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

void PTrackpadGestureViewController::startTimer() {
  platform::TimerOptions options;
  options.interval = kTrackpadRefreshInterval;
  options.repeats = true;
  QPointer<PTrackpadGestureViewController> alive(this);
  trackpadTimer_ = platform::runtime().scheduleTimer(options, [alive](platform::Timer& timer) {
    if (!alive) {
      timer.invalidate();
      return;
    }
    alive->timerTrackpad();
  });
}

void PTrackpadGestureViewController::stopTimer() {
  if (!trackpadTimer_) return;
  trackpadTimer_->invalidate();
  trackpadTimer_.reset();
}

void PTrackpadGestureViewController::updateCautionLabels(bool anyPresent) {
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

std::vector<core::TextKey> trackpadCautionTextKeys() {
  return {kTrackpadPinchCaution,  kTrackpadPinchCaution1300,   kTrackpadRotateCaution, kTrackpadRotateCaution1300,
          kTrackpadSwipeCaution1, kTrackpadSwipeCaution1_1300, kTrackpadSwipeCaution2, kTrackpadSwipeCaution2_1300};
}

}  // namespace preferences
