#include "ui/list_panel_view.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyleHints>
#include <QStyleOption>

#include "core/localization.h"
#include "core/model/model_running_flags.h"
#include "ui/buttons.h"
#include "ui/circular_button.h"
#include "ui/list_artwork.h"
#include "ui/list_badge_views.h"
#include "ui/list_panel_artwork.h"
#include "ui/pixels.h"
#include "ui/segmented_control.h"
#include "ui/ui_texts.h"
#include "ui/window_image_view.h"

namespace ui {

namespace {

QString panelText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

QColor greyAt(double level, double alpha) {
  return QColor::fromRgbF(static_cast<float>(level), static_cast<float>(level), static_cast<float>(level),
                          static_cast<float>(alpha));
}

void setTextColor(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Text, c);
  w->setPalette(p);
}

QLabel* panelLabel(QWidget* parent, const QString& text = {}) {
  auto* l = new QLabel(text, parent);
  // Titles and names are plain text, never markup.
  l->setTextFormat(Qt::PlainText);
  return l;
}

}  // namespace

// ---- WLPanel

WLPanel::WLPanel(const platform::Rect& contentRect, std::uint64_t styleMask) : MyPanel(contentRect, styleMask) {
  qApp->installEventFilter(this);
}

WLPanel::~WLPanel() {
  if (qApp) qApp->removeEventFilter(this);
}

bool WLPanel::showToolTip() const {
  if (!model_) return true;
  if (model_->runningMouseMove.load()) return false;
  return model_->runningOpenWindowList.load();
}

bool WLPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->window() == this && !showToolTip()) return true;
  }
  return MyPanel::eventFilter(watched, event);
}

void WLPanel::focusInEvent(QFocusEvent* event) {
  MyPanel::focusInEvent(event);
  if (delegate_) delegate_->becomeFirstResponderInWLPanel(*this);
}

void WLPanel::focusOutEvent(QFocusEvent* event) {
  MyPanel::focusOutEvent(event);
  if (delegate_) delegate_->resignFirstResponderInWLPanel(*this);
}

// ---- WLSearchField

WLSearchField::WLSearchField(QWidget* parent) : QLineEdit(parent) {
  setPlaceholderText(panelText(texts::kListSearchPlaceholder));
  setClearButtonEnabled(true);
}

double WLSearchField::doubleClickInterval() {
  return (qApp ? qApp->styleHints()->mouseDoubleClickInterval() : 400) / 1000.0;
}

bool WLSearchField::handlePress(QPointF p, double time, Qt::MouseButtons buttons) {
  if (!isEnabled()) return false;
  const bool inMagnifier = rect().contains(p.toPoint()) && p.x() <= 17.0;
  const double elapsed = time - beforeTime_;
  if (inMagnifier && std::abs(p.x() - beforePoint_.x()) <= 4.0 && std::abs(p.y() - beforePoint_.y()) <= 4.0 &&
      elapsed > 0.1 && elapsed <= doubleClickInterval()) {
    // A second button held makes it an ordinary press.
    if (const auto bits = buttons.toInt(); bits != 0 && (bits & (bits - 1)) != 0) {
      beforeTime_ = time;
      beforePoint_ = p;
      return false;
    }
    const bool handled = delegate_ && delegate_->mouseDoubleClickInWLSearchField(*this, p);
    beforeTime_ = 0;
    beforePoint_ = p;
    return handled;
  }
  beforeTime_ = time;
  beforePoint_ = p;
  return false;
}

void WLSearchField::mousePressEvent(QMouseEvent* event) {
  if (handlePress(event->position(), static_cast<double>(event->timestamp()) / 1000.0, event->buttons()))
    return event->accept();
  QLineEdit::mousePressEvent(event);
}

void WLSearchField::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt reports the second press as a double click; the field measures it itself.
  if (handlePress(event->position(), static_cast<double>(event->timestamp()) / 1000.0, event->buttons()))
    return event->accept();
  QLineEdit::mouseDoubleClickEvent(event);
}

