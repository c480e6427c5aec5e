// hc_switch_space_panes.cpp: see hc_switch_space_panes.h.
#include "preferences/hot_corners/hc_switch_space_panes.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>

#include "core/displays/coordinate_flips.h"
#include "core/localized_format.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/hot_corners/panels/corner_panels.h"
#include "features/hot_corners/spaces/space_stepping.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/preview_closing.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/framework/value_transformers.h"
#include "preferences/hot_corners/hc_corner_settings.h"
#include "preferences/hot_corners/hc_texts.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "settings/preference_spec.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString hcSpaceText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

QCheckBox* hcSpaceCheck(QWidget* parent, const core::TextKey& title, const SettingKey& key) {
  auto* box = new QCheckBox(hcSpaceText(title), parent);
  box->setObjectName(QString("check") + (key.name().c_str() + 4));
  SettingBinding::bindChecked(box, PViewController::pUDC(), key);
  return box;
}

// Shows `widgets` exactly while `key` holds one of `tags`.
std::shared_ptr<platform::SettingsStore::Subscription> hcShowForTags(std::vector<QWidget*> widgets,
                                                                     const std::string& key, std::vector<double> tags) {
  const auto shown = std::make_shared<TagIsOneValueTransformer>(std::move(tags), true);
  std::vector<QPointer<QWidget>> kept(widgets.begin(), widgets.end());
  return PViewController::pUDC().bind("values." + key, [kept, shown](const PlistValue& v) {
    const auto hidden = shown->transformedValue(v);
    for (const QPointer<QWidget>& w : kept)
      if (w) w->setHidden(!hidden || hidden->toBool());
  });
}

}  // namespace

// ---------------------------------------------------------------- the measuring button

PHCSpaceChangeHoldingClickMeasureButton::PHCSpaceChangeHoldingClickMeasureButton(QWidget* parent)
    : QPushButton(parent) {
  setObjectName("hotCornerSpaceChangeHoldingClickMeasureButton");
  setText(hcSpaceText(texts::kHCSpaceClickHere));
}

void PHCSpaceChangeHoldingClickMeasureButton::resetTitleAndDescription(bool hide) {
  descriptionVisibleNumber = hide ? false : text() == hcSpaceText(texts::kHCSpaceClickHere);
  setText(hcSpaceText(texts::kHCSpaceClickHere));
  if (descriptionChanged) descriptionChanged();
}

void PHCSpaceChangeHoldingClickMeasureButton::measured(double seconds, bool inside) {
  if (inside) setText(QString("%1 %2").arg(seconds, 0, 'f', 2).arg(hcSpaceText(texts::kSeconds)));
  else setText(hcSpaceText(texts::kHCSpaceClickHere));
}

void PHCSpaceChangeHoldingClickMeasureButton::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::RightButton) return resetTitleAndDescription(false);
  descriptionVisibleNumber = false;
  if (descriptionChanged) descriptionChanged();
  setDown(true);
  measuring_ = true;
  held_.start();
}

void PHCSpaceChangeHoldingClickMeasureButton::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (!measuring_ || event->button() != Qt::RightButton) return;
  measuring_ = false;
  setDown(false);
  measured(static_cast<double>(held_.elapsed()) / 1000.0, rect().contains(event->position().toPoint()));
}

void PHCSpaceChangeHoldingClickMeasureButton::hideEvent(QHideEvent* event) {
  resetTitleAndDescription(true);
  QPushButton::hideEvent(event);
}

// ---------------------------------------------------------------- the options page

