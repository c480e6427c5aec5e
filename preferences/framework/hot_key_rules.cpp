// hot_key_rules.cpp: see hot_key_rules.h.
#include "preferences/framework/hot_key_rules.h"

#include "preferences/framework/shortcut_pane.h"

namespace preferences {

KeepDelayState keepDelayState(const KeepDelayInputs& in, const std::string& hotKeyKeepTooltip,
                              const std::string& turnOnKeep) {
  KeepDelayState s;
  if (in.shortCut && in.hotKey) {
    const auto at = in.hotKey->find("modifierFlags");
    const std::int64_t flags = at == in.hotKey->end() ? 0 : at->second.toInt();
    if (!*in.shortCut) {
      s.keepEnable = false;
    } else if (flags == 0) {
      s.keepEnable = false;
      s.keepTooltip = hotKeyKeepTooltip;
    } else {
      s.keepEnable = true;
    }
  }
  if (in.shortCut && in.keep && s.keepEnable) {
    if (!*in.shortCut) {
      s.delay1Enable = false;
    } else if (!*s.keepEnable) {
      s.delay1Enable = false;
      s.delayTooltip = s.keepTooltip;
    } else if (*in.keep) {
      s.delay1Enable = false;
      s.delayTooltip = turnOnKeep;
    } else {
      s.delay1Enable = true;
    }
  }
  if (in.delay && s.delay1Enable) s.delay2Enable = *in.delay && *s.delay1Enable;
  return s;
}

bool overlayHotKeyCanRecord(std::int32_t keyCode, platform::ModifierFlags flags) {
  if (keyCode == platform::kVK_Return || keyCode == platform::kVK_Escape || keyCode == platform::kVK_ANSI_KeypadEnter)
    return false;
  if ((flags & platform::kModifierShortcutMask) != 0) return true;
  if (keyCode < 0) return false;
  return PShortCutViewController::functionKeyCodeSet().count(keyCode) > 0;
}

}  // namespace preferences
