// registry_facts.h: the few facts of the running system that some registered defaults depend on,
// sampled once when the registry first builds its tables. The tables are pure functions of these
// facts, so a test can build them for either side of a version boundary or with and without the
// Finder; gatherRegistryFacts() reads them from the platform.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/system_info.h"

namespace settings {

// Earlier bundle identifiers the two programs still recognise themselves by.
inline constexpr const char* kFormerZentileIdentifier = "net.zentile.Zentile";
inline constexpr const char* kFormerPreferencesIdentifier = "net.zentile.ZentilePreferences";

// The one file whose existence a default depends on, and only before macOS 10.15.
inline constexpr const char* kITunesPath = "/Applications/iTunes.app";

struct RegistryFacts {
  platform::SystemVersion systemVersion;
  // Bundle path of the first running application with the identifier "com.apple.finder"; none on
  // a desktop without a Finder.
  std::optional<std::string> finderBundlePath;
  // Asked only for systems before 10.15; empty means no file exists.
  std::function<bool(const std::string& path)> fileExists;
  // The running program's bundle identifier and bundle path (the folder ending in ".app").
  std::string bundleIdentifier;
  std::string bundlePath;
  // The user's home folder, abbreviated to "~" in every stored path.
  std::string homeFolder;

  // Compares the running system's major, minor and patch numbers.
  bool systemIsAtLeast(int major, int minor, int patch) const;
};

// The facts of the running process, read from the installed platform backend; the file check is
// answered at once (before 10.15 only), so the facts hold no reference to the backend. Without a backend
// (a bare tool) the system counts as macOS 13.0 with no Finder, no files and no known identifier.
RegistryFacts gatherRegistryFacts();

// The Finder's bundle path with the home folder abbreviated, or the empty string without a Finder.
std::string registryFinderPath(const RegistryFacts& facts);

// Where the settings application lives, seen from the program that builds the table, with the home
// folder abbreviated; none when the bundle identifier is neither program's (current or former).
std::optional<std::string> registryPreferencesApplicationPath(const RegistryFacts& facts);

}  // namespace settings
