// recipe_sample_texts.h: the sample feature's texts, looked up in the string table by these keys.
#pragma once

#include "core/localization.h"

namespace recipe_sample::texts {

using core::TextKey;

// The hot key's display name, as the conflict messages and the hot-key lists name it.
inline constexpr TextKey kHotKeyName{
    "Zentile.hotkey.recipeSampleCount_shortCutHotKeyNameForIdentifier_PreferencesController"};

}  // namespace recipe_sample::texts
