// mo_measure_height.cpp: see mo_measure_height.h.
#include "preferences/mouse_trigger/mo_measure_height.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/localization.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "preferences/app_delegate.h"
#include "preferences/mouse_trigger/mo_measure_geometry.h"
#include "preferences/mouse_trigger/mo_texts.h"
#include "preferences/preferences_log.h"
#include "ui/shortcut_recorder.h"

namespace preferences {

using platform::Point;
using platform::Rect;

namespace {

QString moMeasureText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

// Window levels of the tool: overlay, magnifier, result panel while measuring and after.
constexpr int kMeasureOverlayLevel = 26;
constexpr int kMeasureMagnifierLevel = 27;
constexpr int kMeasureResultLevel = 28;
constexpr int kMeasureResultAfterLevel = ui::kFloatingWindowLevel;
constexpr int kMeasureScales[] = {2, 4, 8, 16};
constexpr double kMeasurePictureSide = 200;
constexpr double kMeasureCornerRadius = 10;  // the rounded corner of windows since macOS 11

Point measureRounded(Point p) {
  return Point{std::round(static_cast<float>(p.x)) * 1.0, std::round(static_cast<float>(p.y)) * 1.0};
}

QRectF measureQRect(const Rect& r) { return QRectF(r.minX(), r.minY(), r.width(), r.height()); }

std::unique_ptr<ui::Panel> measurePanel(const Rect& topLeftFrame, int level, bool canBeKey) {
  const Rect frame = MyMethod::convertRectFlipped(topLeftFrame);
  std::unique_ptr<ui::Panel> panel = canBeKey
                                         ? std::make_unique<ui::MyPanel>(frame, ui::kWindowStyleMaskNonactivatingPanel)
                                         : std::make_unique<ui::Panel>(frame, ui::kWindowStyleMaskNonactivatingPanel);
  panel->setLevel(level);
  panel->setHasShadow(false);
  panel->setHidesOnDeactivate(false);
  return panel;
}

}  // namespace

// ---------------------------------------------------------------- the overlay

PMOTitleBarMeasureHeightWindowView::PMOTitleBarMeasureHeightWindowView(const Rect& frame, const Rect& windowRect,
                                                                       Point mousePoint, QImage picture,
                                                                       QWidget* parent)
    : QWidget(parent), windowRect_(windowRect), mousePoint_(mousePoint), picture_(std::move(picture)) {
  setGeometry(0, 0, static_cast<int>(frame.width()), static_cast<int>(frame.height()));
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::CrossCursor);
}

void PMOTitleBarMeasureHeightWindowView::setMousePoint(Point point) {
  const bool moved = point.y != mousePoint_.y;
  mousePoint_ = point;
  if (moved) update();
}

int PMOTitleBarMeasureHeightWindowView::titleBarHeight() const {
  return measure::titleBarHeight(windowRect_, mousePoint_.y);
}

QImage PMOTitleBarMeasureHeightWindowView::renderArea(const Rect& area) {
  const QRect r = measureQRect(area).toAlignedRect();
  if (r.isEmpty()) return {};
  QImage image(r.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  render(&image, QPoint(), QRegion(r), QWidget::DrawChildren);
  return image;
}

void PMOTitleBarMeasureHeightWindowView::paintEvent(QPaintEvent*) {
  ++redraws_;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (!picture_.isNull()) p.drawImage(QRectF(rect()), picture_);
  else p.fillRect(rect(), Qt::black);
  const QRectF window = measureQRect(windowRect_);
  const double radius = std::min(kMeasureCornerRadius, std::min(window.width(), window.height()) * 0.5);
  QPainterPath outline;
  outline.addRoundedRect(window, radius, radius);
  // Everything but the window dimmed.
  QPainterPath dim;
  dim.setFillRule(Qt::OddEvenFill);
  dim.addRect(QRectF(rect()));
  dim.addPath(outline);
  p.fillPath(dim, QColor(0, 0, 0, 204));
  // The window: its part below the pointer darkened, the dashed line, the outline; at half strength.
  p.save();
  p.setClipPath(outline);
  p.setOpacity(0.5);
  const measure::Darkening dark =
      measure::darkening(platform::Size{window.width(), window.height()}, mousePoint_.y - windowRect_.minY());
  p.fillRect(measureQRect(dark.background).translated(window.topLeft()), Qt::black);
  if (dark.lineY) {
    QPen dashes(Qt::white, 1);
    dashes.setDashPattern({4, 4});
    p.setPen(dashes);
    const double y = window.top() + *dark.lineY;
    p.drawLine(QPointF(window.left(), y), QPointF(window.right(), y));
  }
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(outline);
  p.restore();
}

void PMOTitleBarMeasureHeightWindowView::mouseMoveEvent(QMouseEvent* event) {
  if (mouseMoved) mouseMoved(platform::events().pointerLocation());
  event->accept();
}

void PMOTitleBarMeasureHeightWindowView::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (mousePressed) mousePressed();
}

