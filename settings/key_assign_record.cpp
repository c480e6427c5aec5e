#include "settings/key_assign_record.h"

#include <limits>

namespace settings {

using platform::PlistValue;

PlistValue KeyAssignRecord::toPlist() const {
  return PlistValue::dictionary({
      {"keyCode", PlistValue::integer32(keyCode)},
      {"equivalent", PlistValue::string(equivalent)},
      {"string", PlistValue::string(string)},
  });
}

KeyAssignRecord KeyAssignRecord::fromPlist(const PlistValue& value) {
  if (value.kind() != PlistValue::Kind::Dictionary) return unassigned();
  const PlistValue& code = value["keyCode"];
  std::int64_t keyCode = 0;
  if (code.kind() == PlistValue::Kind::Integer) {
    keyCode = code.toInt();
  } else if (code.kind() == PlistValue::Kind::Real && code.toDouble() >= -1.0 && code.toDouble() <= 1.0e9 &&
             code.toDouble() == static_cast<double>(static_cast<std::int64_t>(code.toDouble()))) {
    keyCode = static_cast<std::int64_t>(code.toDouble());
  } else {
    return unassigned();
  }
  if (keyCode < -1 || keyCode > std::numeric_limits<std::int32_t>::max()) return unassigned();
  if (keyCode == -1) return unassigned();
  return KeyAssignRecord{static_cast<std::int32_t>(keyCode), value["equivalent"].toString(),
                         value["string"].toString()};
}

}  // namespace settings
