// hc_corner_pages.cpp: see hc_corner_pages.h.
#include "preferences/hot_corners/hc_corner_pages.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/stacking/strip_order.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/hot_corners/previous/corner_tooltip.h"
#include "features/hot_corners/previous/corner_tooltip_panels.h"
#include "features/hot_corners/strip/strip_layout.h"
#include "features/hot_corners/strip/strip_panel.h"
#include "features/hot_corners/strip/strip_panel_layout.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "preferences/app_delegate.h"
#include "preferences/desktop_windows/dw_appearance_pane.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/preview_closing.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/framework/thumbnail_advanced_pane.h"
#include "preferences/hot_corners/hc_corner_settings.h"
#include "preferences/hot_corners/hc_texts.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "settings/preference_spec.h"
#include "ui/previous_window_count_view.h"
#include "ui/previous_window_view.h"
#include "ui/thumbnail_grid_view.h"
#include "ui/thumbnail_item_view.h"
#include "ui/thumbnail_metrics.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString hcPageText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

QCheckBox* hcPageCheck(QWidget* parent, const core::TextKey& title, Setting key) {
  auto* box = new QCheckBox(hcPageText(title), parent);
  box->setObjectName(QString("check") + (settingName(key) + 4));
  SettingBinding::bindChecked(box, PViewController::pUDC(), key);
  return box;
}

QFrame* hcPageGroup(QWidget* parent, QVBoxLayout** column) {
  auto* group = new QFrame(parent);
  group->setObjectName("settingsGroup");
  *column = new QVBoxLayout(group);
  (*column)->setContentsMargins(16, 12, 16, 12);
  return group;
}

PSlider* hcPageSlider(QWidget* parent, Setting key, double low, double high, int decimals) {
  auto* slider = new PSlider(parent);
  slider->setObjectName(QString(settingName(key)) + "Slider");
  slider->setDoubleRange(low, high, decimals);
  SettingBinding::bindValue(slider, PViewController::pUDC(), key);
  return slider;
}

QLabel* hcPageDescription(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setWordWrap(true);
  label->setContentsMargins(24, 0, 0, 0);
  return label;
}

