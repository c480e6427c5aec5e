// keep_delay_chain.h: the live side of the keep and delay chain of `hot_key_rules.h` that the
// overlays' hot-key pages and their alternative hot keys' popovers share: it follows the hot key's
// switch, record, keep and delay settings and sets the keep box, the delay box and the delay value
// from them. Beside it the text of an alternative hot key that its page shows next to its button.
// Main thread.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.h"
#include "platform/settings_store/settings_store.h"
#include "preferences/framework/hot_key_rules.h"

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

}  // namespace preferences
