// alternative_hot_key.cpp: see alternative_hot_key.h.
#include "preferences/framework/alternative_hot_key.h"

#include <cmath>

#include "core/localization.h"
#include "core/localized_format.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/framework/value_transformers.h"
#include "preferences/preferences_texts.h"
#include "settings/hot_key_names.h"
#include "settings/preference_spec.h"

namespace preferences {

PAlternativeHotKeyViewController::PAlternativeHotKeyViewController(const AlternativeHotKeyNames& names, int altType,
                                                                   QWidget* parent)
    : PShortCutViewController(names.className, QString(), parent),
      altType_(altType),
      keepTooltip_(names.keepTooltip),
      turnOnFormat_(names.turnOnFormat) {
  auto& store = pUDC();
  const std::string n = std::to_string(altType);
  alt_ = names.prefix + n;
  hotKeyKey_ = settings::hotKeySettingsKey(names.recorderName + n);
  switchKey_ = settings::hotKeySwitchKey(names.recorderName + n);
  const std::string& alt = alt_;
  const std::string check = "check" + names.prefix;
  // A popover's content: no page header.
  if (titleTextField && titleTextField->parentWidget()) titleTextField->parentWidget()->hide();

  hotKeyView_ = new QWidget(this);
  grid_ = new QGridLayout(hotKeyView_);
  grid_->setContentsMargins(12, 8, 12, 8);
  const HotKeyRows rows = addHotKeyRows(
      *this, grid_, hotKeyView_,
      {names.recorderName + "HotKey", names.recorderName + n, check, names.recorderName + "DelayStepper",
       "Flag" + alt + "Keep", "Flag" + alt + "Delay", alt + "Delay", settings::recordKeyNamed(alt + "Delay"),
       names.shortCutTitle + QString::number(altType), names.keepTitle, names.delayTitle, Qt::Alignment()});
  shortCutBox_ = rows.shortCut;
  recorder_ = rows.recorder;
  keepBox_ = rows.keep;
  delayBox_ = rows.delay;
  delayStepper_ = rows.delayValue;

  selectItemBox_ = new QCheckBox(names.selectItemTitle, hotKeyView_);
  selectItemBox_->setObjectName(QString::fromStdString(check + "SelectItem"));
  SettingBinding::bindChecked(selectItemBox_, store, SettingKey::named("Flag" + alt + "SelectItem"));
  grid_->addWidget(selectItemBox_, 3, 0);
  selectItemPopUp_ = new QComboBox(hotKeyView_);
  selectItemPopUp_->setObjectName(QString::fromStdString(names.recorderName + "SelectItemPopUpButton"));
  for (const auto& [title, tag] : names.selectItems) selectItemPopUp_->addItem(title, tag);
  bindTagPopUp(selectItemPopUp_, store, SettingKey::named("Tag" + alt + "SelectItem"));
  SettingBinding::bindEnabled(selectItemPopUp_, store, SettingKey::named("Flag" + alt + "SelectItem"));
  grid_->addWidget(selectItemPopUp_, 3, 1, Qt::AlignLeft);
}

void PAlternativeHotKeyViewController::finish() {
  auto& store = pUDC();
  const std::string& alt = alt_;
  grid_->setColumnStretch(2, 1);
  contentLayout()->insertWidget(0, hotKeyView_);
  contentLayout()->setContentsMargins(8, 8, 8, 8);
  // The popover shows it whole, without scrolling.
  scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setMinimumSize(scrollView->widget()->sizeHint());

  // The switch, the record, keep and delay, in this order: the chain completes once all four came.
  chain_.follow(store, {switchKey_, hotKeyKey_, "Flag" + alt + "Keep", "Flag" + alt + "Delay"},
                {keepBox_, delayBox_, delayStepper_, keepTooltip_, turnOnFormat_});

  initializeShortcutRecorder(recorder_);
  connect(AppDelegate::shared(), &AppDelegate::relayed, this, [this](const QString& name) {
    if (name == "ZentilePreferences.applicationWillResignActive" ||
        name == "ZentilePreferences.preferencesWindowDidResignKey")
      leaveWindow();
  });
}

std::optional<bool> PAlternativeHotKeyViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                                std::int32_t keyCode,
                                                                                platform::ModifierFlags flags) {
  if (&recorder != recorder_) return true;
  return overlayHotKeyCanRecord(keyCode, flags);
}

