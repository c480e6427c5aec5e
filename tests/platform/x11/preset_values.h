// preset_values.h: window presets as Zentile's settings file keeps them, for the end-to-end tests
// that give Zentile one.
#pragma once

#include <string>

#include "platform/settings_store/plist_json.h"

namespace zentile_test {

// The left or right half of the work area (anchored at its far edge), its whole height.
inline platform::PlistDictionary halfPreset(const std::string& title, bool right) {
  using platform::PlistValue;
  return {{"title", PlistValue::string(title)},
          {"modeType", PlistValue::integer(0)},
          {"xType", PlistValue::integer(right ? 1 | 8 : 1)},
          {"yType", PlistValue::integer(1)},
          {"xValue", PlistValue::real(0)},
          {"yValue", PlistValue::real(0)},
          {"widthType", PlistValue::integer(3)},
          {"widthValue", PlistValue::real(50)},
          {"heightType", PlistValue::integer(3)},
          {"heightValue", PlistValue::real(100)}};
}

}  // namespace zentile_test
