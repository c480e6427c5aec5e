// split_assist_appearance.cpp: see split_assist_appearance.h.
#include "preferences/window_operation/split_assist_appearance.h"

#include "preferences/desktop_windows/dw_appearance_pane.h"
#include "preferences/framework/appearance_rows.h"
#include "preferences/framework/preview_closing.h"
#include "preferences/framework/thumbnail_advanced_pane.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

#include "core/system/system_version.h"
#include "features/split_assist/panels/assist_panels.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "preferences/app_delegate.h"
#include "preferences/desktop_windows/dw_texts.h"
#include "preferences/framework/live_preview_host.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "preferences/window_operation/window_operation_pane_texts.h"
#include "settings/preference_spec.h"
#include "ui/screen_rects.h"
#include "ui/thumbnail_metrics.h"

namespace preferences {

using platform::PlistValue;
using platform::Rect;
using platform::Size;

namespace {

QString assistLookText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

// The settings the preview shows; a change of any lays it out again.
constexpr const char* kAssistPreviewKeys[] = {
    "TagThumbnailListAppearance",
    settingName(Setting::FlagThumbnailSizeAspectRatioExcludeMenuBar),
    settingName(Setting::FlagThumbnailSizeAspectRatioExcludeDock),
    settingName(Setting::ThumbnailSizeAspectRatioMinimum),
    settingName(Setting::ThumbnailSizeAspectRatioMaximum),
    settingName(Setting::HotKeyCycleWindowsMinimumColumns),
    settingName(Setting::WindowOperationAssistThumbnailSizeScale),
    settingName(Setting::FlagWindowOperationWindowSnapAssistShowAppIcon),
    settingName(Setting::WindowOperationWindowSnapAssistAppIconSize),
    settingName(Setting::FlagWindowOperationAssistShowMinimizedHiddenIcon),
    settingName(Setting::FlagWindowOperationAssistShowOtherDisplayIcon),
    settingName(Setting::FlagWindowOperationWindowSnapAssistShowResizableIcon),
    settingName(Setting::FlagWindowOperationWindowSnapAssistShowTitle),
    settingName(Setting::FlagWindowOperationAssistShowToolbar),
};

}  // namespace

// ---- The preview

PWOAssistPanelViewController::PWOAssistPanelViewController(QObject* parent) : QObject(parent) {}

PWOAssistPanelViewController::~PWOAssistPanelViewController() {
  for (auto& f : follows_)
    if (f) f->cancel();
  close();
}

void PWOAssistPanelViewController::initialize() {
  if (!panels_) {
    panels_ = std::make_unique<split_assist::AssistPanels>();
    // A sample above the settings window: a click on it closes it, as its button does.
    for (ui::Panel* p : {&panels_->listPanel(), &panels_->iconPanel(), &panels_->toolbarPanel()}) {
      takeClicksThatClosePreview(*p);
      p->setLevel(LivePreviewHost::kPanelLevel);
    }
    for (const char* key : kAssistPreviewKeys)
      follows_.push_back(PViewController::pUDC().observe(key, [this](const std::string&, const PlistValue&) {
        if (isShown()) updateParameters();
      }));
  }
  updateParameters();
}

bool PWOAssistPanelViewController::isShown() const { return panels_ && panels_->listPanel().isVisible(); }

void PWOAssistPanelViewController::close() {
  if (panels_) panels_->orderOutAll();
}

void PWOAssistPanelViewController::updateParameters() {
  if (!panels_) return;
  auto& store = PViewController::pUDC();
  const Rect& s = windowOperationAssistScreenRect;
  const Rect& v = windowOperationAssistVisibleScreenRect;
  const std::int32_t version = MyMethod::systemVersion();
  const split_assist::AssistPanelConstants c = split_assist::assistPanelConstants(version);
  // Light or dark as the assist itself will be.
  split_assist::setAssistPanelsLight(split_assist::assistLightAppearance(
      store.value("TagThumbnailListAppearance").toInt(1), platform::uiServices().appearance().dark));
  // The list runs along the side the settings window leaves free, as after a half placed there.
  const int edge = windowOperationAssistEdge;
  const int layoutType = split_assist::assistLayoutType(edge);

  // The thumbnails' size, as the assist sizes them.
  const bool noMenuBar = store.value("FlagThumbnailSizeAspectRatioExcludeMenuBar").toBool();
  const bool noDock = store.value("FlagThumbnailSizeAspectRatioExcludeDock").toBool();
  double ratio = noMenuBar && noDock ? v.size.width / v.size.height
                 : noMenuBar         ? s.size.width / (v.maxY() - s.origin.y)
                 : noDock            ? v.size.width / (s.maxY() - v.origin.y)
                                     : s.size.width / s.size.height;
  if (!std::isfinite(ratio)) ratio = 1;
  const double maximum = static_cast<float>(store.value("ThumbnailSizeAspectRatioMaximum").toDouble());
  const double minimum = static_cast<float>(store.value("ThumbnailSizeAspectRatioMinimum").toDouble());
  if (ratio > maximum) ratio = maximum;
  else if (ratio < minimum) ratio = minimum;
  ui::ThumbnailGridMetrics metrics;
  metrics.aspectRatio = ratio;
  metrics.scaleFactor = windowOperationAssistScreenScaleFactor;
  metrics.minimumCount =
      static_cast<unsigned>(std::max<std::int64_t>(0, store.value("HotKeyCycleWindowsMinimumColumns").toInt()));
  metrics.showTitles = store.value("FlagWindowOperationWindowSnapAssistShowTitle").toBool();
  const QSizeF valid(v.size.width - 2 * c.screenMargin, v.size.height - 2 * c.screenMargin);
  ui::updateThumbnailGridMetrics(metrics, store.value("WindowOperationAssistThumbnailSizeScale").toDouble(), -1, valid,
                                 valid, store.value("WindowOperationWindowSnapAssistAppIconSize").toDouble());
  split_assist::AssistItemMetrics m;
  m.item = Size{metrics.itemSize.width(), metrics.itemSize.height()};
  m.image = Size{metrics.imageSize.width(), metrics.imageSize.height()};
  m.blank = metrics.imageBlank;
  m.textFieldHeight = metrics.showTitles ? metrics.textFieldHeight : 0;
  m.textFieldOffset = m.textFieldHeight > 0 ? ui::itemTextFieldOffsetForFontSize(metrics.fontSize) : 0;
  m.horizontalMax = std::max(1u, metrics.horizontalMaxCount);
  m.verticalMax = std::max(1u, metrics.verticalMaxCount);
  m.maximum = metrics.maximumCount;

  // Two samples of the settings window: the second minimised on another display.
  std::vector<split_assist::AssistListItem> items(2);
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i].image = sampleImage;
    items[i].title = sampleTitle;
    items[i].dimmed = i == 1;
  }
  const int n = static_cast<int>(items.size());
  const double spacing = split_assist::assistItemSpacing(layoutType, m);
  const split_assist::AssistListSize list =
      split_assist::assistListSize(layoutType, n, m, spacing, v, c.screenMargin, 0);

  Size toolbarSize;
  const bool toolbar = store.value("FlagWindowOperationAssistShowToolbar").toBool();
  if (toolbar) {
    // The free half and its two quarters, as the toolbar offers them, the half chosen.
    std::vector<int> edges = edge == 1 ? std::vector<int>{1, 7, 8} : std::vector<int>{2, 5, 6};
    panels_->toolbarView().initialize(layoutType, std::move(edges), edge, 0, false, false);
    toolbarSize = panels_->toolbarView().panelSize();
  }
  split_assist::AssistPlacementInput in;
  in.edge = edge;
  in.layoutType = layoutType;
  in.area = windowOperationAssistWindowRect;
  in.window = windowOperationAssistWindowRect;
  in.screen = s;
  in.visible = v;
  in.list = list.list;
  in.toolbar = toolbarSize;
  const split_assist::AssistIconMetrics iconMetrics = split_assist::assistIconMetrics(m, c);
  in.icon = split_assist::assistIconPanelSize(layoutType, iconMetrics, m, c);
  in.panelOffset = iconMetrics.panelOffset;
  split_assist::AssistFrames frames = split_assist::assistPlaceOverWindow(in, c);

  split_assist::WOAssistPanelView& view = panels_->listView();
  view.setItems(std::move(items));
  split_assist::AssistPanels::place(panels_->listPanel(), view, frames.list);
  view.setListGeometry(layoutType, spacing, list.scroll, m, std::max(s.size.width, s.size.height));
  view.setEdgeType(list.edgeType, windowOperationAssistScreenScaleFactor);
  view.setSelection(0, true, 0);
  panels_->roundList(frames.corners, split_assist::assistCornerRadius(m.blank, version));
  Rect selected = view.selectedItemRect();
  if (platform::rectIsEmpty(selected)) selected = Rect(0, 0, frames.list.size.width, frames.list.size.height);
  split_assist::assistAlongSelected(layoutType, selected, v, c, frames);
  panels_->listPanel().orderFront();
  if (!platform::rectIsEmpty(frames.icon)) {
    panels_->iconView().setIcon(QGuiApplication::windowIcon().pixmap(64, 64).toImage(), iconMetrics.iconSize);
    split_assist::AssistPanels::place(panels_->iconPanel(), panels_->iconView(), frames.icon);
    panels_->iconPanel().orderFront();
  }
  if (toolbar && !platform::rectIsEmpty(frames.toolbar)) {
    split_assist::AssistPanels::place(panels_->toolbarPanel(), panels_->toolbarView(), frames.toolbar);
    panels_->toolbarPanel().orderFront();
  } else {
    panels_->toolbarPanel().orderOut();
  }
  view.update();
  const QRect shown = ui::qtRectFromScreen(frames.list);
  qCDebug(lcPreferences).nospace() << "split assist preview list at " << shown.x() << " " << shown.y() << " "
                                   << shown.width() << " " << shown.height() << " panel "
                                   << panels_->listPanel().winId();
}