void PMOTitleBarMeasureHeightWindowView::keyPressEvent(QKeyEvent* event) {
  if (keyPressed) keyPressed(ui::virtualKeyCodeForQtKey(event->key()), event->modifiers() & Qt::ShiftModifier);
  event->accept();
}

// ---------------------------------------------------------------- the magnifier

PMOTitleBarMeasureHeightMagnifierViewController::PMOTitleBarMeasureHeightMagnifierViewController(QWidget* parent)
    : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette dark = palette();
  dark.setColor(QPalette::Window, QColor(30, 30, 30));
  dark.setColor(QPalette::WindowText, Qt::white);
  setPalette(dark);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  magnifierImageView = new QLabel(this);
  magnifierImageView->setObjectName("magnifierImageView");
  magnifierImageView->setFixedSize(static_cast<int>(kMeasurePictureSide), static_cast<int>(kMeasurePictureSide));
  screenCaptureTextField = new QLabel(moMeasureText(texts::kMOMagnifierScreenCapture), this);
  screenCaptureTextField->setWordWrap(true);
  screenCaptureTextField->setFixedSize(magnifierImageView->size());
  screenCaptureTextField->hide();
  column->addWidget(magnifierImageView);
  column->addWidget(screenCaptureTextField);
  auto* scales = new QHBoxLayout;
  magnifierScaleSegmentedControl = new QButtonGroup(this);
  for (int scale : kMeasureScales) {
    auto* segment = new QPushButton(QString::fromStdString(core::localizedString(texts::kMOMagnifierScale.key))
                                        .replace("%@", QString::number(scale)),
                                    this);
    segment->setCheckable(true);
    segment->setObjectName(QString("magnifierScale%1").arg(scale));
    magnifierScaleSegmentedControl->addButton(segment, scale);
    scales->addWidget(segment);
  }
  magnifierScaleSegmentedControl->setExclusive(true);
  column->addLayout(scales);
  shortcutTextField = new QLabel(moMeasureText(texts::kMOMagnifierShortcuts), this);
  shortcutTextField->setWordWrap(true);
  shortcutTextField->setFixedWidth(static_cast<int>(kMeasurePictureSide));
  column->addWidget(shortcutTextField);
}

void PMOTitleBarMeasureHeightMagnifierViewController::setAccessibilityAPIEnabled(bool enabled) {
  accessibilityAPIEnabled_ = enabled;
  QPalette p = shortcutTextField->palette();
  p.setColor(QPalette::WindowText, QColor(255, 255, 255, enabled ? 255 : 128));
  shortcutTextField->setPalette(p);
  shortcutTextField->setToolTip(enabled ? QString() : moMeasureText(texts::kMOAccessibilityAlertMessage));
}

void PMOTitleBarMeasureHeightMagnifierViewController::setScreenCaptureFlag(bool flag) {
  screenCaptureFlag_ = flag;
  magnifierImageView->setVisible(flag);
  screenCaptureTextField->setVisible(!flag);
}

