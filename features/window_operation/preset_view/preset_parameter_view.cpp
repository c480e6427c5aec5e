#include "features/window_operation/preset_view/preset_parameter_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

#include "core/drawing/window_images.h"
#include "core/localization.h"
#include "features/window_operation/geometry/single_precision.h"
#include "features/window_operation/window_operation_texts.h"
#include "ui/undo_manager.h"

namespace WindowOperation {

namespace {

QString viewText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }
// A list text split into exactly `count` items, so that a missing text leaves no pop-up short.
QStringList viewTexts(const core::TextKey& key, int count) {
  QStringList items = viewText(key).split('|');
  while (items.size() < count) items.append(QString::number(items.size() + 1));
  return items.mid(0, count);
}

// The anchor pop-ups list the anchors by their tags 0-4.
constexpr int kViewAnchorCount = 5;

// Small corner radius of the map's frame.
constexpr double kViewCornerRadius = 4;

QColor viewGrey(double level, double alpha = 1) { return QColor::fromRgbF(level, level, level, alpha); }

}  // namespace

// ---- the view

WOCustomizePresetView::WOCustomizePresetView(QWidget* parent)
    : QWidget(parent), ownUndo_(std::make_unique<ui::UndoManager>()), undo_(ownUndo_.get()) {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  mode_ = new QComboBox(this);
  mode_->addItems(viewTexts(texts::kSheetModes, 2));
  top->addWidget(new QLabel(viewText(texts::kSheetMode), this));
  top->addWidget(mode_);
  transform_ = new QComboBox(this);
  transform_->addItems(viewTexts(texts::kSheetTransforms, 3));
  top->addWidget(new QLabel(viewText(texts::kSheetTransform), this));
  top->addWidget(transform_);
  display_ = new QComboBox(this);
  top->addWidget(new QLabel(viewText(texts::kSheetDisplay), this));
  top->addWidget(display_);
  top->addStretch(1);
  layout->addLayout(top);

  pages_ = new QStackedWidget(this);
  auto* valuePage = new QWidget(pages_);
  auto* valueGrid = new QGridLayout(valuePage);
  const QStringList names = viewTexts(texts::kSheetFields, 4);
  const QStringList anchors = viewTexts(texts::kSheetAnchors, kViewAnchorCount);
  for (int i = 0; i < 4; ++i) {
    Axis& a = axes_[static_cast<std::size_t>(i)];
    a.check = new QCheckBox(names.value(i), valuePage);
    if (i < 2) {
      a.anchor = new QComboBox(valuePage);
      a.anchor->addItems(anchors);
      valueGrid->addWidget(a.anchor, i, 1);
    }
    a.value = new WOCustomizePresetTextField(valuePage);
    a.value->setObjectName(QStringLiteral("presetValue%1").arg(i));
    a.value->setMyDelegate(this);
    a.value->setKeyboardTracking(false);
    a.value->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    a.value->installEventFilter(this);
    a.unit = new QComboBox(valuePage);
    a.unit->addItems({QStringLiteral("px"), QStringLiteral("%")});
    valueGrid->addWidget(a.check, i, 0);
    valueGrid->addWidget(a.value, i, 2);
    valueGrid->addWidget(a.unit, i, 3);
    connect(a.check, &QCheckBox::toggled, this, [this, i](bool on) {
      if (syncing_) return;
      presetAxisFlag(p_, i) = on;
      changed(Sender::Control);
    });
    connect(a.unit, &QComboBox::currentIndexChanged, this, [this, i](int index) {
      if (!syncing_) unitChanged(i, index);
    });
    if (a.anchor)
      connect(a.anchor, &QComboBox::currentIndexChanged, this, [this, i](int index) {
        if (!syncing_) anchorChanged(i, index);
      });
    connect(a.value, &QDoubleSpinBox::valueChanged, this, [this, i](double v) {
      if (syncing_) return;
      presetAxisValue(p_, i) = v;
      const bool held = stepperHeld_;
      changed(held ? Sender::Stepper : Sender::Control);
      repeating_ = held;
    });
  }
  const QStringList quickX = viewTexts(texts::kViewQuickX, 6), quickY = viewTexts(texts::kViewQuickY, 6);
  for (int row = 0; row < 2; ++row) {
    auto* quickRow = new QHBoxLayout();
    for (int j = 0; j < 6; ++j) {
      const int i = row * 6 + j;
      quick_[static_cast<std::size_t>(i)] = new QPushButton((row == 0 ? quickX : quickY).value(j), valuePage);
      quick_[static_cast<std::size_t>(i)]->setAutoDefault(false);
      quickRow->addWidget(quick_[static_cast<std::size_t>(i)]);
      connect(quick_[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] { quickPosition(i); });
    }
    valueGrid->addLayout(quickRow, 4 + row, 0, 1, 4);
  }
  auto* gridPage = new QWidget(pages_);
  auto* cellGrid = new QGridLayout(gridPage);
  const QStringList counts = viewTexts(texts::kSheetGridCounts, 2);
  const QString gridNames[] = {names.value(0), names.value(2), counts.value(0),
                               names.value(1), names.value(3), counts.value(1)};
  for (int i = 0; i < 6; ++i) {
    auto* f = new WOCustomizePresetTextField(gridPage);
    f->setObjectName(QStringLiteral("presetGrid%1").arg(i));
    f->setDecimals(0);
    f->setRange(1, 10);
    f->setMyDelegate(this);
    f->setKeyboardTracking(false);
    f->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    f->installEventFilter(this);
    grid_[static_cast<std::size_t>(i)] = f;
    cellGrid->addWidget(new QLabel(gridNames[i], gridPage), i % 3, (i / 3) * 2);
    cellGrid->addWidget(f, i % 3, (i / 3) * 2 + 1);
    connect(f, &QDoubleSpinBox::valueChanged, this, [this, i](double v) {
      if (syncing_) return;
      gridNumber(i) = static_cast<std::int64_t>(std::lround(v));
      if (i % 3 == 2) {
        // A smaller grid pulls the cells in.
        p_.xGrid = std::min(p_.xGrid, p_.horizontalGrid);
        p_.widthGrid = std::min(p_.widthGrid, p_.horizontalGrid);
        p_.yGrid = std::min(p_.yGrid, p_.verticalGrid);
        p_.heightGrid = std::min(p_.heightGrid, p_.verticalGrid);
      }
      const bool held = stepperHeld_;
      changed(held ? Sender::Stepper : Sender::Control);
      repeating_ = held;
    });
  }
  pages_->addWidget(valuePage);
  pages_->addWidget(gridPage);
  layout->addWidget(pages_);

  auto* switches = new QHBoxLayout();
  resetRestore_ = new QCheckBox(viewText(texts::kSheetVariable), this);
  ignoreMargin_ = new QCheckBox(viewText(texts::kSheetIgnoreMargin), this);
  switches->addWidget(resetRestore_);
  switches->addWidget(ignoreMargin_);
  switches->addStretch(1);
  layout->addLayout(switches);

  auto* mapRow = new QHBoxLayout();
  map_ = new PresetScreenMap(*this);
  mapRow->addWidget(map_, 1);
  preview_ = new QPushButton(viewText(texts::kViewPreview), this);
  preview_->setCheckable(true);
  preview_->setAutoDefault(false);
  mapRow->addWidget(preview_, 0, Qt::AlignBottom);
  layout->addLayout(mapRow);

  connect(mode_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (syncing_) return;
    p_.modeType = index == 1 ? 1 : 0;
    changed(Sender::Control);
  });
  connect(transform_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (syncing_) return;
    p_.transformType = index;
    changed(Sender::Control);
  });
  connect(display_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (syncing_ || index < 0) return;
    p_.displayTag = display_->itemData(index).toLongLong();
    changed(Sender::Control);
  });
  // Checked when the window's own restore size is not kept.
  connect(resetRestore_, &QCheckBox::toggled, this, [this](bool on) {
    if (syncing_) return;
    p_.variableTypeFlag = !on;
    changed(Sender::Control);
  });
  connect(ignoreMargin_, &QCheckBox::toggled, this, [this](bool on) {
    if (syncing_) return;
    p_.ignoreMarginFlag = on;
    changed(Sender::Control);
  });
  connect(preview_, &QPushButton::toggled, this, [this] {
    if (!syncing_) changed(Sender::Control, true);
  });
  auto* undo = new QShortcut(QKeySequence::Undo, this, [this] { undo_->undo(); });
  undo->setContext(Qt::WidgetWithChildrenShortcut);
  auto* redo = new QShortcut(QKeySequence::Redo, this, [this] { undo_->redo(); });
  redo->setContext(Qt::WidgetWithChildrenShortcut);
  fillDisplayPopUp();
  syncControls();
}

