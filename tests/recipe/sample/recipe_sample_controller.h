// recipe_sample_controller.h: the feature docs/HACKING.md's "Adding a feature" makes, built by
// following it and only into its own test program: one hot key, which adds the setting
// "RecipeSampleStep" to a count each time it is pressed. No other code calls it, so the shell knows
// it only as a FeatureController (app::FeatureControllers::others). Main thread only.
#pragma once

#include <cstdint>

#include "app/controllers/feature_controller.h"
#include "app/hot_key_registrar.h"

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}

namespace recipe_sample {

// The setting: how much one press adds.
inline constexpr const char* kStepKey = "RecipeSampleStep";

class RecipeSampleController final : public app::FeatureController {
 public:
  // Made as every controller is, with the model; a press here needs nothing of it.
  RecipeSampleController(core::Model& model, settings::PreferencesController& preferences);

  void setShellServices(const app::ShellServices& shell) override { shell_ = &shell; }
  void awakeFromOrvan() override;
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string& command,
                                                                const std::string& identifier) override;
  app::HotKeyClaims hotKeyClaims() override;

  // What the presses have added up to.
  std::int64_t count() const { return count_; }

 private:
  void countPress(const platform::HotKeyEvent& event);

  settings::PreferencesController& preferences_;
  const app::ShellServices* shell_ = nullptr;
  app::HotKeyRegistrar hotKeys_;
  std::int64_t count_ = 0;
};

}  // namespace recipe_sample
