#include "features/window_operation/presets/preset_item_sheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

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
  titleParameters_ = titleMenu->addAction(sheetText(texts::kTitleParameters));
  connect(titleParameters_, &QAction::triggered, this, [this] { insertTitle(view_->titleString()); });
  titleWindow_ = titleMenu->addAction(sheetText(texts::kTitleWindowTitle));
  connect(titleWindow_, &QAction::triggered, this, [this] {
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
  layout->addLayout(form);
  view_ = new WOCustomizePresetView(this);
  layout->addWidget(view_, 1);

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

bool PresetItemSheet::event(QEvent* event) {
  // Another window taking the keys ends the live preview; the sheet's own pop-ups do not.
  if (event->type() == QEvent::WindowDeactivate && !QApplication::activePopupWidget() &&
      view_->previewButton()->isChecked()) {
    view_->previewButton()->setChecked(false);
    if (previewEndedByResignKey) previewEndedByResignKey();
  }
  return QDialog::event(event);
}

void PresetItemSheet::load(bool editing, const std::string& title, bool all, bool shortcut,
                           const std::optional<PlistValue>& hotkey, const PlistDictionary& fields) {
  editing_ = editing;
  setWindowTitle(sheetText(editing ? texts::kSheetEditTitle : texts::kSheetNewTitle));
  editLabel_->setVisible(editing);
  title_->setText(QString::fromStdString(title));
  all_->setChecked(all);
  shortcut_->setChecked(shortcut);
  recorder_->setValue(hotkey && hotkey->kind() == PlistValue::Kind::Dictionary
                          ? ui::ShortcutValue::fromPlist(hotkey->toDictionary())
                          : ui::ShortcutValue{});
  view_->updateParameters(presetParametersFromFields(fields));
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
  view_->updateFirstResponder();
  return presetFieldsFromParameters(view_->parameters());
}

bool PresetItemSheet::shortcutRecorderShouldBeginRecording(ui::ShortcutRecorder& recorder) {
  return !checks_ || checks_->shortcutRecorderShouldBeginRecording(recorder);
}

std::optional<bool> PresetItemSheet::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                               platform::ModifierFlags flags) {
  // The checks' answer stands when they give one (a refusal has told the user why in the in-use
  // popover); without an objection the sheet's own rule decides.
  if (checks_) {
    if (const std::optional<bool> checked = checks_->shortcutRecorderCanRecord(recorder, keyCode, flags))
      return checked;
  }
  if (!canRecord) return std::nullopt;
  return canRecord(keyCode, flags);
}

void PresetItemSheet::shortcutRecorderDidEndRecording(ui::ShortcutRecorder& recorder) {
  if (checks_) checks_->shortcutRecorderDidEndRecording(recorder);
  // A key just recorded switches the hot key on; one cleared switches it off.
  if (!recorder.lastRecordingCancelled()) shortcut_->setChecked(!recorder.value().isEmpty());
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
