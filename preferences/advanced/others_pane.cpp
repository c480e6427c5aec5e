// others_pane.cpp: see others_pane.h.
#include "preferences/advanced/others_pane.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPointer>
#include <QSignalBlocker>

#include "core/localization.h"
#include "core/localized_format.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/platform.h"
#include "platform/workspace.h"
#include "preferences/advanced/settings_export.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/app_list_pane.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/general_texts.h"
#include "preferences/modifier_scroll_texts.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preference_spec.h"
#include "ui/screenshot_folder.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString othersText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

constexpr const char* kScreenShotLocationKey = "WindowListScreenShotLocationPath";
constexpr const char* kScreenShotVolumeKey = settingName(Setting::WindowListScreenShotSoundVolume);
constexpr const char* kMultiDisplayOrderKey = settingName(Setting::TagMultiDisplayOrder);
constexpr int kChooseItemTag = 1;

std::string othersDefaultFolder() {
  const auto& defaults = settings::MyUserRegistrationDefaults::defaultsDict();
  const auto it = defaults.find(kScreenShotLocationKey);
  return it == defaults.end() ? std::string("~/Desktop") : it->second.toString();
}

bool othersFolderExists(const std::string& path) {
  bool isDirectory = false;
  return desktopReachable() && platform::workspace().fileExists(path, &isDirectory);
}

}  // namespace

PAOtherViewController::PAOtherViewController(QString title, QWidget* parent)
    : PViewController("PADOthersViewController", std::move(title), parent) {
  setDescription(othersText(texts::kOthersDescription));
  auto& store = pUDC();
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* form = new QFormLayout(group);
  form->setContentsMargins(16, 12, 16, 12);

  screenShotLocationPopUpButton = new QComboBox(group);
  screenShotLocationPopUpButton->setObjectName("screenShotLocationPopUpButton");
  screenShotLocationPopUpButton->setMinimumWidth(260);
  screenShotLocationPopUpButton->addItem(QString());
  screenShotLocationPopUpButton->insertSeparator(1);
  screenShotLocationPopUpButton->addItem(othersText(texts::kScreenShotChoose), kChooseItemTag);
  connect(screenShotLocationPopUpButton, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (screenShotLocationPopUpButton->itemData(index).toInt() == kChooseItemTag) changeScreenShotLocation();
  });
  form->addRow(othersText(texts::kScreenShotLocation), screenShotLocationPopUpButton);

  screenShotSoundVolumeSlider = new PSlider(group);
  screenShotSoundVolumeSlider->setObjectName("screenShotSoundVolumeSlider");
  screenShotSoundVolumeSlider->setOrientation(Qt::Horizontal);
  screenShotSoundVolumeSlider->setDecimals(2);
  screenShotSoundVolumeSlider->setFixedWidth(200);
  screenShotSoundVolumeSlider->recordKey =
      settings::recordKeyOf(settings::PreferenceKey::WindowListScreenShotSoundVolume);
  SettingBinding::bindValue(screenShotSoundVolumeSlider, store, SettingKey::named(kScreenShotVolumeKey));
  connect(screenShotSoundVolumeSlider, &PSlider::doubleValueChanged, this, [this] { changeScreenShotSoundVolume(); });
  auto* volumeNote = new QLabel(othersText(texts::kScreenShotVolumeNote), group);
  volumeNote->setForegroundRole(QPalette::PlaceholderText);
  auto* volume = new QWidget(group);
  auto* volumeColumn = new QVBoxLayout(volume);
  volumeColumn->setContentsMargins(0, 0, 0, 0);
  volumeColumn->addWidget(screenShotSoundVolumeSlider);
  volumeColumn->addWidget(volumeNote);
  form->addRow(othersText(texts::kScreenShotVolume), volume);

  // How long the pointer takes to glide 1000 points when a hot key moves it; 0 jumps.
  moveMouseCursorVelocitySlider = new PSlider(group);
  moveMouseCursorVelocitySlider->setObjectName("moveMouseCursorVelocitySlider");
  moveMouseCursorVelocitySlider->setOrientation(Qt::Horizontal);
  moveMouseCursorVelocitySlider->setDoubleRange(0, 1, 2);
  moveMouseCursorVelocitySlider->setFixedWidth(200);
  moveMouseCursorVelocitySlider->unit = othersText(texts::kSeconds);
  SettingBinding::bindValue(moveMouseCursorVelocitySlider, store, Setting::MoveMouseCursorVelocity);
  auto* velocityNote = new QLabel(othersText(texts::kMoveMouseCursorVelocityNote), group);
  velocityNote->setForegroundRole(QPalette::PlaceholderText);
  auto* velocity = new QWidget(group);
  auto* velocityColumn = new QVBoxLayout(velocity);
  velocityColumn->setContentsMargins(0, 0, 0, 0);
  velocityColumn->addWidget(moveMouseCursorVelocitySlider);
  velocityColumn->addWidget(velocityNote);
  form->addRow(othersText(texts::kMoveMouseCursorVelocity), velocity);

  // The order every feature numbers and steps through the displays in; items carry the codes.
  multiDisplayOrderPopUpButton = new DisplayOrderPopUpButton(group);
  multiDisplayOrderPopUpButton->setObjectName("multiDisplayOrderPopUpButton");
  for (int code = 0; code < 9; ++code)
    multiDisplayOrderPopUpButton->addItem(othersText(texts::kDisplayOrderItems[code]), code);
  auto showOrder = [popUp = QPointer<QComboBox>(multiDisplayOrderPopUpButton)](const PlistValue& v) {
    if (!popUp) return;
    const int at = popUp->findData(static_cast<int>(v.toInt()));
    const QSignalBlocker block(popUp);
    popUp->setCurrentIndex(at < 0 ? 0 : at);
  };
  showOrder(store.object(kMultiDisplayOrderKey));
  displayOrderBinding_ = store.bind(std::string("values.") + kMultiDisplayOrderKey, showOrder);
  connect(multiDisplayOrderPopUpButton, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    pUDC().set(kMultiDisplayOrderKey, PlistValue::integer(multiDisplayOrderPopUpButton->itemData(index).toInt()));
  });
  auto* orderNote = new QLabel(othersText(texts::kDisplayOrderNote), group);
  orderNote->setForegroundRole(QPalette::PlaceholderText);
  orderNote->setWordWrap(true);
  auto* order = new QWidget(group);
  auto* orderColumn = new QVBoxLayout(order);
  orderColumn->setContentsMargins(0, 0, 0, 0);
  orderColumn->addWidget(multiDisplayOrderPopUpButton, 0, Qt::AlignLeft);
  orderColumn->addWidget(orderNote);
  form->addRow(othersText(texts::kDisplayOrder), order);

  auto* buttons = new QWidget(group);
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  exportButton = new QPushButton(othersText(texts::kExportSettings), buttons);
  exportButton->setObjectName("exportSettingsButton");
  importButton = new QPushButton(othersText(texts::kImportSettings), buttons);
  importButton->setObjectName("importSettingsButton");
  row->addWidget(exportButton);
  row->addWidget(importButton);
  row->addStretch(1);
  form->addRow(othersText(texts::kSettingsFile), buttons);
  connect(exportButton, &QPushButton::clicked, this, [this] { exportSettings(); });
  connect(importButton, &QPushButton::clicked, this, [this] { importSettings(); });
  contentLayout()->insertWidget(0, group);

  // The stored folder, or the default. A folder missing now (a disk not mounted) stays stored: the
  // pop-up says it is missing, and only the user's choice replaces it.
  std::string stored = store.stringForKey(kScreenShotLocationKey);
  if (stored.empty()) stored = othersDefaultFolder();
  showScreenShotFolder(expandedAppPath(stored, home()));
}

