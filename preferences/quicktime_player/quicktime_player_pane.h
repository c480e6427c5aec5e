// quicktime_player_pane.h: the QuickTime Player section, a single page whose hot keys Zentile
// registers: skipping backward and forward, each with its hot key and skip length of 5, 10, 15, 30
// or 60 seconds stored as the index 0 to 4; a combination the other direction holds is refused
// with the offer to release it there. The recording exchange with Zentile is the hot-key pane
// base's.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/shortcut_pane.h"

namespace preferences {

class PQuickTimePlayerViewController : public PShortCutViewController {
  Q_OBJECT

 public:
  explicit PQuickTimePlayerViewController(QString title, QWidget* parent = nullptr);
  QString quickTimePlayerDescriptionString;
  PShortCutCheckBox* checkQuickTimePlayerBackwardShortCut = nullptr;
  PShortCutCheckBox* checkQuickTimePlayerForwardShortCut = nullptr;
  ui::ShortcutRecorder* quickTimePlayerBackwardHotKey = nullptr;
  ui::ShortcutRecorder* quickTimePlayerForwardHotKey = nullptr;
  PSlider* quickTimePlayerBackwardSeekTimeSlider = nullptr;
  PSlider* quickTimePlayerForwardSeekTimeSlider = nullptr;
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;

 private:
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> seekShown_;
};

}  // namespace preferences