PHCSpaceChangeViewController::PHCSpaceChangeViewController(std::string className, QString title, QWidget* parent)
    : PViewController(std::move(className), std::move(title), parent) {
  setDescription(hcSpaceText(texts::kHCSpaceDescription));
  auto& store = pUDC();
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(16, 12, 16, 12);
  grid->addWidget(hcSpaceCheck(group, texts::kHCSpaceCycle, Setting::FlagHotCornerSpaceChangeCycleDesktop), 0, 0, 1, 3);
  grid->addWidget(hcSpaceCheck(group, texts::kHCSpaceCursorMove, Setting::FlagHotCornerSpaceChangeMouseCursorMove), 1,
                  0, 1, 3);
  grid->addWidget(new QLabel(hcSpaceText(texts::kHCSpaceHolding), group), 2, 0);
  holdingPopUpButton = new QComboBox(group);
  holdingPopUpButton->setObjectName("hotCornerSpaceChangeHoldingPopUpButton");
  holdingPopUpButton->addItem(hcSpaceText(texts::kHCSpaceHoldingNothing), 0);
  holdingPopUpButton->addItem(hcSpaceText(texts::kHCSpaceHoldingJump), 1);
  holdingPopUpButton->addItem(hcSpaceText(texts::kHCSpaceHoldingStrip), 2);
  bindTagPopUp(holdingPopUpButton, store, Setting::TagHotCornerSpaceChangeHolding);
  grid->addWidget(holdingPopUpButton, 2, 1, 1, 2, Qt::AlignLeft);

  auto* intervalLabel = new QLabel(hcSpaceText(texts::kHCSpaceInterval), group);
  auto* interval = new PStepper(group);
  interval->setObjectName("hotCornerSpaceChangeHoldingClickInterval");
  interval->setDecimals(2);
  interval->setDefaultIncrement(0.05);
  interval->unit = hcSpaceText(texts::kSeconds);
  interval->setSuffix(" " + interval->unit);
  SettingBinding::bindValue(interval, store, Setting::HotCornerSpaceChangeHoldingClickInterval);
  auto* measureLabel = new QLabel(hcSpaceText(texts::kHCSpaceMeasure), group);
  hotCornerSpaceChangeHoldingClickMeasureButton = new PHCSpaceChangeHoldingClickMeasureButton(group);
  hotCornerSpaceChangeHoldingClickMeasureDescriptionTextField =
      new QLabel(hcSpaceText(texts::kHCSpaceMeasureDescription), group);
  hotCornerSpaceChangeHoldingClickMeasureDescriptionTextField->setWordWrap(true);
  hotCornerSpaceChangeHoldingClickMeasureDescriptionTextField->hide();
  QPointer<QLabel> explanation(hotCornerSpaceChangeHoldingClickMeasureDescriptionTextField);
  QPointer<PHCSpaceChangeHoldingClickMeasureButton> measureButton(hotCornerSpaceChangeHoldingClickMeasureButton);
  hotCornerSpaceChangeHoldingClickMeasureButton->descriptionChanged = [explanation, measureButton] {
    if (explanation && measureButton)
      explanation->setVisible(measureButton->isVisible() && measureButton->descriptionVisibleNumber);
  };
  grid->addWidget(intervalLabel, 3, 0);
  grid->addWidget(interval, 3, 1, Qt::AlignLeft);
  grid->addWidget(measureLabel, 4, 0);
  grid->addWidget(hotCornerSpaceChangeHoldingClickMeasureButton, 4, 1, Qt::AlignLeft);
  grid->addWidget(hotCornerSpaceChangeHoldingClickMeasureDescriptionTextField, 5, 0, 1, 3);
  holdingClickControls = {intervalLabel, interval, measureLabel, hotCornerSpaceChangeHoldingClickMeasureButton};

  auto* jumpLabel = new QLabel(hcSpaceText(texts::kHCSpaceJump), group);
  auto* jump = new QComboBox(group);
  jump->setObjectName("hotCornerSpaceChangeJumpDesktopNumberPopUpButton");
  // Each tag by the distance Zentile jumps for it.
  for (std::int64_t tag = 0; tag <= 4; ++tag) {
    const auto count = hot_corners::jumpDesktopCount(tag);
    jump->addItem(count ? QString::fromStdString(
                              core::localizedFormat(texts::kHCSpaceJumpDesktopsFormat, {std::to_string(*count)}))
                        : hcSpaceText(texts::kHCSpaceJumpToEnd),
                  static_cast<int>(tag));
  }
  bindTagPopUp(jump, store, Setting::TagHotCornerSpaceChangeJumpDesktopNumber);
  grid->addWidget(jumpLabel, 6, 0);
  grid->addWidget(jump, 6, 1, Qt::AlignLeft);
  jumpControls = {jumpLabel, jump};

  hotCornerSpaceChangeCycleWindowsView = new QWidget(group);
  auto* strip = new QVBoxLayout(hotCornerSpaceChangeCycleWindowsView);
  strip->setContentsMargins(0, 0, 0, 0);
  auto* layoutRow = new QHBoxLayout;
  auto* stripLayout = new QComboBox(hotCornerSpaceChangeCycleWindowsView);
  stripLayout->setObjectName("hotCornerCycleWindowLayoutPopUpButton");
  stripLayout->addItem(hcSpaceText(texts::kHCDWHorizontal), 1);
  stripLayout->addItem(hcSpaceText(texts::kHCDWVertical), 2);
  bindTagPopUp(stripLayout, store, Setting::TagHotCornerCycleWindowLayout);
  layoutRow->addWidget(new QLabel(hcSpaceText(texts::kHCDWLayout), hotCornerSpaceChangeCycleWindowsView));
  layoutRow->addWidget(stripLayout);
  layoutRow->addStretch(1);
  strip->addLayout(layoutRow);
  const std::pair<core::TextKey, Setting> stripOptions[] = {
      {texts::kHCSpaceStripScroll, Setting::FlagHotCornerSpaceChangeCycleWindowSwitchWindowByScrolling},
      {texts::kHCSpaceStripFocus, Setting::FlagHotCornerSpaceChangeCycleWindowFocusNextWindow},
      {texts::kHCSpaceStripKeep, Setting::FlagHotCornerSpaceChangeCycleWindowKeep},
      {texts::kHCSpaceStripAutoMove, Setting::FlagHotCornerCycleWindowMouseCursorAutoMove}};
  for (const auto& [text, key] : stripOptions)
    strip->addWidget(hcSpaceCheck(hotCornerSpaceChangeCycleWindowsView, text, key));
  for (QLabel** d : {&clickDescription_, &scrollDescription_, &traceDescription_}) {
    *d = new QLabel(hotCornerSpaceChangeCycleWindowsView);
    (*d)->setWordWrap(true);
    strip->addWidget(*d);
  }
  grid->addWidget(hotCornerSpaceChangeCycleWindowsView, 7, 0, 1, 3);
  grid->setColumnStretch(2, 1);
  contentLayout()->insertWidget(0, group);

  std::vector<QWidget*> holding = holdingClickControls;
  bindings_.push_back(hcShowForTags(holding, settingName(Setting::TagHotCornerSpaceChangeHolding), {1, 2}));
  bindings_.push_back(hcShowForTags(jumpControls, settingName(Setting::TagHotCornerSpaceChangeHolding), {1}));
  bindings_.push_back(
      hcShowForTags({hotCornerSpaceChangeCycleWindowsView}, settingName(Setting::TagHotCornerSpaceChangeHolding), {2}));
  QPointer<PHCSpaceChangeViewController> alive(this);
  bindings_.push_back(store.bind("values.TagHotCornerCycleWindowLayout", [alive](const PlistValue& v) {
    if (alive) alive->setTagHotCornerCycleWindowLayout(v.isNumber() ? std::optional(v.toInt()) : std::nullopt);
  }));
  bindings_.push_back(store.bind("values.FlagHotCornerCycleWindowMouseCursorAutoMove", [alive](const PlistValue& v) {
    if (alive)
      alive->setFlagHotCornerCycleWindowMouseCursorAutoMove(v.isNumber() ? std::optional(v.toBool()) : std::nullopt);
  }));
  bindings_.push_back(
      store.bind("values.FlagHotCornerSpaceChangeCycleWindowSwitchWindowByScrolling", [alive](const PlistValue& v) {
        if (alive)
          alive->setFlagHotCornerSpaceChangeCycleWindowSwitchWindowByScrolling(v.isNumber() ? std::optional(v.toBool())
                                                                                            : std::nullopt);
      }));
}

