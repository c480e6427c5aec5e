// dw_appearance_pane.cpp: see dw_appearance_pane.h.
#include "preferences/desktop_windows/dw_appearance_pane.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <cmath>

#include "core/localization.h"
#include "preferences/app_delegate.h"
#include "preferences/desktop_windows/dw_texts.h"
#include "preferences/framework/appearance_rows.h"
#include "preferences/framework/hot_key_table.h"
#include "preferences/framework/live_preview_host.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_texts.h"
#include "settings/preference_spec.h"
#include "ui/thumbnail_metrics.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString dwAppearanceText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

constexpr const char* kDWBlurRadiusKey = settingName(Setting::HotKeyCycleWindowsShowBlurBackgroundRadius);
constexpr const char* kDWPreviewOpacityKey = settingName(Setting::HotKeyCycleWindowsShowPreviewOpacity);

}  // namespace

QString dwAspectRatioText(double ratio) { return QString::asprintf("%.3f", ratio); }

std::function<std::unique_ptr<DWPreviewHost>(PDWAppearanceViewController&)>
    PDWAppearanceViewController::makePreviewHost;

PDWAppearanceViewController::PDWAppearanceViewController(QString title, QWidget* parent)
    : PViewController("PDWAppearanceViewController", std::move(title), parent) {
  auto& store = pUDC();
  setDescription(dwAppearanceText(texts::kDWAppearanceDescription));
  QFrame* group = nullptr;
  QFormLayout* form = makeAppearanceForm(this, group);

  // The preview button with its caption.
  const PreviewButtonRow preview = addPreviewButtonRow(
      form, group, dwAppearanceText(texts::kDWAppearancePreview), "hotKeyCycleWindowsPreviewButton",
      dwAppearanceText(texts::kDWAppearancePreviewCaption), "hotKeyCycleWindowsPreviewCaptionTextField");
  hotKeyCycleWindowsPreviewButton = preview.button;
  hotKeyCycleWindowsPreviewCaptionTextField = preview.caption;
  connect(hotKeyCycleWindowsPreviewButton, &QPushButton::clicked, this, [this] { showHotKeyCycleWindowsPreview(); });

  // The look: items tagged as the setting stores them.
  const QString looks[4] = {
      dwAppearanceText(texts::kDWAppearanceLookSystem), dwAppearanceText(texts::kDWAppearanceLookLight),
      dwAppearanceText(texts::kDWAppearanceLookDark), dwAppearanceText(texts::kDWAppearanceLookDarkest)};
  thumbnailListAppearancePopUpButton = makeLookPopUp(group, "thumbnailListAppearancePopUpButton", looks,
                                                     SettingKey::named("TagThumbnailListAppearance"));
  form->addRow(dwAppearanceText(texts::kDWAppearanceLook), thumbnailListAppearancePopUpButton);

  // The thumbnail size, with the button of the limits popover.
  hotKeyCycleWindowsThumbnailSizeSlider = makeAppearanceSlider(group, "hotKeyCycleWindowsThumbnailSizeSlider", 2);
  SettingBinding::bindValue(hotKeyCycleWindowsThumbnailSizeSlider, store,
                            Setting::HotKeyCycleWindowsThumbnailSizeScale);
  thumbnailAdvancedButton = addSliderButtonRow(
      form, group, dwAppearanceText(texts::kDWAppearanceThumbnailSize), hotKeyCycleWindowsThumbnailSizeSlider,
      dwAppearanceText(texts::kDWAppearanceAdvanced), "thumbnailAdvancedButton");
  connect(thumbnailAdvancedButton, &QPushButton::clicked, this, [this] { showThumbnailAdvancedPopover(); });

  hotKeyCycleWindowsVerticalPositionSlider = makeAppearanceSlider(group, "hotKeyCycleWindowsVerticalPositionSlider", 0);
  hotKeyCycleWindowsVerticalPositionSlider->setTickPosition(QSlider::TicksBelow);
  hotKeyCycleWindowsVerticalPositionSlider->setTickInterval(1);  // a mark at each of its five places
  SettingBinding::bindValue(hotKeyCycleWindowsVerticalPositionSlider, store,
                            Setting::HotKeyCycleWindowsVerticalPosition);
  form->addRow(dwAppearanceText(texts::kDWAppearanceVerticalPosition), hotKeyCycleWindowsVerticalPositionSlider);
  hotKeyCycleWindowsAppIconSizeSlider = makeAppearanceSlider(group, "hotKeyCycleWindowsAppIconSizeSlider", 2);
  SettingBinding::bindValue(hotKeyCycleWindowsAppIconSizeSlider, store, Setting::HotKeyCycleWindowsAppIconSize);
  SettingBinding::bindEnabled(hotKeyCycleWindowsAppIconSizeSlider, store, Setting::FlagHotKeyCycleWindowsShowAppIcon);
  form->addRow(dwAppearanceText(texts::kDWAppearanceAppIconSize), hotKeyCycleWindowsAppIconSizeSlider);

  // The cells' decorations.
  const std::pair<const core::TextKey*, const char*> decorations[] = {
      {&texts::kDWAppearanceShowAppIcon, settingName(Setting::FlagHotKeyCycleWindowsShowAppIcon)},
      {&texts::kDWAppearanceShowMinimizedIcon, settingName(Setting::FlagHotKeyCycleWindowsShowMinimizedIcon)},
      {&texts::kDWAppearanceShowOtherDisplayIcon, settingName(Setting::FlagHotKeyCycleWindowsShowOtherDisplayIcon)},
      {&texts::kDWAppearanceShowDisplayNumber, settingName(Setting::FlagHotKeyCycleWindowsShowDisplayNumber)},
      {&texts::kDWAppearanceShowCloseButton, settingName(Setting::FlagHotKeyCycleWindowsShowCloseButton)},
      {&texts::kDWAppearanceShowTitle, settingName(Setting::FlagHotKeyCycleWindowsShowTitle)}};
  for (const auto& [text, key] : decorations) {
    auto* check = new QCheckBox(dwAppearanceText(*text), group);
    check->setObjectName(key);
    SettingBinding::bindChecked(check, store, SettingKey::named(key));
    decorationChecks.push_back(check);
    form->addRow(check);
  }
  form->addRow(makeHiddenIsMinimizedNote());

  // The background behind the grid and the large preview.
  checkHotKeyCycleWindowsShowDarkBackground =
      new QCheckBox(dwAppearanceText(texts::kDWAppearanceDarkBackground), group);
  checkHotKeyCycleWindowsShowDarkBackground->setObjectName("checkHotKeyCycleWindowsShowDarkBackground");
  SettingBinding::bindChecked(checkHotKeyCycleWindowsShowDarkBackground, store,
                              Setting::FlagHotKeyCycleWindowsShowDarkBackground);
  hotKeyCycleWindowsShowDarkBackgroundAlphaSlider =
      makeAppearanceSlider(group, "hotKeyCycleWindowsShowDarkBackgroundAlphaSlider", 2);
  SettingBinding::bindValue(hotKeyCycleWindowsShowDarkBackgroundAlphaSlider, store,
                            Setting::HotKeyCycleWindowsShowDarkBackgroundAlpha);
  SettingBinding::bindEnabled(hotKeyCycleWindowsShowDarkBackgroundAlphaSlider, store,
                              Setting::FlagHotKeyCycleWindowsShowDarkBackground);
  form->addRow(checkHotKeyCycleWindowsShowDarkBackground, hotKeyCycleWindowsShowDarkBackgroundAlphaSlider);
  checkHotKeyCycleWindowsShowBlurBackground =
      new QCheckBox(dwAppearanceText(texts::kDWAppearanceBlurBackground), group);
  checkHotKeyCycleWindowsShowBlurBackground->setObjectName("checkHotKeyCycleWindowsShowBlurBackground");
  SettingBinding::bindChecked(checkHotKeyCycleWindowsShowBlurBackground, store,
                              Setting::FlagHotKeyCycleWindowsShowBlurBackground);
  // Tenths while dragging; the released value is stored whole (changedSliderValue).
  hotKeyCycleWindowsShowBlurBackgroundRadiusSlider =
      makeAppearanceSlider(group, "hotKeyCycleWindowsShowBlurBackgroundRadiusSlider", 1);
  SettingBinding::bindEnabled(hotKeyCycleWindowsShowBlurBackgroundRadiusSlider, store,
                              Setting::FlagHotKeyCycleWindowsShowBlurBackground);
  form->addRow(checkHotKeyCycleWindowsShowBlurBackground, hotKeyCycleWindowsShowBlurBackgroundRadiusSlider);
  // X11 has no background blur: Zentile dims instead, and only the preview uses the radius.
  hotKeyCycleWindowsShowBlurBackgroundNoteTextField = makePageNote(dwAppearanceText(texts::kDWAppearanceBlurNote));
  hotKeyCycleWindowsShowBlurBackgroundNoteTextField->setObjectName("hotKeyCycleWindowsShowBlurBackgroundNoteTextField");
  form->addRow(QString(), hotKeyCycleWindowsShowBlurBackgroundNoteTextField);
  hotKeyCycleWindowsShowPreviewOpacitySlider =
      makeAppearanceSlider(group, "hotKeyCycleWindowsShowPreviewOpacitySlider", 1);
  form->addRow(dwAppearanceText(texts::kDWAppearancePreviewOpacity), hotKeyCycleWindowsShowPreviewOpacitySlider);
  for (const auto& [slider, key] : {std::pair{hotKeyCycleWindowsShowBlurBackgroundRadiusSlider, kDWBlurRadiusKey},
                                    std::pair{hotKeyCycleWindowsShowPreviewOpacitySlider, kDWPreviewOpacityKey}}) {
    // Shown from the store whenever the user is not dragging; written only at the release.
    QPointer<PSlider> shown(slider);
    new SettingBinding(slider, store, SettingKey::named(key), [shown](const PlistValue& v) {
      if (shown && !shown->isSliderDown()) shown->setDoubleValue(v.toDouble());
    });
    PSlider* released = slider;
    connect(slider, &QSlider::sliderReleased, this, [this, released] { changedSliderValue(released); });
  }

  // The thumbnails' refresh.
  const RefreshRow refresh = addRefreshRow(
      form, group, dwAppearanceText(texts::kDWAppearanceRefresh), "checkHotKeyCycleWindowsRefreshWindowImage",
      settingName(Setting::FlagHotKeyCycleWindowsRefreshWindowImage),
      "hotKeyCycleWindowsRefreshWindowImageIntervalStepper",
      settingName(Setting::HotKeyCycleWindowsRefreshWindowImageInterval),
      settings::recordKeyOf(settings::PreferenceKey::HotKeyCycleWindowsRefreshWindowImageInterval));
  checkHotKeyCycleWindowsRefreshWindowImage = refresh.check;
  hotKeyCycleWindowsRefreshWindowImageIntervalStepper = refresh.interval;
  contentLayout()->insertWidget(0, group);

  // The preview goes when the application or its window steps back or changes full screen.
  connect(AppDelegate::shared(), &AppDelegate::relayed, this, [this](const QString& name) {
    if (isLivePreviewClosingNotice(name)) closeHotKeyCycleWindowsPreview();
  });
  setPreviewHost(makePreviewHost ? makePreviewHost(*this) : nullptr);
}