// ---- The appearance page

PWOSplitAssistAppearanceViewController::PWOSplitAssistAppearanceViewController(QString title, QWidget* parent)
    : PViewController("PWOSplitAssistAppearanceViewController", std::move(title), parent) {
  setDescription(assistLookText(texts::kAssistAppearanceDescription));
  auto& store = pUDC();
  // Laid out as the other overlays' appearance pages: fields at their own widths, the limits
  // button beside the slider it limits.
  QFrame* group = nullptr;
  QFormLayout* form = makeAppearanceForm(this, group);
  thumbnailListAppearancePopUpButton = new QComboBox(group);
  thumbnailListAppearancePopUpButton->setObjectName("thumbnailListAppearancePopUpButton");
  const std::pair<const core::TextKey*, int> looks[] = {{&texts::kDWAppearanceLookSystem, 1},
                                                        {&texts::kDWAppearanceLookLight, 2},
                                                        {&texts::kDWAppearanceLookDark, 3},
                                                        {&texts::kDWAppearanceLookDarkest, 0}};
  for (const auto& [text, tag] : looks) thumbnailListAppearancePopUpButton->addItem(assistLookText(*text), tag);
  bindTagPopUp(thumbnailListAppearancePopUpButton, store, SettingKey::named("TagThumbnailListAppearance"));
  form->addRow(assistLookText(texts::kDWAppearanceLook), thumbnailListAppearancePopUpButton);
  windowOperationAssistThumbnailSizeSlider = makeAppearanceSlider(group, "windowOperationAssistThumbnailSizeSlider", 2);
  SettingBinding::bindValue(windowOperationAssistThumbnailSizeSlider, store,
                            Setting::WindowOperationAssistThumbnailSizeScale);
  thumbnailAdvancedButton = addSliderButtonRow(
      form, group, assistLookText(texts::kAssistThumbnailSize), windowOperationAssistThumbnailSizeSlider,
      assistLookText(texts::kAssistThumbnailAdvanced), "thumbnailAdvancedButton");
  connect(thumbnailAdvancedButton, &QPushButton::clicked, this, [this] { showThumbnailAdvancedPopover(); });
  checkWindowOperationWindowSnapAssistShowAppIcon = new QCheckBox(assistLookText(texts::kAssistShowAppIcon), group);
  SettingBinding::bindChecked(checkWindowOperationWindowSnapAssistShowAppIcon, store,
                              Setting::FlagWindowOperationWindowSnapAssistShowAppIcon);
  form->addRow(checkWindowOperationWindowSnapAssistShowAppIcon);
  windowOperationWindowSnapAssistAppIconSizeSlider =
      makeAppearanceSlider(group, "windowOperationWindowSnapAssistAppIconSizeSlider", 2);
  SettingBinding::bindValue(windowOperationWindowSnapAssistAppIconSizeSlider, store,
                            Setting::WindowOperationWindowSnapAssistAppIconSize);
  SettingBinding::bindEnabled(windowOperationWindowSnapAssistAppIconSizeSlider, store,
                              Setting::FlagWindowOperationWindowSnapAssistShowAppIcon);
  form->addRow(assistLookText(texts::kAssistAppIconSize), windowOperationWindowSnapAssistAppIconSizeSlider);
  checkWindowOperationWindowSnapAssistShowTitle = new QCheckBox(assistLookText(texts::kAssistShowTitle), group);
  SettingBinding::bindChecked(checkWindowOperationWindowSnapAssistShowTitle, store,
                              Setting::FlagWindowOperationWindowSnapAssistShowTitle);
  form->addRow(checkWindowOperationWindowSnapAssistShowTitle);
  auto* refresh = new QHBoxLayout();
  checkWindowOperationAssistRefreshWindowImage = new QCheckBox(assistLookText(texts::kAssistRefresh), group);
  SettingBinding::bindChecked(checkWindowOperationAssistRefreshWindowImage, store,
                              Setting::FlagWindowOperationAssistRefreshWindowImage);
  windowOperationAssistRefreshWindowImageIntervalStepper = new PStepper(group);
  PStepper* interval = windowOperationAssistRefreshWindowImageIntervalStepper;
  interval->setObjectName("windowOperationAssistRefreshWindowImageIntervalStepper");
  interval->setDecimals(1);
  interval->setDefaultIncrement(0.1);
  interval->unit = assistLookText(texts::kSeconds);
  interval->setSuffix(QStringLiteral(" ") + interval->unit);
  SettingBinding::bindValue(interval, store, Setting::WindowOperationAssistRefreshWindowImageInterval);
  SettingBinding::bindEnabled(interval, store, Setting::FlagWindowOperationAssistRefreshWindowImage);
  refresh->addWidget(checkWindowOperationAssistRefreshWindowImage);
  refresh->addWidget(interval);
  refresh->addStretch(1);
  form->addRow(refresh);
  checkWindowOperationAssistShowToolbar = new QCheckBox(assistLookText(texts::kAssistShowToolbar), group);
  SettingBinding::bindChecked(checkWindowOperationAssistShowToolbar, store,
                              Setting::FlagWindowOperationAssistShowToolbar);
  form->addRow(checkWindowOperationAssistShowToolbar);
  contentLayout()->insertWidget(contentLayout()->count() - 1, group);

  windowOperationAssistPreviewButton = new QPushButton(assistLookText(texts::kAdvancedPreview), this);
  windowOperationAssistPreviewButton->setObjectName("windowOperationAssistPreviewButton");
  windowOperationAssistPreviewButton->setCheckable(true);
  markPreviewButton(windowOperationAssistPreviewButton);
  connect(windowOperationAssistPreviewButton, &QPushButton::toggled, this, [this](bool on) {
    if (on) showWindowOperationAssist();
    else closeWindowOperationAssist();
  });
  contentLayout()->insertWidget(contentLayout()->count() - 1, windowOperationAssistPreviewButton, 0, Qt::AlignLeft);
  if (AppDelegate* delegate = AppDelegate::shared())
    connect(delegate, &AppDelegate::relayed, this, [this](const QString& name) {
      // Focus lost: the preview goes, and its button shows it.
      if (isLivePreviewClosingNotice(name)) windowOperationAssistPreviewButton->setChecked(false);
    });
}