PHCSpaceChangeViewController::~PHCSpaceChangeViewController() = default;

void PHCSpaceChangeViewController::viewWillAppear() {
  PViewController::viewWillAppear();
  hotCornerSpaceChangeHoldingClickMeasureButton->resetTitleAndDescription(true);
}

void PHCSpaceChangeViewController::setTagHotCornerCycleWindowLayout(std::optional<std::int64_t> value) {
  if (value == layout_) return;
  layout_ = value;
  hotCornerSpaceChangeCycleWindowsMouseOperationMouseCursorTraceString =
      hcSpaceText(value == 2 ? texts::kHCDWTrace1 : texts::kHCDWTrace2);
  updateDescriptions();
}

void PHCSpaceChangeViewController::setFlagHotCornerCycleWindowMouseCursorAutoMove(std::optional<bool> value) {
  if (value == autoMove_) return;
  autoMove_ = value;
  hotCornerSpaceChangeCycleWindowsMouseOperationClickDescriptionString =
      hcSpaceText(value.value_or(false) ? texts::kHCDWClick1 : texts::kHCDWClick2);
  updateDescriptions();
}

void PHCSpaceChangeViewController::setFlagHotCornerSpaceChangeCycleWindowSwitchWindowByScrolling(
    std::optional<bool> value) {
  if (value == byScrolling_) return;
  byScrolling_ = value;
  hotCornerSpaceChangeCycleWindowsMouseOperationScrollDescriptionString =
      hcSpaceText(value.value_or(false) ? texts::kHCSpaceScroll1 : texts::kHCSpaceScroll2);
  updateDescriptions();
}

