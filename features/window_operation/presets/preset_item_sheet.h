// preset_item_sheet.h: the single-preset sheet of the preset editor — the title with its ready-made
// texts (the window title, the parameters' summary), whether the preset serves all applications,
// its hot key, and the parameter editor view. It shows the preset fields of a row and hands them
// back; what OK and Cancel do is the editor's. Main thread.
#pragma once

#include <QDialog>

class QAction;

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "features/window_operation/preset_view/preset_parameter_view.h"
#include "platform/keys.h"
#include "platform/plist_value.h"
#include "ui/shortcut_recorder.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace WindowOperation {

class PresetItemSheet : public QDialog, private ui::ShortcutRecorderDelegate {
 public:
  explicit PresetItemSheet(QWidget* parent);

  // Shows `fields` (a row's preset fields) with the title, the two switches and the hot key; the
  // parameter view's window context is set first.
  void load(bool editing, const std::string& title, bool all, bool shortcut,
            const std::optional<platform::PlistValue>& hotkey, const platform::PlistDictionary& fields);
  bool editing() const { return editing_; }
  std::string title() const;
  bool allFlag() const;
  bool shortcutFlag() const;
  std::optional<platform::PlistValue> hotkey() const;
  // The preset fields as set (the number being typed committed): modes, types with their set,
  // percent and anchor bits, values (single precision), grid cells and counts, display number.
  platform::PlistDictionary fields() const;

  // The editor's answers: whether a combination may be recorded; OK (true) or Cancel (false);
  // the window title the title menu inserts.
  std::function<bool(std::int32_t keyCode, platform::ModifierFlags flags)> canRecord;
  std::function<void(bool ok)> finished;
  std::function<std::string()> windowTitle;
  // The sheet stopped being the key window while its live preview was on (now switched off).
  std::function<void()> previewEndedByResignKey;
  // Asked before the sheet's own answers while its recorder records (the hint, a taken
  // combination's reason and offer); not owned.
  void setRecorderChecks(ui::ShortcutRecorderDelegate* checks) { checks_ = checks; }

  QLineEdit* titleField() const { return title_; }
  QCheckBox* allCheckBox() const { return all_; }
  ui::ShortcutRecorder* recorder() const { return recorder_; }
  QCheckBox* shortcutCheckBox() const { return shortcut_; }
  // Shown while a row is edited, hidden for a new preset.
  QLabel* editLabel() const { return editLabel_; }
  QPushButton* okButton() const { return ok_; }
  WOCustomizePresetView* parameterView() const { return view_; }
  // The title menu's two items: the parameters' summary, the window title.
  QAction* titleParametersItem() const { return titleParameters_; }
  QAction* titleWindowItem() const { return titleWindow_; }

  void reject() override;

 protected:
  bool event(QEvent* event) override;

 private:
  bool shortcutRecorderShouldBeginRecording(ui::ShortcutRecorder& recorder) override;
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder&, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;
  void shortcutRecorderDidEndRecording(ui::ShortcutRecorder&) override;
  void updateOK();
  void insertTitle(const std::string& text);

  bool editing_ = false;
  ui::ShortcutRecorderDelegate* checks_ = nullptr;
  QLabel* editLabel_ = nullptr;
  QLineEdit* title_ = nullptr;
  QCheckBox* all_ = nullptr;
  ui::ShortcutRecorder* recorder_ = nullptr;
  QCheckBox* shortcut_ = nullptr;
  WOCustomizePresetView* view_ = nullptr;
  QAction *titleParameters_ = nullptr, *titleWindow_ = nullptr;
  QPushButton *ok_ = nullptr, *cancel_ = nullptr;
};

}  // namespace WindowOperation