WOCustomizePresetView::~WOCustomizePresetView() = default;

std::int64_t& WOCustomizePresetView::gridNumber(int i) {
  std::int64_t* numbers[] = {&p_.xGrid, &p_.widthGrid, &p_.horizontalGrid, &p_.yGrid, &p_.heightGrid, &p_.verticalGrid};
  return *numbers[std::clamp(i, 0, 5)];
}

int WOCustomizePresetView::axisOf(const WOCustomizePresetTextField* field) const {
  for (int i = 0; i < 4; ++i)
    if (axes_[static_cast<std::size_t>(i)].value == field) return i;
  return -1;
}

int WOCustomizePresetView::gridOf(const WOCustomizePresetTextField* field) const {
  for (int i = 0; i < 6; ++i)
    if (grid_[static_cast<std::size_t>(i)] == field) return i;
  return -1;
}

void WOCustomizePresetView::updateParameters(const PresetParameterSet& loaded) {
  // Bounded as the load of stored fields bounds them.
  p_ = presetParametersFromFields(presetFieldsFromParameters(loaded));
  p_.transformType = loaded.transformType;
  p_.displayTag = loaded.displayTag;
  initial_ = p_;
  fillDisplayPopUp();
  {
    const QSignalBlocker block(preview_);
    preview_->setChecked(false);
  }
  screen_ = presetPreviewScreen(p_, context_);
  updateBackgroundScreenRect(screen_.screenRect);
  beforeUndo_ = p_;
  loaded_ = true;
  undo_->removeAll();
  previewRect_ = presetPreviewRect(p_, context_, screen_);
  syncControls();
  map_->QWidget::update();
}