template <typename T>
std::optional<T> hcPageValue(const PlistValue& v);
template <>
std::optional<bool> hcPageValue<bool>(const PlistValue& v) {
  return v.isNumber() ? std::optional(v.toBool()) : std::nullopt;
}
template <>
std::optional<std::int64_t> hcPageValue<std::int64_t>(const PlistValue& v) {
  return v.isNumber() ? std::optional(v.toInt()) : std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------- the window-list corner's options

PHCWindowListViewController::PHCWindowListViewController(QString title, QWidget* parent)
    : PViewController("PHCWindowListViewController", std::move(title), parent) {
  setDescription(hcPageText(texts::kHCWLDescription));
  QVBoxLayout* column = nullptr;
  QFrame* group = hcPageGroup(this, &column);
  column->addWidget(hcPageCheck(group, texts::kHCWLMoveCursor, Setting::FlagHotCornerWindowListMoveMouseCursorSwitch));
  hotCornerWindowListMouseOperationClickDescription = hcPageDescription(group);
  column->addWidget(hotCornerWindowListMouseOperationClickDescription);
  column->addWidget(hcPageCheck(group, texts::kHCWLAutoMove, Setting::FlagHotCornerMouseCursorAutoMove));
  hotCornerWindowListPreviousWindowDescription = hcPageDescription(group);
  column->addWidget(hotCornerWindowListPreviousWindowDescription);
  column->addWidget(hcPageCheck(group, texts::kHCWLPress, Setting::FlagHotCornerWindowListPressMouseCursor));
  column->addWidget(hcPageCheck(group, texts::kHCWLNext, Setting::FlagHotCornerWindowListSelectNextPreviousWindow));
  contentLayout()->insertWidget(0, group);
  QPointer<PHCWindowListViewController> alive(this);
  auto& store = pUDC();
  bindings_.push_back(store.bind("values.FlagHotCornerWindowListMoveMouseCursorSwitch", [alive](const PlistValue& v) {
    if (alive) alive->setFlagHotCornerWindowListMoveMouseCursorSwitch(hcPageValue<bool>(v));
  }));
  bindings_.push_back(store.bind("values.FlagHotCornerMouseCursorAutoMove", [alive](const PlistValue& v) {
    if (alive) alive->setFlagHotCornerMouseCursorAutoMove(hcPageValue<bool>(v));
  }));
}

PHCWindowListViewController::~PHCWindowListViewController() = default;

void PHCWindowListViewController::setFlagHotCornerWindowListMoveMouseCursorSwitch(std::optional<bool> value) {
  if (value == moveCursor_) return;
  moveCursor_ = value;
  ++descriptionUpdates;
  hotCornerWindowListMouseOperationClickDescription->setText(
      hcPageText(value.value_or(false) ? texts::kHCWLClick1 : texts::kHCWLClick2));
}

void PHCWindowListViewController::setFlagHotCornerMouseCursorAutoMove(std::optional<bool> value) {
  if (value == autoMove_) return;
  autoMove_ = value;
  ++descriptionUpdates;
  hotCornerWindowListPreviousWindowDescription->setText(
      hcPageText(value.value_or(false) ? texts::kHCWLPrevious1 : texts::kHCWLPrevious2));
}

// ---------------------------------------------------------------- the window-list corner's appearance

PHCWindowListAppearanceViewController::PHCWindowListAppearanceViewController(QString title, QWidget* parent)
    : PViewController("PHCWindowListAppearanceViewController", std::move(title), parent) {
  setDescription(hcPageText(texts::kHCWLAppearanceDescription));
  auto& store = pUDC();
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(16, 12, 16, 12);
  grid->addWidget(new QLabel(hcPageText(texts::kHCThumbnailSize), group), 0, 0);
  grid->addWidget(hcPageSlider(group, Setting::HotCornerWindowListThumbnailSizeScale, -4, 0, 1), 0, 1);
  grid->addWidget(hcPageCheck(group, texts::kHCShowIcon, Setting::FlagHotCornerWindowListShowAppIcon), 1, 0, 1, 2);
  grid->addWidget(new QLabel(hcPageText(texts::kHCIconSize), group), 2, 0);
  auto* iconSize = hcPageSlider(group, Setting::HotCornerWindowListAppIconSize, 0.1, 1, 2);
  SettingBinding::bindEnabled(iconSize, store, Setting::FlagHotCornerWindowListShowAppIcon);
  grid->addWidget(iconSize, 2, 1);
  grid->addWidget(hcPageCheck(group, texts::kHCShowTitle, Setting::FlagHotCornerWindowListShowTitle), 3, 0, 1, 2);
  grid->addWidget(new QLabel(hcPageText(texts::kHCCount), group), 4, 0);
  auto* count = new QSpinBox(group);
  count->setObjectName("hotCornerWindowListSelectNextPreviousWindowMaximumCount");
  count->setRange(1, 9);
  SettingBinding::bindValue(count, store, Setting::HotCornerWindowListSelectNextPreviousWindowMaximumCount);
  SettingBinding::bindEnabled(count, store, Setting::FlagHotCornerWindowListSelectNextPreviousWindow);
  grid->addWidget(count, 4, 1, Qt::AlignLeft);
  grid->addWidget(hcPageCheck(group, texts::kHCOtherIcons,
                              Setting::FlagHotCornerWindowListSelectNextPreviousWindowShowOtherAppIcon),
                  5, 0, 1, 2);
  auto* refresh = hcPageCheck(group, texts::kHCRefresh, Setting::FlagHotCornerWindowListRefreshWindowImage);
  auto* interval = new PStepper(group);
  interval->setObjectName("hotCornerWindowListRefreshWindowImageIntervalStepper");
  interval->setDecimals(1);
  interval->setRange(0.1, 10);
  interval->setDefaultIncrement(0.1);
  interval->unit = hcPageText(texts::kSeconds);
  interval->setSuffix(" " + interval->unit);
  SettingBinding::bindValue(interval, store, Setting::HotCornerWindowListRefreshWindowImageInterval);
  SettingBinding::bindEnabled(interval, store, Setting::FlagHotCornerWindowListRefreshWindowImage);
  grid->addWidget(refresh, 6, 0);
  grid->addWidget(interval, 6, 1, Qt::AlignLeft);
  hotCornerPreviousWindowPreviewButton = new QPushButton(hcPageText(texts::kHCPreview), group);
  hotCornerPreviousWindowPreviewButton->setObjectName("hotCornerPreviousWindowPreviewButton");
  hotCornerPreviousWindowPreviewButton->setCheckable(true);
  markPreviewButton(hotCornerPreviousWindowPreviewButton);
  connect(hotCornerPreviousWindowPreviewButton, &QPushButton::toggled, this, [this](bool on) {
    if (on) showPreviousWindow();
    else closePreviousWindow(false);
  });
  grid->addWidget(hotCornerPreviousWindowPreviewButton, 7, 0, 1, 2, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
  contentLayout()->insertWidget(0, group);
  // A setting changed while the preview shows re-lays it at once.
  QPointer<PHCWindowListAppearanceViewController> alive(this);
  for (const char* key :
       {settingName(Setting::HotCornerWindowListThumbnailSizeScale),
        settingName(Setting::FlagHotCornerWindowListShowAppIcon), settingName(Setting::HotCornerWindowListAppIconSize),
        settingName(Setting::FlagHotCornerWindowListShowTitle),
        settingName(Setting::FlagHotCornerWindowListSelectNextPreviousWindow),
        settingName(Setting::HotCornerWindowListSelectNextPreviousWindowMaximumCount),
        settingName(Setting::FlagHotCornerWindowListSelectNextPreviousWindowShowOtherAppIcon)})
    bindings_.push_back(store.bind(std::string("values.") + key, [alive](const PlistValue&) {
      if (alive && alive->panels_ && alive->panels_->tooltip().isVisible()) alive->showPreviousWindow();
    }));
  if (AppDelegate* app = AppDelegate::shared())
    connect(app, &AppDelegate::relayed, this, [this](const QString& name) {
      if (name != QLatin1String("ZentilePreferences.didSpaceChange")) closePreviousWindowPreview();
    });
}

PHCWindowListAppearanceViewController::~PHCWindowListAppearanceViewController() = default;

void PHCWindowListAppearanceViewController::showPreviousWindow() {
  auto& store = pUDC();
  std::array<std::int64_t, 4> values{};
  for (std::size_t i = 0; i < 4; ++i) values[i] = store.integerForKey(hot_corner::kCornerKeys[i]);
  hotCornerCorner = hot_corner::previewCorner(values, 2, 2);
  QWidget* settings = window();
  if (!desktopReachable() || !settings) return closePreviousWindow(false);
  // The settings window's display, screen coordinates.
  QScreen* screen = settings->screen() ? settings->screen() : QGuiApplication::primaryScreen();
  std::optional<platform::ScreenInfo> display;
  double scale = 1;
  for (const platform::ScreenInfo& s : platform::screens().screens()) {
    const platform::Rect f = MyMethod::convertRectFlipped(s.frame);
    if (screen && QRect(int(f.minX()), int(f.minY()), int(f.width()), int(f.height())) == screen->geometry())
      display = s;
  }
  if (!display) display = platform::screens().mainScreen();
  if (!display || platform::rectIsEmpty(display->frame)) return closePreviousWindow(false);
  scale = display->backingScaleFactor;
  const platform::Rect screenRect = display->frame;
  const QRect g = settings->frameGeometry();
  if (g.isEmpty()) return closePreviousWindow(false);
  // The sample: the settings window itself, its picture, title and the program's icon.
  const QImage image = settings->grab().toImage();
  const platform::Size box =
      hot_corners::tooltipImageBox(screenRect.size, store.doubleForKey("HotCornerWindowListThumbnailSizeScale"));
  QSizeF thumbnail(0, 0);
  const QSizeF area =
      ui::previousWindowSizeForWindow(QSizeF(g.width(), g.height()), QSizeF(box.width, box.height), &thumbnail);
  QImage icon;
  if (store.boolForKey("FlagHotCornerWindowListShowAppIcon") && AppDelegate::shared())
    icon = platform::workspace().iconForFile(AppDelegate::shared()->orvanPreferencesPath());
  if (!panels_) panels_ = std::make_unique<hot_corners::CornerTooltipPanels>([] {});
  ui::PreviousWindowView& view = panels_->view();
  const bool right = hotCornerCorner == 3 || hotCornerCorner == 4;
  view.setCornerType(right ? 1 : 0);
  view.setScaleFactor(scale);
  const bool titled = store.boolForKey("FlagHotCornerWindowListShowTitle");
  view.setFontSize(titled ? 12 : 0, titled ? 20 : 0);
  const double gap = 5;
  const platform::Rect frame =
      hot_corners::tooltipPanelFrame(screenRect, hotCornerCorner, platform::Size{area.width(), area.height()},
                                     ui::PreviousWindowView::imageMargin(), gap, view.titleHeight());
  hot_corners::CornerTooltipPanels::setPanelFrame(panels_->tooltip(), frame);
  view.initialize(thumbnail, QRectF(g), image, image.isNull(), icon, settings->windowTitle());
  takeClicksThatClosePreview(panels_->tooltip().panel());  // a click on the sample closes it
  panels_->tooltip().panel().orderFront();
  // The count capsule and the other applications' icons.
  panels_->closeCompanions();
  if (store.boolForKey("FlagHotCornerWindowListSelectNextPreviousWindow")) {
    const auto n = static_cast<unsigned>(
        std::max<std::int64_t>(1, store.integerForKey("HotCornerWindowListSelectNextPreviousWindowMaximumCount")));
    hot_corners::HCOwnPanel& count = panels_->count();
    const platform::Size c{ui::PreviousWindowCountView::countWidthForCount(n),
                           ui::PreviousWindowCountView::countHeight()};
    const platform::Point co = hot_corners::tooltipCountOrigin(hotCornerCorner, frame, c, gap);
    hot_corners::CornerTooltipPanels::setPanelFrame(count, {co.x, co.y, c.width, c.height});
    panels_->countView().setScaleFactor(scale);
    panels_->countView().setRightFlag(right);
    panels_->countView().setIndexCount(n);
    panels_->countView().setSelectionIndex(0);
    count.panel().orderFront();
    if (store.boolForKey("FlagHotCornerWindowListSelectNextPreviousWindowShowOtherAppIcon") && n >= 2) {
      const QImage own = AppDelegate::shared()
                             ? platform::workspace().iconForFile(AppDelegate::shared()->orvanPreferencesPath())
                             : QImage();
      hot_corners::HCOwnPanel& icon1 = panels_->icon1();
      const platform::Point o1 =
          hot_corners::tooltipIconOrigin(right, count.frame(), icon1.frame().size.width, gap - 1);
      icon1.panel().setFrame({o1.x, o1.y, icon1.frame().size.width, icon1.frame().size.height});
      panels_->setIcon1(own);
      icon1.panel().orderFront();
      if (n >= 3) {
        hot_corners::HCOwnPanel& icon2 = panels_->icon2();
        const platform::Point o2 =
            hot_corners::tooltipIconOrigin(right, icon1.frame(), icon2.frame().size.width, gap - 4);
        icon2.panel().setFrame({o2.x, o2.y, icon2.frame().size.width, icon2.frame().size.height});
        panels_->setIcon2(own);
        icon2.panel().orderFront();
      }
    }
  }
  qCDebug(lcPreferences) << "previous-window preview at corner" << hotCornerCorner << "panel"
                         << panels_->tooltip().windowNumber();
}

void PHCWindowListAppearanceViewController::closePreviousWindow(bool release) {
  if (!panels_) return;
  for (hot_corners::HCOwnPanel* p : panels_->all())
    if (p->isVisible()) p->panel().orderOut();
  if (release) panels_.reset();
}

void PHCWindowListAppearanceViewController::closePreviousWindowPreview() {
  closePreviousWindow(true);
  if (hotCornerPreviousWindowPreviewButton->isChecked()) {
    const QSignalBlocker block(hotCornerPreviousWindowPreviewButton);
    hotCornerPreviousWindowPreviewButton->setChecked(false);
  }
}

void PHCWindowListAppearanceViewController::showEvent(QShowEvent* event) {
  PViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  QPointer<PHCWindowListAppearanceViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive) return;
    const QWidget* w = alive->hotCornerPreviousWindowPreviewButton;
    const QPoint at = w->mapTo(w->window(), w->rect().center());
    qCDebug(lcPreferences).nospace()
        << "hot corner window list appearance hotCornerPreviousWindowPreviewButton in window at " << at.x() << " "
        << at.y();
  });
}