PAOtherViewController::~PAOtherViewController() = default;

std::string PAOtherViewController::home() const {
  return desktopReachable() ? platform::workspace().homeDirectory() : std::string();
}

void PAOtherViewController::showScreenShotFolder(const std::string& expanded) {
  shownFolder_ = expanded;
  shownFolderMissing_ = !othersFolderExists(expanded);
  QString name;
  QIcon icon;
  if (desktopReachable() && !shownFolderMissing_) {
    name = QString::fromStdString(platform::workspace().displayNameAtPath(expanded));
    const QImage image = platform::workspace().iconForFile(expanded);
    if (!image.isNull())
      icon = QIcon(QPixmap::fromImage(image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  if (name.isEmpty()) {
    const auto slash = expanded.find_last_of('/');
    name = QString::fromStdString(slash == std::string::npos ? expanded : expanded.substr(slash + 1));
  }
  if (shownFolderMissing_) {
    // Named with the folder a screenshot goes to meanwhile, as Zentile chooses it.
    const std::string used = desktopReachable() ? ui::screenshotFolderFor(expanded, home()).path : std::string();
    const auto slash = used.find_last_of('/');
    name = QString::fromStdString(core::localizedFormat(
        texts::kScreenShotMissing, {name.toStdString(), slash == std::string::npos ? used : used.substr(slash + 1)}));
  }
  screenShotLocationPopUpButton->setItemText(0, name);
  screenShotLocationPopUpButton->setItemIcon(0, icon);
  screenShotLocationPopUpButton->setItemData(0, QString::fromStdString(expanded), Qt::ToolTipRole);
  screenShotLocationPopUpButton->setToolTip(QString::fromStdString(expanded));
  screenShotLocationPopUpButton->setCurrentIndex(0);
}

void PAOtherViewController::changeScreenShotLocation() {
  // Whatever happens, the pop-up shows the folder again, never the choose item.
  struct ReselectFolder {
    QComboBox* popUp;
    ~ReselectFolder() { popUp->setCurrentIndex(0); }
  } reselect{screenShotLocationPopUpButton};
  if (!desktopReachable()) return;
  platform::OpenPanelRequest request;
  request.canChooseFiles = false;
  request.canChooseDirectories = true;
  request.prompt = core::localizedString(texts::kSelect);
  request.directory = othersFolderExists(shownFolder_) ? shownFolder_ : expandedAppPath(othersDefaultFolder(), home());
  const auto chosen = platform::uiServices().runOpenPanel(request);
  if (!chosen || chosen->empty() || chosen->front().empty()) return;
  const std::string path = chosen->front();
  showScreenShotFolder(path);
  const std::string abbreviated = abbreviatedAppPath(path, home());
  if (abbreviated == othersDefaultFolder()) pUDC().remove(kScreenShotLocationKey);
  else pUDC().set(kScreenShotLocationKey, PlistValue::string(abbreviated));
}

void PAOtherViewController::changeScreenShotSoundVolume() {
  if (!desktopReachable()) return;
  if (!screenShotSound_) {
    const char* file = MyMethod::systemVersion() >= MyMethod::kSystemVersion11
                           ? "/System/Library/Components/CoreAudio.component/Contents/SharedSupport/SystemSounds/"
                             "system/Screen Capture.aif"
                           : "/System/Library/Components/CoreAudio.component/Contents/SharedSupport/SystemSounds/"
                             "system/Grab.aif";
    screenShotSound_ = platform::uiServices().loadSound(file);
    // No sound on this desktop: the volume is still stored for the settings file.
    if (!screenShotSound_) return;
  }
  screenShotSound_->setVolume(static_cast<float>(pUDC().doubleForKey(kScreenShotVolumeKey)));
  if (screenShotSound_->isPlaying()) screenShotSound_->stop();
  screenShotSound_->play();
}

void PAOtherViewController::exportSettings() {
  if (!desktopReachable()) return;
  platform::SavePanelRequest request;
  request.directory = home();
  request.fileName = "ZentileSettings.json";
  request.allowedExtensions = {"json"};
  auto path = platform::uiServices().runSavePanel(request);
  if (!path || path->empty()) return;
  if (path->size() < 5 || path->compare(path->size() - 5, 5, ".json") != 0) *path += ".json";
  exportSettingsTo(*path);
}

bool PAOtherViewController::exportSettingsTo(const std::string& path) {
  auto& store = pUDC();
  // Zentile may have written a moment ago; the file carries what is stored now.
  store.synchronize();
  const auto object = settingsExportObject(store, AppDelegate::shared()->ownDefaults());
  std::string failedKey, error;
  std::string informative;
  if (const auto text = settingsExportText(object, &failedKey)) {
    if (writeSettingsExportFile(path, *text, &error)) {
      qCDebug(lcPreferences) << "settings exported to" << path.c_str();
      return true;
    }
    informative = core::localizedFormat(texts::kExportWriteFailed, {path, error});
  } else {
    informative = core::localizedFormat(texts::kExportEncodeFailed, {failedKey});
  }
  qCWarning(lcPreferences).noquote() << "the settings could not be exported:" << informative.c_str();
  platform::AlertRequest alert;
  alert.messageText = core::localizedString(texts::kExportFailed);
  alert.informativeText = informative;
  AppDelegate::shared()->runModalAlert(alert);
  return false;
}

void PAOtherViewController::importSettings() {
  if (!desktopReachable()) return;
  platform::OpenPanelRequest request;
  request.directory = home();
  request.allowedExtensions = {"json"};
  const auto chosen = platform::uiServices().runOpenPanel(request);
  if (!chosen || chosen->empty() || chosen->front().empty()) return;
  auto* delegate = AppDelegate::shared();
  qCDebug(lcPreferences) << "asking Zentile to import" << chosen->front().c_str();
  postImportSettingsRequest(delegate->center(), delegate->orvanPreferencesPID(), chosen->front());
}

void PAOtherViewController::viewWillDisappear() {
  screenShotSound_.reset();
  multiDisplayOrderPopUpButton->closeDisplayNumber();
}

void PAOtherViewController::hideEvent(QHideEvent* event) {
  PViewController::hideEvent(event);
  viewWillDisappear();
}

}  // namespace preferences
