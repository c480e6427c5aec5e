// model_interface_resources.h: ModelInterfaceResources, the part of Model that holds what the
// panels share: the monospaced-digit font, the tooltip texts of the list editors' buttons and the
// invisible key panel (a MyPanel4) that takes key status for Zentile.
//
// Threads: made once by Model's constructor and never changed; the texts and the font may be read
// anywhere, the key panel is used on the main thread only.
#pragma once

#include <memory>
#include <string>

#include <QFont>

#include "core/model/own_window.h"

namespace core {

class ModelInterfaceResources {
 public:
  const QFont& monospacedDigitSystemRegularFont() const { return monospacedDigitSystemRegularFont_; }
  const std::string& addAppTooltipString() const { return tooltipStrings_[0]; }
  const std::string& removeAppTooltipString() const { return tooltipStrings_[1]; }
  const std::string& addItemTooltipString() const { return tooltipStrings_[2]; }
  const std::string& removeItemTooltipString() const { return tooltipStrings_[3]; }
  const std::string& itemUpTooltipString() const { return tooltipStrings_[4]; }
  const std::string& itemDownTooltipString() const { return tooltipStrings_[5]; }
  KeyPanel* orvanKeyPanel() const { return orvanKeyPanel_.get(); }

 protected:
  QFont monospacedDigitSystemRegularFont_;
  std::string tooltipStrings_[6];
  std::unique_ptr<KeyPanel> orvanKeyPanel_;
};

}  // namespace core