void PHCWindowListAppearanceViewController::hideEvent(QHideEvent* event) {
  PViewController::hideEvent(event);
  closePreviousWindowPreview();
}

// ---------------------------------------------------------------- the strip's options

PHCDesktopWindowsViewController::PHCDesktopWindowsViewController(QString title, QWidget* parent)
    : PViewController("PHCDesktopWindowsViewController", std::move(title), parent) {
  setDescription(hcPageText(texts::kHCDWDescription));
  auto& store = pUDC();
  QVBoxLayout* column = nullptr;
  QFrame* group = hcPageGroup(this, &column);
  auto* layoutRow = new QHBoxLayout;
  auto* layoutPopUp = new QComboBox(group);
  layoutPopUp->setObjectName("hotCornerCycleWindowLayoutPopUpButton");
  layoutPopUp->addItem(hcPageText(texts::kHCDWHorizontal), 1);
  layoutPopUp->addItem(hcPageText(texts::kHCDWVertical), 2);
  bindTagPopUp(layoutPopUp, store, Setting::TagHotCornerCycleWindowLayout);
  layoutRow->addWidget(new QLabel(hcPageText(texts::kHCDWLayout), group));
  layoutRow->addWidget(layoutPopUp);
  layoutRow->addStretch(1);
  column->addLayout(layoutRow);
  column->addWidget(hcPageCheck(group, texts::kHCDWInvert, Setting::FlagHotCornerCycleWindowsLayoutOrderInvert));
  column->addWidget(
      hcPageCheck(group, texts::kHCSpaceStripScroll, Setting::FlagHotCornerCycleWindowSwitchWindowByScrolling));
  column->addWidget(hcPageCheck(group, texts::kHCSpaceStripFocus, Setting::FlagHotCornerCycleWindowFocusNextWindow));
  column->addWidget(hcPageCheck(group, texts::kHCSpaceStripKeep, Setting::FlagHotCornerCycleWindowKeep));
  column->addWidget(
      hcPageCheck(group, texts::kHCSpaceStripAutoMove, Setting::FlagHotCornerCycleWindowMouseCursorAutoMove));
  for (QLabel** d :
       {&hotCornerCycleWindowsMouseOperationClickDescription, &hotCornerCycleWindowsMouseOperationScrollDescription,
        &hotCornerCycleWindowsMouseOperationMouseCursorTrace}) {
    *d = hcPageDescription(group);
    column->addWidget(*d);
  }
  contentLayout()->insertWidget(0, group);
  QPointer<PHCDesktopWindowsViewController> alive(this);
  bindings_.push_back(store.bind("values.TagHotCornerCycleWindowLayout", [alive](const PlistValue& v) {
    if (alive) alive->setTagHotCornerCycleWindowLayout(hcPageValue<std::int64_t>(v));
  }));
  bindings_.push_back(
      store.bind("values.FlagHotCornerCycleWindowSwitchWindowByScrolling", [alive](const PlistValue& v) {
        if (alive) alive->setFlagHotCornerCycleWindowSwitchWindowByScrolling(hcPageValue<bool>(v));
      }));
  bindings_.push_back(store.bind("values.FlagHotCornerCycleWindowMouseCursorAutoMove", [alive](const PlistValue& v) {
    if (alive) alive->setFlagHotCornerCycleWindowMouseCursorAutoMove(hcPageValue<bool>(v));
  }));
}

