// general_pane.cpp: see general_pane.h.
#include "preferences/general/general_pane.h"

#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSignalBlocker>

#include "core/localization.h"
#include "core/localized_format.h"
#include "platform/bundle_identity.h"
#include "preferences/advanced/settings_export.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/general_texts.h"
#include "preferences/preferences_log.h"
#include "ui/status_item_images.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString generalText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

std::string& generalAutostartFolder() {
  static std::string folder;
  return folder;
}

// The panel strip with Zentile's icon at its right end, as the switch below it shows or hides it.
QPixmap generalPanelIllustration() {
  QPixmap pixmap(220, 28);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath strip;
  strip.addRoundedRect(QRectF(0.5, 0.5, 219, 27), 6, 6);
  p.fillPath(strip, QColor(0x2c, 0x2c, 0x2e));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x8e, 0x8e, 0x93));
  for (int i = 0; i < 3; ++i) p.drawEllipse(QRectF(120 + i * 22, 9, 10, 10));
  // The very image the tray shows.
  p.drawImage(QPointF(188, 5), ui::statusItemTrayImage(ui::statusItemTemplateImage("ZentileIconTemplate")));
  return pixmap;
}

}  // namespace

void PGeneralViewController::setAutostartFolder(std::string folder) { generalAutostartFolder() = std::move(folder); }

PGeneralViewController::PGeneralViewController(QString title, QWidget* parent)
    : PViewController("PGeneralViewController", std::move(title), parent), entries_(generalAutostartFolder()) {
  setDescription(generalText(texts::kGeneralDescription));
  auto& store = pUDC();
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* column = new QVBoxLayout(group);
  column->setContentsMargins(16, 12, 16, 12);

  startAtLogin = new QCheckBox(generalText(texts::kStartAtLogin), group);
  startAtLogin->setObjectName("startAtLogin");
  column->addWidget(startAtLogin);
  connect(startAtLogin, &QCheckBox::toggled, this, [this] { checkLoginItem(); });

  checkMenuDoNotShowInMenuBar = new QCheckBox(generalText(texts::kMenuDoNotShow), group);
  checkMenuDoNotShowInMenuBar->setObjectName("checkMenuDoNotShowInMenuBar");
  SettingBinding::bindChecked(checkMenuDoNotShowInMenuBar, store, SettingKey::named("FlagMenuDoNotShowInMenuBar"));
  menuDoNotShowInMenuBarImageView = new QLabel(group);
  menuDoNotShowInMenuBarImageView->setObjectName("menuDoNotShowInMenuBarImageView");
  menuDoNotShowInMenuBarImageView->setPixmap(generalPanelIllustration());
  menuDoNotShowInMenuBarImageView->setGraphicsEffect(new QGraphicsOpacityEffect(menuDoNotShowInMenuBarImageView));
  column->addWidget(checkMenuDoNotShowInMenuBar);
  column->addWidget(menuDoNotShowInMenuBarImageView);

  auto* updates = new QFrame(this);
  updates->setObjectName("settingsGroup");
  auto* updateColumn = new QVBoxLayout(updates);
  updateColumn->setContentsMargins(16, 12, 16, 12);
  checkAutomatically = new QCheckBox(generalText(texts::kCheckAutomatically), updates);
  checkAutomatically->setObjectName("checkAutomatically");
  updateColumn->addWidget(checkAutomatically);
  // The update switch has no registered default (off unless stored), so it is followed by hand.
  QPointer<QCheckBox> automatic(checkAutomatically);
  automatic_ = store.observe(kUpdateAutomaticChecksKey, [automatic](const std::string&, const PlistValue& v) {
    if (!automatic) return;
    const QSignalBlocker block(automatic);
    automatic->setChecked(v.toBool());
  });
  checkAutomatically->setChecked(store.storedObject(kUpdateAutomaticChecksKey).toBool());
  connect(checkAutomatically, &QCheckBox::toggled, this,
          [](bool on) { pUDC().set(kUpdateAutomaticChecksKey, PlistValue::boolean(on)); });
  auto* row = new QWidget(updates);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  checkForUpdatesButton = new QPushButton(generalText(texts::kCheckForUpdates), row);
  checkForUpdatesButton->setObjectName("checkForUpdatesButton");
  connect(checkForUpdatesButton, &QPushButton::clicked, this, [this] { checkForUpdates(); });
  auto* lastCheck = new QLabel(generalText(texts::kLastCheck), row);
  updateLastCheckTimeTextField = new QLabel(row);
  updateLastCheckTimeTextField->setObjectName("updateLastCheckTimeTextField");
  updateLastCheckTimeTextField->setTextFormat(Qt::PlainText);
  rowLayout->addWidget(checkForUpdatesButton);
  rowLayout->addSpacing(12);
  rowLayout->addWidget(lastCheck);
  rowLayout->addWidget(updateLastCheckTimeTextField);
  rowLayout->addStretch(1);
  updateColumn->addWidget(row);

  contentLayout()->insertWidget(0, group);
  contentLayout()->insertWidget(1, updates);

  QPointer<PGeneralViewController> alive(this);
  lastCheck_ = store.observe(kUpdateLastCheckTimeKey, [alive](const std::string&, const PlistValue& v) {
    if (alive) alive->showLastCheckTime(v);
  });
  showLastCheckTime(store.storedObject(kUpdateLastCheckTimeKey));
  menuFlag_ = store.bind("values.FlagMenuDoNotShowInMenuBar", [alive](const PlistValue& v) {
    if (alive) alive->setFlagMenuDoNotShowInMenuBar(v.toBool());
  });

  startAtLogin->setEnabled(!loginItemProgram().empty() && !entries_.folder().empty());
  showLoginItemState();
  // Another program (or the user in a file manager) may add or remove the entry meanwhile.
  watch_ = entries_.watch([alive] {
    if (alive) alive->showLoginItemState();
  });
}

