#include "features/window_list/panel/list_detail_area.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <limits>

#include "core/drawing/window_images.h"
#include "core/localization.h"
#include "core/localized_format.h"
#include "core/model/model.h"
#include "core/spaces/space_types.h"
#include "features/window_list/panel/list_data_source.h"
#include "features/window_list/panel/minimized_hidden_badge.h"
#include "features/window_list/window_list_log.h"
#include "features/window_list/window_list_texts.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"
#include "ui/buttons.h"
#include "ui/circular_button.h"
#include "ui/list_badge_views.h"
#include "ui/list_collection_view.h"
#include "ui/list_panel_view.h"
#include "ui/pixels.h"
#include "ui/window_image_view.h"

namespace window_list {

namespace {

constexpr double kRefreshQuietSeconds = 0.5;
constexpr const char* kRightClickProperty = "rightMouseClickEnable";

QSizeF sizeOf(const platform::Rect& r) { return {r.size.width, r.size.height}; }

bool rectsDiffer(const platform::Rect& a, const platform::Rect& b) {
  return a.origin.x != b.origin.x || a.origin.y != b.origin.y || a.size.width != b.size.width ||
         a.size.height != b.size.height;
}

// A capture of one window (or the desktop for the Show Desktop item) at full size, off the main
// thread: the picture, the frame it reported, and whether the window shows scaled.
struct DetailCapture {
  QImage image;
  platform::Rect frame;
  bool scaled = false;
};

DetailCapture captureDetailWindow(std::int32_t spaces, std::int32_t number, bool child, const platform::Rect& rect,
                                  bool stageManager) {
  DetailCapture c;
  if (spaces == kPlaceShowDesktop) {
    c.image = MyMethod::desktopImageWithRect(rect, true);
    return c;
  }
  if (number <= 0) return c;
  const double huge = std::numeric_limits<double>::max();
  const auto window = static_cast<platform::WindowNumber>(number);
  if (stageManager)
    c.image = MyMethod::windowImageInStageManger(window, &c.frame, &c.scaled, child, platform::Size{huge, huge});
  else c.image = MyMethod::windowImage(window, &c.frame, child, platform::Size{huge, huge});
  return c;
}

void setPlainButton(QPushButton* b, bool enabled, bool rightClick) {
  b->setEnabled(enabled);
  b->setProperty(kRightClickProperty, rightClick);
  if (auto* my = qobject_cast<ui::MyButton*>(b)) my->setRightMouseClickEnable(enabled && rightClick);
}

void setRoundButton(ui::WLRoundButton* b, bool enabled, bool rightClick) {
  if (!b) return;
  b->setButtonEnabled(enabled);
  b->setRightMouseClickEnable(rightClick);
}

// The window's title as the window server has it now: its list entry's name, else its title
// property; nothing when neither answers.
std::optional<std::string> readWindowTitle(std::int32_t number) {
  auto& ws = platform::windowServer();
  const auto window = static_cast<platform::WindowNumber>(number);
  for (const platform::WindowInfo& w :
       ws.windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, window))
    if (w.number == window) return w.name;
  platform::PlistValue value;
  if (ws.copyWindowProperty(window, "kCGSWindowTitle", value) == platform::CGError::Success &&
      value.kind() == platform::PlistValue::Kind::String)
    return value.toString();
  return std::nullopt;
}

}  // namespace

bool senderUsesWindowButtons(std::int32_t code) {
  switch (code) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
    case 7: return true;
    default: return false;
  }
}

ListDetailArea::ListDetailArea(core::Model& model, settings::PreferencesController& prefs, ui::WLPanelView& view,
                               ui::WLCollectionView& collection, DetailAreaHooks hooks)
    : model_(model), prefs_(prefs), view_(view), collection_(collection), hooks_(std::move(hooks)) {}

ListDetailArea::~ListDetailArea() { stopImageTimer(); }

bool ListDetailArea::isSelected(const WindowListWindowRecord* r) {
  const WindowListItem* item = hooks_.selectedItem ? hooks_.selectedItem() : nullptr;
  return item && item->dict == r;
}

