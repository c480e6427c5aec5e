// record_keys.cpp: the names under which the settings application keeps remembered values: one
// for each setting whose line in its family's list is marked remembered(), in key order.
#include "settings/defaults_table_builder.h"
#include "settings/preference_spec.h"

namespace settings::registry_detail {

std::vector<std::string> preferencesRecordKeyNames() { return rememberedRecordKeys(); }

}  // namespace settings::registry_detail
