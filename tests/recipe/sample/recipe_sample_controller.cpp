#include "tests/recipe/sample/recipe_sample_controller.h"

#include "app/services/arbitration.h"
#include "app/services/shell_services.h"
#include "platform/settings_store/settings_store.h"
#include "settings/hot_key_catalogue.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/recipe/sample/recipe_sample_log.h"

Q_LOGGING_CATEGORY(lcRecipeSample, "zentile.recipe.sample", QtWarningMsg)

namespace recipe_sample {

namespace {

// The feature's row and setting. A feature of the program writes them in
// settings/hot_key_catalogue.cpp and a settings/defaults_*.cpp table; this one stays out of the
// program's tables, so it adds them to the registry from its own program (before main).
const settings::HotKeyCatalogueAddition kRow(
    {{"recipeSampleCount", "recipeSample", settings::HotKeyCatalogueRow::List::Others,
      settings::HotKeyRecord::withKey(100 /*F8*/, platform::kModifierControl | platform::kModifierOption, "\uF70B",
                                      "\uF70B")}});
const settings::DefaultsAddition kSetting({{kStepKey, platform::PlistValue::integer32(1)}});

}  // namespace

RecipeSampleController::RecipeSampleController(core::Model&, settings::PreferencesController& preferences)
    : preferences_(preferences), hotKeys_(preferences) {
  hotKeys_.addOwnRows("recipeSample", [this](std::string_view, app::OwnedHotKey& hotKey) {
    hotKey.action = [this](const platform::HotKeyEvent& e) { countPress(e); };
  });
}

void RecipeSampleController::awakeFromOrvan() { hotKeys_.registerAllInitial(); }

std::optional<platform::PlistDictionary> RecipeSampleController::updateHotKeyRegister(const std::string& command,
                                                                                      const std::string& identifier) {
  return hotKeys_.updateHotKeyRegister(command, identifier);
}

app::HotKeyClaims RecipeSampleController::hotKeyClaims() { return hotKeys_.claims(); }

void RecipeSampleController::countPress(const platform::HotKeyEvent& event) {
  if (!event.pressed) return;
  // Another feature's open panel may take the key instead (or the beep sounds).
  if (shell_ && !shell_->arbitration.beforeActing(&event)) return;
  // Read at every press: a changed setting counts from the next one.
  count_ += preferences_.store().integerForKey(kStepKey);
  qCDebug(lcRecipeSample) << "pressed, count" << count_;
}

}  // namespace recipe_sample