PHCDesktopWindowsViewController::~PHCDesktopWindowsViewController() = default;

void PHCDesktopWindowsViewController::setTagHotCornerCycleWindowLayout(std::optional<std::int64_t> value) {
  if (value == layout_) return;
  layout_ = value;
  hotCornerCycleWindowsMouseOperationMouseCursorTrace->setText(
      hcPageText(value == 2 ? texts::kHCDWTrace1 : texts::kHCDWTrace2));
}

void PHCDesktopWindowsViewController::setFlagHotCornerCycleWindowSwitchWindowByScrolling(std::optional<bool> value) {
  if (value == byScrolling_) return;
  byScrolling_ = value;
  hotCornerCycleWindowsMouseOperationScrollDescription->setText(
      hcPageText(value.value_or(false) ? texts::kHCDWScroll1 : texts::kHCDWScroll2));
}

void PHCDesktopWindowsViewController::setFlagHotCornerCycleWindowMouseCursorAutoMove(std::optional<bool> value) {
  if (value == autoMove_) return;
  autoMove_ = value;
  hotCornerCycleWindowsMouseOperationClickDescription->setText(
      hcPageText(value.value_or(false) ? texts::kHCDWClick1 : texts::kHCDWClick2));
}

// ---------------------------------------------------------------- the strip's exclusion