PGeneralViewController::~PGeneralViewController() = default;

std::string PGeneralViewController::loginItemProgram() const {
  auto* delegate = AppDelegate::shared();
  return delegate ? delegate->orvanExecutable() : std::string();
}

void PGeneralViewController::showLoginItemState() {
  const std::string program = loginItemProgram();
  const bool on = !program.empty() && entries_.isLoginItem(program);
  if (startAtLogin->isChecked() != on) {
    const QSignalBlocker block(startAtLogin);
    startAtLogin->setChecked(on);
  }
  qCDebug(lcPreferences) << "start at login shows" << (on ? "on" : "off");
}

void PGeneralViewController::checkLoginItem() {
  const std::string program = loginItemProgram();
  if (program.empty()) return;
  const bool wanted = startAtLogin->isChecked();
  const int status =
      wanted ? entries_.insertLoginItem(program, platform::bundle::kZentileName, platform::bundle::kZentileIdentifier,
                                        platform::bundle::kZentileCommand)
             : entries_.removeLoginItem(program);
  showLoginItemState();
  if (status == 0 && startAtLogin->isChecked() == wanted) return;
  qCWarning(lcPreferences) << "start at login could not be switched" << (wanted ? "on" : "off") << "in"
                           << entries_.folder().c_str();
  platform::AlertRequest alert;
  alert.messageText = core::localizedString(texts::kLoginItemFailed);
  alert.informativeText = core::localizedFormat(texts::kLoginItemFailedInformative, {entries_.folder()});
  AppDelegate::shared()->runModalAlert(alert);
}

void PGeneralViewController::checkForUpdates() {
  auto* delegate = AppDelegate::shared();
  delegate->center().post(
      "ZentilePreferences.performSelector", std::to_string(delegate->orvanPreferencesPID()),
      {{"selector", PlistValue::string("checkForUpdates:")}, {"sender", PlistValue::string("ZentilePreferences")}},
      true);
}

void PGeneralViewController::setFlagMenuDoNotShowInMenuBar(bool on) {
  if (menuFlagKnown_ && on == flagMenuDoNotShowInMenuBar_) return;
  menuFlagKnown_ = true;
  flagMenuDoNotShowInMenuBar_ = on;
  imageAlpha_ = on ? 0.25 : 1.0;
  if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(menuDoNotShowInMenuBarImageView->graphicsEffect()))
    effect->setOpacity(imageAlpha_);
}

void PGeneralViewController::showLastCheckTime(const PlistValue& value) {
  if (value.kind() != PlistValue::Kind::Date) {
    updateLastCheckTimeTextField->setText(generalText(texts::kNone));
    return;
  }
  const auto when = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(value.toDate().secondsSince1970 * 1000.0));
  updateLastCheckTimeTextField->setText(QLocale().toString(when.toLocalTime(), QLocale::ShortFormat));
}

void PGeneralViewController::viewWillAppear() {
  PViewController::viewWillAppear();
  showLoginItemState();
}

}  // namespace preferences