void PAlternativeHotKeyViewController::leaveWindow() {
  if (!recorder_->hasFocus() && !recorder_->isRecording()) return;
  // The keyboard leaves the recorder, and a recording in progress with it.
  if (recorder_->isRecording()) recorder_->endRecording();
  recorder_->clearFocus();
}

AlternativeHotKeyPopovers::~AlternativeHotKeyPopovers() {
  for (auto& popover : popovers_) delete popover.data();
}

void AlternativeHotKeyPopovers::addButtons(QGridLayout* grid, QWidget* parent, const QString& title,
                                           const core::TextKey& buttonFormat, const QString& name,
                                           QPushButton* (&buttons)[2], QLabel* (&texts)[2],
                                           const std::function<void(int)>& clicked) {
  grid->addWidget(new QLabel(title, parent), 3, 0);
  for (int n = 1; n <= 2; ++n) {
    auto* button =
        new QPushButton(QString::fromStdString(core::localizedFormat(buttonFormat, {std::to_string(n)})), parent);
    button->setObjectName(QStringLiteral("%1%2HotKeyButton").arg(name).arg(n));
    button->setCheckable(true);
    auto* text = new QLabel(parent);
    text->setObjectName(QStringLiteral("%1%2HotKeyTextField").arg(name).arg(n));
    text->setMinimumWidth(80);
    buttons[n - 1] = button;
    texts[n - 1] = text;
    grid->addWidget(button, 3 + n, 0, Qt::AlignLeft);
    grid->addWidget(text, 3 + n, 1, Qt::AlignLeft);
    QObject::connect(button, &QPushButton::clicked, owner_, [clicked, n] { clicked(n); });
  }
}

PWorkedInPopover* AlternativeHotKeyPopovers::popover(int altType) const {
  return altType == 1 || altType == 2 ? popovers_[altType - 1].data() : nullptr;
}

void AlternativeHotKeyPopovers::show(int altType, QPushButton* sender, const QPushButton* firstButton,
                                     const std::function<PWorkedInPopover*()>& make) {
  if (altType != 1 && altType != 2) return;
  if (!sender->isChecked()) {
    close(altType, false);
    return;
  }
  close(3 - altType, false);
  close(altType, true);
  PWorkedInPopover* popover = make();
  popovers_[altType - 1] = popover;
  const QPointer<QPushButton> button(sender);
  QObject::connect(popover, &PWorkedInPopover::popoverWillShow, owner_, [button] {
    if (button) button->setChecked(true);
  });
  QObject::connect(popover, &PWorkedInPopover::popoverWillClose, owner_, [button] {
    if (button) button->setChecked(false);
  });
  QObject::connect(popover, &PWorkedInPopover::popoverDidClose, owner_, [this, altType, popover] {
    if (popovers_[altType - 1] == popover) popovers_[altType - 1] = nullptr;
    popover->deleteLater();
  });
  const double inset = MyMethod::systemVersion() >= MyMethod::kSystemVersion11 ? 26 : 27;
  const double x = firstButton ? firstButton->geometry().x() : 0;
  popover->limitLeftOrigin = std::round(x - inset);
  popover->fixedLeftOrigin = true;
  popover->showRelativeToRect(sender->rect(), sender, ui::PopoverSide::Below);
  // No field inside starts focused.
  popover->setFocus(Qt::OtherFocusReason);
}

void AlternativeHotKeyPopovers::close(int altType, bool noAnimation) {
  if (altType != 1 && altType != 2) return;
  PWorkedInPopover* popover = popovers_[altType - 1];
  if (!popover) return;
  if (!popover->isShown()) {
    popovers_[altType - 1] = nullptr;
    popover->deleteLater();
    return;
  }
  // Editing inside ends before the popover goes.
  if (QWidget* focused = popover->focusWidget(); focused && focused != popover) popover->setFocus();
  popover->setAnimates(!noAnimation);
  popover->closePopover(noAnimation);
}

}  // namespace preferences