void PMOTitleBarMeasureHeightMagnifierViewController::updateMagnifierImageView() {
  if (!screenCaptureFlag_ || !source) return;
  if (magnifierScale < 1) magnifierScale = 4;
  const platform::Size picture{static_cast<double>(magnifierImageView->width()),
                               static_cast<double>(magnifierImageView->height())};
  const Rect area = measure::captureRect(mousePoint, picture, magnifierScale);
  const QImage image = source(area);
  ++captures_;
  if (image.isNull() || image.width() <= 2) return;
  // Each point of the area becomes a block of scale x scale points: no interpolation.
  magnifierImageView->setPixmap(
      QPixmap::fromImage(image.scaled(magnifierImageView->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

// ---------------------------------------------------------------- the result panel's content

namespace {
// Wide enough for an application's name beside the height and the Add button.
constexpr double kResultPanelWidth = 420;
}  // namespace

PMOTitleBarMeasureHeightViewController::PMOTitleBarMeasureHeightViewController(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 12, 10);
  appIconImageView = new QLabel(this);
  appIconImageView->setFixedSize(48, 48);
  appNameTextField = new QLabel(this);
  // A long name ("gtk3-widget-factory") takes a second line rather than being cut.
  appNameTextField->setWordWrap(true);
  heightTextField = new QLabel("0", this);
  heightTextField->setObjectName("heightTextField");
  QFont big = heightTextField->font();
  big.setPointSize(32);
  big.setWeight(QFont::Light);
  big.setStyleHint(QFont::Monospace);
  heightTextField->setFont(big);
  heightTextField->setMinimumWidth(heightTextField->fontMetrics().horizontalAdvance("000") - 4);
  heightTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* unit = new QLabel(moMeasureText(texts::kMOMeasurePoints), this);
  addAppButton = new QPushButton(moMeasureText(texts::kMOMeasureAdd), this);
  addAppButton->setObjectName("addAppButton");
  addAppButton->hide();
  connect(addAppButton, &QPushButton::clicked, this, [this] {
    if (addApp) addApp();
  });
  row->addWidget(appIconImageView);
  row->addWidget(appNameTextField, 1);
  row->addWidget(heightTextField);
  row->addWidget(unit);
  row->addWidget(addAppButton);
}

// ---------------------------------------------------------------- the tool

PMOTitleBarMeasureHeightWindowController::PMOTitleBarMeasureHeightWindowController(QObject* parent) : QObject(parent) {
  resultPanel_ = measurePanel(Rect(0, 0, kResultPanelWidth, 72), kMeasureResultLevel, true);
  resultPanel_->setObjectName("measureHeightResultPanel");
  ui::prepareOwnPanelWindow(*resultPanel_);
  content_ = new PMOTitleBarMeasureHeightViewController(resultPanel_.get());
  content_->setGeometry(0, 0, static_cast<int>(kResultPanelWidth), 72);
  content_->addApp = [this] {
    if (delegate) delegate->addAppInPMOTitleBarMeasureHeightWindowController(this);
  };
  // A space change while measuring closes the tool; the page brings its window to the front.
  if (AppDelegate* app = AppDelegate::shared())
    connect(app, &AppDelegate::relayed, this, [this](const QString& name) {
      if (name == QLatin1String("ZentilePreferences.didSpaceChange")) didSpaceChange();
    });
}

PMOTitleBarMeasureHeightWindowController::~PMOTitleBarMeasureHeightWindowController() {
  delegate = nullptr;
  measureHeightResetParameters();
}

void PMOTitleBarMeasureHeightWindowController::startMeasureHeight() {
  measureHeightResetParameters();
  closed_ = false;
  const Point pointer = measureRounded(platform::events().pointerLocation());

  // One overlay over all displays: on this desktop the displays share their desktops.
  const std::vector<platform::ScreenInfo> screens = platform::screens().screens();
  Rect all, best;
  double bestArea = 0;
  for (const platform::ScreenInfo& s : screens) {
    const Rect f = MyMethod::convertRectFlipped(s.frame);
    all = platform::rectIsEmpty(all) ? f : platform::rectUnion(all, f);
    const Rect overlap = platform::rectIntersection(f, measureWindowRect);
    if (overlap.width() * overlap.height() > bestArea) {
      bestArea = overlap.width() * overlap.height();
      best = MyMethod::convertRectFlipped(s.visibleFrame);
    }
  }
  if (platform::rectIsEmpty(all)) all = Rect(0, 0, 1280, 800);
  overlayOrigin_ = all.origin;
  // The picture of the displays as they are before any panel of the tool maps.
  QImage picture;
  if (screenCaptureFlag)
    if (auto held = platform::windowServer().holdScreenArea(all)) picture = held->read(held->bounds());
  overlayPanel_ = measurePanel(all, kMeasureOverlayLevel, true);
  overlayPanel_->setObjectName("measureHeightOverlayPanel");
  overlayPanel_->setBypassesWindowManager(true);
  ui::prepareOwnPanelWindow(*overlayPanel_);
  const Rect windowInOverlay(measureWindowRect.minX() - all.minX(), measureWindowRect.minY() - all.minY(),
                             measureWindowRect.width(), measureWindowRect.height());
  overlayView_ = new PMOTitleBarMeasureHeightWindowView(
      all, windowInOverlay, Point{pointer.x - all.minX(), pointer.y - all.minY()}, picture, overlayPanel_.get());
  overlayView_->mouseMoved = [this](Point p) { measureHeightMouseMoved(p); };
  overlayView_->mousePressed = [this] { closeMeasureHeightWindow(); };
  overlayView_->keyPressed = [this](int keyCode, bool shift) { measureHeightKeyDown(keyCode, shift); };

  // The magnifier, its scale the one chosen last.
  magnifierPanel_ = measurePanel(Rect(0, 0, 216, 320), kMeasureMagnifierLevel, false);
  magnifierPanel_->setObjectName("measureHeightMagnifierPanel");
  magnifierPanel_->setBypassesWindowManager(true);
  ui::prepareOwnPanelWindow(*magnifierPanel_);
  magnifier_ = new PMOTitleBarMeasureHeightMagnifierViewController(magnifierPanel_.get());
  magnifier_->setAccessibilityAPIEnabled(accessibilityAPIEnabled);
  magnifier_->setScreenCaptureFlag(screenCaptureFlag);
  magnifier_->mousePoint = pointer;
  const std::int64_t chosen =
      AppDelegate::shared()
          ? AppDelegate::shared()->ownDefaults().integerForKey("TagMouseOperationTitleBarMeasureHeightMagnifierScale")
          : 4;
  if (QAbstractButton* b = magnifier_->magnifierScaleSegmentedControl->button(static_cast<int>(chosen)))
    b->setChecked(true);
  magnifier_->magnifierScale = magnifier_->magnifierScaleSegmentedControl->checkedId();
  connect(magnifier_->magnifierScaleSegmentedControl, &QButtonGroup::idClicked, this,
          [this](int) { changeMagnifierScale(); });
  magnifier_->source = [this](const Rect& area) {
    if (!overlayView_) return QImage();
    return overlayView_->renderArea(
        Rect(area.minX() - overlayOrigin_.x, area.minY() - overlayOrigin_.y, area.width(), area.height()));
  };
  magnifier_->adjustSize();
  const QSize mag = magnifier_->sizeHint();

  // The result panel: the application and the live height.
  if (!measureHeightAppPath.empty()) {
    const QImage icon = platform::workspace().iconForFile(measureHeightAppPath);
    if (!icon.isNull())
      content_->appIconImageView->setPixmap(
          QPixmap::fromImage(icon.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  std::string name = measureHeightAppPath.empty() ? "" : platform::workspace().displayNameAtPath(measureHeightAppPath);
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  if (name.empty() && measureHeightApp) name = measureHeightApp->localizedName;
  content_->appNameTextField->setText(QString::fromStdString(name));
  content_->addAppButton->hide();
  content_->heightTextField->setText(QString::number(overlayView_->titleBarHeight()));

  // Result panel at the bottom right of the display holding most of the window, magnifier at its
  // bottom left, a point off the panels at the edges.
  const Rect v = platform::rectIsEmpty(best) ? all : best;
  resultPanel_->setLevel(kMeasureResultLevel);
  resultPanel_->setFrame(
      MyMethod::convertRectFlipped(Rect(v.maxX() - 1 - kResultPanelWidth, v.maxY() - 1 - 72, kResultPanelWidth, 72)));
  magnifierPanel_->setFrame(
      MyMethod::convertRectFlipped(Rect(v.minX() + 1, v.maxY() - 1 - mag.height(), mag.width(), mag.height())));
  magnifier_->setGeometry(0, 0, mag.width(), mag.height());
  resultPanel_->orderFront();
  overlayPanel_->orderFront();
  overlayView_->grabKeyboard();
  magnifier_->updateMagnifierImageView();
  magnifierPanel_->orderFront();
  beforeMeasureHeightMousePoint_ = pointer;
  qCInfo(lcPreferences) << "title-bar height measuring on window" << measureWindowID << "overlay"
                        << overlayPanel_->windowNumber() << "result panel" << resultPanel_->windowNumber();
}

void PMOTitleBarMeasureHeightWindowController::measureHeightMouseMoved(Point point) {
  const Point p = measureRounded(point);
  if (p.x == beforeMeasureHeightMousePoint_.x && p.y == beforeMeasureHeightMousePoint_.y) return;
  if (overlayView_) {
    overlayView_->setMousePoint(Point{p.x - overlayOrigin_.x, p.y - overlayOrigin_.y});
    content_->heightTextField->setText(QString::number(overlayView_->titleBarHeight()));
  }
  if (magnifier_ && screenCaptureFlag) {
    magnifier_->mousePoint = p;
    magnifier_->updateMagnifierImageView();
  }
  beforeMeasureHeightMousePoint_ = p;
}

bool PMOTitleBarMeasureHeightWindowController::measureHeightKeyDown(int keyCode, bool shift) {
  const double step = shift ? 10 : 1;
  double dx = 0, dy = 0;
  switch (keyCode) {
    case 123: dx = -step; break;
    case 124: dx = step; break;
    case 125: dy = step; break;
    case 126: dy = -step; break;
    case 36:
    case 76: closeMeasureHeightWindow(); return true;
    case 49: {
      if (!magnifier_) return false;
      QButtonGroup* group = magnifier_->magnifierScaleSegmentedControl;
      const auto buttons = group->buttons();
      const int next = measure::nextSegment(static_cast<int>(buttons.indexOf(group->checkedButton())),
                                            static_cast<int>(buttons.size()), shift);
      if (next < 0) return false;
      buttons[next]->setChecked(true);
      if (AppDelegate* app = AppDelegate::shared()) {
        app->ownDefaults().set("TagMouseOperationTitleBarMeasureHeightMagnifierScale",
                               platform::PlistValue::integer(group->id(buttons[next])));
        app->ownDefaults().synchronize();
      }
      changeMagnifierScale();
      return true;
    }
    case 53: close(); return true;
    default: return false;
  }
  if (!accessibilityAPIEnabled) return false;
  std::vector<Rect> frames;
  for (const platform::ScreenInfo& s : platform::screens().screens())
    frames.push_back(MyMethod::convertRectFlipped(s.frame));
  const auto main = platform::screens().mainScreen();
  const Rect mainFrame = main ? MyMethod::convertRectFlipped(main->frame) : (frames.empty() ? Rect() : frames.front());
  const Point to = measure::nudgedPointer(platform::events().pointerLocation(), dx, dy, frames, mainFrame);
  platform::events().post(platform::Event::mouse(platform::EventType::MouseMoved, to));
  // The overlay hears the move as any other; a pointer that cannot move is followed all the same.
  measureHeightMouseMoved(to);
  return true;
}

void PMOTitleBarMeasureHeightWindowController::changeMagnifierScale() {
  if (!magnifier_) return;
  const int scale = magnifier_->magnifierScaleSegmentedControl->checkedId();
  if (scale == magnifier_->magnifierScale) return;
  magnifier_->magnifierScale = scale;
  magnifier_->updateMagnifierImageView();
}

void PMOTitleBarMeasureHeightWindowController::closeMeasureHeightWindow() {
  if (!isMeasuring()) return;
  measureHeightResetParameters();
  if (resultPanel_->isVisible()) {
    content_->addAppButton->show();
    resultPanel_->setLevel(kMeasureResultAfterLevel);
  }
  qCInfo(lcPreferences)
      << "title-bar height measured" << content_->heightTextField->text().toInt() << "add button in window at"
      << content_->addAppButton->mapTo(resultPanel_.get(), content_->addAppButton->rect().center()).x()
      << content_->addAppButton->mapTo(resultPanel_.get(), content_->addAppButton->rect().center()).y();
  if (delegate) delegate->closeMeasureHeightWindowInPMOTitleBarMeasureHeightWindowController(this);
}

void PMOTitleBarMeasureHeightWindowController::close() {
  if (closed_) return;
  closed_ = true;
  measureHeightResetParameters();
  resultPanel_->orderOut();
  if (delegate) delegate->windowDidCloseInPMOTitleBarMeasureHeightWindowController(this);
}

void PMOTitleBarMeasureHeightWindowController::didSpaceChange() {
  if (!isMeasuring()) return;
  onlyOrderFrontPreferencesWindowFlag = true;
  close();
}

void PMOTitleBarMeasureHeightWindowController::measureHeightResetParameters() {
  if (overlayView_) overlayView_->releaseKeyboard();
  overlayView_ = nullptr;
  magnifier_ = nullptr;
  if (overlayPanel_) overlayPanel_->orderOut();
  if (magnifierPanel_) magnifierPanel_->orderOut();
  overlayPanel_.reset();
  magnifierPanel_.reset();
}

}  // namespace preferences
