// previous_window_appearance_pane.cpp: see previous_window_appearance_pane.h.
#include "preferences/switch_window/previous_window_appearance_pane.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHideEvent>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <cmath>

#include "core/system/system_version.h"
#include "features/window_list/previous/previous_window_geometry.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/workspace.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/hot_key_table.h"
#include "preferences/framework/live_preview_host.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/preview_closing.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "preferences/switch_window/sw_texts.h"
#include "settings/preference_spec.h"
#include "ui/panels.h"
#include "ui/pixels.h"
#include "ui/previous_window_count_view.h"
#include "ui/previous_window_view.h"
#include "ui/thumbnail_metrics.h"

namespace preferences {

using platform::PlistValue;
using platform::Rect;

namespace {

constexpr double kPreviewIconSide = 20;

// The display holding the widget's window, with its visible frame (screen coordinates) and
// whether it is a 144 dpi one; the main screen when none holds it.
struct PreviewDisplay {
  Rect frame, visible;
  double scale = 1;
  std::size_t screens = 0;
};
PreviewDisplay previewDisplayOf(const QWidget& page) {
  PreviewDisplay d;
  if (!platform::backend().screens) return d;
  const auto screens = platform::screens().screens();
  d.screens = screens.size();
  if (screens.empty()) return d;
  const QRect g = page.window()->frameGeometry();
  const double primaryTop = screens.front().frame.origin.y + screens.front().frame.size.height;
  const platform::Point centre{double(g.center().x()), primaryTop - g.center().y()};
  std::optional<platform::ScreenInfo> found;
  for (const auto& s : screens)
    if (platform::rectContainsPoint(s.frame, centre)) found = s;
  if (!found) found = platform::screens().mainScreen();
  if (!found) return d;
  d.frame = found->frame;
  d.visible = found->visibleFrame;
  d.scale = found->backingScaleFactor >= 2 ? 2.0 : 1.0;
  return d;
}

std::unique_ptr<QFrame> previewGroup(QWidget* parent) {
  auto group = std::make_unique<QFrame>(parent);
  group->setObjectName("settingsGroup");
  return group;
}

template <typename Panel>
std::unique_ptr<Panel> previewPanel(int level, bool shadow) {
  auto p = std::make_unique<Panel>(Rect{0, 0, 10, 10}, ui::kWindowStyleMaskNonactivatingPanel);
  p->setLevel(level);
  p->setHasShadow(shadow);
  p->setHidesOnDeactivate(false);
  takeClicksThatClosePreview(*p);  // a click on the sample closes it
  p->setBackgroundColor(QColor(236, 236, 236, 235));
  return p;
}

// The settings application's own icon: its bundle's file icon, else the program's window icon, else
// a plain tile, so that the preview always shows where the icon goes.
QImage previewApplicationIcon() {
  QImage icon;
  if (AppDelegate* app = AppDelegate::shared();
      app && platform::backend().workspace && !app->orvanPreferencesPath().empty())
    icon = platform::workspace().iconForFile(app->orvanPreferencesPath());
  if (icon.isNull()) icon = QApplication::windowIcon().pixmap(128, 128).toImage();
  if (icon.isNull()) {
    icon = QImage(128, 128, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x34, 0xc7, 0x59));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(8, 8, 112, 112), 26, 26);
  }
  return icon;
}

}  // namespace

struct PPreviousWindowThumbnailAppearanceViewController::Metrics {
  window_list::PreviousWindowSizes sizes;
  double gap = 5, margin = 6, fontSize = 0, titleHeight = 0, iconFraction = 0;
  unsigned count = 1;
};