PHCDesktopWindowsExclusionViewController::PHCDesktopWindowsExclusionViewController(QString title, QWidget* parent)
    : PViewController("PHCDesktopWindowsExclusionViewController", std::move(title), parent) {
  setDescription(hcPageText(texts::kHCDWExclusionDescription));
  QVBoxLayout* column = nullptr;
  QFrame* group = hcPageGroup(this, &column);
  column->addWidget(hcPageCheck(group, texts::kHCDWOnlyNormal, Setting::FlagHotCornerCycleWindowsOnlyNormalWindow));
  column->addWidget(hcPageCheck(group, texts::kHCDWExcludeChild, Setting::FlagHotCornerCycleWindowsExcludeChildWindow));
  column->addWidget(hcPageCheck(group, texts::kHCDWExcludeMinimized,
                                Setting::FlagHotCornerCycleWindowsExcludeMinimizedOrHiddenWindow));
  checkHotCornerCycleWindowsExcludeWindowOnOtherDisplay = hcPageCheck(
      group, texts::kHCDWExcludeOtherDisplay, Setting::FlagHotCornerCycleWindowsExcludeWindowOnOtherDisplay);
  column->addWidget(checkHotCornerCycleWindowsExcludeWindowOnOtherDisplay);
  // Without Stage Manager the option is left out and the group ends under the one before.
  if (stageManagerOffered()) {
    checkHotCornerCycleWindowsOnlyWindowOnCenterStage =
        hcPageCheck(group, texts::kHCDWOnlyCenterStage, Setting::FlagHotCornerCycleWindowsOnlyWindowOnCenterStage);
    column->addWidget(checkHotCornerCycleWindowsOnlyWindowOnCenterStage);
  }
  column->addWidget(makeHiddenIsMinimizedNote());
  contentLayout()->insertWidget(0, group);
}

// ---------------------------------------------------------------- the strip's appearance

