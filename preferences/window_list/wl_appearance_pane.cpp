// wl_appearance_pane.cpp: see wl_appearance_pane.h.
#include "preferences/window_list/wl_appearance_pane.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/dock.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/appearance_rows.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "preferences/window_list/wl_conditions_editor.h"
#include "settings/preference_spec.h"
#include "ui/screen_rects.h"

namespace preferences {

namespace texts {
inline constexpr TextKey kWLAppearanceDescription{"descriptionString_PWLAppearanceViewController"};
inline constexpr TextKey kWLAppearancePreview{"previewString_PWLAppearanceViewController"};
inline constexpr TextKey kWLAppearancePreviewCaption{"previewCaptionString_PWLAppearanceViewController"};
inline constexpr TextKey kWLAppearanceLook{"appearanceString_PWLAppearanceViewController"};
inline constexpr TextKey kWLAppearanceLooks[4] = {{"appearanceSystemString_PWLAppearanceViewController"},
                                                  {"appearanceLightString_PWLAppearanceViewController"},
                                                  {"appearanceDarkString_PWLAppearanceViewController"},
                                                  {"appearanceDarkestString_PWLAppearanceViewController"}};
inline constexpr TextKey kWLAppearanceSize{"sizeString_PWLAppearanceViewController"};
inline constexpr TextKey kWLAppearanceSizeAdvanced{"sizeAdvancedString_PWLAppearanceViewController"};
inline constexpr TextKey kWLAppearanceListWidth{"listWidthString_PWLAppearanceViewController"};
inline constexpr TextKey kWLAppearanceRowIcons[3] = {{"activeSpaceIconString_PWLAppearanceViewController"},
                                                     {"minimizedHiddenIconString_PWLAppearanceViewController"},
                                                     {"favoriteWindowIconString_PWLAppearanceViewController"}};
inline constexpr TextKey kWLAppearanceRefresh{"refreshWindowImageString_PWLAppearanceViewController"};
inline constexpr TextKey kWLSizeRatioMinimum{"aspectRatioMinimumString_PWLSizeAdvancedViewController"};
inline constexpr TextKey kWLSizeRatioMaximum{"aspectRatioMaximumString_PWLSizeAdvancedViewController"};
inline constexpr TextKey kWLSizeRatioCurrent{"aspectRatioString_PWLSizeAdvancedViewController"};
inline constexpr TextKey kWLSizeExcludeMenuBar{"excludeMenuBarString_PWLSizeAdvancedViewController"};
inline constexpr TextKey kWLSizeExcludeDock{"excludeDockString_PWLSizeAdvancedViewController"};
}  // namespace texts

namespace {

using platform::PlistValue;

QString appearanceText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

constexpr const char* kMinimumKey = settingName(Setting::WindowListSizeAspectRatioMinimum);
constexpr const char* kMaximumKey = settingName(Setting::WindowListSizeAspectRatioMaximum);
constexpr const char* kListWidthKey = settingName(Setting::WindowListListWidth);

const char* const kRowIconKeys[3] = {settingName(Setting::FlagWindowListItemShowActiveSpaceIcon),
                                     settingName(Setting::FlagWindowListItemShowMinimizedHiddenIcon),
                                     settingName(Setting::FlagWindowListItemShowFavoriteWindowIcon)};

}  // namespace

QString aspectRatioText(double ratio) { return QString::asprintf("%.3f", ratio); }

double releasedListWidth(double value) { return std::round(static_cast<float>(value)); }

// ---- the size popover

PWLSizeAdvancedViewController::PWLSizeAdvancedViewController(QWidget* parent) : QWidget(parent) {
  auto& store = PViewController::pUDC();
  auto* form = new QFormLayout(this);
  form->setContentsMargins(12, 10, 12, 10);
  windowListSizeAspectRatioMinimumSlider = makeAppearanceSlider(this, "windowListSizeAspectRatioMinimumSlider", 2);
  windowListSizeAspectRatioMaximumSlider = makeAppearanceSlider(this, "windowListSizeAspectRatioMaximumSlider", 2);
  SettingBinding::bindValue(windowListSizeAspectRatioMinimumSlider, store, SettingKey::named(kMinimumKey));
  SettingBinding::bindValue(windowListSizeAspectRatioMaximumSlider, store, SettingKey::named(kMaximumKey));
  form->addRow(appearanceText(texts::kWLSizeRatioMinimum), windowListSizeAspectRatioMinimumSlider);
  form->addRow(appearanceText(texts::kWLSizeRatioMaximum), windowListSizeAspectRatioMaximumSlider);
  checkExcludeMenuBar = new QCheckBox(appearanceText(texts::kWLSizeExcludeMenuBar), this);
  checkExcludeMenuBar->setObjectName("checkExcludeMenuBar");
  SettingBinding::bindChecked(checkExcludeMenuBar, store, Setting::FlagWindowListSizeAspectRatioExcludeMenuBar);
  checkExcludeDock = new QCheckBox(appearanceText(texts::kWLSizeExcludeDock), this);
  checkExcludeDock->setObjectName("checkExcludeDock");
  SettingBinding::bindChecked(checkExcludeDock, store, Setting::FlagWindowListSizeAspectRatioExcludeDock);
  form->addRow(checkExcludeMenuBar);
  form->addRow(checkExcludeDock);
  windowListSizeAspectRatioTextField = new QLabel(this);
  windowListSizeAspectRatioTextField->setObjectName("windowListSizeAspectRatioTextField");
  windowListSizeAspectRatioTextField->setTextFormat(Qt::PlainText);
  form->addRow(appearanceText(texts::kWLSizeRatioCurrent), windowListSizeAspectRatioTextField);

  // Taken within their range, so a stored value out of it is never written over the other limit.
  QPointer<PWLSizeAdvancedViewController> alive(this);
  bindings_.push_back(store.bind(std::string("values.") + kMinimumKey, [alive](const PlistValue& v) {
    if (!alive || !v.isNumber()) return;
    if (const auto n = settings::settingNumberInRange(kMinimumKey, v.toDouble()))
      alive->setWindowListSizeAspectRatioMinimum(static_cast<float>(*n));
  }));
  bindings_.push_back(store.bind(std::string("values.") + kMaximumKey, [alive](const PlistValue& v) {
    if (!alive || !v.isNumber()) return;
    if (const auto n = settings::settingNumberInRange(kMaximumKey, v.toDouble()))
      alive->setWindowListSizeAspectRatioMaximum(static_cast<float>(*n));
  }));
}

void PWLSizeAdvancedViewController::setWindowListSizeAspectRatioString(const QString& text) {
  ratioString_ = text;
  windowListSizeAspectRatioTextField->setText(text);
}

void PWLSizeAdvancedViewController::setWindowListSizeAspectRatioMinimum(float value) {
  WindowListSizeAspectRatioMinimum = value;
  // Dragging the minimum past the maximum takes the maximum along; the binding brings it back.
  if (WindowListSizeAspectRatioMaximum && value > *WindowListSizeAspectRatioMaximum)
    PViewController::pUDC().set(kMaximumKey, PlistValue::real(value));
}

void PWLSizeAdvancedViewController::setWindowListSizeAspectRatioMaximum(float value) {
  WindowListSizeAspectRatioMaximum = value;
  if (WindowListSizeAspectRatioMinimum && *WindowListSizeAspectRatioMinimum > value)
    PViewController::pUDC().set(kMinimumKey, PlistValue::real(value));
}

// ---- the page

std::function<std::unique_ptr<WLPreviewHost>(PWLAppearanceViewController&)>
    PWLAppearanceViewController::makePreviewHost;

PWLAppearanceViewController::PWLAppearanceViewController(QString title, QWidget* parent)
    : PViewController("PWLAppearanceViewController", std::move(title), parent) {
  auto& store = pUDC();
  setDescription(appearanceText(texts::kWLAppearanceDescription));
  QFrame* group = nullptr;
  QFormLayout* form = makeAppearanceForm(this, group);

  // The preview button with its caption.
  const PreviewButtonRow preview =
      addPreviewButtonRow(form, group, appearanceText(texts::kWLAppearancePreview), "windowListPreviewButton",
                          appearanceText(texts::kWLAppearancePreviewCaption), "windowListPreviewCaptionTextField");
  windowListPreviewButton = preview.button;
  windowListPreviewCaptionTextField = preview.caption;
  connect(windowListPreviewButton, &QPushButton::clicked, this, [this] { showWindowListPreview(); });

  // The look: items tagged as the setting stores them.
  QString looks[4];
  for (int i = 0; i < 4; ++i) looks[i] = appearanceText(texts::kWLAppearanceLooks[i]);
  windowListAppearancePopUpButton =
      makeLookPopUp(group, "windowListAppearancePopUpButton", looks, SettingKey::named("TagWindowListAppearance"));
  form->addRow(appearanceText(texts::kWLAppearanceLook), windowListAppearancePopUpButton);

  // The size, with the button of its popover.
  windowListSizeSlider = makeAppearanceSlider(group, "windowListSizeSlider", 2);
  SettingBinding::bindValue(windowListSizeSlider, store, Setting::WindowListSizeScale);
  windowListSizeAdvancedButton =
      addSliderButtonRow(form, group, appearanceText(texts::kWLAppearanceSize), windowListSizeSlider,
                         appearanceText(texts::kWLAppearanceSizeAdvanced), "windowListSizeAdvancedButton");
  connect(windowListSizeAdvancedButton, &QPushButton::clicked, this, [this] { showWindowListSizeAdvancedPopover(); });

  // The list width: tenths while dragging, a whole number stored when released.
  windowListListWidthSlider = makeAppearanceSlider(group, "windowListListWidthSlider", 1);
  windowListListWidthSlider->narrowDoubleRange(settings::settingRange(kListWidthKey));
  form->addRow(appearanceText(texts::kWLAppearanceListWidth), windowListListWidthSlider);
  connect(windowListListWidthSlider, &QSlider::sliderReleased, this, [this] { changedSliderValue(); });
  QPointer<PSlider> widthSlider(windowListListWidthSlider);
  platform::SettingsStore* from = &store;
  const auto showWidth = [widthSlider, from] {
    if (widthSlider && !widthSlider->isSliderDown())
      widthSlider->setDoubleValue(settings::settingValueInRange(*from, kListWidthKey));
  };
  showWidth();
  bindings_.push_back(
      store.observe(kListWidthKey, [showWidth](const std::string&, const PlistValue&) { showWidth(); }));

  // The rows' icons and the image refresh.
  for (int i = 0; i < 3; ++i) {
    auto* check = new QCheckBox(appearanceText(texts::kWLAppearanceRowIcons[i]), group);
    check->setObjectName(kRowIconKeys[i]);
    SettingBinding::bindChecked(check, store, SettingKey::named(kRowIconKeys[i]));
    rowIconChecks.push_back(check);
    form->addRow(check);
  }
  const RefreshRow refresh =
      addRefreshRow(form, group, appearanceText(texts::kWLAppearanceRefresh), "checkRefreshWindowImage",
                    settingName(Setting::FlagRefreshWindowImage), "windowListRefreshWindowImageIntervalStepper",
                    settingName(Setting::RefreshWindowImageInterval), {});
  checkRefreshWindowImage = refresh.check;
  windowListRefreshWindowImageIntervalStepper = refresh.interval;
  contentLayout()->insertWidget(0, group);

  // The preview goes when the application or its window steps back or changes full screen.
  connect(AppDelegate::shared(), &AppDelegate::relayed, this, [this](const QString& name) {
    if (isLivePreviewClosingNotice(name)) closeWindowListPreview();
  });
  setPreviewHost(makePreviewHost ? makePreviewHost(*this) : nullptr);
}

PWLAppearanceViewController::~PWLAppearanceViewController() {
  closeWindowListSizeAdvancedPopover(true);
  if (host_) host_->close(true);
  previewWindow_.reset();
}

void PWLAppearanceViewController::setPreviewHost(std::unique_ptr<WLPreviewHost> host) {
  if (host_) host_->close(true);
  host_ = std::move(host);
  windowListPreviewButton->setEnabled(host_ != nullptr);
  if (!host_) setPreviewButtonOff();
}

void PWLAppearanceViewController::setPreviewButtonOff() {
  windowListPreviewButton->setChecked(false);
  windowListPreviewCaptionTextField->hide();
}

void PWLAppearanceViewController::showWindowListPreview() {
  if (windowListPreviewButton->isChecked()) showWindowList();
  else closeWindowList(false);
  windowListPreviewCaptionTextField->setVisible(windowListPreviewButton->isChecked());
}

void PWLAppearanceViewController::showWindowList() {
  QWidget* settingsWindow = window();
  // No window to stand beside, or one in full screen: the preview is refused.
  if (!host_ || !settingsWindow || settingsWindow == this || settingsWindow->isFullScreen()) {
    closeWindowList(false);
    setPreviewButtonOff();
    return;
  }
  if (previewNeedsStageManagerPlaceholder()) placePreviewWindow(settingsWindow);
  if (!host_->show(settingsWindow)) {
    closeWindowList(false);
    setPreviewButtonOff();
  }
}

// With Stage Manager on, a window of this application must stay on the settings window's screen
// below it, or the settings window is set aside in the strip when the preview panel comes up: an
// invisible one that takes no clicks and never the focus.
void PWLAppearanceViewController::placePreviewWindow(QWidget* settingsWindow) {
  placeStageManagerPlaceholder(previewWindow_, settingsWindow);
}

void PWLAppearanceViewController::closeWindowList(bool release) {
  if (host_) host_->close(release);
  if (previewWindow_ && previewWindow_->isVisible()) previewWindow_->hide();
  if (release) previewWindow_.reset();
}

void PWLAppearanceViewController::closeWindowListPreview() {
  closeWindowList(true);
  setPreviewButtonOff();
}

void PWLAppearanceViewController::windowWillCloseInPWLPanelController() {
  if (popover_) popover_->contentViewController()->setWindowListSizeAspectRatioString(QString());
  setPreviewButtonOff();
}

void PWLAppearanceViewController::updateParametersInPWLPanelViewController(double aspectRatio) {
  if (popover_) popover_->contentViewController()->setWindowListSizeAspectRatioString(aspectRatioText(aspectRatio));
}

void PWLAppearanceViewController::showWindowListSizeAdvancedPopover() {
  if (!windowListSizeAdvancedButton->isChecked()) {
    closeWindowListSizeAdvancedPopover(false);
    return;
  }
  closeWindowListSizeAdvancedPopover(true);
  auto* controller = new PWLSizeAdvancedViewController;
  if (host_ && host_->isVisible())
    controller->setWindowListSizeAspectRatioString(aspectRatioText(host_->aspectRatio()));
  auto* popover = new WLSizeAdvancedPopover;
  popover_ = popover;
  const QPointer<QPushButton> button(windowListSizeAdvancedButton);
  const auto relayout = [this] {
    if (host_ && host_->isVisible()) host_->updateParameters();
  };
  connect(popover, &WLSizeAdvancedPopover::popoverWillShow, this, [button, relayout] {
    if (button) button->setChecked(true);
    relayout();
  });
  connect(popover, &WLSizeAdvancedPopover::popoverWillClose, this, [button, relayout] {
    if (button) button->setChecked(false);
    relayout();
  });
  connect(popover, &WLSizeAdvancedPopover::popoverDidClose, this, [this, popover] {
    if (popover_ == popover) popover_ = nullptr;
    popover->deleteLater();
  });
  popover->setContentViewController(controller);
  popover->showRelativeToRect(windowListSizeAdvancedButton->rect(), windowListSizeAdvancedButton,
                              ui::PopoverSide::Above);
  // No control inside starts with the keyboard.
  popover->setFocus(Qt::OtherFocusReason);
}

void PWLAppearanceViewController::closeWindowListSizeAdvancedPopover(bool immediately) {
  WLSizeAdvancedPopover* popover = popover_;
  if (!popover) return;
  if (!popover->isVisible()) {
    popover_ = nullptr;
    popover->deleteLater();
    return;
  }
  popover->setAnimates(!immediately);
  popover->closePopover(immediately);
}

void PWLAppearanceViewController::changedSliderValue() {
  const double value = releasedListWidth(windowListListWidthSlider->doubleValue());
  windowListListWidthSlider->setDoubleValue(value);
  pUDC().set(kListWidthKey, PlistValue::real(value));
}

void PWLAppearanceViewController::showEvent(QShowEvent* event) {
  PViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  // Where the preview button and the list width's knob are, once the window has laid the page out
  // (in the window: the manager may still be placing it).
  QPointer<PWLAppearanceViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive) return;
    const QPoint button =
        alive->windowListPreviewButton->mapTo(alive->window(), alive->windowListPreviewButton->rect().center());
    qCDebug(lcPreferences).nospace() << "appearance windowListPreviewButton in window at " << button.x() << " "
                                     << button.y();
    PSlider* slider = alive->windowListListWidthSlider;
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    const QPoint knob = slider->mapTo(alive->window(), handle.center());
    qCDebug(lcPreferences).nospace() << "appearance windowListListWidthSlider handle in window at " << knob.x() << " "
                                     << knob.y();
  });
}

void PWLAppearanceViewController::hideEvent(QHideEvent* event) {
  PViewController::hideEvent(event);
  if (event->spontaneous()) return;
  // Leaving the page: the popover goes at once, and the preview with it.
  closeWindowListSizeAdvancedPopover(true);
  closeWindowListPreview();
}

std::vector<core::TextKey> wlAppearanceTextKeys() {
  std::vector<core::TextKey> keys = {texts::kWLAppearanceDescription,    texts::kWLAppearancePreview,
                                     texts::kWLAppearancePreviewCaption, texts::kWLAppearanceLook,
                                     texts::kWLAppearanceSize,           texts::kWLAppearanceSizeAdvanced,
                                     texts::kWLAppearanceListWidth,      texts::kWLAppearanceRefresh,
                                     texts::kWLSizeRatioMinimum,         texts::kWLSizeRatioMaximum,
                                     texts::kWLSizeRatioCurrent,         texts::kWLSizeExcludeMenuBar,
                                     texts::kWLSizeExcludeDock,          texts::kSeconds};
  for (const auto& k : texts::kWLAppearanceLooks) keys.push_back(k);
  for (const auto& k : texts::kWLAppearanceRowIcons) keys.push_back(k);
  return keys;
}

}  // namespace preferences