void WOCustomizePresetView::updateValueParameters(const Rect& frame) {
  const PresetPreviewScreen working = presetPreviewScreen(p_, context_);
  const PresetParameterSet from = presetValuesFromFrame(p_, frame, working);
  for (PresetParameterSet* q : {&p_, &initial_, &beforeUndo_}) {
    q->xValue = from.xValue;
    q->yValue = from.yValue;
    q->widthValue = from.widthValue;
    q->heightValue = from.heightValue;
  }
  for (int axis = 0; axis < 4; ++axis) {
    presetAxisUnit(initial_, axis) = presetAxisUnit(p_, axis);
    if (axis < 2) presetAxisTag(initial_, axis) = presetAxisTag(p_, axis);
  }
  if (p_.modeType != 1) showPicked(working);
  else syncControls();
}

void WOCustomizePresetView::updateGridParameters(const Rect& frame) {
  const PresetPreviewScreen working = presetPreviewScreen(p_, context_);
  const PresetParameterSet from = presetGridFromFrame(p_, frame, working);
  for (PresetParameterSet* q : {&p_, &initial_, &beforeUndo_}) {
    q->xGrid = from.xGrid;
    q->widthGrid = from.widthGrid;
    q->horizontalGrid = from.horizontalGrid;
    q->yGrid = from.yGrid;
    q->heightGrid = from.heightGrid;
    q->verticalGrid = from.verticalGrid;
  }
  if (p_.modeType == 1) showPicked(working);
  else syncControls();
}

void WOCustomizePresetView::showPicked(const PresetPreviewScreen& working) {
  screen_ = working;
  updateBackgroundScreenRect(screen_.screenRect);
  undo_->removeAll();
  previewRect_ = presetPreviewRect(p_, context_, screen_);
  syncControls();
  map_->QWidget::update();
}

void WOCustomizePresetView::updateFirstResponder() {
  for (Axis& a : axes_)
    if (a.value->hasFocus()) a.value->interpretText();
  for (WOCustomizePresetTextField* f : grid_)
    if (f->hasFocus()) f->interpretText();
}

void WOCustomizePresetView::resetParameters() {
  context_ = PresetEditContext{};
  screen_ = PresetPreviewScreen{};
  previewRect_ = Rect();
  loaded_ = false;
  undo_->removeAll();
}

std::string WOCustomizePresetView::titleString() const { return presetTitleString(p_); }

void WOCustomizePresetView::applyParameters(const PresetParameterSet& p, Sender sender) {
  p_ = p;
  changed(sender);
}

void WOCustomizePresetView::updateBackgroundScreenRect(const Rect& screenRect) {
  // Asked once per display: where there is no picture, a drag does not ask again at every step.
  if (backgroundScreenRect_ == screenRect) return;
  backgroundImage_ = MyMethod::desktopImageWithRect(screenRect, false);
  backgroundScreenRect_ = screenRect;
}

void WOCustomizePresetView::clearBackgroundImage() {
  backgroundImage_ = QImage();
  backgroundScreenRect_.reset();
}

void WOCustomizePresetView::changed(Sender sender, bool previewSwitched) {
  screen_ = presetPreviewScreen(p_, context_);
  updateBackgroundScreenRect(screen_.screenRect);
  if (sender != Sender::None) recordUndo(sender);
  previewRect_ = presetPreviewRect(p_, context_, screen_);
  syncControls();
  map_->QWidget::update();
  if (!didChangeParameters) return;
  if (previewSwitched) didChangeParameters(previewRect_, preview_->isChecked() ? kPresetPreviewOn : kPresetPreviewOff);
  else if (preview_->isChecked()) didChangeParameters(previewRect_, kPresetPreviewMoved);
}