void WLSearchField::initStyleOption(QStyleOptionFrame* option) const {
  QLineEdit::initStyleOption(option);
  if (focusDrawnAhead_ && window()->focusWidget() == this) option->state |= QStyle::State_HasFocus;
}

void WLSearchField::focusInEvent(QFocusEvent* event) {
  focusDrawnAhead_ = false;
  QLineEdit::focusInEvent(event);
  if (delegate_) delegate_->becomeFirstResponderInWLSearchField(*this);
}

void WLSearchField::hideEvent(QHideEvent* event) {
  focusDrawnAhead_ = false;
  QLineEdit::hideEvent(event);
}

// ---- WLFocusBarView

WLFocusBarView::WLFocusBarView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  bar_ = collapsed();
}

QRectF WLFocusBarView::collapsed() const { return QRectF(0, height() / 2.0, width(), 0); }

void WLFocusBarView::updateFocus(bool focus, bool animate) {
  (void)animate;
  focus_ = focus;
  const QRectF target = focus ? QRectF(rect()) : collapsed();
  if (bar_ == target) return;
  bar_ = target;
  update();
}

void WLFocusBarView::setAccentColor(const QColor& color) {
  accent_ = color;
  update();
}

void WLFocusBarView::resizeEvent(QResizeEvent*) { bar_ = focus_ ? QRectF(rect()) : collapsed(); }

void WLFocusBarView::paintEvent(QPaintEvent*) {
  if (bar_.height() <= 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(accent_);
  const double r = width() / 2.0;
  p.drawRoundedRect(bar_, r, r);
}

// ---- WLPanelLine

void WLPanelLine::setFillColor(const QColor& color) {
  if (color == fill_) return;
  fill_ = color;
  update();
}

void WLPanelLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), fill_);
}

// ---- WLPanelView