void ListDetailArea::openList(std::int32_t senderCode, bool anyWindow, bool ahead) {
  ++opening_;
  drawingAhead_ = ahead;
  senderCode_ = senderCode;
  runningSelectionDidChange_ = false;
  ui::WLPanelView& v = view_;
  // The search field takes typing only when the list was opened to stay.
  const bool search = senderCode == 0 || senderCode == 1 || senderCode == 5 || senderCode == 6 || senderCode == 7;
  v.windowListSearchField->setEnabled(search);
  for (ui::WLRoundButton* b :
       {v.windowListCloseButton, v.windowListMinimizeButton, v.windowListExpandButton, v.windowListExpandOffButton})
    if (b) b->setDisableFlag(false);
  const bool master = prefs_.FlagWindowListEnableButtonRightClick();
  rightClick_.close = master && prefs_.FlagWindowListEnableButtonRightClickClose();
  rightClick_.minimize = master && prefs_.FlagWindowListEnableButtonRightClickMinimize();
  rightClick_.expand = master && prefs_.FlagWindowListEnableButtonRightClickExpand();
  rightClick_.space = master && prefs_.FlagWindowListEnableButtonRightClickSpace();
  rightClick_.moveSpaces = master && prefs_.FlagWindowListEnableButtonRightClickMoveSpaces();
  rightClick_.order = master && prefs_.FlagWindowListEnableButtonRightClickOrder();
  rightClick_.controller = master && prefs_.FlagWindowListEnableButtonRightClickController();

  // The picture's gestures follow the settings; off, they never start.
  ui::WLWindowImageView& image = *v.windowListWindowImageView;
  ui::MouseGestureRecognizer& g = image.gestures();
  const double never = std::numeric_limits<double>::max();
  g.enableMouseGesture = prefs_.FlagWindowListLocalMouseGesture();
  g.enableMouseGestureScroll = g.enableMouseGesture && prefs_.TagWindowListLocalMouseGestureScroll() >= 1;
  g.scrollThreshold = g.enableMouseGesture ? static_cast<float>(prefs_.ScrollThresholdValue()) : never;
  g.preciseScrollThreshold = g.enableMouseGesture ? static_cast<float>(prefs_.PreciseScrollThresholdValue()) : never;
  image.resetMouseGesture();
  // The list takes the same gestures, and follows the pointer.
  collection_.setTrackingFlag(true);
  ui::MouseGestureRecognizer& listGestures = collection_.gestures();
  listGestures.enableMouseGesture = g.enableMouseGesture;
  listGestures.enableMouseGestureScroll = g.enableMouseGestureScroll;
  listGestures.scrollThreshold = g.scrollThreshold;
  listGestures.preciseScrollThreshold = g.preciseScrollThreshold;
  collection_.resetParameters();
  image.initializeWindowImage();

  // Buttons that an opening without them (the hot corner's) never uses stay off for its whole life.
  if (!senderUsesWindowButtons(senderCode)) {
    for (ui::WLRoundButton* b : {v.windowListCloseButton, v.windowListMinimizeButton, v.windowListExpandButton})
      setRoundButton(b, false, false);
    for (QPushButton* b : {v.windowListOrderUpButton, v.windowListOrderDownButton, v.windowListMoveLeftSpaceButton,
                           v.windowListMoveRightSpaceButton, v.windowListMoveSpacesButton})
      setPlainButton(b, false, false);
  }
  selectionDidChange(Change::Direct);
  if (prefs_.FlagRefreshWindowImage() && anyWindow && !ahead) startImageTimer();
  else stopImageTimer();
}

void ListDetailArea::holdScreenPicturesAhead(const platform::Rect& panelFrame) {
  // Held by the window server as they show now, before the panel maps; only the parts the
  // selections need are read, off the main thread, once the panel shows.
  screenPictures_ = MyMethod::holdDisplayPictures(true, panelFrame);
  restAwaited_ = !screenPictures_.empty();
}

void ListDetailArea::awaitScreenPictures() {
  // One the server refused holds nothing; the others are kept.
  std::erase_if(screenPictures_, [](const std::shared_ptr<platform::HeldScreenArea>& p) { return !p->awaitTaken(); });
}

void ListDetailArea::takeRestOfScreenPictures() {
  for (const std::shared_ptr<platform::HeldScreenArea>& picture : screenPictures_) picture->takeRest();
  restAwaited_ = false;
  for (std::function<void()>& cut : std::exchange(cutsAfterMap_, {}))
    platform::runtime().global(platform::QoS::UserInteractive, std::move(cut));
}

