#include "features/window_operation/presets/preset_item_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "core/localization.h"
#include "features/window_operation/presets/preset_store.h"
#include "features/window_operation/window_operation_texts.h"
#include "platform/platform.h"
#include "platform/ui_services.h"

namespace WindowOperation {

using platform::PlistDictionary;
using platform::PlistValue;

namespace {

QString sheetText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }
QStringList sheetTexts(const core::TextKey& key) { return sheetText(key).split('|'); }

// The anchor bits of an x or y type, by the anchor menu's order.
constexpr std::int64_t kSheetAnchorBits[] = {0, 4, 8, 16, 32};

std::int64_t sheetInt(const PlistDictionary& d, const char* key, std::int64_t fallback = 0) {
  const auto it = d.find(key);
  return it == d.end() || !it->second.isNumber() ? fallback : it->second.toInt(fallback);
}

const char* const kSheetTypeKeys[] = {"xType", "yType", "widthType", "heightType"};
const char* const kSheetValueKeys[] = {"xValue", "yValue", "widthValue", "heightValue"};
const char* const kSheetCellKeys[] = {"xGrid", "yGrid", "widthGrid", "heightGrid"};

}  // namespace

PresetItemSheet::PresetItemSheet(QWidget* parent) : QDialog(parent) {
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  editLabel_ = new QLabel(sheetText(texts::kSheetEditLabel), this);
  layout->addWidget(editLabel_);

  // Created in the order Tab walks them: title, all applications, the recorder, its switch.
  auto* form = new QFormLayout();
  auto* titleRow = new QHBoxLayout();
  title_ = new QLineEdit(this);
  titleRow->addWidget(title_, 1);
  auto* addTitle = new QToolButton(this);
  addTitle->setText(QStringLiteral("+"));
  addTitle->setPopupMode(QToolButton::InstantPopup);
  addTitle->setFocusPolicy(Qt::NoFocus);
  auto* titleMenu = new QMenu(addTitle);
  QAction* windowTitleItem = titleMenu->addAction(sheetText(texts::kTitleWindowTitle));
  connect(windowTitleItem, &QAction::triggered, this, [this] {
    if (windowTitle) insertTitle(windowTitle());
  });
  addTitle->setMenu(titleMenu);
  titleRow->addWidget(addTitle);
  form->addRow(sheetText(texts::kSheetTitle), titleRow);
  all_ = new QCheckBox(sheetText(texts::kSheetAll), this);
  form->addRow(QString(), all_);
  auto* hotKeyRow = new QHBoxLayout();
  recorder_ = new ui::ShortcutRecorder(this);
  recorder_->setDelegate(this);
  shortcut_ = new QCheckBox(sheetText(texts::kSheetHotKey), this);
  hotKeyRow->addWidget(shortcut_);
  hotKeyRow->addWidget(recorder_, 1);
  form->addRow(QString(), hotKeyRow);
  mode_ = new QComboBox(this);
  mode_->addItems(sheetTexts(texts::kSheetModes));
  form->addRow(sheetText(texts::kSheetMode), mode_);
  layout->addLayout(form);

  pages_ = new QStackedWidget(this);
  auto* valuePage = new QWidget(pages_);
  auto* valueGrid = new QGridLayout(valuePage);
  auto* gridPage = new QWidget(pages_);
  auto* cellGrid = new QGridLayout(gridPage);
  const QStringList names = sheetTexts(texts::kSheetFields);
  const QStringList anchors = sheetTexts(texts::kSheetAnchors);
  for (int i = 0; i < 4; ++i) {
    Field& f = fields_[static_cast<std::size_t>(i)];
    f.set = new QCheckBox(names.value(i), valuePage);
    f.value = new WOCustomizePresetTextField(valuePage);
    f.value->setRange(0, 10000);
    f.value->setDecimals(2);
    f.value->setMyDelegate(this);
    f.unit = new QComboBox(valuePage);
    f.unit->addItems({QStringLiteral("px"), QStringLiteral("%")});
    connect(f.unit, &QComboBox::currentIndexChanged, this,
            [value = f.value](int index) { value->cell().setUnitTag(index == 1 ? 1 : 0); });
    valueGrid->addWidget(f.set, i, 0);
    valueGrid->addWidget(f.value, i, 1);
    valueGrid->addWidget(f.unit, i, 2);
    if (i < 2) {
      f.anchor = new QComboBox(valuePage);
      f.anchor->addItems(anchors);
      valueGrid->addWidget(f.anchor, i, 3);
    }
    f.cell = new QSpinBox(gridPage);
    f.cell->setRange(1, 10);
    cellGrid->addWidget(new QLabel(names.value(i), gridPage), i, 0);
    cellGrid->addWidget(f.cell, i, 1);
  }
  const QStringList counts = sheetTexts(texts::kSheetGridCounts);
  columns_ = new QSpinBox(gridPage);
  rows_ = new QSpinBox(gridPage);
  for (QSpinBox* count : {columns_, rows_}) count->setRange(1, 10);
  cellGrid->addWidget(new QLabel(counts.value(0), gridPage), 0, 2);
  cellGrid->addWidget(columns_, 0, 3);
  cellGrid->addWidget(new QLabel(counts.value(1), gridPage), 1, 2);
  cellGrid->addWidget(rows_, 1, 3);
  pages_->addWidget(valuePage);
  pages_->addWidget(gridPage);
  connect(mode_, &QComboBox::currentIndexChanged, pages_, &QStackedWidget::setCurrentIndex);
  layout->addWidget(pages_);

  auto* common = new QFormLayout();
  display_ = new QSpinBox(this);
  display_->setRange(0, 16);
  display_->setSpecialValueText(sheetText(texts::kSheetWindowDisplay));
  common->addRow(sheetText(texts::kSheetDisplay), display_);
  transform_ = new QComboBox(this);
  transform_->addItems(sheetTexts(texts::kSheetTransforms));
  common->addRow(sheetText(texts::kSheetTransform), transform_);
  variable_ = new QCheckBox(sheetText(texts::kSheetVariable), this);
  ignoreMargin_ = new QCheckBox(sheetText(texts::kSheetIgnoreMargin), this);
  common->addRow(QString(), variable_);
  common->addRow(QString(), ignoreMargin_);
  layout->addLayout(common);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  cancel_ = new QPushButton(sheetText(texts::kCancel), this);
  ok_ = new QPushButton(sheetText(texts::kOK), this);
  ok_->setDefault(true);
  buttons->addWidget(cancel_);
  buttons->addWidget(ok_);
  layout->addLayout(buttons);
  setTabOrder(title_, all_);
  setTabOrder(all_, recorder_);
  setTabOrder(recorder_, shortcut_);
  setTabOrder(shortcut_, mode_);

  connect(title_, &QLineEdit::textChanged, this, [this] { updateOK(); });
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (finished) finished(true);
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (finished) finished(false);
  });
}