WLPanelView::WLPanelView(std::int32_t systemVersion, QWidget* parent) : QWidget(parent), systemVersion_(systemVersion) {
  windowListSearchField = new WLSearchField(this);
  windowListSearchFieldFocusBar = new WLFocusBarView(this);
  windowListSearchFieldFocusBar->resize(4, 18);
  windowListNowSpaceIndexTextField = panelLabel(this);
  windowListNowSpaceIndexTextField->setAlignment(Qt::AlignCenter);
  windowListNowSpaceIconImageView = panelLabel(this);
  windowListOrderTextField = panelLabel(this, panelText(texts::kListOrderCaption));
  windowListOrderPopUpButton = new WLPopUpButton(this);
  windowListSpaceTextField = panelLabel(this, panelText(texts::kListSpaceCaption));
  windowListSpaceSegmentedControl = new SegmentedControl(this);
  windowListAppTextField = panelLabel(this, panelText(texts::kListAppCaption));
  windowListAppSegmentedControl = new SegmentedControl(this);
  windowListMinimizedWindowTextFiled = panelLabel(this, panelText(texts::kListMinimizedCaption));
  windowListMinimizedWindowSegmentedControl = new SegmentedControl(this);
  windowListHiddenWindowTextFiled = panelLabel(this, panelText(texts::kListHiddenCaption));
  windowListHiddenWindowSegmentedControl = new SegmentedControl(this);
  for (SegmentedControl* c : {windowListMinimizedWindowSegmentedControl, windowListHiddenWindowSegmentedControl}) {
    c->setSegmentCount(2);
    c->setLabel(panelText(texts::kListStateOnly), 0);
    c->setLabel(panelText(texts::kListStateExcept), 1);
  }
  windowListConditionSegmentedControl = new SegmentedControl(this);
  windowListConditionSegmentedControl->setSegmentCount(1);
  windowListConditionSegmentedControl->setLabel(panelText(texts::kListConditions), 0);
  windowListMinHideIconImageView = new WLMinHideIconImageView(this);
  // The bar's captions sit over its controls, inside the 40 points above the search row.
  windowListOrderPopUpButton->setFixedHeight(22);
  for (SegmentedControl* c :
       {windowListSpaceSegmentedControl, windowListAppSegmentedControl, windowListMinimizedWindowSegmentedControl,
        windowListHiddenWindowSegmentedControl, windowListConditionSegmentedControl})
    c->setFixedHeight(20);
  for (QLabel* l : {windowListOrderTextField, windowListSpaceTextField, windowListAppTextField,
                    windowListMinimizedWindowTextFiled, windowListHiddenWindowTextFiled}) {
    QFont f = l->font();
    f.setPixelSize(10);
    l->setFont(f);
  }
  // The order and space buttons tell their owner of right clicks and press-and-hold.
  const auto myButton = [this](const QString& title) {
    auto* b = new MyButton(this);
    b->setText(title);
    return b;
  };
  windowListOrderUpButton = myButton(QStringLiteral("\u25B2"));
  windowListOrderDownButton = myButton(QStringLiteral("\u25BC"));
  windowListCloseButton = new WLRoundButton(systemVersion, this);
  windowListMinimizeButton = new WLRoundButton(systemVersion, this);
  windowListExpandButton = new WLRoundButton(systemVersion, this);
  // Each button's glyph, and the one its right click shows (quit, hide, screenshot).
  const std::pair<WLRoundButton*, std::pair<const char*, const char*>> glyphs[] = {
      {windowListCloseButton, {"WLCloseTemplate", "WLQuitTemplate"}},
      {windowListMinimizeButton, {"WLMinimizeTemplate", "WLHideTemplate"}},
      {windowListExpandButton, {"WLExpandTemplate", "WLScreenshotTemplate"}}};
  for (const auto& [button, names] : glyphs) {
    button->setTemplateImages(true);
    button->setImage(listPanelArtworkNamed(names.first));
    button->setAlternateImage(listPanelArtworkNamed(names.second));
  }
  windowListMoveLeftSpaceButton = myButton(QStringLiteral("\u2039"));
  windowListMoveRightSpaceButton = myButton(QStringLiteral("\u203A"));
  windowListMoveSpacesButton = myButton(QStringLiteral("\u22EF"));
  windowListWindowActiveSpaceView = new QWidget(this);
  windowListWindowActiveSpaceView->setAutoFillBackground(true);
  windowListWindowSpaceIndexTextField = panelLabel(this);
  windowListWindowSpaceIconImageView = panelLabel(this);
  windowListWindowAppIconButton = new MyButton(this);
  windowListWindowAppIconButton->setFlat(true);
  windowListWindowAppNameTextField = panelLabel(this);
  windowListWindowMinimizedHiddenImageView = new WLMinimizedHiddenImageView(this);
  windowListWindowTitleTextField = panelLabel(this);
  for (auto& b : windowListControlButtons) b = new WLControlButton(this);
  windowListControlSliderLeftButton = new WLControlSliderButton(this);
  windowListControlSlider = new WLControlSlider(systemVersion, this);
  windowListControlSliderRightButton = new WLControlSliderButton(this);
  windowListWindowImageView = new WLWindowImageView(systemVersion, this);
  windowListHorizontalLine = new WLPanelLine(this);
  windowListVerticalLine = new WLPanelLine(this);
  windowListControlHorizontalLine = new WLPanelLine(this);
  windowListScrollHorizontalLine = new WLPanelLine(this);
  windowListWindowImageHorizontalLine1 = new WLPanelLine(this);
  windowListWindowImageHorizontalLine2 = new WLPanelLine(this);
  updateAppearance();
}

std::array<WLRoundButton*, 4> WLPanelView::roundButtons() const {
  return {windowListCloseButton, windowListMinimizeButton, windowListExpandButton, windowListExpandOffButton};
}

void WLPanelView::setAppearanceType(long long type) {
  if (type == appearanceType_) return;
  appearanceType_ = type;
  updateAppearance();
  updateColors();
  updateSizes();
  for (WLRoundButton* b : roundButtons())
    if (b) b->setAppearanceType(type);
  windowListControlSlider->setAppearanceType(type);
}

