// system_info.h: facts about the running system and this program that the features branch on.
#pragma once

#include <string>

namespace platform {

struct SystemVersion {
  int major = 13, minor = 0, patch = 0;
  bool operator==(const SystemVersion&) const = default;
};

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;
  virtual SystemVersion systemVersion() const = 0;
  // This program's bundle identifier and bundle path (the folder ending in ".app").
  virtual std::string bundleIdentifier() const = 0;
  virtual std::string bundlePath() const = 0;
  virtual std::string processName() const = 0;
  virtual int processIdentifier() const = 0;
};

}  // namespace platform
