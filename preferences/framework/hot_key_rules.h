// hot_key_rules.h: the rules the hot-key pages of the overlays that open on a held hot key share
// (the window list's and the desktop windows' basic pages and their alternative hot keys' popovers):
// which of the keep and delay controls may be used, with the tool tip that says why not, and which
// combinations their hot-key recorders take. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/keys.h"
#include "platform/plist_value.h"
#include "preferences/framework/value_transformers.h"

namespace preferences {

// The settings the enable chain reads; a value not delivered yet is nothing.
struct KeepDelayInputs {
  std::optional<bool> shortCut;                     // the hot key's switch
  std::optional<platform::PlistDictionary> hotKey;  // its stored record
  std::optional<bool> keep;                         // keep the list open after the release
  std::optional<bool> delay;                        // show the list after a delay
};

// What the chain derives. Each step is left out (nothing) while one of its inputs is missing.
struct KeepDelayState {
  std::optional<bool> keepEnable;
  std::string keepTooltip;
  std::optional<bool> delay1Enable;  // the delay check box
  std::string delayTooltip;
  std::optional<bool> delay2Enable;  // the delay field and stepper
  bool operator==(const KeepDelayState&) const = default;
};

// The chain: a hot key without modifier keys keeps its overlay open by itself, so the keep box is off
// with `hotKeyKeepTooltip`; the delay box needs the keep box usable and showing on (the keep flag
// off), else it says `turnOnKeep` (the filled "turn on" text naming the keep box); the delay value
// follows the delay box and its switch. A hot key that is off disables all of them.
KeepDelayState keepDelayState(const KeepDelayInputs& in, const std::string& hotKeyKeepTooltip,
                              const std::string& turnOnKeep);

// Whether an overlay's hot key may be `keyCode` with `flags`: Return, Escape and keypad Enter never
// (they act inside the open overlay); any other key with a modifier; alone only F1 to F20.
bool overlayHotKeyCanRecord(std::int32_t keyCode, platform::ModifierFlags flags);

// A check box that is on while its Boolean setting is off, and back.
class NegateBooleanTransformer : public ValueTransformer {
 public:
  std::optional<platform::PlistValue> transformedValue(const platform::PlistValue& value) const override {
    if (!value.isNumber()) return std::nullopt;
    return platform::PlistValue::boolean(!value.toBool());
  }
};

}  // namespace preferences
