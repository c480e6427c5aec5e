// menu_item_key_equivalent.h: the part of a menu item that PreferencesController keeps in step with
// the settings: its key equivalent and the modifier mask shown with it. The window list's and the
// desktop-windows overlay's menus own one per item and hand it to the settings object, which refers
// to it weakly; the menu reads it when it builds or shows the item. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/keys.h"

namespace settings {

class MenuItemKeyEquivalent {
 public:
  const std::string& keyEquivalent() const { return keyEquivalent_; }
  platform::ModifierFlags keyEquivalentModifierMask() const { return mask_; }

  void setKeyEquivalent(std::string key) {
    keyEquivalent_ = std::move(key);
    ++changes_;
  }
  void setKeyEquivalentModifierMask(platform::ModifierFlags mask) {
    mask_ = mask;
    ++changes_;
  }

  // How many times either was set, so a menu can tell that it must redraw the item.
  std::uint64_t changeCount() const { return changes_; }

 private:
  std::string keyEquivalent_;
  platform::ModifierFlags mask_ = 0;
  std::uint64_t changes_ = 0;
};

}  // namespace settings