void WOCustomizePresetView::recordUndo(Sender sender) {
  if (!loaded_ || samePresetParameters(beforeUndo_, p_)) return;
  const PresetParameterSet before = beforeUndo_;
  beforeUndo_ = p_;
  // The first step of a held key or stepper arrow covers the whole run.
  if (repeating_ && (sender == Sender::Key || sender == Sender::Stepper)) return;
  undo_->registerUndo(std::string(), [this, before] { undoParameters(before); });
}

void WOCustomizePresetView::undoParameters(const PresetParameterSet& snapshot) {
  if (samePresetParameters(snapshot, p_)) return;
  p_ = snapshot;
  changed(Sender::View);
}

void WOCustomizePresetView::anchorChanged(int axis, int index) {
  const std::int64_t before = presetAxisTag(p_, axis);
  const std::int64_t tag = std::clamp(index, 0, kViewAnchorCount - 1);
  if (tag == before) return;
  screen_ = presetPreviewScreen(p_, context_);
  presetAxisTag(p_, axis) = tag;
  presetAxisValue(p_, axis) = presetValueForAnchorChange(p_, axis, before, screen_);
  changed(Sender::Control);
}

void WOCustomizePresetView::unitChanged(int axis, int index) {
  const std::int64_t before = presetAxisUnit(p_, axis);
  const std::int64_t unit = index == 1 ? 1 : 0;
  if (unit == before) return;
  screen_ = presetPreviewScreen(p_, context_);
  presetAxisUnit(p_, axis) = unit;
  presetAxisValue(p_, axis) = presetValueForUnitChange(p_, axis, before, screen_);
  changed(Sender::Control);
}

void WOCustomizePresetView::quickPosition(int i) {
  const int axis = i / 6, which = i % 6;
  if (which == 5) {
    // Full width or height: 100 percent.
    const int size = axis + 2;
    presetAxisValue(p_, size) = 100;
    presetAxisFlag(p_, size) = true;
    presetAxisUnit(p_, size) = 1;
  } else {
    static constexpr std::int64_t kButtonAnchors[] = {0, 3, 1, 4, 2};
    presetAxisValue(p_, axis) = 0;
    presetAxisFlag(p_, axis) = true;
    presetAxisTag(p_, axis) = kButtonAnchors[which];
  }
  changed(Sender::Control);
}

void WOCustomizePresetView::changeParameter(WOCustomizePresetTextField& field) {
  if (!field.restoreInitialFlag()) return;
  const int axis = axisOf(&field);
  if (axis >= 0) {
    if (axis < 2) presetAxisTag(p_, axis) = presetAxisTag(initial_, axis);
    presetAxisUnit(p_, axis) = presetAxisUnit(initial_, axis);
    presetAxisValue(p_, axis) = presetAxisValue(initial_, axis);
  } else if (const int g = gridOf(&field); g >= 0) {
    std::int64_t& n = gridNumber(g);
    const std::int64_t initial = [&] {
      const std::int64_t values[] = {initial_.xGrid, initial_.widthGrid,  initial_.horizontalGrid,
                                     initial_.yGrid, initial_.heightGrid, initial_.verticalGrid};
      return values[g];
    }();
    const std::int64_t limit = g < 3 ? p_.horizontalGrid : p_.verticalGrid;
    n = g % 3 == 2 ? initial : std::clamp<std::int64_t>(initial, 1, limit);
  }
  changed(Sender::Control);
}

std::optional<std::string> WOCustomizePresetView::initialString(WOCustomizePresetTextField& field) {
  const int axis = axisOf(&field);
  if (axis >= 0) {
    auto& q = initial_;
    const bool percent = presetAxisUnit(q, axis) == 1;
    std::string text;
    if (axis < 2) {
      static const core::TextKey* const kX[] = {&texts::kAnchorLeft, &texts::kAnchorCentre, &texts::kAnchorRight,
                                                &texts::kAnchorThird, &texts::kAnchorTwoThirds};
      static const core::TextKey* const kY[] = {&texts::kAnchorTop, &texts::kAnchorCentre, &texts::kAnchorBottom,
                                                &texts::kAnchorThird, &texts::kAnchorTwoThirds};
      const std::int64_t tag = presetAxisTag(q, axis);
      const std::size_t t = tag >= 0 && tag < kViewAnchorCount ? static_cast<std::size_t>(tag) : 0;
      text = core::localizedString(*(axis == 0 ? kX : kY)[t]) + ": ";
    }
    text += stringForValue(presetAxisValue(q, axis), percent ? 3 : 1);
    return text + (percent ? " %" : " px");
  }
  const int g = gridOf(&field);
  if (g < 0) return std::string();
  const std::int64_t values[] = {initial_.xGrid, initial_.widthGrid,  initial_.horizontalGrid,
                                 initial_.yGrid, initial_.heightGrid, initial_.verticalGrid};
  return std::to_string(values[g]);
}

