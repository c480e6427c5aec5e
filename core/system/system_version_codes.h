// system_version_codes.h: the system-version codes systemVersion() returns (system_version.h) and
// every version test compares against. On X11 the code is always kSystemVersion13.
#pragma once

#include <cstdint>

namespace MyMethod {

enum SystemVersionCode : std::int32_t {
  kSystemVersionUnset = 0,   // before start-up
  kSystemVersion10_13 = 13,  // macOS 10.13 and older
  kSystemVersion10_14 = 14,
  kSystemVersion10_15 = 15,
  kSystemVersion11 = 1100,
  kSystemVersion12 = 1200,
  kSystemVersion13 = 1300,  // macOS 13 and every later release
};

}  // namespace MyMethod