PHCDesktopWindowsAppearanceViewController::PHCDesktopWindowsAppearanceViewController(QString title, QWidget* parent)
    : PViewController("PHCDesktopWindowsAppearanceViewController", std::move(title), parent) {
  setDescription(hcPageText(texts::kHCDWAppearanceDescription));
  auto& store = pUDC();
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(16, 12, 16, 12);
  // The look is the thumbnail lists' own, shared with the desktop windows.
  thumbnailListAppearancePopUpButton = new QComboBox(group);
  thumbnailListAppearancePopUpButton->setObjectName("thumbnailListAppearancePopUpButton");
  const std::pair<core::TextKey, int> looks[] = {{texts::kHCAppearanceSystem, 1},
                                                 {texts::kHCAppearanceLight, 2},
                                                 {texts::kHCAppearanceDark, 3},
                                                 {texts::kHCAppearanceUltraDark, 0}};
  for (const auto& [text, tag] : looks) thumbnailListAppearancePopUpButton->addItem(hcPageText(text), tag);
  bindTagPopUp(thumbnailListAppearancePopUpButton, store, SettingKey::named("TagThumbnailListAppearance"));
  grid->addWidget(new QLabel(hcPageText(texts::kHCAppearance), group), 0, 0);
  grid->addWidget(thumbnailListAppearancePopUpButton, 0, 1, Qt::AlignLeft);
  grid->addWidget(new QLabel(hcPageText(texts::kHCThumbnailSize), group), 1, 0);
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(hcPageSlider(group, Setting::HotCornerCycleWindowsThumbnailSizeScale, -4, 0, 1), 1);
  thumbnailAdvancedButton = new QPushButton(hcPageText(texts::kHCAdvanced), group);
  thumbnailAdvancedButton->setObjectName("thumbnailAdvancedButton");
  thumbnailAdvancedButton->setCheckable(true);
  connect(thumbnailAdvancedButton, &QPushButton::clicked, this, [this] { showThumbnailAdvancedPopover(); });
  sizeRow->addWidget(thumbnailAdvancedButton);
  grid->addLayout(sizeRow, 1, 1);
  grid->addWidget(hcPageCheck(group, texts::kHCShowIcon, Setting::FlagHotCornerCycleWindowShowAppIcon), 2, 0, 1, 2);
  grid->addWidget(new QLabel(hcPageText(texts::kHCIconSize), group), 3, 0);
  auto* iconSize = hcPageSlider(group, Setting::HotCornerCycleWindowAppIconSize, 0.1, 1, 2);
  SettingBinding::bindEnabled(iconSize, store, Setting::FlagHotCornerCycleWindowShowAppIcon);
  grid->addWidget(iconSize, 3, 1);
  int row = 4;
  for (const auto& [text, key] :
       {std::pair{texts::kHCShowTitle, Setting::FlagHotCornerCycleWindowShowTitle},
        std::pair{texts::kHCDWShowMinimized, Setting::FlagHotCornerCycleWindowsShowMinimizedHiddenIcon},
        std::pair{texts::kHCDWShowOtherDisplay, Setting::FlagHotCornerCycleWindowsShowOtherDisplayIcon},
        std::pair{texts::kHCDWShowActive, Setting::FlagHotCornerCycleWindowsShowActiveWindowIcon}})
    grid->addWidget(hcPageCheck(group, text, key), row++, 0, 1, 2);
  grid->addWidget(makeHiddenIsMinimizedNote(), row++, 0, 1, 2);
  auto* refresh = hcPageCheck(group, texts::kHCRefresh, Setting::FlagHotCornerCycleWindowRefreshWindowImage);
  auto* interval = new PStepper(group);
  interval->setObjectName("hotCornerCycleWindowRefreshWindowImageIntervalStepper");
  interval->setDecimals(1);
  interval->setRange(0.1, 10);
  interval->setDefaultIncrement(0.1);
  interval->unit = hcPageText(texts::kSeconds);
  interval->setSuffix(" " + interval->unit);
  SettingBinding::bindValue(interval, store, Setting::HotCornerCycleWindowRefreshWindowImageInterval);
  SettingBinding::bindEnabled(interval, store, Setting::FlagHotCornerCycleWindowRefreshWindowImage);
  grid->addWidget(refresh, row, 0);
  grid->addWidget(interval, row, 1, Qt::AlignLeft);
  hotCornerCycleWindowsPreviewButton = new QPushButton(hcPageText(texts::kHCPreview), group);
  hotCornerCycleWindowsPreviewButton->setObjectName("hotCornerCycleWindowsPreviewButton");
  hotCornerCycleWindowsPreviewButton->setCheckable(true);
  markPreviewButton(hotCornerCycleWindowsPreviewButton);
  connect(hotCornerCycleWindowsPreviewButton, &QPushButton::toggled, this, [this](bool on) {
    if (on) showHotCornerCycleWindows();
    else closeHotCornerCycleWindows(false);
  });
  grid->addWidget(hotCornerCycleWindowsPreviewButton, row + 1, 0, 1, 2, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
  contentLayout()->insertWidget(0, group);
  QPointer<PHCDesktopWindowsAppearanceViewController> alive(this);
  for (const char* key :
       {"TagThumbnailListAppearance", settingName(Setting::FlagThumbnailSizeAspectRatioExcludeMenuBar),
        settingName(Setting::FlagThumbnailSizeAspectRatioExcludeDock),
        settingName(Setting::ThumbnailSizeAspectRatioMinimum), settingName(Setting::ThumbnailSizeAspectRatioMaximum),
        settingName(Setting::HotKeyCycleWindowsMinimumColumns), settingName(Setting::TagHotCornerCycleWindowLayout),
        settingName(Setting::FlagHotCornerCycleWindowsLayoutOrderInvert),
        settingName(Setting::HotCornerCycleWindowsThumbnailSizeScale),
        settingName(Setting::FlagHotCornerCycleWindowShowAppIcon),
        settingName(Setting::HotCornerCycleWindowAppIconSize),
        settingName(Setting::FlagHotCornerCycleWindowsShowMinimizedHiddenIcon),
        settingName(Setting::FlagHotCornerCycleWindowsShowOtherDisplayIcon),
        settingName(Setting::FlagHotCornerCycleWindowsShowActiveWindowIcon),
        settingName(Setting::FlagHotCornerCycleWindowShowTitle), settingName(Setting::FlagHotCornerCycleWindowKeep)})
    bindings_.push_back(store.bind(std::string("values.") + key, [alive](const PlistValue&) {
      if (alive && alive->strip_ && alive->strip_->isVisible()) alive->showHotCornerCycleWindows();
    }));
  bindings_.push_back(store.bind("values.TagHotCornerCycleWindowLayout", [alive](const PlistValue& v) {
    // The popover's minimum-columns wording follows the strip's direction.
    if (alive && alive->popover_)
      alive->popover_->contentViewController()->setThumbnailListMinimumColumnsType(v.isNumber() && v.toInt() == 2 ? 1
                                                                                                                  : 0);
  }));
  if (AppDelegate* app = AppDelegate::shared())
    connect(app, &AppDelegate::relayed, this, [this](const QString& name) {
      if (name != QLatin1String("ZentilePreferences.didSpaceChange")) closeHotCornerCycleWindowsPreview();
    });
}

PHCDesktopWindowsAppearanceViewController::~PHCDesktopWindowsAppearanceViewController() {
  closeThumbnailAdvancedPopover(true);
}

QString PHCDesktopWindowsAppearanceViewController::aspectRatioText() const {
  if (!strip_ || !strip_->isVisible()) return QString();
  return QString::asprintf("%.3f", strip_->grid().metrics().aspectRatio);
}

void PHCDesktopWindowsAppearanceViewController::showThumbnailAdvancedPopover() {
  if (!thumbnailAdvancedButton->isChecked()) {
    closeThumbnailAdvancedPopover(false);
    return;
  }
  closeThumbnailAdvancedPopover(true);
  const bool vertical = pUDC().integerForKey("TagHotCornerCycleWindowLayout") == 2;
  auto* controller = new PThumbnailAdvancedViewController(1, vertical ? 1 : 0);
  controller->setThumbnailSizeAspectRatioString(aspectRatioText());
  preferences::showThumbnailAdvancedPopover(this, thumbnailAdvancedButton, controller, popover_);
}

void PHCDesktopWindowsAppearanceViewController::closeThumbnailAdvancedPopover(bool immediately) {
  preferences::closeThumbnailAdvancedPopover(popover_, immediately);
}

void PHCDesktopWindowsAppearanceViewController::showHotCornerCycleWindows() {
  auto& store = pUDC();
  std::array<std::int64_t, 4> values{};
  for (std::size_t i = 0; i < 4; ++i) values[i] = store.integerForKey(hot_corner::kCornerKeys[i]);
  hotCornerCorner = hot_corner::previewCorner(values, 3, 3);
  QWidget* settings = window();
  const auto turnOff = [this] {
    closeHotCornerCycleWindows(false);
    const QSignalBlocker block(hotCornerCycleWindowsPreviewButton);
    hotCornerCycleWindowsPreviewButton->setChecked(false);
  };
  if (!desktopReachable() || !settings) return turnOff();
  QScreen* screen = settings->screen() ? settings->screen() : QGuiApplication::primaryScreen();
  std::optional<platform::ScreenInfo> display;
  const std::vector<platform::ScreenInfo> screens = platform::screens().screens();
  for (const platform::ScreenInfo& s : screens) {
    const platform::Rect f = MyMethod::convertRectFlipped(s.frame);
    if (screen && QRect(int(f.minX()), int(f.minY()), int(f.width()), int(f.height())) == screen->geometry())
      display = s;
  }
  if (!display) display = platform::screens().mainScreen();
  if (!display || platform::rectIsEmpty(display->frame) || platform::rectIsEmpty(display->visibleFrame))
    return turnOff();
  const platform::Rect screenRect = display->frame;
  const double scale = display->backingScaleFactor;
  const bool vertical = store.integerForKey("TagHotCornerCycleWindowLayout") == 2;
  const double gap = MyMethod::systemVersion() >= MyMethod::kSystemVersion11 ? 5 : 4;
  if (!strip_) strip_ = std::make_unique<hot_corners::HCCycleWindowsStrip>([](hot_corners::HCOwnPanel&) {});

  // The decorations, the look and the sizes, as the strip takes them.
  hot_corners::StripShowSettings show;
  show.appIcon = store.boolForKey("FlagHotCornerCycleWindowShowAppIcon");
  show.minimizedHiddenIcon = store.boolForKey("FlagHotCornerCycleWindowsShowMinimizedHiddenIcon");
  show.otherDisplayIcon = store.boolForKey("FlagHotCornerCycleWindowsShowOtherDisplayIcon");
  show.activeWindowIcon = store.boolForKey("FlagHotCornerCycleWindowsShowActiveWindowIcon");
  show.title = store.boolForKey("FlagHotCornerCycleWindowShowTitle");
  // Two samples, the second on another display: its mark shows as it would with two displays.
  const std::uint32_t mask = hot_corners::stripShowMask(show, std::max<std::size_t>(2, screens.size()));
  ui::ThumbnailItemView::setShowMask(static_cast<int>(mask));
  hot_corners::styleCycleWindowsStrip(*strip_, store.integerForKey("TagThumbnailListAppearance"));
  hot_corners::HCCycleWindowsPanelView& view = strip_->view();
  view.setCornerType(hotCornerCorner);
  view.setLayoutType(vertical ? 1 : 0);
  ui::ThumbnailGridView& grid = strip_->grid();
  ui::ThumbnailGridMetrics& metrics = grid.metrics();
  metrics.aspectRatio = hot_corners::stripAspectRatio(
      screenRect, display->visibleFrame, store.boolForKey("FlagThumbnailSizeAspectRatioExcludeMenuBar"),
      store.boolForKey("FlagThumbnailSizeAspectRatioExcludeDock"),
      store.doubleForKey("ThumbnailSizeAspectRatioMinimum"), store.doubleForKey("ThumbnailSizeAspectRatioMaximum"));
  metrics.scaleFactor = scale;
  metrics.minimumCount =
      static_cast<unsigned>(std::max<std::int64_t>(0, store.integerForKey("HotKeyCycleWindowsMinimumColumns")));
  const hot_corners::StripScreenSizes sizes = hot_corners::stripScreenSizes(screenRect, gap);
  grid.updateImageParameters(store.doubleForKey("HotCornerCycleWindowsThumbnailSizeScale"), vertical ? 1 : 0,
                             QSizeF(sizes.valid.width, sizes.valid.height),
                             QSizeF(sizes.valid2.width, sizes.valid2.height),
                             store.doubleForKey("HotCornerCycleWindowAppIconSize"));
  const double spacing = hot_corners::stripSpacing(vertical, metrics.imageBlank, metrics.textFieldHeight,
                                                   ui::itemTextFieldOffsetForFontSize(metrics.fontSize));
  grid.setSpacing(spacing);
  grid.setHorizontal(!vertical);
  grid.setInvertFlag(hot_corners::stripOrderInverted(store.boolForKey("FlagHotCornerCycleWindowsLayoutOrderInvert"),
                                                     hotCornerCorner, vertical));
  strip_->setVertical(vertical);

  // The samples: the settings window as it is now.
  const QRect g = settings->frameGeometry();
  const QImage image = settings->grab().toImage();
  const QImage icon = AppDelegate::shared()
                          ? platform::workspace().iconForFile(AppDelegate::shared()->orvanPreferencesPath())
                          : QImage();
  const platform::Size fitted =
      MyMethod::stripThumbnailSize(platform::Size{double(g.width()), double(g.height())},
                                   platform::Size{metrics.imageSize.width(), metrics.imageSize.height()});
  samples_.clear();
  for (int i = 0; i < 2; ++i) {
    auto r = std::make_unique<ui::ThumbnailItemRecord>();
    r->rect = QRectF(g);
    r->size = QSizeF(fitted.width, fitted.height);
    r->image = image;
    r->noImage = image.isNull();
    r->icon = icon;
    r->title = settings->windowTitle();
    r->minimized = r->hidden = r->otherDisplay = i == 1;
    r->active = i == 0 ? 1 : 0;
    samples_.push_back(std::move(r));
  }
  std::vector<const ui::ThumbnailItemRecord*> pointers;
  for (const auto& r : samples_) pointers.push_back(r.get());
  grid.setRecords(pointers);
  grid.setSelectedIndex(0);

  hot_corners::StripPanelInput in;
  in.corner = hotCornerCorner;
  in.layoutType = vertical ? 1 : 0;
  in.screen = display->visibleFrame;  // the work area's corner: every preview stays on the work area
  in.count = samples_.size();
  in.cell = platform::Size{metrics.itemSize.width(), metrics.itemSize.height()};
  in.spacing = grid.line().spacing;
  in.blank = metrics.imageBlank;
  in.textFieldHeight = metrics.textFieldHeight;
  in.textFieldOffset = ui::itemTextFieldOffsetForFontSize(metrics.fontSize);
  in.maxCount = metrics.maxCount;
  in.maximumCount = metrics.maximumCount;
  in.scaleFactor = scale;
  in.systemVersion = MyMethod::systemVersion();
  const hot_corners::StripPanelLayout layout = stripPanelCutTo(stripPanelLayout(in), display->visibleFrame);
  view.setEdgeType(layout.edgeType);
  view.setRounding(layout.rectCorner, layout.cornerRadius);
  view.updateEdgeImage(layout.edgeImageSize, metrics.imageBlank);
  strip_->place(layout.panel, layout.scroll, layout.leading, layout.trailing, layout.edgeType != 0, layout.rectCorner,
                layout.cornerRadius);
  view.setMouseOnCorner(true);
  view.setOffCorner(store.boolForKey("FlagHotCornerCycleWindowKeep"));
  view.setIsSpaceChange(false);
  view.setIsRightMouseDown(false);
  view.setShouldClose(false);
  takeClicksThatClosePreview(strip_->panel());  // a click on the sample closes it
  strip_->panel().orderFront();
  if (popover_) popover_->contentViewController()->setThumbnailSizeAspectRatioString(aspectRatioText());
  qCDebug(lcPreferences) << "strip preview at corner" << hotCornerCorner << "cell" << metrics.itemSize << "panel"
                         << strip_->panel().windowNumber();
}

void PHCDesktopWindowsAppearanceViewController::closeHotCornerCycleWindows(bool release) {
  if (strip_ && strip_->isVisible()) strip_->panel().orderOut();
  if (release) strip_.reset();
  if (popover_) popover_->contentViewController()->setThumbnailSizeAspectRatioString(QString());
}

void PHCDesktopWindowsAppearanceViewController::closeHotCornerCycleWindowsPreview() {
  closeHotCornerCycleWindows(true);
  if (hotCornerCycleWindowsPreviewButton->isChecked()) {
    const QSignalBlocker block(hotCornerCycleWindowsPreviewButton);
    hotCornerCycleWindowsPreviewButton->setChecked(false);
  }
}

void PHCDesktopWindowsAppearanceViewController::showEvent(QShowEvent* event) {
  PViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  QPointer<PHCDesktopWindowsAppearanceViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive) return;
    const QWidget* w = alive->hotCornerCycleWindowsPreviewButton;
    const QPoint at = w->mapTo(w->window(), w->rect().center());
    qCDebug(lcPreferences).nospace() << "hot corner strip appearance hotCornerCycleWindowsPreviewButton in window at "
                                     << at.x() << " " << at.y();
  });
}