bool WOCustomizePresetView::typedCommand(WOCustomizePresetTextField& field, int key, Qt::KeyboardModifiers mods,
                                         bool repeat) {
  const int axis = axisOf(&field), g = gridOf(&field);
  const bool shift = mods & Qt::ShiftModifier, option = mods & Qt::AltModifier, command = mods & Qt::ControlModifier;
  if (key == Qt::Key_Escape) {
    if (option) {
      // Switches the parameter off.
      if (axis >= 0) {
        presetAxisFlag(p_, axis) = false;
        changed(Sender::Key);
      }
      return true;
    }
    field.interpretText();
    field.clearFocus();
    return true;
  }
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && !command) {
    const int sign = key == Qt::Key_Up ? 1 : -1;
    repeating_ = repeat;
    if (axis >= 0) {
      const double factor = shift && option ? 1 : shift ? 10 : option && presetAxisUnit(p_, axis) == 1 ? 0.1 : 1;
      const double next = presetSteppedValue(p_, axis, sign, factor);
      if (!sameSingleValue(next, presetAxisValue(p_, axis))) {
        presetAxisValue(p_, axis) = next;
        changed(Sender::Key);
      }
    } else if (g >= 0) {
      const std::int64_t step = sign * (shift && !option ? 10 : 1);
      const std::int64_t limit = g % 3 == 2 ? 10 : (g < 3 ? p_.horizontalGrid : p_.verticalGrid);
      const std::int64_t next = std::clamp<std::int64_t>(gridNumber(g) + step, 1, limit);
      if (next != gridNumber(g)) {
        gridNumber(g) = next;
        changed(Sender::Key);
      }
    }
    repeating_ = false;
    return true;
  }
  if (axis < 0 || !command) return false;
  if ((key == Qt::Key_Left || key == Qt::Key_Right) && axis < 2) {
    anchorChanged(axis, static_cast<int>(presetNextAnchor(presetAxisTag(p_, axis), key == Qt::Key_Left)));
    return true;
  }
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    unitChanged(axis, presetAxisUnit(p_, axis) == 0 ? 1 : 0);
    return true;
  }
  return false;
}

bool WOCustomizePresetView::eventFilter(QObject* watched, QEvent* event) {
  auto* field = dynamic_cast<WOCustomizePresetTextField*>(watched);
  if (!field) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (typedCommand(*field, key->key(), key->modifiers(), key->isAutoRepeat())) return true;
      break;
    }
    case QEvent::MouseButtonPress:
      // A held stepper arrow: its first step records the undo step, the repeats join it.
      stepperHeld_ = true;
      break;
    case QEvent::MouseButtonRelease:
      stepperHeld_ = false;
      repeating_ = false;
      break;
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

void WOCustomizePresetView::fillDisplayPopUp() {
  const QSignalBlocker block(display_);
  display_->clear();
  display_->addItem(viewText(texts::kSheetWindowDisplay), 0);
  display_->addItem(QStringLiteral("1"), 1);
  const auto screens = static_cast<std::int64_t>(context_.screens.size());
  for (std::int64_t k = 2; k <= screens; ++k) display_->addItem(QString::number(k), static_cast<qlonglong>(k));
  // A display not connected now stays selectable.
  if (p_.displayTag >= display_->count())
    display_->addItem(QString::number(p_.displayTag), static_cast<qlonglong>(p_.displayTag));
}