void ListDetailArea::tearDown() {
  ++opening_;
  drawingAhead_ = false;
  screenPictures_.clear();
  restAwaited_ = false;
  cutsAfterMap_.clear();
  stopImageTimer();
  runningSelectionDidChange_ = false;
  ui::WLPanelView& v = view_;
  v.windowListWindowImageView->resetWindowImage();
  v.windowListWindowSpaceIconImageView->setPixmap(QPixmap());
  v.windowListWindowAppIconButton->setEnabled(false);
  v.windowListWindowAppIconButton->setIcon(QIcon());
  setBadge(kBadgeNone);
}

void ListDetailArea::setBadge(std::int32_t type) {
  ui::WLMinimizedHiddenImageView& badge = *view_.windowListWindowMinimizedHiddenImageView;
  const std::int32_t before = badge.minimizedHiddenType();
  badge.setMinimizedHiddenType(type);
  if (hooks_.appNameWidth)
    if (const auto width = hooks_.appNameWidth(before, type)) {
      QLabel* name = view_.windowListWindowAppNameTextField;
      name->resize(ui::toPixelRounded(*width), name->height());
    }
}

void ListDetailArea::clearDetail() {
  ui::WLPanelView& v = view_;
  ui::WLWindowImageView& image = *v.windowListWindowImageView;
  image.previewImage = QImage();
  image.thumbnailImage = QImage();
  image.windowSize = QSizeF();
  image.windowFullscreen = false;
  image.updateWindowImage(false, false, false, false);
  v.windowListWindowSpaceIndexTextField->clear();
  v.windowListWindowSpaceIconImageView->setPixmap(QPixmap());
  v.windowListWindowActiveSpaceView->setHidden(true);
  v.windowListWindowAppIconButton->setEnabled(false);
  v.windowListWindowAppIconButton->setIcon(QIcon());
  v.windowListWindowAppNameTextField->clear();
  v.windowListWindowTitleTextField->clear();
  setBadge(kBadgeNone);
  for (ui::WLRoundButton* b : {v.windowListCloseButton, v.windowListMinimizeButton, v.windowListExpandButton})
    setRoundButton(b, false, false);
  if (v.windowListExpandOffButton) v.windowListExpandOffButton->setRightMouseClickEnable(false);
  for (QPushButton* b : {v.windowListOrderUpButton, v.windowListOrderDownButton, v.windowListMoveLeftSpaceButton,
                         v.windowListMoveRightSpaceButton, v.windowListMoveSpacesButton})
    setPlainButton(b, false, false);
  expandRightClick_ = false;
  updateTooltipWindowListButton(nullptr, false, false, false);
  runningSelectionDidChange_ = false;
}

void ListDetailArea::fillTexts(const WindowListWindowRecord& r) {
  ui::WLPanelView& v = view_;
  const QImage icon = platform::workspace().applicationIcon(r.pid);
  v.windowListWindowAppIconButton->setEnabled(true);
  if (icon.isNull()) {
    appIconKey_ = 0;
    appIcon_ = QIcon();
  } else if (icon.cacheKey() != appIconKey_) {
    appIconKey_ = icon.cacheKey();
    appIcon_ = QIcon(QPixmap::fromImage(icon));
  }
  v.windowListWindowAppIconButton->setIcon(appIcon_);
  if (r.spaceIndex > 0) {
    v.windowListWindowSpaceIndexTextField->setText(QString::number(r.spaceIndex));
    v.windowListWindowSpaceIconImageView->setPixmap(QPixmap());
  } else {
    v.windowListWindowSpaceIndexTextField->clear();
    const QImage space = r.spacePID > 0 ? collection_.spaceIconForSpacePID(r.spacePID, r.spacePID2) : QImage();
    v.windowListWindowSpaceIconImageView->setPixmap(space.isNull() ? QPixmap() : QPixmap::fromImage(space));
  }
  v.windowListWindowActiveSpaceView->setHidden(!r.onCurrentSpace);
  // Titles and names are plain text.
  v.windowListWindowTitleTextField->setTextFormat(Qt::PlainText);
  v.windowListWindowAppNameTextField->setTextFormat(Qt::PlainText);
  v.windowListWindowTitleTextField->setText(r.spaces == kPlaceShowDesktop
                                                ? QString::fromStdString(core::localizedString(texts::kDesktop))
                                                : QString::fromStdString(r.title));
  v.windowListWindowAppNameTextField->setText(QString::fromStdString(r.owner));
  setBadge(minimizedHiddenBadgeType(true, r.minimized, r.hidden, r.fullscreen));
}

