#include "settings/registry_facts.h"

#include <tuple>

#include "platform/bundle_identity.h"
#include "platform/platform.h"
#include "platform/workspace.h"

namespace settings {

bool RegistryFacts::systemIsAtLeast(int major, int minor, int patch) const {
  return std::tie(systemVersion.major, systemVersion.minor, systemVersion.patch) >= std::tie(major, minor, patch);
}

RegistryFacts gatherRegistryFacts() {
  RegistryFacts facts;
  const platform::Backend& backend = platform::backend();
  if (backend.systemInfo) {
    facts.systemVersion = backend.systemInfo->systemVersion();
    facts.bundleIdentifier = backend.systemInfo->bundleIdentifier();
    facts.bundlePath = backend.systemInfo->bundlePath();
  }
  if (platform::Workspace* workspace = backend.workspace) {
    const auto finders = workspace->runningApplications("com.apple.finder");
    if (!finders.empty()) facts.finderBundlePath = finders.front().bundlePath;
    facts.homeFolder = workspace->homeDirectory();
    if (!facts.systemIsAtLeast(10, 15, 0)) {
      const bool iTunes = workspace->fileExists(kITunesPath);
      facts.fileExists = [iTunes](const std::string& path) { return iTunes && path == kITunesPath; };
    }
  }
  return facts;
}

std::string registryFinderPath(const RegistryFacts& facts) {
  if (!facts.finderBundlePath) return "";
  return platform::abbreviateWithTilde(*facts.finderBundlePath, facts.homeFolder);
}

std::optional<std::string> registryPreferencesApplicationPath(const RegistryFacts& facts) {
  const std::string& id = facts.bundleIdentifier;
  std::string path;
  if (id == platform::bundle::kPreferencesIdentifier || id == kFormerPreferencesIdentifier) {
    path = facts.bundlePath;
  } else if (id == platform::bundle::kZentileIdentifier || id == kFormerZentileIdentifier) {
    // The settings application sits under one name inside Zentile's bundle, whichever identifier
    // Zentile was started with.
    path = facts.bundlePath + "/" + platform::bundle::kPreferencesRelativePath;
  } else {
    return std::nullopt;
  }
  // A program that cannot tell its own bundle has no path to offer; an entry with an empty path
  // would match nothing.
  if (facts.bundlePath.empty()) return std::nullopt;
  return platform::abbreviateWithTilde(path, facts.homeFolder);
}

}  // namespace settings