void PHCDesktopWindowsAppearanceViewController::hideEvent(QHideEvent* event) {
  PViewController::hideEvent(event);
  closeThumbnailAdvancedPopover(true);
  closeHotCornerCycleWindowsPreview();
}

// ---------------------------------------------------------------- the disabled applications

PHCDisableViewController::PHCDisableViewController(QString title, QWidget* parent)
    : PTableListViewController("PHCDisableViewController", std::move(title), parent) {
  setDescription(hcPageText(texts::kHCDisableDescription));
  canDragged = true;
  canDropped = true;
  listString = "NotHotCornerAppList";
  listArrayController->checkKey = "fullscreen";
  listArrayController->checkTitle = hcPageText(texts::kHCDisableFullScreen);
  initialize();
  viewDidLoad();
}

void PHCDisableViewController::showEvent(QShowEvent* event) {
  PTableListViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  QPointer<PHCDisableViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive) return;
    const QWidget* w = alive->addRunningAppButton;
    const QPoint at = w->mapTo(w->window(), w->rect().center());
    qCDebug(lcPreferences).nospace() << "hot corner disable addRunningAppButton in window at " << at.x() << " "
                                     << at.y();
  });
}

void PHCDisableViewController::additionalAppDict(platform::PlistDictionary& entry) {
  entry["fullscreen"] = PlistValue::boolean(false);
}

}  // namespace preferences