void ListDetailArea::setExpandButton(const WindowListWindowRecord& r, bool hasImage) {
  ui::WLPanelView& v = view_;
  const bool enabled = (hasImage || r.noImage) && !platform::rectIsEmpty(r.rect);
  expandRightClick_ = enabled && rightClick_.expand && !r.noImage;
  // A press before the picture is in does nothing: the end-to-end tests wait for this line.
  qCDebug(lcWindowList) << "the expand button is" << (enabled ? "enabled" : "disabled");
  setRoundButton(v.windowListExpandButton, enabled, expandRightClick_);
  if (v.windowListExpandOffButton) v.windowListExpandOffButton->setRightMouseClickEnable(expandRightClick_);
}

void ListDetailArea::fillButtons(const WindowListWindowRecord& r) {
  ui::WLPanelView& v = view_;
  const bool other = r.spaces == kPlaceOnScreen || r.spaces == kPlaceOffScreen || r.spaces == kPlaceMinimized;
  std::optional<platform::RunningApplication> app;
  if (other) app = platform::workspace().runningApplication(r.pid);
  const auto policy = app ? app->activationPolicy : platform::ActivationPolicy::Regular;
  setRoundButton(v.windowListCloseButton, r.closeButton,
                 other && rightClick_.close && r.identifier != "com.apple.finder");
  setRoundButton(v.windowListMinimizeButton, r.minimizeButton && !r.hidden && !r.fullscreen,
                 other && rightClick_.minimize && !r.fullscreen && policy == platform::ActivationPolicy::Regular);
  setExpandButton(r, !r.image.isNull());
  const bool order =
      hooks_.orderTag && hooks_.orderTag() == 5 && (r.spaces == kPlaceOwnPanel || other) && r.addIndex != 0;
  setPlainButton(v.windowListOrderUpButton, order, order && rightClick_.order);
  setPlainButton(v.windowListOrderDownButton, order, order && rightClick_.order);
  const bool move = (r.spaces == kPlaceOwnPanel || r.spaces == kPlaceOnScreen || r.spaces == kPlaceOffScreen) &&
                    r.number > 0 && !r.fullscreen && !r.child;
  if (move) {
    setPlainButton(v.windowListMoveLeftSpaceButton, true, rightClick_.space);
    setPlainButton(v.windowListMoveRightSpaceButton, true, rightClick_.space);
    bool spaces = false;
    if (rightClick_.moveSpaces) {
      const std::int32_t type = model_.nowSpaceType.load();
      const bool accessory = app && app->activationPolicy == platform::ActivationPolicy::Accessory;
      spaces = type == MyMethod::kSpaceTypeDesktop ||
               ((type == MyMethod::kSpaceTypeFullScreen || type == MyMethod::kSpaceTypeTiled) && accessory);
    }
    setPlainButton(v.windowListMoveSpacesButton, true, spaces);
    // A press opens the move-to-space menu; the left button released while the right one holds
    // the button moves the window to the current space.
    if (auto* b = qobject_cast<ui::MyButton*>(v.windowListMoveSpacesButton)) {
      b->setMouseDownActionEnable(true);
      b->setHoldingLeftMouseClickEnable(spaces);
    }
  } else {
    for (QPushButton* b :
         {v.windowListMoveLeftSpaceButton, v.windowListMoveRightSpaceButton, v.windowListMoveSpacesButton})
      setPlainButton(b, false, false);
  }
  // The space and order buttons say what their right click does while it is on.
  const auto tip = [](QPushButton* b, ListButton kind) {
    b->setToolTip(QString::fromStdString(listButtonToolTip(kind, b->property(kRightClickProperty).toBool())));
  };
  tip(v.windowListMoveLeftSpaceButton, ListButton::MoveLeftSpace);
  tip(v.windowListMoveRightSpaceButton, ListButton::MoveRightSpace);
  tip(v.windowListOrderUpButton, ListButton::OrderUp);
  tip(v.windowListOrderDownButton, ListButton::OrderDown);
  updateTooltipWindowListButton(&r.owner, r.minimized, r.hidden, expandRightClick_);
}

