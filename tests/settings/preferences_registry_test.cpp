// The settings object's key tables against the registry of defaults, family by family: every key is
// a property once, its kind is the kind of its registered default and of its name, and its fallback
// equals the registered default except for the keys known to differ or not to be registered.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/my_user_registration_defaults.h"
#include "settings/preference_spec.h"

namespace {

using platform::PlistValue;
using settings::PreferenceAccess;
using settings::PreferenceFamily;
using settings::PreferenceKind;
using settings::PreferenceSpec;

settings::RegistryFacts facts(int major, bool finder) {
  settings::RegistryFacts f;
  f.systemVersion = {major, 0, 0};
  if (finder) f.finderBundlePath = "/System/Library/CoreServices/Finder.app";
  f.fileExists = [](const std::string&) { return false; };
  f.bundleIdentifier = "org.zentile.Zentile";
  f.bundlePath = "/Applications/Zentile.app";
  f.homeFolder = "/home/user";
  return f;
}

struct FamilyFacts {
  PreferenceFamily family;
  std::set<std::string> fallbackDiffers;  // registered with another value
  std::set<std::string> notRegistered;
};

const FamilyFacts kFamilies[] = {
    {PreferenceFamily::WindowList,
     {"FlagWindowListAlt1SelectItem", "FlagWindowListAlt1ListConditions", "FlagWindowListAlt2SelectItem",
      "FlagWindowListAlt2ListConditions", "WindowListListWidth"},
     {}},
    {PreferenceFamily::DesktopWindows,
     {"FlagHotKeyCycleWindowsOnlyActiveAppWindow", "FlagHotKeyCycleWindowsAlt1OnlyNormalWindow",
      "FlagHotKeyCycleWindowsAlt1ExcludeMinimizedOrHiddenWindow", "HotKeyCycleWindowsAppIconSize"},
     {}},
    {PreferenceFamily::WindowSnap, {}, {}},
    {PreferenceFamily::WindowOperation,
     {"FlagWindowOperationWindowSnapModifierKeys", "FlagWindowOperationWindowSnapAssistWithCenterThird",
      "FlagWindowOperationHotKeyAssistWithCenterThird", "WindowOperationWindowSnapAssistAppIconSize"},
     {"FlagWindowOperationAssistShowQuickSelector"}},
    {PreferenceFamily::OtherFeatures,
     {"FlagHotCornerWindowListPressMouseCursor", "FlagHotCornerWindowListSelectNextPreviousWindow",
      "HotCornerCycleWindowAppIconSize", "FlagStageManagerSwitchStageShift", "FlagStageManagerSwitchStageSwitchNumber",
      "FlagStageManagerSwitchStageSwitchNumberShift"},
     {"FlagHotCornerCycleWindowShowQuickSelector", "DelayTerminateApp", "FlagTerminateAppEnableAllow",
      "FlagTerminateAppExcludeInstallerUpdater"}},
    {PreferenceFamily::StageManagerMargin, {}, {}},
};

bool kindMatches(PreferenceKind kind, const PlistValue& v) {
  switch (kind) {
    case PreferenceKind::Flag: return v.kind() == PlistValue::Kind::Boolean;
    case PreferenceKind::Integer: return v.kind() == PlistValue::Kind::Integer && !v.isWideInteger();
    case PreferenceKind::Real: return v.kind() == PlistValue::Kind::Real;
    case PreferenceKind::String: return v.kind() == PlistValue::Kind::String;
    case PreferenceKind::List: return v.kind() == PlistValue::Kind::Array;
    case PreferenceKind::KeyAssign: return v.kind() == PlistValue::Kind::Dictionary;
  }
  return false;
}

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(PreferencesRegistryTest, EachFamilyAgainstTheRegistry) {
  const auto registry = settings::MyUserRegistrationDefaults::buildRegistrationDictionary(facts(13, false));
  std::set<std::string> seen;
  for (const FamilyFacts& f : kFamilies) {
    auto specs = settings::preferenceSpecs(f.family);
    EXPECT_FALSE(specs.empty());
    std::set<std::string> differs, missing;
    for (const PreferenceSpec& s : specs) {
      const std::string name = s.name;
      SCOPED_TRACE(name);
      EXPECT_TRUE(seen.insert(name).second) << "twice";
      EXPECT_EQ(settings::preferenceKeyNamed(name),
                std::optional(static_cast<settings::PreferenceKey>(seen.size() - 1)));
      auto it = registry.find(name);
      if (it == registry.end()) {
        missing.insert(name);
        EXPECT_EQ(s.access, PreferenceAccess::Fixed);
        continue;
      }
      EXPECT_NE(s.access, PreferenceAccess::Fixed);
      EXPECT_TRUE(kindMatches(s.kind, it->second)) << it->second.debugString();
      if (s.access == PreferenceAccess::Eager) continue;  // read from the store, never a fallback
      if (s.fallbackValue() != it->second) differs.insert(name);
    }
    EXPECT_EQ(differs, f.fallbackDiffers);
    EXPECT_EQ(missing, f.notRegistered);
  }
  EXPECT_EQ(seen.size(), settings::kPreferenceKeyCount);
}

TEST(PreferencesRegistryTest, NamesTellTheKind) {
  for (std::size_t i = 0; i < settings::kPreferenceKeyCount; ++i) {
    const PreferenceSpec& s = settings::preferenceSpec(static_cast<settings::PreferenceKey>(i));
    const std::string name = s.name;
    SCOPED_TRACE(name);
    if (name.rfind("Flag", 0) == 0) {
      EXPECT_EQ(s.kind, PreferenceKind::Flag);
    }
    if (name.rfind("Tag", 0) == 0 || name.rfind("State", 0) == 0) {
      EXPECT_EQ(s.kind, PreferenceKind::Integer);
    }
    if (endsWith(name, "KeyAssign")) {
      EXPECT_EQ(s.kind, PreferenceKind::KeyAssign);
    }
    if (endsWith(name, "List") && !endsWith(name, "WindowList")) {
      EXPECT_EQ(s.kind, PreferenceKind::List);
    }
    if ((endsWith(name, "Path") || endsWith(name, "PrefixCharacter")) && name.rfind("Flag", 0) != 0) {
      EXPECT_EQ(s.kind, PreferenceKind::String);
    }
    if (s.kind == PreferenceKind::KeyAssign) {
      EXPECT_TRUE(endsWith(name, "KeyAssign"));
    }
  }
}

// The paths whose default names the Finder differ only where the Finder runs; the margin settings
// bound to macOS 13 hold, before it, what the registry registers there.
TEST(PreferencesRegistryTest, FactDependentDefaults) {
  const auto withFinder = settings::MyUserRegistrationDefaults::buildRegistrationDictionary(facts(13, true));
  for (const char* key :
       {"WindowListAlt1AppSelectedPath", "WindowListAlt2AppSelectedPath", "DefaultWindowListAppSelectedPath"}) {
    auto spec = settings::preferenceSpec(*settings::preferenceKeyNamed(key));
    EXPECT_EQ(spec.fallbackValue(), PlistValue::string(""));
    EXPECT_NE(withFinder.at(key), spec.fallbackValue()) << key;
  }
  const auto monterey = settings::MyUserRegistrationDefaults::buildRegistrationDictionary(facts(12, false));
  int before13 = 0;
  for (std::size_t i = 0; i < settings::kPreferenceKeyCount; ++i) {
    const PreferenceSpec& s = settings::preferenceSpec(static_cast<settings::PreferenceKey>(i));
    if (s.access != PreferenceAccess::Before13) continue;
    ++before13;
    EXPECT_EQ(s.before13ValueAsPlist(), monterey.at(s.name)) << s.name;
  }
  EXPECT_EQ(before13, 8);  // the seven margin settings and the resize's margin switch
}

}  // namespace