PDWAppearanceViewController::~PDWAppearanceViewController() {
  closeThumbnailAdvancedPopover(true);
  if (host_) {
    host_->onClosed = nullptr;
    host_->onLayout = nullptr;
    host_->close(true);
  }
  previewWindow_.reset();
}

void PDWAppearanceViewController::setPreviewHost(std::unique_ptr<DWPreviewHost> host) {
  if (host_) host_->close(true);
  host_ = std::move(host);
  if (host_) {
    host_->onClosed = [this] { windowWillCloseInPDWCycleWindowsPanelController(); };
    host_->onLayout = [this](double ratio) { updateParametersInPDWCycleWindowsPanelViewController(ratio); };
  }
  hotKeyCycleWindowsPreviewButton->setEnabled(host_ != nullptr);
  if (!host_) setPreviewButtonOff();
}

void PDWAppearanceViewController::setPreviewButtonOff() {
  hotKeyCycleWindowsPreviewButton->setChecked(false);
  hotKeyCycleWindowsPreviewCaptionTextField->hide();
}

void PDWAppearanceViewController::showHotKeyCycleWindowsPreview() {
  if (hotKeyCycleWindowsPreviewButton->isChecked()) showHotKeyCycleWindows();
  else closeHotKeyCycleWindows(false);
  hotKeyCycleWindowsPreviewCaptionTextField->setVisible(hotKeyCycleWindowsPreviewButton->isChecked());
}