PPreviousWindowThumbnailAppearanceViewController::PPreviousWindowThumbnailAppearanceViewController(
    std::string className, QString title, QWidget* parent)
    : PViewController(std::move(className), std::move(title), parent) {
  setDescription(paneText(texts::kPWADescription));
  auto& store = pUDC();
  auto* group = previewGroup(this).release();
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(16, 12, 16, 12);
  int row = 0;
  const auto slider = [&](const core::TextKey& text, Setting key, int decimals,
                          std::optional<settings::SettingRange> narrower = std::nullopt) {
    return addSettingSliderRow(grid, row, group, paneText(text), store, key, decimals, narrower);
  };
  const auto check = [&](const core::TextKey& text, const char* key) {
    auto* box = new QCheckBox(paneText(text), group);
    box->setObjectName(key);
    SettingBinding::bindChecked(box, store, SettingKey::named(key));
    grid->addWidget(box, row++, 0, 1, 2);
    return box;
  };
  slider(texts::kPWASize, Setting::WindowListPreviousWindowThumbnailSizeScale, 2, settings::SettingRange{-4, 0});
  check(texts::kPWAShowIcon, settingName(Setting::FlagWindowListPreviousWindowShowAppIcon));
  PSlider* iconSize = slider(texts::kPWAIconSize, Setting::WindowListPreviousWindowAppIconSize, 2);
  SettingBinding::bindEnabled(iconSize, store, Setting::FlagWindowListPreviousWindowShowAppIcon);
  check(texts::kPWAShowTitle, settingName(Setting::FlagWindowListPreviousWindowShowTitle));
  grid->addWidget(new QLabel(paneText(texts::kPWACount), group), row, 0);
  auto* count = new QSpinBox(group);
  count->setObjectName(settingName(Setting::WindowListPreviousWindowMaximumCount));
  count->setRange(1, 10);
  SettingBinding::bindValue(count, store, Setting::WindowListPreviousWindowMaximumCount);
  grid->addWidget(count, row++, 1, Qt::AlignLeft);
  check(texts::kPWAOtherIcons, settingName(Setting::FlagWindowListPreviousWindowShowOtherAppIcon));
  auto* refresh = check(texts::kPWARefresh, settingName(Setting::FlagWindowListPreviousWindowRefreshWindowImage));
  auto* interval = new PStepper(group);
  interval->setObjectName("windowListPreviousWindowRefreshWindowImageIntervalStepper");
  interval->setDecimals(1);
  interval->setDefaultIncrement(0.1);
  interval->unit = paneText(texts::kSeconds);
  interval->setSuffix(QStringLiteral(" ") + interval->unit);
  SettingBinding::bindValue(interval, store, Setting::WindowListPreviousWindowRefreshWindowImageInterval);
  SettingBinding::bindEnabled(interval, store, Setting::FlagWindowListPreviousWindowRefreshWindowImage);
  grid->removeWidget(refresh);
  grid->addWidget(refresh, row - 1, 0);
  grid->addWidget(interval, row - 1, 1, Qt::AlignLeft);
  windowListPreviousWindowPreviewButton = new QPushButton(paneText(texts::kPWAPreview), group);
  windowListPreviousWindowPreviewButton->setObjectName("windowListPreviousWindowPreviewButton");
  windowListPreviousWindowPreviewButton->setCheckable(true);
  markPreviewButton(windowListPreviousWindowPreviewButton);
  grid->addWidget(windowListPreviousWindowPreviewButton, row++, 0, Qt::AlignLeft);
  grid->setColumnStretch(2, 1);
  contentLayout()->insertWidget(0, group);
  connect(windowListPreviousWindowPreviewButton, &QPushButton::toggled, this, [this](bool on) {
    if (on) showWindowListPreviousWindow();
    else closeWindowListPreviousWindow(false);
  });

  for (const char* key : {settingName(Setting::WindowListPreviousWindowMaximumCount),
                          settingName(Setting::WindowListPreviousWindowThumbnailSizeScale),
                          settingName(Setting::FlagWindowListPreviousWindowShowAppIcon),
                          settingName(Setting::WindowListPreviousWindowAppIconSize),
                          settingName(Setting::FlagWindowListPreviousWindowShowTitle),
                          settingName(Setting::FlagWindowListPreviousWindowShowOtherAppIcon)})
    follows_.push_back(store.observe(key, [this](const std::string& k, const PlistValue&) { settingChanged(k); }));
  connect(AppDelegate::shared(), &AppDelegate::relayed, this, [this](const QString& name) {
    if (isLivePreviewClosingNotice(name)) closeWindowListPreviousWindowPreview();
  });
}