void WOCustomizePresetView::syncControls() {
  syncing_ = true;
  mode_->setCurrentIndex(p_.modeType == 1 ? 1 : 0);
  pages_->setCurrentIndex(mode_->currentIndex());
  transform_->setCurrentIndex(p_.transformType >= 0 && p_.transformType <= 2 ? static_cast<int>(p_.transformType) : 0);
  const int display = display_->findData(static_cast<qlonglong>(p_.displayTag));
  display_->setCurrentIndex(display < 0 ? 0 : display);
  resetRestore_->setChecked(!p_.variableTypeFlag);
  ignoreMargin_->setChecked(p_.ignoreMarginFlag);
  for (int i = 0; i < 4; ++i) {
    Axis& a = axes_[static_cast<std::size_t>(i)];
    const bool on = presetAxisFlag(p_, i);
    const bool percent = presetAxisUnit(p_, i) == 1;
    a.check->setChecked(on);
    a.unit->setCurrentIndex(percent ? 1 : 0);
    a.unit->setEnabled(on);
    const PresetValueRange range = presetValueRange(p_, i);
    a.value->setDecimals(percent ? 2 : 0);
    a.value->setRange(range.minimum, range.maximum);
    a.value->cell().setUnitTag(percent ? 1 : 0);
    if (!a.value->hasFocus() || !sameSingleValue(a.value->value(), presetAxisValue(p_, i)))
      a.value->setValue(presetAxisValue(p_, i));
    a.value->setEnabled(on);
    a.unit->setToolTip(a.value->textFromValue(range.minimum) + QStringLiteral(" ~ ") +
                       a.value->textFromValue(range.maximum) +
                       (percent ? QStringLiteral(" %") : QStringLiteral(" px")));
    if (a.anchor) {
      a.anchor->setCurrentIndex(static_cast<int>(std::clamp<std::int64_t>(presetAxisTag(p_, i), 0, 4)));
      a.anchor->setEnabled(on);
    }
  }
  for (int g = 0; g < 6; ++g) {
    const double limit = g % 3 == 2 ? 10 : static_cast<double>(g < 3 ? p_.horizontalGrid : p_.verticalGrid);
    grid_[static_cast<std::size_t>(g)]->setRange(1, std::max(1.0, limit));
    grid_[static_cast<std::size_t>(g)]->setValue(static_cast<double>(gridNumber(g)));
  }
  syncing_ = false;
}

// ---- the screen map

PresetScreenMap::PresetScreenMap(WOCustomizePresetView& view) : QWidget(&view), view_(view) {
  setObjectName(QStringLiteral("presetScreenMap"));
  setMinimumWidth(290);
  setFixedHeight(170);
  setMouseTracking(true);
  // A press on the map leaves the keyboard with the field being edited; a drag takes the keys
  // only while it lasts, for Shift and Option.
  setFocusPolicy(Qt::NoFocus);
  // The map is a window of its own: where its frame lies can then be read from outside too.
  setAttribute(Qt::WA_DontCreateNativeAncestors);
  setAttribute(Qt::WA_NativeWindow);
}

Rect PresetScreenMap::mapArea() const { return presetMapArea(width(), height(), view_.previewScreen().marginRect); }

Rect PresetScreenMap::viewRect() const {
  const PresetParameterSet& p = view_.parameters();
  const Rect r = mapArea();
  if (p.modeType != 1) return presetMapRect(view_.previewRect(), view_.previewScreen().marginRect, r);
  // The chosen cells of the drawn grid.
  const auto cols = presetGridCells(r.origin.x, r.size.width, p.horizontalGrid);
  const auto rows = presetGridCells(r.origin.y, r.size.height, p.verticalGrid);
  auto span = [](const std::vector<PresetGridCell>& cells, std::int64_t first, std::int64_t count) {
    const auto n = static_cast<std::int64_t>(cells.size());
    const std::int64_t c = std::clamp<std::int64_t>(first, 1, n);
    const std::int64_t s = count < 1 ? 1 : std::min(count, n - c + 1);
    const PresetGridCell& a = cells[static_cast<std::size_t>(c - 1)];
    const PresetGridCell& b = cells[static_cast<std::size_t>(c + s - 2)];
    return std::pair<double, double>(a.start, b.start + b.width - a.start);
  };
  const auto [x, w] = span(cols, p.xGrid, p.widthGrid);
  const auto [y, h] = span(rows, p.yGrid, p.heightGrid);
  return Rect(x, y, w, h);
}