void ListDetailArea::showBlank(const WindowListWindowRecord& r) {
  // Until the capture arrives: a blank of the window's proportions, never an empty area's wait.
  ui::WLWindowImageView& image = *view_.windowListWindowImageView;
  if (image.windowImageIsHidden()) return;
  image.previewImage = QImage();
  image.thumbnailImage = QImage();
  image.windowSize = sizeOf(r.rect);
  image.windowFullscreen = r.fullscreen;
  image.updateWindowImage(false, false, false, true);
}

void ListDetailArea::showImage(const WindowListWindowRecord& r, Change change) {
  ui::WLWindowImageView& image = *view_.windowListWindowImageView;
  if (image.windowImageIsHidden()) return;
  image.previewImage = r.image;
  image.thumbnailImage = r.thumbnail;
  image.windowSize = sizeOf(r.rect);
  image.windowFullscreen = r.fullscreen;
  const bool thumbnail = !r.thumbnail.isNull();
  if (change == Change::Animate) {
    image.updateWindowImage(thumbnail, true, true, r.noImage);
  } else if (image.magnifyFlag()) {
    // The new picture is magnified again, as the old one was.
    image.setMagnifyFlag(false);
    image.updateWindowImage(thumbnail, false, true, r.noImage);
    image.magnifyWindowImage(true);
  } else {
    image.updateWindowImage(thumbnail, false, true, r.noImage);
  }
}

void ListDetailArea::selectionDidChange(Change change) {
  if (!model_.runningOpenWindowList.load()) return;
  const std::uint64_t generation = ++generation_;
  if (change == Change::CollectionView && hooks_.panelVisible && !hooks_.panelVisible()) return;
  runningSelectionDidChange_ = true;
  WindowListItem* item = hooks_.selectedItem ? hooks_.selectedItem() : nullptr;
  if (!item || !item->dict) {
    clearDetail();
    if (hooks_.selectionControls) hooks_.selectionControls(nullptr, change == Change::CollectionView, false);
    return;
  }
  WindowListWindowRecord* r = item->dict;
  fillTexts(*r);
  if (senderUsesWindowButtons(senderCode_)) fillButtons(*r);
  if (hooks_.selectionControls)
    hooks_.selectionControls(r, change == Change::CollectionView, senderUsesWindowButtons(senderCode_));

  ui::WLWindowImageView& view = *view_.windowListWindowImageView;
  const QSizeF maximum = view.maximumSize;
  const std::optional<double> resolution = view.screenResolution;
  const bool wantsThumbnail = r->thumbnail.isNull() && !r->noImage && !platform::rectIsEmpty(r->rect);
  if (!r->image.isNull()) {
    // Captured before in this opening: shown at once, without the window server.
    showImage(*r, change);
    windowListLocalDate = platform::runtime().wallClock();
    runningSelectionDidChange_ = false;
    if (!wantsThumbnail) return;
  } else {
    showBlank(*r);
  }
  if (drawingAhead_) {
    runningSelectionDidChange_ = false;
    return;
  }
  std::vector<std::shared_ptr<platform::HeldScreenArea>> pictures;
  if (r->spaces == kPlaceOnScreen) pictures = screenPictures_;

  // The capture (or only the thumbnail) off the main thread.
  const bool captureNeeded = r->image.isNull();
  const QImage cached = r->image;
  const std::int32_t spaces = r->spaces, number = r->number;
  const bool child = r->child, stageManager = model_.WindowManagerGloballyEnabled();
  const platform::Rect rect = r->rect;
  const bool noImageBefore = r->noImage;
  const std::uint64_t opening = opening_;
  std::weak_ptr<int> alive = alive_;
  std::function<void()> work = [=, this] {
    DetailCapture c;
    platform::Rect frame = rect;
    bool noImage = noImageBefore;
    QImage image = cached;
    if (captureNeeded && !pictures.empty()) {
      c.image = MyMethod::cutFromScreenPictures(pictures, rect);
      frame = rect;
      image = c.image;
      noImage = image.isNull();
    } else if (captureNeeded) {
      c = captureDetailWindow(spaces, number, child, rect, stageManager);
      if (!platform::rectIsEmpty(c.frame) && rectsDiffer(c.frame, rect)) frame = c.frame;
      image = c.image;
      noImage = image.isNull() || c.scaled;
    }
    QImage thumbnail;
    if (!noImage && !image.isNull() && !platform::rectIsEmpty(frame))
      thumbnail = ui::makeWindowImageThumbnail(image, sizeOf(frame), maximum, resolution);
    platform::runtime().async([=, this] {
      if (alive.expired() || opening != opening_) return;
      // The record is cached whether or not it is still selected.
      if (hooks_.listHolds && !hooks_.listHolds(r)) return;
      if (captureNeeded && !c.image.isNull()) {
        r->image = c.image;
        r->thumbnail = QImage();
      }
      if (!thumbnail.isNull()) r->thumbnail = thumbnail;
      if (rectsDiffer(frame, r->rect)) r->rect = frame;
      r->noImage = noImage;
      if (generation != generation_ || !isSelected(r) || !model_.runningOpenWindowList.load()) {
        if (generation == generation_) runningSelectionDidChange_ = false;
        return;
      }
      if (captureNeeded || !thumbnail.isNull()) showImage(*r, change);
      if (captureNeeded && senderUsesWindowButtons(senderCode_)) {
        setExpandButton(*r, !r->image.isNull());
        updateTooltipWindowListButton(&r->owner, r->minimized, r->hidden, expandRightClick_);
      }
      if (captureNeeded && r->image.isNull())
        qCDebug(lcWindowList) << "no picture of window" << r->number << "for the detail area";
      windowListLocalDate = platform::runtime().wallClock();
      runningSelectionDidChange_ = false;
    });
  };
  if (restAwaited_ && captureNeeded && !pictures.empty()) cutsAfterMap_.push_back(std::move(work));
  else platform::runtime().global(platform::QoS::UserInteractive, std::move(work));
}