PWOSplitAssistAppearanceViewController::~PWOSplitAssistAppearanceViewController() = default;

void PWOSplitAssistAppearanceViewController::showWindowOperationAssist() {
  QWidget* w = window();
  const QScreen* screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!w || !screen || screen->geometry().isEmpty() || screen->availableGeometry().isEmpty()) {
    windowOperationAssistPreviewButton->setChecked(false);
    return;
  }
  const QRect visible = screen->availableGeometry(), frame = w->frameGeometry();
  // The wider room beside the settings window, the left one on a tie.
  const int right = visible.right() + 1 - (frame.right() + 1), left = frame.left() - visible.left();
  const bool onRight = right > left;
  const QRect room(onRight ? frame.right() + 1 : visible.left(), frame.top(), std::max(0, onRight ? right : left),
                   frame.intersected(screen->geometry()).height());
  if (!preview_) preview_ = std::make_unique<PWOAssistPanelViewController>();
  // The free area takes the list, the settings window stands for the placed half.
  preview_->windowOperationAssistEdge = onRight ? 1 : 2;
  preview_->windowOperationAssistScreenRect = ui::screenRectFromQt(screen->geometry());
  preview_->windowOperationAssistVisibleScreenRect = ui::screenRectFromQt(visible);
  preview_->windowOperationAssistWindowRect = ui::screenRectFromQt(room);
  preview_->windowOperationAssistScreenScaleFactor = screen->devicePixelRatio() >= 2 ? 2.0 : 1.0;
  preview_->sampleImage = w->grab().toImage();
  preview_->sampleTitle = w->windowTitle();
  preview_->initialize();
}

