// dw_appearance_pane.cpp: see dw_appearance_pane.h.
#include "preferences/desktop_windows/dw_appearance_pane.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QListView>
#include <QShowEvent>
#include <cmath>

#include "core/localization.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/runtime.h"
#include "preferences/app_delegate.h"
#include "preferences/desktop_windows/dw_texts.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "ui/thumbnail_metrics.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString dwAppearanceText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

PSlider* dwAppearanceSlider(QWidget* parent, const char* name, double minimum, double maximum, int decimals) {
  auto* slider = new PSlider(parent);
  slider->setObjectName(name);
  slider->setOrientation(Qt::Horizontal);
  slider->setDoubleRange(minimum, maximum, decimals);
  slider->setMinimumWidth(220);
  return slider;
}

constexpr const char* kDWBlurRadiusKey = "HotKeyCycleWindowsShowBlurBackgroundRadius";
constexpr const char* kDWPreviewOpacityKey = "HotKeyCycleWindowsShowPreviewOpacity";

}  // namespace

QString dwAspectRatioText(double ratio) { return QString::asprintf("%.3f", ratio); }

std::function<std::unique_ptr<DWPreviewHost>(PDWAppearanceViewController&)>
    PDWAppearanceViewController::makePreviewHost;

PDWAppearanceViewController::PDWAppearanceViewController(QString title, QWidget* parent)
    : PViewController("PDWAppearanceViewController", std::move(title), parent) {
  auto& store = pUDC();
  setDescription(dwAppearanceText(texts::kDWAppearanceDescription));
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* form = new QFormLayout(group);
  form->setContentsMargins(16, 12, 16, 12);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

  // The preview button with its caption.
  hotKeyCycleWindowsPreviewButton = new QPushButton(dwAppearanceText(texts::kDWAppearancePreview), group);
  hotKeyCycleWindowsPreviewButton->setObjectName("hotKeyCycleWindowsPreviewButton");
  hotKeyCycleWindowsPreviewButton->setCheckable(true);
  hotKeyCycleWindowsPreviewCaptionTextField = new QLabel(dwAppearanceText(texts::kDWAppearancePreviewCaption), group);
  hotKeyCycleWindowsPreviewCaptionTextField->setObjectName("hotKeyCycleWindowsPreviewCaptionTextField");
  hotKeyCycleWindowsPreviewCaptionTextField->hide();
  auto* previewRow = new QHBoxLayout;
  previewRow->addWidget(hotKeyCycleWindowsPreviewButton);
  previewRow->addWidget(hotKeyCycleWindowsPreviewCaptionTextField);
  previewRow->addStretch(1);
  form->addRow(previewRow);
  connect(hotKeyCycleWindowsPreviewButton, &QPushButton::clicked, this, [this] { showHotKeyCycleWindowsPreview(); });

  // The look: items tagged as the setting stores them.
  thumbnailListAppearancePopUpButton = new QComboBox(group);
  thumbnailListAppearancePopUpButton->setObjectName("thumbnailListAppearancePopUpButton");
  const std::pair<const core::TextKey*, int> looks[] = {{&texts::kDWAppearanceLookSystem, 1},
                                                        {&texts::kDWAppearanceLookLight, 2},
                                                        {&texts::kDWAppearanceLookDark, 3},
                                                        {&texts::kDWAppearanceLookDarkest, 0}};
  for (const auto& [text, tag] : looks) thumbnailListAppearancePopUpButton->addItem(dwAppearanceText(*text), tag);
  if (MyMethod::systemVersion() < MyMethod::kSystemVersion10_14) {
    // Without a dark mode the system's look is the light one.
    thumbnailListAppearancePopUpButton->setItemText(0, thumbnailListAppearancePopUpButton->itemText(1));
    if (auto* view = qobject_cast<QListView*>(thumbnailListAppearancePopUpButton->view())) {
      view->setRowHidden(1, true);
      view->setRowHidden(2, true);
    }
  }
  bindTagPopUp(thumbnailListAppearancePopUpButton, store, "TagThumbnailListAppearance");
  form->addRow(dwAppearanceText(texts::kDWAppearanceLook), thumbnailListAppearancePopUpButton);

  // The thumbnail size, with the button of the limits popover.
  hotKeyCycleWindowsThumbnailSizeSlider = dwAppearanceSlider(group, "hotKeyCycleWindowsThumbnailSizeSlider", -6, 0, 2);
  hotKeyCycleWindowsThumbnailSizeSlider->recordKey = "RecordHotKeyCycleWindowsThumbnailSizeScale";
  SettingBinding::bindValue(hotKeyCycleWindowsThumbnailSizeSlider, store, "HotKeyCycleWindowsThumbnailSizeScale");
  thumbnailAdvancedButton = new QPushButton(dwAppearanceText(texts::kDWAppearanceAdvanced), group);
  thumbnailAdvancedButton->setObjectName("thumbnailAdvancedButton");
  thumbnailAdvancedButton->setCheckable(true);
  connect(thumbnailAdvancedButton, &QPushButton::clicked, this, [this] { showThumbnailAdvancedPopover(); });
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(hotKeyCycleWindowsThumbnailSizeSlider);
  sizeRow->addWidget(thumbnailAdvancedButton);
  sizeRow->addStretch(1);
  form->addRow(dwAppearanceText(texts::kDWAppearanceThumbnailSize), sizeRow);

  hotKeyCycleWindowsVerticalPositionSlider =
      dwAppearanceSlider(group, "hotKeyCycleWindowsVerticalPositionSlider", 1, 5, 0);
  hotKeyCycleWindowsVerticalPositionSlider->setTickPosition(QSlider::TicksBelow);
  SettingBinding::bindValue(hotKeyCycleWindowsVerticalPositionSlider, store, "HotKeyCycleWindowsVerticalPosition");
  form->addRow(dwAppearanceText(texts::kDWAppearanceVerticalPosition), hotKeyCycleWindowsVerticalPositionSlider);
  hotKeyCycleWindowsAppIconSizeSlider = dwAppearanceSlider(group, "hotKeyCycleWindowsAppIconSizeSlider", 0.05, 1, 2);
  SettingBinding::bindValue(hotKeyCycleWindowsAppIconSizeSlider, store, "HotKeyCycleWindowsAppIconSize");
  SettingBinding::bindEnabled(hotKeyCycleWindowsAppIconSizeSlider, store, "FlagHotKeyCycleWindowsShowAppIcon");
  form->addRow(dwAppearanceText(texts::kDWAppearanceAppIconSize), hotKeyCycleWindowsAppIconSizeSlider);

  // The cells' decorations.
  const std::pair<const core::TextKey*, const char*> decorations[] = {
      {&texts::kDWAppearanceShowAppIcon, "FlagHotKeyCycleWindowsShowAppIcon"},
      {&texts::kDWAppearanceShowMinimizedIcon, "FlagHotKeyCycleWindowsShowMinimizedIcon"},
      {&texts::kDWAppearanceShowOtherDisplayIcon, "FlagHotKeyCycleWindowsShowOtherDisplayIcon"},
      {&texts::kDWAppearanceShowDisplayNumber, "FlagHotKeyCycleWindowsShowDisplayNumber"},
      {&texts::kDWAppearanceShowCloseButton, "FlagHotKeyCycleWindowsShowCloseButton"},
      {&texts::kDWAppearanceShowTitle, "FlagHotKeyCycleWindowsShowTitle"}};
  for (const auto& [text, key] : decorations) {
    auto* check = new QCheckBox(dwAppearanceText(*text), group);
    check->setObjectName(key);
    SettingBinding::bindChecked(check, store, key);
    decorationChecks.push_back(check);
    form->addRow(check);
  }

  // The background behind the grid and the large preview.
  checkHotKeyCycleWindowsShowDarkBackground =
      new QCheckBox(dwAppearanceText(texts::kDWAppearanceDarkBackground), group);
  checkHotKeyCycleWindowsShowDarkBackground->setObjectName("checkHotKeyCycleWindowsShowDarkBackground");
  SettingBinding::bindChecked(checkHotKeyCycleWindowsShowDarkBackground, store,
                              "FlagHotKeyCycleWindowsShowDarkBackground");
  hotKeyCycleWindowsShowDarkBackgroundAlphaSlider =
      dwAppearanceSlider(group, "hotKeyCycleWindowsShowDarkBackgroundAlphaSlider", 0, 1, 2);
  SettingBinding::bindValue(hotKeyCycleWindowsShowDarkBackgroundAlphaSlider, store,
                            "HotKeyCycleWindowsShowDarkBackgroundAlpha");
  SettingBinding::bindEnabled(hotKeyCycleWindowsShowDarkBackgroundAlphaSlider, store,
                              "FlagHotKeyCycleWindowsShowDarkBackground");
  form->addRow(checkHotKeyCycleWindowsShowDarkBackground, hotKeyCycleWindowsShowDarkBackgroundAlphaSlider);
  checkHotKeyCycleWindowsShowBlurBackground =
      new QCheckBox(dwAppearanceText(texts::kDWAppearanceBlurBackground), group);
  checkHotKeyCycleWindowsShowBlurBackground->setObjectName("checkHotKeyCycleWindowsShowBlurBackground");
  SettingBinding::bindChecked(checkHotKeyCycleWindowsShowBlurBackground, store,
                              "FlagHotKeyCycleWindowsShowBlurBackground");
  // Tenths while dragging; the released value is stored whole (changedSliderValue).
  hotKeyCycleWindowsShowBlurBackgroundRadiusSlider =
      dwAppearanceSlider(group, "hotKeyCycleWindowsShowBlurBackgroundRadiusSlider", 0, 100, 1);
  SettingBinding::bindEnabled(hotKeyCycleWindowsShowBlurBackgroundRadiusSlider, store,
                              "FlagHotKeyCycleWindowsShowBlurBackground");
  form->addRow(checkHotKeyCycleWindowsShowBlurBackground, hotKeyCycleWindowsShowBlurBackgroundRadiusSlider);
  hotKeyCycleWindowsShowPreviewOpacitySlider =
      dwAppearanceSlider(group, "hotKeyCycleWindowsShowPreviewOpacitySlider", 0, 100, 1);
  form->addRow(dwAppearanceText(texts::kDWAppearancePreviewOpacity), hotKeyCycleWindowsShowPreviewOpacitySlider);
  for (const auto& [slider, key] : {std::pair{hotKeyCycleWindowsShowBlurBackgroundRadiusSlider, kDWBlurRadiusKey},
                                    std::pair{hotKeyCycleWindowsShowPreviewOpacitySlider, kDWPreviewOpacityKey}}) {
    // Shown from the store whenever the user is not dragging; written only at the release.
    QPointer<PSlider> shown(slider);
    new SettingBinding(slider, store, key, [shown](const PlistValue& v) {
      if (shown && !shown->isSliderDown()) shown->setDoubleValue(v.toDouble());
    });
    PSlider* released = slider;
    connect(slider, &QSlider::sliderReleased, this, [this, released] { changedSliderValue(released); });
  }

  // The thumbnails' refresh.
  checkHotKeyCycleWindowsRefreshWindowImage = new QCheckBox(dwAppearanceText(texts::kDWAppearanceRefresh), group);
  checkHotKeyCycleWindowsRefreshWindowImage->setObjectName("checkHotKeyCycleWindowsRefreshWindowImage");
  SettingBinding::bindChecked(checkHotKeyCycleWindowsRefreshWindowImage, store,
                              "FlagHotKeyCycleWindowsRefreshWindowImage");
  hotKeyCycleWindowsRefreshWindowImageIntervalStepper = new PStepper(group);
  PStepper* interval = hotKeyCycleWindowsRefreshWindowImageIntervalStepper;
  interval->setObjectName("hotKeyCycleWindowsRefreshWindowImageIntervalStepper");
  interval->setRange(0.1, 60);
  interval->setDecimals(1);
  interval->setDefaultIncrement(0.1);
  interval->unit = dwAppearanceText(texts::kSeconds);
  interval->recordKey = "RecordHotKeyCycleWindowsRefreshWindowImageInterval";
  interval->setSuffix(QStringLiteral(" ") + interval->unit);
  SettingBinding::bindValue(interval, store, "HotKeyCycleWindowsRefreshWindowImageInterval");
  SettingBinding::bindEnabled(interval, store, "FlagHotKeyCycleWindowsRefreshWindowImage");
  form->addRow(checkHotKeyCycleWindowsRefreshWindowImage, interval);
  contentLayout()->insertWidget(0, group);

  // The preview goes when the application or its window steps back or changes full screen.
  connect(AppDelegate::shared(), &AppDelegate::relayed, this, [this](const QString& name) {
    if (name == "ZentilePreferences.applicationWillResignActive" ||
        name == "ZentilePreferences.preferencesWindowDidResignKey" ||
        name == "ZentilePreferences.preferencesWindowWillEnterFullScreen" ||
        name == "ZentilePreferences.preferencesWindowWillExitFullScreen")
      closeHotKeyCycleWindowsPreview();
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
  if (!lcPreferences().isDebugEnabled()) return;
  QPointer<PDWAppearanceViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive) return;
    for (const QWidget* w : {static_cast<const QWidget*>(alive->hotKeyCycleWindowsPreviewButton),
                             static_cast<const QWidget*>(alive->thumbnailAdvancedButton)}) {
      const QPoint at = w->mapTo(w->window(), w->rect().center());
      qCDebug(lcPreferences).nospace() << "desktop windows appearance " << qUtf8Printable(w->objectName())
                                       << " in window at " << at.x() << " " << at.y();
    }
  });
}

void PDWAppearanceViewController::hideEvent(QHideEvent* event) {
  PViewController::hideEvent(event);
  if (event->spontaneous()) return;
  // Leaving the page: the popover goes at once, and the preview with it.
  closeThumbnailAdvancedPopover(true);
  closeHotKeyCycleWindowsPreview();
}

}  // namespace preferences
