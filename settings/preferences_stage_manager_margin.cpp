// The Stage Manager margin family's keys with their kinds and fallbacks, in the order of PreferenceKey.
// tests/settings/preferences_registry_test.cpp keeps this table true (every key once, its kind and
// fallback against the registered default). A fallback is the literal the getter falls back to when the
// store has no value, not a look-up of the registered default.
#include "settings/preference_spec.h"

namespace settings {

extern const PreferenceSpec kStageManagerMarginPreferenceSpecs[];
const PreferenceSpec kStageManagerMarginPreferenceSpecs[] = {
    flag("FlagWindowOperationStageManagerMargin", true).before13Value(false),
    integer("TagWindowOperationStageManagerMargin", 1).before13Value(10),
    integer("TagWindowOperationStageManagerMarginWidth", 0).before13Value(0),
    real("WindowOperationStageManagerMarginWidth", 200.0).within(0, 350).before13Value(0.0),
    flag("FlagWindowOperationStageManagerMarginDisplay", false).before13Value(false),
    flag("FlagWindowOperationStageManagerMarginNot", true).before13Value(false),
    flag("FlagWindowOperationStageManagerMarginFixCenter", true).before13Value(false),
    list("WindowOperationStageManagerMarginDisplayList").eager(),
};

static_assert(sizeof(kStageManagerMarginPreferenceSpecs) / sizeof(kStageManagerMarginPreferenceSpecs[0]) == 8);

}  // namespace settings