void ListDetailArea::updateTooltipWindowListButton(const std::string* appName, bool minimized, bool hidden,
                                                   bool screenshot) {
  ui::WLPanelView& v = view_;
  const std::string app = appName ? *appName : core::localizedString(texts::kAppString);
  const auto text = [](const core::TextKey& key) { return core::localizedString(key); };
  const auto set = [](QWidget* w, const std::string& tip) {
    // Plain text: an application's name is never markup.
    if (w) w->setToolTip(QString::fromStdString(tip).toHtmlEscaped().replace('\n', QStringLiteral("<br>")));
  };
  std::string close = text(texts::kCloseWindow);
  if (v.windowListCloseButton->rightMouseClickEnable()) close += core::localizedFormat(texts::kCloseRightFormat, {app});
  set(v.windowListCloseButton, close);
  std::string minimize = text(minimized ? texts::kDeminimizeWindow : texts::kMinimizeWindow);
  if (v.windowListMinimizeButton->rightMouseClickEnable())
    minimize += core::localizedFormat(hidden ? texts::kMinimizeRightFormat2 : texts::kMinimizeRightFormat1, {app});
  set(v.windowListMinimizeButton, minimize);
  const std::string right = screenshot ? text(texts::kExpandRightTooltip) : std::string();
  set(v.windowListExpandButton, text(texts::kExpandTooltip) + right);
  set(v.windowListExpandOffButton, text(texts::kExpandOffTooltip) + right);
  std::string spaces = text(texts::kMoveSpacesTooltip);
  if (v.windowListMoveSpacesButton->property(kRightClickProperty).toBool())
    spaces += text(texts::kMoveSpacesRightTooltip);
  set(v.windowListMoveSpacesButton, spaces);
}

// ---- the image refresh

void ListDetailArea::startImageTimer() {
  stopImageTimer();
  const double interval = prefs_.RefreshWindowImageInterval();
  if (!(interval > 0)) {
    qCWarning(lcWindowList) << "the window image refresh interval" << interval << "is not a time; no refresh";
    return;
  }
  platform::TimerOptions o;
  o.interval = interval;
  o.repeats = true;
  o.tolerance = interval / 10;
  std::weak_ptr<int> alive = alive_;
  imageTimer_ = platform::runtime().scheduleTimer(o, [this, alive](platform::Timer&) {
    if (!alive.expired()) timerWindowListImage();
  });
}

void ListDetailArea::stopImageTimer() {
  if (imageTimer_) imageTimer_->invalidate();
  imageTimer_.reset();
}

void ListDetailArea::timerWindowListImage() {
  if (!model_.runningOpenWindowList.load() || (hooks_.panelVisible && !hooks_.panelVisible())) {
    stopImageTimer();
    return;
  }
  if (runningSelectionDidChange_ || platform::runtime().wallClock() - windowListLocalDate < kRefreshQuietSeconds)
    return;
  WindowListItem* item = hooks_.selectedItem ? hooks_.selectedItem() : nullptr;
  if (!item || !item->dict) return;
  refreshWindowListImageAndTitle(*item->dict);
}

