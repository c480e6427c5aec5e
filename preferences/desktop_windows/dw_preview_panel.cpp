// dw_preview_panel.cpp: see dw_preview_panel.h.
#include "preferences/desktop_windows/dw_preview_panel.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <cmath>

#include "core/system/appearance.h"
#include "core/system/system_version.h"
#include "features/desktop_windows/grid/display_pass.h"
#include "features/desktop_windows/grid/grid_view.h"
#include "features/desktop_windows/grid/item_view.h"
#include "features/desktop_windows/panels/background_view.h"
#include "features/desktop_windows/panels/panel_view.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "preferences/preferences_log.h"
#include "settings/preference_spec.h"
#include "ui/event_forwarding_views.h"
#include "ui/panels.h"
#include "ui/pixels.h"
#include "ui/screen_rects.h"

namespace preferences {

using platform::PlistValue;
namespace dw = desktop_windows;

namespace {

// The preview's stand-in for the display it is on: one id for the settings window's display,
// another (-1) for the samples shown as on another display.
constexpr std::int32_t kDWPreviewScreenID = 1;
// Below the preview panel and the settings window, also while Super drops the window under the panel.
constexpr int kDWPreviewBackgroundLevel = LivePreviewHost::kSettingsWindowLevelWhileCommand - 1;

QImage dwPreviewWindowImage(QWidget& window) { return window.grab().toImage(); }

// The settings window as a rounded sheet with the application's icon, when no picture of it is had.
QImage dwPreviewPlaceholder(const QSize& size, const QImage& icon) {
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const int type = dw::DWCollectionViewItemView::appearanceType();
  const int g = type == 2 || (type == 1 && !dw::DWCollectionViewItemView::darkModeFlag()) ? 245 : 30;
  QPainterPath path;
  path.addRoundedRect(QRectF(image.rect()), 10, 10);
  painter.fillPath(path, QColor(g, g, g));
  if (!icon.isNull()) {
    const int side = std::min(image.width(), image.height());
    painter.drawImage(QRect((image.width() - side) / 2, (image.height() - side) / 2, side, side), icon);
  }
  return image;
}

}  // namespace

// ---------------------------------------------------------------- the content

PDWCycleWindowsPanelViewController::PDWCycleWindowsPanelViewController(QWidget* parent) : QWidget(parent) {
  setObjectName("dwPreviewPanel");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  panelView_ = new dw::DWPanelView(this);
  auto* scroll = new ui::MyScrollView(panelView_);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet("background: transparent;");
  collection_ = new dw::DWCollectionView;
  scroll->setWidget(collection_);
  panelView_->scrollView = scroll;
  panelView_->collectionView = collection_;
  panelView_->geometry.rowLayoutType = 1;
  panelView_->geometry.maxRow = 1;
}

PDWCycleWindowsPanelViewController::~PDWCycleWindowsPanelViewController() = default;

void PDWCycleWindowsPanelViewController::fill(const DWPreviewGeometry& g, std::int32_t screenID, double scaleFactor,
                                              const QImage& image, const platform::Rect& windowRect,
                                              const QString& title, const QImage& icon) {
  items_.clear();
  items_.reserve(g.columns);
  for (std::size_t i = 0; i < g.columns; ++i) {
    dw::DesktopWindowItem item;
    const bool other = i % 2 == 1;
    item.number = static_cast<std::int32_t>(i + 1);
    item.rect = windowRect;
    item.hotKeyImageSize = g.imageSize;
    item.hotKeyIconSize = g.iconSize;
    item.hotKeyScreenID = screenID;
    item.windowScreenID = other ? -1 : screenID;
    item.currentDisplay = other ? 0 : 1;
    item.fullscreen = false;
    item.minimized = other;
    item.hidden = other;
    item.size = g.thumbnailSize;
    item.indexPath = dw::DWIndexPath{0, static_cast<std::int64_t>(i)};
    item.image = image;
    if ((g.showMask & dw::kShowAppIcon) && !icon.isNull()) item.icon = icon;
    if (g.showMask & dw::kShowDisplayNumber) item.displayNumberString = dwPreviewDisplayNumber(i);
    if ((g.showMask & dw::kShowTitle) && !title.isEmpty())
      item.title = QStringLiteral("%1. %2").arg(i + 1).arg(title).toStdString();
    items_.push_back(std::move(item));
  }

  dw::setShowMask(g.showMask);
  collection_->screenID = screenID;
  collection_->scaleFactor = scaleFactor;
  collection_->itemSize = g.itemSize;
  collection_->imageSize = g.imageSize;
  collection_->imageBlank = g.imageBlank;
  collection_->iconSize = g.iconSize;
  collection_->fontSize = g.fontSize;
  collection_->setMouseInIndexPath(std::nullopt);
  dw::DWFlowLayout& layout = collection_->layout;
  layout.itemSize = g.itemSize;
  layout.minimumInteritemSpacing = g.spacing;
  layout.minimumLineSpacing = g.spacing;
  layout.layoutColumn = static_cast<std::int64_t>(std::max<std::uint64_t>(1, g.columns));
  layout.textFieldHeight = g.textFieldHeight;
  layout.firstHeaderDecreaseSize = 0;
  layout.headerReferenceSize = {};
  layout.sectionInset = {};
  layout.horizontal = true;
  dw::DWPanelGeometry& panel = panelView_->geometry;
  panel.validScreenSize = g.validScreenSize;
  panel.maxColumn = g.columns;
  panel.layoutColumn = g.columns;
  panel.cornerRadius = g.cornerRadius;

  const QSize size = ui::toPixelSize(g.panelFrame.size);
  resize(size);
  panelView_->setGeometry(QRect(QPoint(0, 0), size));
  panelView_->scrollView->setGeometry(ui::toPixelRect(g.scrollViewFrame));
  dw::DWGridSection section;
  for (const dw::DesktopWindowItem& item : items_) section.items.push_back(&item);
  section.currentDisplay = true;
  std::vector<dw::DWGridSection> sections;
  if (!items_.empty()) sections.push_back(std::move(section));
  collection_->reloadData(std::move(sections));
  // The first thumbnail is the selected one.
  if (items_.empty()) return;
  collection_->setSelectionIndexPath(dw::DWIndexPath{0, 0});
  // The close button shows on the selected thumbnail, as under the pointer in the overlay.
  if (dw::DWCollectionViewItemView* first = collection_->itemView({0, 0}))
    first->setMouseInFlags(true, (g.showMask & dw::kShowCloseButton) != 0);
}

void PDWCycleWindowsPanelViewController::empty() {
  collection_->emptyCells();
  collection_->reloadData({});
  items_.clear();
}

// ---------------------------------------------------------------- the preview

DWPreview::DWPreview(platform::SettingsStore& store, QObject* parent) : QObject(parent), store_(store) {
  for (const std::string& key : mirroredKeys()) {
    QPointer<DWPreview> alive(this);
    bindings_.push_back(store_.bind("values." + key, [alive, key](const PlistValue& v) {
      if (alive) alive->setMirror(key, v);
    }));
  }
}

DWPreview::~DWPreview() {
  closeBackground();
  dropPanel();
}

const std::vector<std::string>& DWPreview::mirroredKeys() {
  static const std::vector<std::string> keys = {"TagThumbnailListAppearance",
                                                "FlagThumbnailSizeAspectRatioExcludeMenuBar",
                                                "FlagThumbnailSizeAspectRatioExcludeDock",
                                                "ThumbnailSizeAspectRatioMinimum",
                                                "ThumbnailSizeAspectRatioMaximum",
                                                "HotKeyCycleWindowsMinimumColumns",
                                                "FlagThumbnailListLimitLength",
                                                "ThumbnailListLimitLengthMaximumCount",
                                                "HotKeyCycleWindowsThumbnailSizeScale",
                                                "HotKeyCycleWindowsVerticalPosition",
                                                "FlagHotKeyCycleWindowsShowAppIcon",
                                                "HotKeyCycleWindowsAppIconSize",
                                                "FlagHotKeyCycleWindowsShowMinimizedIcon",
                                                "FlagHotKeyCycleWindowsShowOtherDisplayIcon",
                                                "FlagHotKeyCycleWindowsShowDisplayNumber",
                                                "FlagHotKeyCycleWindowsShowCloseButton",
                                                "FlagHotKeyCycleWindowsShowTitle",
                                                "FlagHotKeyCycleWindowsShowDarkBackground",
                                                "HotKeyCycleWindowsShowDarkBackgroundAlpha",
                                                "FlagHotKeyCycleWindowsShowBlurBackground",
                                                "HotKeyCycleWindowsShowBlurBackgroundRadius"};
  return keys;
}

void DWPreview::setMirror(const std::string& key, const PlistValue& value) {
  auto at = mirrors_.find(key);
  if (at != mirrors_.end() && at->second == value) return;
  mirrors_[key] = value;
  // The cells' look is process-wide: it follows at once, shown or not.
  if (key == "TagThumbnailListAppearance")
    dw::DWCollectionViewItemView::setAppearanceType(static_cast<int>(value.toInt()));
  if (isVisible()) updateHotKeyCycleWindowsParameters();
}

DWPreviewSettings DWPreview::settings() const {
  DWPreviewSettings s;
  const auto number = [this](const char* key, double fallback) {
    const auto at = mirrors_.find(key);
    if (at == mirrors_.end() || !at->second.isNumber()) return fallback;
    // As Zentile reads it: inside the key's range, the default for what is not finite.
    return settings::settingNumberInRange(key, at->second.toDouble()).value_or(fallback);
  };
  const auto flag = [&number](const char* key, bool fallback) { return number(key, fallback ? 1 : 0) != 0; };
  const auto integer = [&number](const char* key, std::int64_t fallback) {
    return static_cast<std::int64_t>(std::llround(number(key, static_cast<double>(fallback))));
  };
  s.appearance = integer("TagThumbnailListAppearance", s.appearance);
  s.excludeMenuBar = flag("FlagThumbnailSizeAspectRatioExcludeMenuBar", s.excludeMenuBar);
  s.excludeDock = flag("FlagThumbnailSizeAspectRatioExcludeDock", s.excludeDock);
  s.aspectRatioMinimum = number("ThumbnailSizeAspectRatioMinimum", s.aspectRatioMinimum);
  s.aspectRatioMaximum = number("ThumbnailSizeAspectRatioMaximum", s.aspectRatioMaximum);
  s.minimumColumns = integer("HotKeyCycleWindowsMinimumColumns", s.minimumColumns);
  s.limitLength = flag("FlagThumbnailListLimitLength", s.limitLength);
  s.limitLengthCount = integer("ThumbnailListLimitLengthMaximumCount", s.limitLengthCount);
  s.thumbnailSizeScale = number("HotKeyCycleWindowsThumbnailSizeScale", s.thumbnailSizeScale);
  s.verticalPosition = integer("HotKeyCycleWindowsVerticalPosition", s.verticalPosition);
  s.showAppIcon = flag("FlagHotKeyCycleWindowsShowAppIcon", s.showAppIcon);
  s.appIconSize = number("HotKeyCycleWindowsAppIconSize", s.appIconSize);
  s.showMinimizedIcon = flag("FlagHotKeyCycleWindowsShowMinimizedIcon", s.showMinimizedIcon);
  s.showOtherDisplayIcon = flag("FlagHotKeyCycleWindowsShowOtherDisplayIcon", s.showOtherDisplayIcon);
  s.showDisplayNumber = flag("FlagHotKeyCycleWindowsShowDisplayNumber", s.showDisplayNumber);
  s.showCloseButton = flag("FlagHotKeyCycleWindowsShowCloseButton", s.showCloseButton);
  s.showTitle = flag("FlagHotKeyCycleWindowsShowTitle", s.showTitle);
  s.showDarkBackground = flag("FlagHotKeyCycleWindowsShowDarkBackground", s.showDarkBackground);
  s.darkBackgroundAlpha = number("HotKeyCycleWindowsShowDarkBackgroundAlpha", s.darkBackgroundAlpha);
  s.showBlurBackground = flag("FlagHotKeyCycleWindowsShowBlurBackground", s.showBlurBackground);
  s.blurBackgroundRadius = number("HotKeyCycleWindowsShowBlurBackgroundRadius", s.blurBackgroundRadius);
  return s;
}

void DWPreview::makePanel(QWidget* settingsWindow) {
  settingsWindow_ = settingsWindow;
  view_ = new PDWCycleWindowsPanelViewController;
  LivePreviewOptions options;
  options.shadow = false;
  host_ = std::make_unique<LivePreviewHost>(settingsWindow, view_, nullptr, options);
  // The host also closes on its own (the settings application's notices).
  connect(host_.get(), &LivePreviewHost::closed, this, [this] {
    closeBackground();
    if (onClosed) onClosed();
  });
}

void DWPreview::dropPanel() {
  if (!host_) return;
  host_->disconnect(this);
  host_.reset();
  view_ = nullptr;
}

bool DWPreview::show(QWidget* settingsWindow) {
  if (!settingsWindow) return false;
  if (host_ && settingsWindow_ != settingsWindow) dropPanel();
  if (!host_) makePanel(settingsWindow);
  // The sample: the settings window as it is now, kept until the preview closes.
  QWidget& window = *settingsWindow->window();
  sampleRect_ = platform::Rect(window.frameGeometry().x(), window.frameGeometry().y(), window.width(), window.height());
  sampleTitle_ = window.windowTitle();
  sampleImage_ = dwPreviewWindowImage(window);
  if (sampleImage_.isNull()) {
    const QIcon appIcon = QGuiApplication::windowIcon();
    sampleImage_ = dwPreviewPlaceholder(window.size(), appIcon.pixmap(128).toImage());
  }
  hasSample_ = true;
  dw::DWCollectionViewItemView::setDarkModeFlag(MyMethod::systemDarkModeFlag());
  updateHotKeyCycleWindowsParameters();
  const QScreen* screen = window.screen();
  host_->show(ui::qtRectFromScreen(geometry_.panelFrame), screen ? screen->refreshRate() : 0);
  logLayout();
  return true;
}

void DWPreview::logLayout() const {
  // What the shown preview draws, for a report (and the end-to-end test, which reads it).
  if (!host_ || !host_->isShown() || !lcPreferences().isDebugEnabled()) return;
  qCDebug(lcPreferences).nospace() << "desktop windows preview cell " << geometry_.itemSize.width << " x "
                                   << geometry_.itemSize.height << ", " << geometry_.columns << " columns, panel "
                                   << host_->panel()->winId();
}

void DWPreview::close(bool release) {
  const bool wasShown = isVisible();
  if (host_) host_->close();
  closeBackground();
  // The sample goes with the opening; a layout asked for later does nothing.
  hasSample_ = false;
  sampleImage_ = QImage();
  if (view_) view_->empty();
  if (release) dropPanel();
  if (wasShown && onClosed) onClosed();
}

bool DWPreview::isVisible() const { return host_ && host_->isShown(); }

void DWPreview::updateHotKeyCycleWindowsParameters() {
  if (!hasSample_ || !view_ || !settingsWindow_) return;
  ++layoutPasses_;
  QScreen* screen = settingsWindow_->window()->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  const platform::Rect frame = screen ? ui::screenRectFromQt(screen->geometry()) : platform::Rect();
  const platform::Rect visible = screen ? ui::screenRectFromQt(screen->availableGeometry()) : platform::Rect();
  geometry_ = dwPreviewGeometry(settings(), frame, visible, sampleRect_.size, MyMethod::systemVersion());
  const double scale =
      screen && std::abs(screen->logicalDotsPerInchX() * screen->devicePixelRatio() - 144) < 0.5 ? 2.0 : 1.0;
  QImage icon;
  if (geometry_.showMask & dw::kShowAppIcon) {
    const int side = ui::toPixelCeil(geometry_.iconSize);
    icon = QGuiApplication::windowIcon().pixmap(QSize(side, side)).toImage();
  }
  view_->fill(geometry_, kDWPreviewScreenID, scale, sampleImage_, sampleRect_, sampleTitle_, icon);
  if (host_ && host_->panel()) {
    host_->panel()->setBackgroundColor(
        dw::dwGridPanelTint(settings().appearance, dw::DWCollectionViewItemView::darkModeFlag()));
    if (host_->isShown()) host_->moveTo(ui::qtRectFromScreen(geometry_.panelFrame));
  }
  updateBackground(frame);
  logLayout();
  if (onLayout) onLayout(geometry_.aspectRatio);
}

void DWPreview::updateBackground(const platform::Rect& screenFrame) {
  const DWPreviewSettings s = settings();
  // Where nothing composites the screen a see-through panel over the whole display would hide it
  // (the overlay paints a picture of the display under its own; the preview has none).
  const platform::Backend& backend = platform::backend();
  const bool translucent = backend.uiServices && backend.uiServices->translucentWindowsAvailable();
  if ((!s.showDarkBackground && !s.showBlurBackground) || !translucent) {
    closeBackground();
    return;
  }
  if (!background_) {
    background_ = std::make_unique<ui::MyPanel3>(
        screenFrame, ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
    background_->setLevel(kDWPreviewBackgroundLevel);
    background_->setHasShadow(false);
    background_->setIgnoresMouseEvents(true);
    backgroundView_ =
        new dw::DWBackgroundView(QRect(QPoint(0, 0), ui::toPixelSize(screenFrame.size)), background_.get());
    backgroundView_->enableMouseGesture = false;
    backgroundView_->enableMouseGestureScroll = false;
  }
  backgroundView_->updateBackgroundAlpha(
      s.showDarkBackground ? s.darkBackgroundAlpha : 0,
      s.showBlurBackground ? static_cast<int>(std::lround(s.blurBackgroundRadius)) : 0);
  if (!background_->isVisible()) background_->orderFront();
}

void DWPreview::closeBackground() {
  if (!background_) return;
  background_->hide();
  background_.reset();
  backgroundView_ = nullptr;
}

}  // namespace preferences