void PPreviousWindowThumbnailAppearanceViewController::showEvent(QShowEvent* event) {
  PViewController::showEvent(event);
  logControlPlaces(QStringLiteral("previous window appearance"), {windowListPreviousWindowPreviewButton});
}

PPreviousWindowThumbnailAppearanceViewController::~PPreviousWindowThumbnailAppearanceViewController() {
  for (auto& f : follows_)
    if (f) f->cancel();
}

void PPreviousWindowThumbnailAppearanceViewController::hideEvent(QHideEvent* event) {
  PViewController::hideEvent(event);
  closeWindowListPreviousWindowPreview();
}

bool PPreviousWindowThumbnailAppearanceViewController::previewShown() const {
  return thumbnail_ && thumbnail_->isVisible();
}

PPreviousWindowThumbnailAppearanceViewController::Metrics PPreviousWindowThumbnailAppearanceViewController::metrics()
    const {
  auto& store = pUDC();
  Metrics m;
  m.sizes = window_list::previousWindowSizes(
      static_cast<float>(store.doubleForKey("WindowListPreviousWindowThumbnailSizeScale")), screenRect_.size, false,
      scale_);
  m.gap = window_list::previousWindowGap(MyMethod::systemVersion());
  m.margin = ui::PreviousWindowView::imageMargin();
  if (store.boolForKey("FlagWindowListPreviousWindowShowTitle")) {
    m.fontSize = window_list::previousWindowTitleFontSize(m.sizes.height);
    m.titleHeight = window_list::previousWindowTitleHeight(m.fontSize);
  }
  m.iconFraction = store.boolForKey("FlagWindowListPreviousWindowShowAppIcon")
                       ? store.doubleForKey("WindowListPreviousWindowAppIconSize")
                       : 0;
  m.count =
      static_cast<unsigned>(std::max<std::int64_t>(1, store.integerForKey("WindowListPreviousWindowMaximumCount")));
  return m;
}