void PHCSpaceChangeViewController::updateDescriptions() {
  clickDescription_->setText(hotCornerSpaceChangeCycleWindowsMouseOperationClickDescriptionString);
  scrollDescription_->setText(hotCornerSpaceChangeCycleWindowsMouseOperationScrollDescriptionString);
  traceDescription_->setText(hotCornerSpaceChangeCycleWindowsMouseOperationMouseCursorTraceString);
}

// ---------------------------------------------------------------- the appearance page and its preview

PHCSpaceChangeAppearanceViewController::PHCSpaceChangeAppearanceViewController(std::string className, QString title,
                                                                               QWidget* parent)
    : PViewController(std::move(className), std::move(title), parent) {
  setDescription(hcSpaceText(texts::kHCAppearanceDescription));
  auto& store = pUDC();
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(16, 12, 16, 12);
  hotCornerSpaceChangeAppearancePopUpButton = new QComboBox(group);
  hotCornerSpaceChangeAppearancePopUpButton->setObjectName("hotCornerSpaceChangeAppearancePopUpButton");
  hotCornerSpaceChangeAppearancePopUpButton->addItem(hcSpaceText(texts::kHCAppearanceSystem), 1);
  hotCornerSpaceChangeAppearancePopUpButton->addItem(hcSpaceText(texts::kHCAppearanceLight), 2);
  hotCornerSpaceChangeAppearancePopUpButton->addItem(hcSpaceText(texts::kHCAppearanceDark), 3);
  hotCornerSpaceChangeAppearancePopUpButton->addItem(hcSpaceText(texts::kHCAppearanceUltraDark), 4);
  bindTagPopUp(hotCornerSpaceChangeAppearancePopUpButton, store,
               SettingKey::named("TagHotCornerSpaceChangeAppearance"));
  grid->addWidget(new QLabel(hcSpaceText(texts::kHCAppearance), group), 0, 0);
  grid->addWidget(hotCornerSpaceChangeAppearancePopUpButton, 0, 1, Qt::AlignLeft);
  int row = 1;
  for (const auto& [text, key] : {std::pair{texts::kHCSize, settingName(Setting::HotCornerSpaceChangeSize)},
                                  std::pair{texts::kHCWeight, settingName(Setting::HotCornerSpaceChangeWeight)}}) {
    auto* slider = new PSlider(group);
    slider->setObjectName(QString("hotCornerSpaceChange%1Slider").arg(row == 1 ? "Size" : "Weight"));
    slider->setDecimals(0);
    slider->recordKey = settings::recordKeyNamed(key);
    SettingBinding::bindValue(slider, store, SettingKey::named(key));
    grid->addWidget(new QLabel(hcSpaceText(text), group), row, 0);
    grid->addWidget(slider, row, 1);
    ++row;
  }
  hotCornerSpaceIndexPreviewButton = new QPushButton(hcSpaceText(texts::kHCPreview), group);
  hotCornerSpaceIndexPreviewButton->setObjectName("hotCornerSpaceIndexPreviewButton");
  hotCornerSpaceIndexPreviewButton->setCheckable(true);
  markPreviewButton(hotCornerSpaceIndexPreviewButton);
  connect(hotCornerSpaceIndexPreviewButton, &QPushButton::toggled, this,
          [this](bool on) { showSpaceIndexPreview(on); });
  grid->addWidget(hotCornerSpaceIndexPreviewButton, row, 0, 1, 2, Qt::AlignLeft);
  grid->setColumnStretch(2, 1);
  contentLayout()->insertWidget(0, group);

  QPointer<PHCSpaceChangeAppearanceViewController> alive(this);
  for (const char* key : {"TagHotCornerSpaceChangeAppearance", settingName(Setting::HotCornerSpaceChangeSize),
                          settingName(Setting::HotCornerSpaceChangeWeight)})
    bindings_.push_back(store.bind(std::string("values.") + key, [alive](const PlistValue&) {
      if (alive && alive->panel_ && alive->panel_->isVisible()) alive->updateSpaceIndexParameters();
    }));
  if (AppDelegate* app = AppDelegate::shared())
    connect(app, &AppDelegate::relayed, this, [this](const QString& name) {
      if (name != QLatin1String("ZentilePreferences.didSpaceChange")) closeSpaceIndexPreview();
    });
}