void WLPanelView::updateDarkMode(bool dark, bool highContrast) {
  if (dark == darkModeFlag_ && highContrast == highContrastFlag_) return;
  const bool darkChanged = dark != darkModeFlag_;
  const bool highChanged = highContrast != highContrastFlag_;
  darkModeFlag_ = dark;
  highContrastFlag_ = highContrast;
  updateAppearance();
  updateColors();
  updateSizes();
  for (WLRoundButton* b : roundButtons()) {
    if (!b) continue;
    if (darkChanged) b->setDarkModeFlag(dark);
    if (highChanged) b->setHighContrastFlag(highContrast);
  }
  windowListControlSlider->setDarkModeFlag(dark);
  windowListControlSlider->setHighContrastFlag(highContrast);
}

bool WLPanelView::looksDark() const {
  switch (appearanceType_) {
    case 1: return darkModeFlag_;
    case 2: return false;
    default: return true;  // 3, and the own dark translucent look
  }
}

void WLPanelView::updateAppearance() {
  // The view's own appearance: a palette for the look, which its controls inherit.
  QPalette p = QApplication::palette();
  const bool dark = looksDark();
  const QColor text = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::ButtonText, text);
  // Opaque control faces: styles draw translucent ones unevenly over the tint.
  p.setColor(QPalette::Base, dark ? QColor(58, 58, 62) : QColor(255, 255, 255));
  p.setColor(QPalette::Button, dark ? QColor(72, 72, 78) : QColor(246, 246, 248));
  p.setColor(QPalette::Light, dark ? QColor(96, 96, 102) : QColor(255, 255, 255));
  p.setColor(QPalette::Midlight, dark ? QColor(84, 84, 90) : QColor(236, 236, 238));
  p.setColor(QPalette::Mid, dark ? QColor(48, 48, 52) : QColor(200, 200, 204));
  p.setColor(QPalette::Dark, dark ? QColor(36, 36, 40) : QColor(160, 160, 164));
  p.setColor(QPalette::Window, Qt::transparent);
  setPalette(p);
  update();
}

QColor WLPanelView::primaryTextColor() const {
  return isSystemColoredType(appearanceType_) ? listLabelColor(looksDark()) : QColor(Qt::white);
}

QColor WLPanelView::secondaryTextColor() const {
  if (isSystemColoredType(appearanceType_)) return listSecondaryLabelColor(looksDark());
  return greyAt(1.0, highContrastFlag_ ? 0.9 : 0.8);
}

QColor WLPanelView::mainLineColor() const {
  const bool h = highContrastFlag_;
  if (appearanceType_ == 3 || (appearanceType_ == 1 && darkModeFlag_)) return greyAt(1.0, h ? 0.6 : 0.3);
  if (appearanceType_ == 2 || appearanceType_ == 1) return greyAt(0.0, h ? 0.45 : 0.225);
  return greyAt(1.0, h ? 0.6 : 0.375);
}

QColor WLPanelView::lightLineColor() const {
  const bool h = highContrastFlag_;
  if (appearanceType_ == 3 || (appearanceType_ == 1 && darkModeFlag_)) return greyAt(1.0, h ? 0.4 : 0.2);
  if (appearanceType_ == 2 || appearanceType_ == 1) return greyAt(0.0, h ? 0.3 : 0.15);
  return greyAt(1.0, h ? 0.4 : 0.25);
}

QColor WLPanelView::backingColor() const {
  // The materials' tint; X11 gives no blur behind the panel.
  if (!isSystemColoredType(appearanceType_)) return QColor(20, 20, 22, 214);
  return looksDark() ? QColor(40, 40, 44, 242) : QColor(236, 236, 238, 242);
}