QImage PPreviousWindowThumbnailAppearanceViewController::iconOfSide(double side) const {
  if (appIcon_.isNull()) return {};
  return appIcon_.scaled(ui::toPixel(side), ui::toPixel(side), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void PPreviousWindowThumbnailAppearanceViewController::showWindowListPreviousWindow() {
  const PreviewDisplay display = previewDisplayOf(*this);
  screenRect_ = display.frame;
  visibleScreenRect_ = display.visible;
  scale_ = display.scale;
  windowRect_ = Rect();
  windowImage_ = QImage();
  appIcon_ = QImage();
  windowTitle_.clear();
  if (platform::rectIsEmpty(screenRect_)) return closeWindowListPreviousWindow(false);
  // The sample window is the settings window itself, as it is now.
  QWidget* window = this->window();
  const QRect g = window->frameGeometry();
  windowRect_ = Rect{double(g.x()), double(g.y()), double(g.width()), double(g.height())};
  if (platform::rectIsEmpty(windowRect_)) return closeWindowListPreviousWindow(false);
  windowImage_ = window->grab().toImage();
  windowTitle_ = window->windowTitle();
  appIcon_ = previewApplicationIcon();

  const Metrics m = metrics();
  QSizeF thumbnail(0, 0);
  const QSizeF area = ui::previousWindowSizeForWindow(QSizeF(windowRect_.size.width, windowRect_.size.height),
                                                      QSizeF(m.sizes.width, m.sizes.height), &thumbnail);
  QImage icon;
  if (m.iconFraction > 0)
    icon =
        iconOfSide(window_list::previousWindowIconSide(m.iconFraction, screenRect_.size, m.sizes.height, area.width()));
  const window_list::PreviousWindowFrames f =
      window_list::previousWindowFrames(visibleScreenRect_, {area.width(), area.height()},
                                        window_list::previousWindowStripWidth(m.count), m.gap, m.margin, m.titleHeight);
  if (!count_) {
    count_ = previewPanel<ui::MyPanel2>(LivePreviewHost::kPanelLevel + 3, false);
    count_->setWindowTitle(QStringLiteral("Zentile Preferences previous-window count preview"));
    countView_ = new ui::PreviousWindowCountView(count_.get());
  } else if (count_->isVisible()) {
    count_->close();
  }
  for (auto* slot : {&icon1_, &icon2_}) {
    if (!*slot) {
      *slot = previewPanel<ui::MyPanel2>(LivePreviewHost::kPanelLevel + 2, false);
      auto* image = new QLabel(slot->get());
      image->setGeometry(2, 2, 16, 16);
      image->setScaledContents(true);
      (slot == &icon1_ ? iconImage1_ : iconImage2_) = image;
    } else if ((*slot)->isVisible()) {
      (*slot)->close();
    }
  }
  if (!thumbnail_) {
    thumbnail_ = previewPanel<ui::MyPanel>(LivePreviewHost::kPanelLevel, true);
    thumbnail_->setWindowTitle(QStringLiteral("Zentile Preferences previous-window preview"));
    view_ = new ui::PreviousWindowView(thumbnail_.get());
    view_->setCornerType(2);
  } else if (thumbnail_->isVisible()) {
    thumbnail_->close();
  }
  count_->setFrame(f.strip);
  countView_->setGeometry(0, 0, ui::toPixel(f.strip.size.width), ui::toPixel(f.strip.size.height));
  countView_->setScaleFactor(scale_);
  countView_->setIndexCount(m.count);
  countView_->setSelectionIndex(0);
  count_->orderFront();
  const QPixmap iconPixmap = QPixmap::fromImage(appIcon_);
  iconImage1_->setPixmap(iconPixmap);
  iconImage2_->setPixmap(iconPixmap);
  const window_list::IconPanelPlaces places = window_list::iconPanelPlaces(
      0, m.count, f.strip.origin.x, f.strip.size.width, kPreviewIconSide, kPreviewIconSide, m.gap);
  icon1_->setFrame({places.x1, f.strip.origin.y, kPreviewIconSide, kPreviewIconSide});
  icon2_->setFrame({places.x2, f.strip.origin.y, kPreviewIconSide, kPreviewIconSide});
  if (pUDC().boolForKey("FlagWindowListPreviousWindowShowOtherAppIcon")) showIconsByCount();
  thumbnail_->setFrame(f.panel);
  view_->setGeometry(0, 0, ui::toPixel(f.panel.size.width), ui::toPixel(f.panel.size.height));
  view_->setScaleFactor(scale_);
  view_->setFontSize(m.fontSize, m.titleHeight);
  const QRectF windowRect(windowRect_.origin.x, windowRect_.origin.y, windowRect_.size.width, windowRect_.size.height);
  view_->initialize(thumbnail, windowRect, windowImage_, windowImage_.isNull(), icon, windowTitle_);
  thumbnail_->orderFront();
  logPreview();
}

void PPreviousWindowThumbnailAppearanceViewController::showIconsByCount() {
  if (!icon1_ || !icon2_) return;
  const unsigned count = metrics().count;
  if (count >= 2 && !icon1_->isVisible()) icon1_->orderFront();
  if (count < 2 && icon1_->isVisible()) icon1_->close();
  if (count >= 3 && !icon2_->isVisible()) icon2_->orderFront();
  if (count < 3 && icon2_->isVisible()) icon2_->close();
}

void PPreviousWindowThumbnailAppearanceViewController::updateWindowListPreviousWindowParameters() {
  if (!previewShown() || platform::rectIsEmpty(screenRect_) || platform::rectIsEmpty(windowRect_)) return;
  const Metrics m = metrics();
  QSizeF thumbnail(0, 0);
  const QSizeF area = ui::previousWindowSizeForWindow(QSizeF(windowRect_.size.width, windowRect_.size.height),
                                                      QSizeF(m.sizes.width, m.sizes.height), &thumbnail);
  QImage icon;
  if (m.iconFraction > 0)
    icon =
        iconOfSide(window_list::previousWindowIconSide(m.iconFraction, screenRect_.size, m.sizes.height, area.width()));
  // Keeps its bottom edge and stays centred on the visible frame.
  const double w = area.width() + 2 * m.margin, h = area.height() + 2 * m.margin + m.titleHeight;
  const double centre = visibleScreenRect_.origin.x + visibleScreenRect_.size.width / 2;
  thumbnail_->setFrame({std::floor(centre - w / 2), thumbnail_->frame().origin.y, w, h});
  view_->setGeometry(0, 0, ui::toPixel(w), ui::toPixel(h));
  view_->setFontSize(m.fontSize, m.titleHeight);
  const QRectF windowRect(windowRect_.origin.x, windowRect_.origin.y, windowRect_.size.width, windowRect_.size.height);
  view_->updateThumbnailSize(thumbnail, windowRect);
  view_->updateIcon(icon);
  view_->updateTitle(windowTitle_);
  logPreview();
}

void PPreviousWindowThumbnailAppearanceViewController::countChanged() {
  if (!count_ || !count_->isVisible() || platform::rectIsEmpty(visibleScreenRect_)) return;
  const Metrics m = metrics();
  const double w = window_list::previousWindowStripWidth(m.count);
  const double centre = visibleScreenRect_.origin.x + visibleScreenRect_.size.width / 2;
  const Rect old = count_->frame();
  count_->setFrame({std::floor(centre - w / 2), old.origin.y, w, old.size.height});
  countView_->setGeometry(0, 0, ui::toPixel(w), ui::toPixel(old.size.height));
  countView_->setIndexCount(m.count);
  countView_->setSelectionIndex(0);
  if (icon1_ && icon2_) {
    const Rect strip = count_->frame();
    icon1_->setFrame({strip.origin.x + w + m.gap - 1, icon1_->frame().origin.y, kPreviewIconSide, kPreviewIconSide});
    icon2_->setFrame({icon1_->frame().origin.x + kPreviewIconSide + m.gap - 4, icon2_->frame().origin.y,
                      kPreviewIconSide, kPreviewIconSide});
    if (pUDC().boolForKey("FlagWindowListPreviousWindowShowOtherAppIcon")) showIconsByCount();
  }
  logPreview();
}

void PPreviousWindowThumbnailAppearanceViewController::settingChanged(const std::string& key) {
  if (key == settingName(Setting::WindowListPreviousWindowMaximumCount)) return countChanged();
  if (key == settingName(Setting::FlagWindowListPreviousWindowShowOtherAppIcon)) {
    if (!icon1_ || !icon2_ || !count_ || !count_->isVisible()) return;
    if (pUDC().boolForKey(key)) {
      showIconsByCount();
    } else {
      if (icon1_->isVisible()) icon1_->close();
      if (icon2_->isVisible()) icon2_->close();
    }
    return logPreview();
  }
  updateWindowListPreviousWindowParameters();
}

void PPreviousWindowThumbnailAppearanceViewController::closeWindowListPreviousWindow(bool release) {
  for (auto* panel : {static_cast<ui::Panel*>(thumbnail_.get()), static_cast<ui::Panel*>(count_.get()),
                      static_cast<ui::Panel*>(icon1_.get()), static_cast<ui::Panel*>(icon2_.get())})
    if (panel && panel->isVisible()) panel->close();
  if (!release) return;
  thumbnail_.reset();
  count_.reset();
  icon1_.reset();
  icon2_.reset();
  view_ = nullptr;
  countView_ = nullptr;
  iconImage1_ = iconImage2_ = nullptr;
}

void PPreviousWindowThumbnailAppearanceViewController::closeWindowListPreviousWindowPreview() {
  closeWindowListPreviousWindow(true);
  if (windowListPreviousWindowPreviewButton->isChecked()) {
    const QSignalBlocker block(windowListPreviousWindowPreviewButton);
    windowListPreviousWindowPreviewButton->setChecked(false);
  }
}

void PPreviousWindowThumbnailAppearanceViewController::logPreview() const {
  if (!lcPreferences().isDebugEnabled() || !thumbnail_) return;
  const Rect t = thumbnail_->frame(), c = count_ ? count_->frame() : Rect();
  qCDebug(lcPreferences).nospace() << "previous window preview thumbnail " << t.origin.x << " " << t.origin.y << " "
                                   << t.size.width << " " << t.size.height << " title "
                                   << (view_ && view_->hasTitle() ? 1 : 0) << " icon "
                                   << (view_ && view_->hasIconLayer() ? 1 : 0) << " count "
                                   << (countView_ ? countView_->indexCount() : 0) << " strip " << c.size.width;
}

}  // namespace preferences