PHCSpaceChangeAppearanceViewController::~PHCSpaceChangeAppearanceViewController() = default;

platform::Point PHCSpaceChangeAppearanceViewController::badgeOrigin(const platform::Rect& s, int corner,
                                                                    platform::Size size, double m) {
  switch (corner) {
    case 1: return {s.minX() + m, s.maxY() - m - size.height};
    case 2: return {s.minX() + m, s.minY() + m};
    case 3: return {s.maxX() - m - size.width, s.minY() + m};
    default: return {s.maxX() - m - size.width, s.maxY() - m - size.height};
  }
}

void PHCSpaceChangeAppearanceViewController::showSpaceIndexPreview(bool on) {
  if (on) showSpaceIndex();
  else closeSpaceIndex(false);
}

void PHCSpaceChangeAppearanceViewController::showSpaceIndex() {
  auto& store = pUDC();
  std::array<std::int64_t, 4> values{};
  for (std::size_t i = 0; i < 4; ++i) values[i] = store.integerForKey(hot_corner::kCornerKeys[i]);
  hotCornerCorner = hot_corner::previewCorner(values, 1, 1);
  hotCornerScreenRect = platform::Rect();
  if (!desktopReachable()) return closeSpaceIndex(false);
  // The settings window's display (screen coordinates).
  QScreen* screen = window()->windowHandle() ? window()->windowHandle()->screen() : QGuiApplication::primaryScreen();
  std::optional<platform::ScreenInfo> display;
  for (const platform::ScreenInfo& s : platform::screens().screens()) {
    const platform::Rect f = MyMethod::convertRectFlipped(s.frame);
    if (screen && QRect(int(f.minX()), int(f.minY()), int(f.width()), int(f.height())) == screen->geometry())
      display = s;
  }
  if (!display) display = platform::screens().mainScreen();
  if (!display || platform::rectIsEmpty(display->frame)) return closeSpaceIndex(false);
  hotCornerScreenRect = display->frame;
  // The display's current space: its number, or for a full-screen space its application.
  const std::vector<MyMethod::ManagedSpaceRecord> records = MyMethod::managedDisplaySpacesArray();
  const bool separate = MyMethod::isSeparateSpaces();
  // In the middle of a space switch the current spaces are not yet known: no badge.
  if (!MyMethod::spacesSettled(platform::screens().screens().size(), separate)) return closeSpaceIndex(false);
  std::optional<std::size_t> chosen;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (separate && records[i].displayID != static_cast<std::int32_t>(display->displayId)) continue;
    if (records[i].currentSpace) {
      chosen = i;
      break;
    }
  }
  if (!chosen) return closeSpaceIndex(false);
  bool leftEdge = true, rightEdge = true;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (separate && records[i].displayID != records[*chosen].displayID) continue;
    if (i < *chosen) leftEdge = false;
    if (i > *chosen) rightEdge = false;
  }
  const MyMethod::ManagedSpaceRecord& record = records[*chosen];
  std::string appPath;
  if (record.spaceIndex <= 0 && record.pid > 0)
    if (const auto app = platform::workspace().runningApplication(static_cast<int>(record.pid)))
      appPath = app->bundlePath;
  const std::int64_t sizeType = store.integerForKey("HotCornerSpaceChangeSize");
  const platform::Size size = hot_corners::HCSpaceIndexPanelView::panelSizeForSizeType(sizeType);
  const double margin = MyMethod::systemVersion() >= MyMethod::kSystemVersion11 ? 5 : 4;
  const platform::Point origin = badgeOrigin(hotCornerScreenRect, hotCornerCorner, size, margin);
  if (panel_) panel_->orderOut();
  panel_ = hot_corners::makeSpaceIndexPanel(origin, size, store.integerForKey("TagHotCornerSpaceChangeAppearance"));
  panel_->setLevel(26);
  takeClicksThatClosePreview(*panel_);  // a click on the sample closes it
  hot_corners::HCSpaceIndexPanelView* badge = hot_corners::spaceIndexViewOf(*panel_);
  if (!badge) return closeSpaceIndex(true);
  badge->initialize(sizeType, store.integerForKey("HotCornerSpaceChangeWeight"), record.spaceIndex, appPath, "",
                    leftEdge, rightEdge, display->backingScaleFactor);
  panel_->orderFront();
  qCDebug(lcPreferences) << "space index preview" << record.spaceIndex << "at corner" << hotCornerCorner << "panel"
                         << panel_->windowNumber();
}

