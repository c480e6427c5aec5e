// keep_delay_chain.h: the live side of the keep and delay chain of `hot_key_rules.h` that the
// overlays' hot-key pages and their alternative hot keys' popovers share: it follows the hot key's
// switch, record, keep and delay settings and sets the keep box, the delay box and the delay value
// from them. Beside it the text of an alternative hot key that its page shows next to its button.
// Main thread.
#pragma once

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.h"
#include "platform/settings_store/settings_store.h"
#include "preferences/framework/hot_key_rules.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/shortcut_pane.h"

namespace preferences {

class KeepDelayChain {
 public:
  // The settings the chain follows, in the order it subscribes to them.
  struct Keys {
    std::string shortCut;
    std::string hotKey;
    std::string keep;
    std::string delay;
  };
  // The controls it sets and the texts of their tool tips: `keepTooltip` for a hot key that keeps
  // its overlay open by itself, `turnOnFormat` filled with the keep box's title.
  struct Controls {
    QCheckBox* keep = nullptr;
    QCheckBox* delay = nullptr;
    QWidget* delayValue = nullptr;
    core::TextKey keepTooltip;
    core::TextKey turnOnFormat;
  };

  KeepDelayChain();
  KeepDelayChain(const KeepDelayChain&) = delete;
  KeepDelayChain& operator=(const KeepDelayChain&) = delete;

  // Starts following `keys` in `store`; the chain completes once all four came.
  void follow(platform::SettingsStore& store, const Keys& keys, const Controls& controls);
  const KeepDelayState& state() const;

  // Follows an alternative hot key's switch and record and shows its text in `field` (nothing while
  // it is off or has no key); the field is left alone until both came.
  void followHotKeyText(platform::SettingsStore& store, const std::string& shortCutKey, const std::string& hotKeyKey,
                        QLabel* field);

 private:
  struct Chain;
  struct HotKeyText;
  std::shared_ptr<Chain> chain_;
  std::vector<std::shared_ptr<HotKeyText>> texts_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

// The first three rows of an overlay's hot-key group: the switch and the recorder, the keep box
// (on while the keep setting is off), the delay box and its value.
struct HotKeyRowsNames {
  std::string recorderName;  // the recorder's object name
  std::string hotKey;        // its hot key's catalogue row (identifier, record and switch)
  std::string boxPrefix;     // the boxes' object names before "ShortCut", "Keep" and "Delay"
  std::string stepperName;   // the delay value's object name
  std::string keepKey;
  std::string delayKey;
  std::string delayValueKey;
  std::string recordKey;  // the delay value's remembered entry
  QString shortCutTitle;
  QString keepTitle;
  QString delayTitle;
  Qt::Alignment recorderAlignment;
};
struct HotKeyRows {
  PShortCutCheckBox* shortCut = nullptr;
  ui::ShortcutRecorder* recorder = nullptr;
  QCheckBox* keep = nullptr;
  QCheckBox* delay = nullptr;
  PStepper* delayValue = nullptr;
};
// Adds them to rows 0 to 2 of `grid` (the layout of `parent`), bound to the page's settings.
HotKeyRows addHotKeyRows(PShortCutViewController& page, QGridLayout* grid, QWidget* parent,
                         const HotKeyRowsNames& names);

}  // namespace preferences
