// alternative_hot_key.h: the editor of one of an overlay's two alternative hot keys, shown in a
// popover from its basic page: the hot key with its switch, keep and delay (with the basic page's
// enable chain) and its own selection at opening. The window list and the desktop windows grid
// name their settings differently but share this part; each adds its own rows (the list conditions,
// the window filter) below it. Every key is composed with the hot key's number. Main thread.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/localization.h"
#include "preferences/framework/hot_key_rules.h"
#include "preferences/framework/keep_delay_chain.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/shortcut_pane.h"
#include "preferences/framework/worked_in_popover.h"

namespace preferences {

// What one overlay's alternative hot keys are called.
struct AlternativeHotKeyNames {
  // The view controller's class name.
  std::string className;
  // Composed with the number into the settings' middle part: "WindowListAlt" gives
  // "FlagWindowListAlt1Keep", "WindowListAlt1Delay", ...
  std::string prefix;
  // The recorder's name, composed likewise: "windowListAlt" gives "windowListAlt1HotKey" and the
  // identifier "Zentile.hotkey.windowListAlt1".
  std::string recorderName;
  // The switch's title (followed by the number), the keep, delay and selection boxes' titles.
  QString shortCutTitle;
  QString keepTitle;
  QString delayTitle;
  QString selectItemTitle;
  // The selection pop-up's entries: title and tag.
  std::vector<std::pair<QString, int>> selectItems;
  // The keep box's tool tip, and the format telling to turn an option on (with its title).
  core::TextKey keepTooltip;
  core::TextKey turnOnFormat;
};

class PAlternativeHotKeyViewController : public PShortCutViewController {
  Q_OBJECT

 public:
  int altType() const { return altType_; }

  // The derived state of the keep and delay controls.
  const KeepDelayState& keepDelay() const { return chain_.state(); }

  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;
  // The settings application or its window lost the keyboard: the recorder lets it go.
  void leaveWindow();

 protected:
  // `altType`: 1 or 2. Builds the rows 0 to 3 (switch and recorder, keep, delay, selection).
  PAlternativeHotKeyViewController(const AlternativeHotKeyNames& names, int altType, QWidget* parent);

  // The page's own rows go below the shared ones, from `firstOwnRow()` on; then `finish()`.
  QGridLayout* grid() const { return grid_; }
  QWidget* hotKeyView() const { return hotKeyView_; }
  static constexpr int firstOwnRow() { return 4; }
  // Lays the page out whole and starts following the settings of the enable chain.
  void finish();

  // The settings' middle part with the number: "WindowListAlt1".
  const std::string& alt() const { return alt_; }

  PShortCutCheckBox* shortCutBox_ = nullptr;
  ui::ShortcutRecorder* recorder_ = nullptr;
  QCheckBox* keepBox_ = nullptr;
  QCheckBox* delayBox_ = nullptr;
  PStepper* delayStepper_ = nullptr;
  QCheckBox* selectItemBox_ = nullptr;
  QComboBox* selectItemPopUp_ = nullptr;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;

 private:
  int altType_;
  std::string alt_;
  std::string hotKeyKey_;
  std::string switchKey_;
  core::TextKey keepTooltip_;
  core::TextKey turnOnFormat_;
  QWidget* hotKeyView_ = nullptr;
  QGridLayout* grid_ = nullptr;
  KeepDelayChain chain_;
};

// The two alternative hot keys' popovers of a basic page, at most one open at a time; deleted with
// it.
class AlternativeHotKeyPopovers {
 public:
  // `owner`: the page, which the popovers' connections live with.
  explicit AlternativeHotKeyPopovers(QObject* owner) : owner_(owner) {}
  AlternativeHotKeyPopovers(const AlternativeHotKeyPopovers&) = delete;
  AlternativeHotKeyPopovers& operator=(const AlternativeHotKeyPopovers&) = delete;
  ~AlternativeHotKeyPopovers();

  // Adds the rows 3 to 5 of the page's hot-key grid: `title`, then each hot key's button (titled by
  // `buttonFormat` with its number) with its text beside it, named "<name>1HotKeyButton" and
  // "<name>1HotKeyTextField" ("<name>2..."); a click on a button calls `clicked` with its number.
  void addButtons(QGridLayout* grid, QWidget* parent, const QString& title, const core::TextKey& buttonFormat,
                  const QString& name, QPushButton* (&buttons)[2], QLabel* (&texts)[2],
                  const std::function<void(int)>& clicked);

  // The popover of `altType` (1 or 2) while it exists.
  PWorkedInPopover* popover(int altType) const;
  // The action of `altType`'s button `sender`: while it is on, closes the other popover and opens a
  // new one from `make` (its content set) below it, its left edge a little left of `firstButton`'s
  // (both popovers line up); while it is off, closes `altType`'s.
  void show(int altType, QPushButton* sender, const QPushButton* firstButton,
            const std::function<PWorkedInPopover*()>& make);
  // Editing inside ends first; a popover not shown yet is just dropped.
  void close(int altType, bool noAnimation);

 private:
  QObject* owner_;
  QPointer<PWorkedInPopover> popovers_[2];
};

}  // namespace preferences