void PresetItemSheet::reject() {
  // Escape and the window's close button discard, as Cancel does.
  if (finished) finished(false);
}

void PresetItemSheet::load(bool editing, const std::string& title, bool all, bool shortcut,
                           const std::optional<PlistValue>& hotkey, const PlistDictionary& fields) {
  editing_ = editing;
  editLabel_->setVisible(editing);
  title_->setText(QString::fromStdString(title));
  all_->setChecked(all);
  shortcut_->setChecked(shortcut);
  recorder_->setValue(hotkey && hotkey->kind() == PlistValue::Kind::Dictionary
                          ? ui::ShortcutValue::fromPlist(hotkey->toDictionary())
                          : ui::ShortcutValue{});
  mode_->setCurrentIndex(sheetInt(fields, "modeType") == 1 ? 1 : 0);
  pages_->setCurrentIndex(mode_->currentIndex());
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    Field& f = fields_[i];
    const std::int64_t type = sheetInt(fields, kSheetTypeKeys[i]);
    f.set->setChecked(type & 1);
    f.unit->setCurrentIndex((type & 2) ? 1 : 0);
    const auto value = fields.find(kSheetValueKeys[i]);
    f.initial = value == fields.end() ? 0.0 : value->second.toDouble();
    f.value->setValue(f.initial);
    f.value->cell().setUnitTag((type & 2) ? 1 : 0);
    if (f.anchor) {
      int anchor = 0;
      for (int a = 1; a < 5; ++a)
        if (type & kSheetAnchorBits[a]) anchor = a;
      f.anchor->setCurrentIndex(anchor);
    }
    f.cell->setValue(static_cast<int>(sheetInt(fields, kSheetCellKeys[i], 1)));
  }
  columns_->setValue(static_cast<int>(sheetInt(fields, "horizontalGrid", 1)));
  rows_->setValue(static_cast<int>(sheetInt(fields, "verticalGrid", 1)));
  display_->setValue(static_cast<int>(sheetInt(fields, "displayNumber")));
  transform_->setCurrentIndex(static_cast<int>(std::clamp<std::int64_t>(sheetInt(fields, "transformType"), 0, 2)));
  const auto variable = fields.find("variableType");
  variable_->setChecked(variable == fields.end() || variable->second.toBool());
  const auto ignore = fields.find("ignoreMargin");
  ignoreMargin_->setChecked(ignore != fields.end() && ignore->second.toBool());
  updateOK();
  title_->selectAll();
  title_->setFocus(Qt::OtherFocusReason);
}