void PWOSplitAssistAppearanceViewController::closeWindowOperationAssist() {
  if (preview_) preview_->close();
}

void PWOSplitAssistAppearanceViewController::showEvent(QShowEvent* event) {
  PViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  QPointer<PWOSplitAssistAppearanceViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive) return;
    const QWidget* b = alive->windowOperationAssistPreviewButton;
    const QPoint at = b->mapTo(b->window(), b->rect().center());
    qCDebug(lcPreferences).nospace() << "split assist appearance windowOperationAssistPreviewButton in window at "
                                     << at.x() << " " << at.y();
  });
}

void PWOSplitAssistAppearanceViewController::showThumbnailAdvancedPopover() {
  if (!thumbnailAdvancedButton->isChecked()) {
    closeThumbnailAdvancedPopover(false);
    return;
  }
  closeThumbnailAdvancedPopover(true);
  // The split assist's variant of the limits shared with the other thumbnail panels.
  auto* controller = new PThumbnailAdvancedViewController(2, 2);
  preferences::showThumbnailAdvancedPopover(this, thumbnailAdvancedButton, controller, popover_);
}

void PWOSplitAssistAppearanceViewController::closeThumbnailAdvancedPopover(bool immediately) {
  preferences::closeThumbnailAdvancedPopover(popover_, immediately);
}

void PWOSplitAssistAppearanceViewController::hideEvent(QHideEvent* event) {
  closeThumbnailAdvancedPopover(true);
  windowOperationAssistPreviewButton->setChecked(false);
  preview_.reset();
  PViewController::hideEvent(event);
}

}  // namespace preferences