bool ListDetailArea::refreshWindowListImageAndTitle(WindowListWindowRecord& record,
                                                    std::function<void(const WindowListWindowRecord&)> taken) {
  if ((hooks_.listHolds && !hooks_.listHolds(&record)) || record.spaces == kPlaceShowDesktop || record.number <= 0)
    return false;
  WindowListWindowRecord* r = &record;
  const std::int32_t number = r->number;
  const bool child = r->child, stageManager = model_.WindowManagerGloballyEnabled();
  ui::WLWindowImageView& view = *view_.windowListWindowImageView;
  const QSizeF maximum = view.maximumSize;
  const std::optional<double> resolution = view.screenResolution;
  const std::uint64_t opening = opening_;
  std::weak_ptr<int> alive = alive_;
  // Without a compositing manager the parts of a window under the open panel cannot be read: a
  // picture taken now would show the panel's place blank, so only the title is read again.
  const bool capture = platform::windowServer().windowImagesKeptWhole();
  platform::runtime().global(platform::QoS::UserInteractive, [=, this] {
    const std::optional<std::string> title = readWindowTitle(number);
    const DetailCapture c =
        capture ? captureDetailWindow(kPlaceOnScreen, number, child, platform::Rect{}, stageManager) : DetailCapture{};
    QImage thumbnail;
    if (!c.image.isNull() && !c.scaled && !platform::rectIsEmpty(c.frame))
      thumbnail = ui::makeWindowImageThumbnail(c.image, sizeOf(c.frame), maximum, resolution);
    platform::runtime().async([=, this] {
      if (alive.expired() || opening != opening_ || !model_.runningOpenWindowList.load()) return;
      if (hooks_.listHolds && !hooks_.listHolds(r)) return;  // the window left the list
      const int renewed = applyRefresh(*r, title, c.image, thumbnail, c.frame, c.scaled);
      WindowListItem* item = hooks_.selectedItem ? hooks_.selectedItem() : nullptr;
      if ((renewed & kRefreshedImage) && taken && item && item->dict == r) taken(*r);
    });
  });
  return true;
}

int ListDetailArea::applyRefresh(WindowListWindowRecord& r, const std::optional<std::string>& title,
                                 const QImage& image, const QImage& thumbnail, const platform::Rect& frame,
                                 bool scaled) {
  int bits = 0;
  // A window whose title became empty or unreadable keeps the one it had.
  if (title && !title->empty() && *title != r.title) {
    r.title = *title;
    bits |= kRefreshedTitle;
  }
  if (!image.isNull()) {
    if (!platform::rectIsEmpty(frame) && rectsDiffer(frame, r.rect)) r.rect = frame;
    r.noImage = scaled;
    r.image = image;
    r.thumbnail = thumbnail;
    bits |= kRefreshedImage;
  }
  WindowListItem* item = hooks_.selectedItem ? hooks_.selectedItem() : nullptr;
  const bool selected = item && item->dict == &r;
  if ((bits & kRefreshedTitle) && selected) {
    view_.windowListWindowTitleTextField->setText(QString::fromStdString(r.title));
    item->itemTitle = itemTitleFor(r.owner, r.title);
    if (hooks_.updateItem) hooks_.updateItem(*item);
  }
  if (!(bits & kRefreshedImage) || runningSelectionDidChange_ || !selected) return bits;
  ui::WLWindowImageView& view = *view_.windowListWindowImageView;
  if (!view.windowImageIsHidden()) {
    view.previewImage = r.image;
    view.thumbnailImage = r.thumbnail;
    view.windowSize = sizeOf(r.rect);
    view.windowFullscreen = r.fullscreen;
    view.updateWindowImage(!r.thumbnail.isNull(), true, false, r.noImage);
  }
  if (senderUsesWindowButtons(senderCode_)) {
    ui::WLPanelView& v = view_;
    v.windowListExpandButton->setButtonEnabled(true);
    if (rightClick_.expand) {
      v.windowListExpandButton->setRightMouseClickEnable(true);
      if (v.windowListExpandOffButton) v.windowListExpandOffButton->setRightMouseClickEnable(true);
    }
  }
  return bits;
}

}  // namespace window_list
