// preset_item_sheet.h: the single-preset sheet of the preset editor — the title with its ready-made
// window title, whether the preset serves all applications, its hot key, and the parameter fields
// of value and grid mode. It shows the preset fields of a row and hands them back; what OK and
// Cancel do is the editor's. Main thread.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "features/window_operation/presets/preset_parameter_controls.h"
#include "platform/keys.h"
#include "platform/plist_value.h"
#include "ui/shortcut_recorder.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace WindowOperation {

class PresetItemSheet : public QDialog,
                        private ui::ShortcutRecorderDelegate,
                        private WOCustomizePresetTextFieldDelegate {
 public:
  explicit PresetItemSheet(QWidget* parent);

  // Shows `fields` (a row's preset fields) with the title, the two switches and the hot key.
  void load(bool editing, const std::string& title, bool all, bool shortcut,
            const std::optional<platform::PlistValue>& hotkey, const platform::PlistDictionary& fields);
  bool editing() const { return editing_; }
  std::string title() const;
  bool allFlag() const;
  bool shortcutFlag() const;
  std::optional<platform::PlistValue> hotkey() const;
  // The preset fields as set: modes, types with their set, percent and anchor bits, values (single
  // precision), grid cells and counts, display number.
  platform::PlistDictionary fields() const;

  // The editor's answers: whether a combination may be recorded; OK (true) or Cancel (false);
  // the window title the title menu inserts.
  std::function<bool(std::int32_t keyCode, platform::ModifierFlags flags)> canRecord;
  std::function<void(bool ok)> finished;
  std::function<std::string()> windowTitle;

  QLineEdit* titleField() const { return title_; }
  QCheckBox* allCheckBox() const { return all_; }
  ui::ShortcutRecorder* recorder() const { return recorder_; }
  QPushButton* okButton() const { return ok_; }
  // The value field of x, y, width or height (0-3) and its unit menu.
  WOCustomizePresetTextField* valueField(int i) const { return fields_[static_cast<std::size_t>(i)].value; }
  QComboBox* unitMenu(int i) const { return fields_[static_cast<std::size_t>(i)].unit; }

  void reject() override;

 private:
  struct Field {
    QCheckBox* set = nullptr;
    WOCustomizePresetTextField* value = nullptr;
    double initial = 0;  // the value the sheet opened with
    QComboBox* unit = nullptr;
    QComboBox* anchor = nullptr;  // x and y only
    QSpinBox* cell = nullptr;
  };
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder&, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;
  void shortcutRecorderDidEndRecording(ui::ShortcutRecorder&) override;
  void changeParameter(WOCustomizePresetTextField& field) override;
  std::optional<std::string> initialString(WOCustomizePresetTextField& field) override;
  Field* fieldOf(const WOCustomizePresetTextField& value);
  void updateOK();
  void insertTitle(const std::string& text);

  bool editing_ = false;
  QLabel* editLabel_ = nullptr;
  QLineEdit* title_ = nullptr;
  QCheckBox* all_ = nullptr;
  ui::ShortcutRecorder* recorder_ = nullptr;
  QCheckBox* shortcut_ = nullptr;
  QComboBox* mode_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  std::array<Field, 4> fields_;
  QSpinBox *columns_ = nullptr, *rows_ = nullptr, *display_ = nullptr;
  QComboBox* transform_ = nullptr;
  QCheckBox *variable_ = nullptr, *ignoreMargin_ = nullptr;
  QPushButton *ok_ = nullptr, *cancel_ = nullptr;
};

}  // namespace WindowOperation