void WLPanelView::updateColors() {
  const QColor primary = primaryTextColor();
  const QColor secondary = secondaryTextColor();
  // The badges start over in the new colour (the own look shows them as drawn, in white); whoever
  // shows a badge sets it again.
  windowListWindowMinimizedHiddenImageView->resetParameters();
  windowListMinHideIconImageView->resetParameters();
  if (isSystemColoredType(appearanceType_)) {
    windowListWindowMinimizedHiddenImageView->setFillColor(primary);
    windowListMinHideIconImageView->setFillColor(primary);
  }
  for (QWidget* w :
       {static_cast<QWidget*>(windowListNowSpaceIndexTextField),
        static_cast<QWidget*>(windowListWindowSpaceIndexTextField),
        static_cast<QWidget*>(windowListWindowAppNameTextField), static_cast<QWidget*>(windowListWindowTitleTextField)})
    setTextColor(w, primary);
  QPalette active = windowListWindowActiveSpaceView->palette();
  active.setColor(QPalette::Window, primary);
  windowListWindowActiveSpaceView->setPalette(active);
  for (QWidget* w : {windowListOrderTextField, windowListSpaceTextField, windowListAppTextField,
                     windowListMinimizedWindowTextFiled, windowListHiddenWindowTextFiled})
    setTextColor(w, secondary);
  windowListSearchFieldFocusBar->update();
  for (WLPanelLine* l : {windowListHorizontalLine, windowListVerticalLine, windowListControlHorizontalLine})
    l->setFillColor(mainLineColor());
  for (WLPanelLine* l :
       {windowListScrollHorizontalLine, windowListWindowImageHorizontalLine1, windowListWindowImageHorizontalLine2})
    l->setFillColor(lightLineColor());
  update();
}

void WLPanelView::updateSizes() {
  for (QWidget* w :
       {static_cast<QWidget*>(windowListOrderTextField), static_cast<QWidget*>(windowListSpaceTextField),
        static_cast<QWidget*>(windowListSpaceSegmentedControl), static_cast<QWidget*>(windowListAppTextField),
        static_cast<QWidget*>(windowListAppSegmentedControl), static_cast<QWidget*>(windowListMinimizedWindowTextFiled),
        static_cast<QWidget*>(windowListMinimizedWindowSegmentedControl),
        static_cast<QWidget*>(windowListHiddenWindowTextFiled),
        static_cast<QWidget*>(windowListHiddenWindowSegmentedControl),
        static_cast<QWidget*>(windowListConditionSegmentedControl)})
    w->adjustSize();
  // A caption is as tall as its font's line: the label's own leading would reach past the panel's
  // top edge, the caption standing on its control below.
  for (QLabel* l : {windowListOrderTextField, windowListSpaceTextField, windowListAppTextField,
                    windowListMinimizedWindowTextFiled, windowListHiddenWindowTextFiled})
    l->resize(l->width(), l->fontMetrics().height());
}

void WLPanelView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(rect(), shownBackingColor());
}

QColor WLPanelView::shownBackingColor() const {
  const QColor backing = backingColor();
  if (!shownOpaque_) return backing;
  // An opaque panel shows the tint as a see-through one shows without a compositing manager.
  const QRgba64 over = qPremultiply(backing.rgba64());
  return QColor::fromRgba64(over.red(), over.green(), over.blue());
}

QRect listPanelViewRect(const platform::Rect& r, double panelHeight) {
  return QRect(toPixelRounded(r.origin.x), toPixelRounded(panelHeight - r.origin.y - r.size.height),
               toPixelRounded(r.size.width), toPixelRounded(r.size.height));
}

void readListControlSizes(const WLPanelView& v, window_list::ListControlSizes& z) {
  const auto sizeOf = [](const QWidget* w) {
    const QSize s = w->size();
    return platform::Size{static_cast<double>(s.width()), static_cast<double>(s.height())};
  };
  z.orderPopUp = sizeOf(v.windowListOrderPopUpButton);
  z.orderLabel = sizeOf(v.windowListOrderTextField);
  z.spaceLabel = sizeOf(v.windowListSpaceTextField);
  z.appLabel = sizeOf(v.windowListAppTextField);
  z.minimizedLabel = sizeOf(v.windowListMinimizedWindowTextFiled);
  z.hiddenLabel = sizeOf(v.windowListHiddenWindowTextFiled);
  z.minimizedControl = sizeOf(v.windowListMinimizedWindowSegmentedControl);
  z.hiddenControl = sizeOf(v.windowListHiddenWindowSegmentedControl);
  z.conditionControl = sizeOf(v.windowListConditionSegmentedControl);
  // The filters' widths follow their segments; their height is the controls' own, as the others',
  // so that all stand on one line under their captions.
  z.spaceControl.height = v.windowListSpaceSegmentedControl->height();
  z.appControl.height = v.windowListAppSegmentedControl->height();
}