void PDWAppearanceViewController::showHotKeyCycleWindows() {
  QWidget* settingsWindow = window();
  // No settings window, or one in full screen: the preview is refused.
  if (!host_ || !settingsWindow || settingsWindow == this || settingsWindow->isFullScreen()) {
    closeHotKeyCycleWindows(false);
    setPreviewButtonOff();
    return;
  }
  // With Stage Manager on, a window of this application stays on the settings window's screen
  // below it, so the preview's screen keeps the application's windows in front.
  if (previewNeedsStageManagerPlaceholder()) placeStageManagerPlaceholder(previewWindow_, settingsWindow);
  if (!host_->show(settingsWindow)) {
    closeHotKeyCycleWindows(false);
    setPreviewButtonOff();
  }
}

void PDWAppearanceViewController::closeHotKeyCycleWindows(bool release) {
  if (host_) host_->close(release);
  if (previewWindow_ && previewWindow_->isVisible()) previewWindow_->hide();
  if (release) previewWindow_.reset();
}

void PDWAppearanceViewController::closeHotKeyCycleWindowsPreview() {
  closeHotKeyCycleWindows(true);
  setPreviewButtonOff();
}

void PDWAppearanceViewController::windowWillCloseInPDWCycleWindowsPanelController() {
  if (popover_) popover_->contentViewController()->setThumbnailSizeAspectRatioString(QString());
  setPreviewButtonOff();
}