void PHCSpaceChangeAppearanceViewController::updateSpaceIndexParameters() {
  if (!panel_) return;
  hot_corners::HCSpaceIndexPanelView* badge = hot_corners::spaceIndexViewOf(*panel_);
  if (!badge) return;
  // Rebuilt at the same corner with the new size, weight and appearance.
  showSpaceIndex();
}

void PHCSpaceChangeAppearanceViewController::closeSpaceIndex(bool drop) {
  if (panel_) panel_->orderOut();
  if (drop) panel_.reset();
}

void PHCSpaceChangeAppearanceViewController::closeSpaceIndexPreview() {
  closeSpaceIndex(true);
  hotCornerScreenRect = platform::Rect();
  if (hotCornerSpaceIndexPreviewButton->isChecked()) {
    const QSignalBlocker block(hotCornerSpaceIndexPreviewButton);
    hotCornerSpaceIndexPreviewButton->setChecked(false);
  }
}

void PHCSpaceChangeAppearanceViewController::showEvent(QShowEvent* event) {
  PViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  QPointer<PHCSpaceChangeAppearanceViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive) return;
    const QWidget* w = alive->hotCornerSpaceIndexPreviewButton;
    const QPoint at = w->mapTo(w->window(), w->rect().center());
    qCDebug(lcPreferences).nospace() << "hot corner space appearance hotCornerSpaceIndexPreviewButton in window at "
                                     << at.x() << " " << at.y();
  });
}

void PHCSpaceChangeAppearanceViewController::hideEvent(QHideEvent* event) {
  PViewController::hideEvent(event);
  closeSpaceIndexPreview();
}

}  // namespace preferences