void PresetScreenMap::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const PresetParameterSet& p = view_.parameters();
  const bool dark = palette().color(QPalette::Window).lightness() < 128;
  const QColor border = dark ? viewGrey(167 / 255.0) : viewGrey(109 / 255.0);
  const QColor outline = dark ? viewGrey(0.2, 0.8) : viewGrey(0.8, 0.8);
  QColor fill = dark ? viewGrey(225 / 255.0, 0.2) : viewGrey(30 / 255.0, 0.2);
  if (p.transformType == 1) fill = dark ? QColor(20, 142, 255, 51) : QColor(0, 112, 245, 51);
  else if (p.transformType == 2) fill = dark ? QColor(60, 225, 85, 51) : QColor(30, 195, 55, 51);
  const QColor accent = palette().color(QPalette::Highlight);
  const Rect r = mapArea();
  // The desktop picture of the part of the display the map shows.
  const QImage& picture = view_.backgroundImage();
  const PresetPreviewScreen& screen = view_.previewScreen();
  if (!picture.isNull() && screen.screenRect.size.width > 0 && screen.screenRect.size.height > 0) {
    const double kx = picture.width() / screen.screenRect.size.width;
    const double ky = picture.height() / screen.screenRect.size.height;
    const Rect& m = screen.marginRect;
    const QRectF source((m.origin.x - screen.screenRect.origin.x) * kx, (m.origin.y - screen.screenRect.origin.y) * ky,
                        m.size.width * kx, m.size.height * ky);
    painter.drawImage(QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height), picture, source);
  }
  // The display's outline, around the area that pictures it.
  painter.setPen(QPen(border, 1));
  painter.drawRect(QRectF(r.origin.x - 0.5, r.origin.y - 0.5, r.size.width + 1, r.size.height + 1));
  if (p.modeType == 1) {
    QPainterPath path;
    const QRectF outer(r.origin.x - 0.5, r.origin.y - 0.5, r.size.width + 1, r.size.height + 1);
    path.addRect(outer);
    const auto cols = presetGridCells(r.origin.x, r.size.width, p.horizontalGrid);
    for (std::size_t i = 0; i + 1 < cols.size(); ++i) {
      const double x = cols[i].start + cols[i].width + 0.5;
      path.moveTo(x, outer.top());
      path.lineTo(x, outer.bottom());
    }
    const auto rows = presetGridCells(r.origin.y, r.size.height, p.verticalGrid);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
      const double y = rows[i].start + rows[i].width + 0.5;
      path.moveTo(outer.left(), y);
      path.lineTo(outer.right(), y);
    }
    QColor c = accent;
    c.setAlphaF(0.9);
    painter.setPen(QPen(c, 1));
    painter.drawPath(path);
  } else if (p.xFlag || p.yFlag) {
    const Rect& m = view_.previewScreen().marginRect;
    const double sm = view_.previewScreen().stageManagerMarginDelta;
    auto guide = [](std::int64_t tag, double start, double length) {
      switch (tag) {
        case 1: return start + length / 2;
        case 2: return start + length;
        case 3: return start + length / 3;
        case 4: return start + length / 1.5;
        default: return start;
      }
    };
    QPainterPath path;
    if (p.xFlag) {
      double gx = guide(p.xTag, r.origin.x, r.size.width);
      if (p.xTag == 1 && sm != 0 && m.size.width > 0) gx = roundSingle(gx + sm * r.size.width / m.size.width);
      path.moveTo(gx, r.origin.y);
      path.lineTo(gx, r.maxY());
    }
    if (p.yFlag) {
      const double gy = guide(p.yTag, r.origin.y, r.size.height);
      path.moveTo(r.origin.x, gy);
      path.lineTo(r.maxX(), gy);
    }
    QColor c = accent;
    c.setAlphaF(0.8);
    QPen pen(c, 2);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawPath(path);
  }
  const Rect v = viewRect();
  const QRectF frame(v.origin.x + 0.5, v.origin.y + 0.5, v.size.width - 1, v.size.height - 1);
  if (frame.width() > 0 && frame.height() > 0) {
    QPainterPath path;
    path.addRoundedRect(frame, kViewCornerRadius - 0.5, kViewCornerRadius - 0.5);
    painter.fillPath(path, fill);
    painter.setPen(QPen(outline, 1));
    painter.drawPath(path);
  }
}

void PresetScreenMap::setShape(PresetDragCursor c) {
  cursor_ = c;
  using C = PresetDragCursor;
  Qt::CursorShape shape = Qt::ArrowCursor;
  switch (c) {
    case C::Arrow: shape = Qt::ArrowCursor; break;
    case C::OpenHand: shape = Qt::OpenHandCursor; break;
    case C::ClosedHand: shape = Qt::ClosedHandCursor; break;
    case C::Crosshair: shape = Qt::CrossCursor; break;
    case C::PointingHand: shape = Qt::PointingHandCursor; break;
    // The one-way resize cursors have no shape of their own here; the two-way ones stand in.
    case C::NorthSouth:
    case C::North:
    case C::South: shape = Qt::SizeVerCursor; break;
    case C::EastWest:
    case C::East:
    case C::West: shape = Qt::SizeHorCursor; break;
    case C::NorthWestSouthEast:
    case C::NorthWest:
    case C::SouthEast: shape = Qt::SizeFDiagCursor; break;
    case C::NorthEastSouthWest:
    case C::NorthEast:
    case C::SouthWest: shape = Qt::SizeBDiagCursor; break;
  }
  setCursor(shape);
}

void PresetScreenMap::hover(Point p) {
  if (view_.parameters().modeType == 1) return setShape(PresetDragCursor::Crosshair);
  const Rect v = viewRect();
  const Rect& m = view_.previewScreen().marginRect;
  if (v.size.width <= 0 || v.size.height <= 0 || m.size.width <= 0 || m.size.height <= 0) {
    drag_.dragType = kPresetDragNone;
    return setShape(PresetDragCursor::Arrow);
  }
  const int type = presetDragTypeAt(view_.parameters(), v, p);
  if (!pressed_) drag_.dragType = type;
  setShape(presetHoverCursor(type, view_.previewRect(), m, false));
}