void placeListControls(WLPanelView& v, QWidget& scrollView, const window_list::ListControlLayout& l, double h) {
  const auto place = [h](QWidget* w, const platform::Rect& r) { w->setGeometry(listPanelViewRect(r, h)); };
  const auto placeShown = [&](QWidget* w, const platform::Rect& r, bool shown) {
    place(w, r);
    w->setVisible(shown);
  };
  place(v.windowListSearchField, l.searchField);
  place(v.windowListSearchFieldFocusBar, l.focusBar);
  placeShown(v.windowListOrderUpButton, l.orderUpButton, l.orderButtonsShown);
  placeShown(v.windowListOrderDownButton, l.orderDownButton, l.orderButtonsShown);
  place(v.windowListHorizontalLine, l.horizontalLine);
  place(v.windowListVerticalLine, l.verticalLine);
  place(v.windowListScrollHorizontalLine, l.scrollHorizontalLine);
  place(&scrollView, l.scrollView);
  place(v.windowListWindowImageView, l.imageView);
  place(v.windowListWindowTitleTextField, l.titleField);
  place(v.windowListCloseButton, l.closeButton);
  place(v.windowListMinimizeButton, l.minimizeButton);
  place(v.windowListExpandButton, l.expandButton);
  place(v.windowListMoveLeftSpaceButton, l.moveLeftSpaceButton);
  place(v.windowListMoveRightSpaceButton, l.moveRightSpaceButton);
  place(v.windowListMoveSpacesButton, l.moveSpacesButton);
  place(v.windowListWindowSpaceIndexTextField, l.windowSpaceIndex);
  place(v.windowListWindowSpaceIconImageView, l.windowSpaceIcon);
  place(v.windowListWindowActiveSpaceView, l.windowActiveSpace);
  place(v.windowListWindowAppIconButton, l.windowAppIcon);
  place(v.windowListWindowAppNameTextField, l.windowAppName);
  place(v.windowListWindowMinimizedHiddenImageView, l.windowMinimizedHidden);
  place(v.windowListWindowImageHorizontalLine1, l.imageLine1);
  place(v.windowListWindowImageHorizontalLine2, l.imageLine2);
  place(v.windowListNowSpaceIndexTextField, l.nowSpaceIndex);
  place(v.windowListNowSpaceIconImageView, l.nowSpaceIcon);
  place(v.windowListOrderPopUpButton, l.orderPopUp);
  place(v.windowListOrderTextField, l.orderLabel);
  place(v.windowListSpaceSegmentedControl, l.spaceControl);
  place(v.windowListSpaceTextField, l.spaceLabel);
  place(v.windowListAppSegmentedControl, l.appControl);
  place(v.windowListAppTextField, l.appLabel);
  placeShown(v.windowListMinimizedWindowSegmentedControl, l.minimizedControl, l.minimizedShown);
  placeShown(v.windowListMinimizedWindowTextFiled, l.minimizedLabel, l.minimizedShown);
  placeShown(v.windowListHiddenWindowSegmentedControl, l.hiddenControl, l.hiddenShown);
  placeShown(v.windowListHiddenWindowTextFiled, l.hiddenLabel, l.hiddenShown);
  place(v.windowListConditionSegmentedControl, l.conditionControl);
  placeShown(v.windowListMinHideIconImageView, l.minHideIcon, l.minHideIconShown);
  for (std::size_t i = 0; i < 3; ++i)
    placeShown(v.windowListControlButtons[i], l.controlButtons[i], l.controlAreaShown);
  placeShown(v.windowListControlSliderLeftButton, l.sliderLeftButton, l.controlAreaShown);
  placeShown(v.windowListControlSlider, l.slider, l.controlAreaShown);
  placeShown(v.windowListControlSliderRightButton, l.sliderRightButton, l.controlAreaShown);
  placeShown(v.windowListControlHorizontalLine, l.controlLine, l.controlAreaShown);
}

}  // namespace ui