std::string PresetItemSheet::title() const { return title_->text().toStdString(); }
bool PresetItemSheet::allFlag() const { return all_->isChecked(); }
// A switch without a recorded key is off.
bool PresetItemSheet::shortcutFlag() const { return shortcut_->isChecked() && !recorder_->value().isEmpty(); }

std::optional<PlistValue> PresetItemSheet::hotkey() const {
  if (recorder_->value().isEmpty()) return std::nullopt;
  return PlistValue::dictionary(recorder_->value().toPlist());
}

PlistDictionary PresetItemSheet::fields() const {
  PlistDictionary d;
  d["modeType"] = PlistValue::integer(mode_->currentIndex() == 1 ? 1 : 0);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const Field& f = fields_[i];
    std::int64_t type = (f.set->isChecked() ? 1 : 0) | (f.unit->currentIndex() == 1 ? 2 : 0);
    if (f.anchor) type |= kSheetAnchorBits[std::clamp(f.anchor->currentIndex(), 0, 4)];
    d[kSheetTypeKeys[i]] = PlistValue::integer(type);
    d[kSheetValueKeys[i]] = PlistValue::real(static_cast<double>(static_cast<float>(f.value->value())));
    d[kSheetCellKeys[i]] = PlistValue::integer(f.cell->value());
  }
  d["horizontalGrid"] = PlistValue::integer(columns_->value());
  d["verticalGrid"] = PlistValue::integer(rows_->value());
  d["displayNumber"] = PlistValue::integer(display_->value());
  d["transformType"] = PlistValue::integer(transform_->currentIndex());
  d["variableType"] = PlistValue::boolean(variable_->isChecked());
  d["ignoreMargin"] = PlistValue::boolean(ignoreMargin_->isChecked());
  return d;
}

std::optional<bool> PresetItemSheet::shortcutRecorderCanRecord(ui::ShortcutRecorder&, std::int32_t keyCode,
                                                               platform::ModifierFlags flags) {
  if (!canRecord) return std::nullopt;
  return canRecord(keyCode, flags);
}

void PresetItemSheet::shortcutRecorderDidEndRecording(ui::ShortcutRecorder& recorder) {
  // A key just recorded switches the hot key on; one cleared switches it off.
  if (!recorder.lastRecordingCancelled()) shortcut_->setChecked(!recorder.value().isEmpty());
}

PresetItemSheet::Field* PresetItemSheet::fieldOf(const WOCustomizePresetTextField& value) {
  for (Field& f : fields_)
    if (f.value == &value) return &f;
  return nullptr;
}

void PresetItemSheet::changeParameter(WOCustomizePresetTextField& field) {
  Field* f = fieldOf(field);
  if (f && field.restoreInitialFlag()) f->value->setValue(f->initial);
}

std::optional<std::string> PresetItemSheet::initialString(WOCustomizePresetTextField& field) {
  const Field* f = fieldOf(field);
  if (!f) return std::nullopt;
  return field.textFromValue(f->initial).toStdString();
}

void PresetItemSheet::updateOK() { ok_->setEnabled(!title_->text().isEmpty()); }

void PresetItemSheet::insertTitle(const std::string& text) {
  if (text.empty()) return;
  // Replaces the selection, or goes behind the text.
  if (!title_->hasSelectedText()) title_->end(false);
  title_->insert(QString::fromStdString(text));
  updateOK();
}

}  // namespace WindowOperation