void PDWAppearanceViewController::updateParametersInPDWCycleWindowsPanelViewController(double aspectRatio) {
  if (popover_) popover_->contentViewController()->setThumbnailSizeAspectRatioString(dwAspectRatioText(aspectRatio));
}

void showThumbnailAdvancedPopover(QObject* owner, QPushButton* button, PThumbnailAdvancedViewController* controller,
                                  QPointer<DWThumbnailAdvancedPopover>& slot) {
  auto* popover = new DWThumbnailAdvancedPopover;
  slot = popover;
  const QPointer<QPushButton> follower(button);
  QObject::connect(popover, &DWThumbnailAdvancedPopover::popoverWillShow, owner, [follower] {
    if (follower) follower->setChecked(true);
  });
  QObject::connect(popover, &DWThumbnailAdvancedPopover::popoverWillClose, owner, [follower] {
    if (follower) follower->setChecked(false);
  });
  // The slot belongs to `owner`, which the connection does not outlive.
  QObject::connect(popover, &DWThumbnailAdvancedPopover::popoverDidClose, owner, [&slot, popover] {
    if (slot == popover) slot = nullptr;
    popover->deleteLater();
  });
  popover->setContentViewController(controller);
  popover->showRelativeToRect(button->rect(), button, ui::PopoverSide::Below);
  // No field inside starts focused.
  popover->setFocus(Qt::OtherFocusReason);
}

void closeThumbnailAdvancedPopover(QPointer<DWThumbnailAdvancedPopover>& slot, bool immediately) {
  DWThumbnailAdvancedPopover* popover = slot;
  if (!popover) return;
  if (!popover->isShown()) {
    slot = nullptr;
    popover->deleteLater();
    return;
  }
  popover->setAnimates(!immediately);
  popover->closePopover(immediately);
}

void PDWAppearanceViewController::showThumbnailAdvancedPopover() {
  if (!thumbnailAdvancedButton->isChecked()) {
    closeThumbnailAdvancedPopover(false);
    return;
  }
  closeThumbnailAdvancedPopover(true);
  auto* controller = new PThumbnailAdvancedViewController(0, 0);
  if (host_ && host_->isVisible())
    controller->setThumbnailSizeAspectRatioString(dwAspectRatioText(host_->aspectRatio()));
  preferences::showThumbnailAdvancedPopover(this, thumbnailAdvancedButton, controller, popover_);
}

void PDWAppearanceViewController::closeThumbnailAdvancedPopover(bool immediately) {
  preferences::closeThumbnailAdvancedPopover(popover_, immediately);
}

void PDWAppearanceViewController::changedSliderValue(PSlider* slider) {
  const char* key = slider == hotKeyCycleWindowsShowBlurBackgroundRadiusSlider ? kDWBlurRadiusKey
                    : slider == hotKeyCycleWindowsShowPreviewOpacitySlider     ? kDWPreviewOpacityKey
                                                                               : nullptr;
  if (!key) return;
  const double whole = ui::nearestF(slider->doubleValue());
  slider->setDoubleValue(whole);
  // Stored even when equal to the registered default.
  SettingBinding* binding = SettingBinding::of(slider);
  const PlistValue value = key == kDWBlurRadiusKey ? PlistValue::integer(static_cast<std::int64_t>(whole))
                                                   : PlistValue::real(static_cast<float>(whole));
  if (binding) binding->store(value);
}

void PDWAppearanceViewController::showEvent(QShowEvent* event) {
  PViewController::showEvent(event);
  logControlPlaces("desktop windows appearance", {hotKeyCycleWindowsPreviewButton, thumbnailAdvancedButton,
                                                  checkHotKeyCycleWindowsRefreshWindowImage});
}

void PDWAppearanceViewController::hideEvent(QHideEvent* event) {
  PViewController::hideEvent(event);
  if (event->spontaneous()) return;
  // Leaving the page: the popover goes at once, and the preview with it.
  closeThumbnailAdvancedPopover(true);
  closeHotKeyCycleWindowsPreview();
}

}  // namespace preferences