void PresetScreenMap::mousePressEvent(QMouseEvent* event) {
  moved_ = false;
  const Point p{event->position().x(), event->position().y()};
  if (event->button() != Qt::LeftButton || p.x < 0 || p.y < 0 || p.x > width() || p.y > height())
    return QWidget::mousePressEvent(event);
  const PresetParameterSet& params = view_.parameters();
  drag_ = PresetDragStart{};
  drag_.point = p;
  if (params.modeType == 1) {
    const Rect r = mapArea();
    drag_.gridStart = Point{static_cast<double>(presetGridIndex(p.x, r.origin.x, r.size.width, params.horizontalGrid)),
                            static_cast<double>(presetGridIndex(p.y, r.origin.y, r.size.height, params.verticalGrid))};
    pressed_ = true;
    setShape(PresetDragCursor::PointingHand);
  } else {
    const Rect v = viewRect();
    const Rect& m = view_.previewScreen().marginRect;
    if (v.size.width > 0 && v.size.height > 0 && m.size.width > 0 && m.size.height > 0) {
      drag_.dragType = presetDragTypeAt(params, v, p);
      if (drag_.dragType != kPresetDragNone) {
        pressed_ = true;
        drag_.startRect = view_.previewRect();
        grabKeyboard();
        setShape(presetHoverCursor(drag_.dragType, view_.previewRect(), m, true));
      }
    }
  }
  if (!pressed_) QWidget::mousePressEvent(event);
}

void PresetScreenMap::update(Point p, Qt::KeyboardModifiers mods, bool release) {
  last_ = p;
  const PresetDragResult result = presetDragUpdate(view_.parameters(), view_.previewScreen(), mapArea(), drag_, p,
                                                   mods & Qt::ShiftModifier, mods & Qt::AltModifier);
  setShape(result.cursor);
  // Live updates record nothing; the release records the whole drag as one step.
  view_.applyParameters(result.parameters,
                        release ? WOCustomizePresetView::Sender::View : WOCustomizePresetView::Sender::None);
}

void PresetScreenMap::mouseMoveEvent(QMouseEvent* event) {
  const Point p{event->position().x(), event->position().y()};
  if (!pressed_) return hover(p);
  moved_ = true;
  update(p, event->modifiers(), false);
}

void PresetScreenMap::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const Point p{event->position().x(), event->position().y()};
  if (moved_) update(p, event->modifiers(), true);
  pressed_ = false;
  moved_ = false;
  releaseKeyboard();
  if (p.x >= 0 && p.y >= 0 && p.x <= width() && p.y <= height()) hover(p);
  else setShape(PresetDragCursor::Arrow);
}

void PresetScreenMap::leaveEvent(QEvent* event) {
  if (!pressed_) {
    drag_.dragType = kPresetDragNone;
    setShape(PresetDragCursor::Arrow);
  }
  QWidget::leaveEvent(event);
}

void PresetScreenMap::keyPressEvent(QKeyEvent* event) {
  // Shift or Option pressed or let go mid-drag re-applies the drag at once.
  if (pressed_ && moved_ && view_.parameters().modeType != 1 &&
      (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Alt))
    return update(last_, QGuiApplication::queryKeyboardModifiers(), false);
  QWidget::keyPressEvent(event);
}

void PresetScreenMap::keyReleaseEvent(QKeyEvent* event) {
  if (pressed_ && moved_ && view_.parameters().modeType != 1 &&
      (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Alt))
    return update(last_, QGuiApplication::queryKeyboardModifiers(), false);
  QWidget::keyReleaseEvent(event);
}

std::vector<core::TextKey> presetParameterViewTextKeys() {
  return {texts::kSheetAnchors,      texts::kSheetDisplay,  texts::kSheetFields,        texts::kSheetGridCounts,
          texts::kSheetIgnoreMargin, texts::kSheetMode,     texts::kSheetModes,         texts::kSheetTransform,
          texts::kSheetTransforms,   texts::kSheetVariable, texts::kSheetWindowDisplay, texts::kViewPreview,
          texts::kViewQuickX,        texts::kViewQuickY,    texts::kAnchorBottom,       texts::kAnchorCentre,
          texts::kAnchorLeft,        texts::kAnchorRight,   texts::kAnchorThird,        texts::kAnchorTop,
          texts::kAnchorTwoThirds};
}

}  // namespace WindowOperation
