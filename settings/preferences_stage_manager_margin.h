// preferences_stage_manager_margin.h: the Stage Manager margin settings of PreferencesController. Before
// macOS 13 each holds its fixed value without reading the store; the per-display list is loaded at
// start (see stageManagerMargin() in preferences_controller.h).
// One getter per key, named as the key; tests/settings/preferences_registry_test.cpp checks the keys
// against the registered defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "settings/key_assign_record.h"
#include "settings/preference_key.h"
#include "settings/preference_spec.h"

namespace settings {

template <class Self>
class StageManagerMarginPreferences {
 public:
  bool FlagWindowOperationStageManagerMargin() const { return s().flag(K::FlagWindowOperationStageManagerMargin); }
  std::int32_t TagWindowOperationStageManagerMargin() const {
    return s().integer(K::TagWindowOperationStageManagerMargin);
  }
  std::int32_t TagWindowOperationStageManagerMarginWidth() const {
    return s().integer(K::TagWindowOperationStageManagerMarginWidth);
  }
  double WindowOperationStageManagerMarginWidth() const { return s().real(K::WindowOperationStageManagerMarginWidth); }
  bool FlagWindowOperationStageManagerMarginDisplay() const {
    return s().flag(K::FlagWindowOperationStageManagerMarginDisplay);
  }
  bool FlagWindowOperationStageManagerMarginNot() const {
    return s().flag(K::FlagWindowOperationStageManagerMarginNot);
  }
  bool FlagWindowOperationStageManagerMarginFixCenter() const {
    return s().flag(K::FlagWindowOperationStageManagerMarginFixCenter);
  }
  PreferenceList WindowOperationStageManagerMarginDisplayList() const {
    return s().eagerList(K::WindowOperationStageManagerMarginDisplayList);
  }

 private:
  using K = PreferenceKey;
  const Self& s() const { return static_cast<const Self&>(*this); }
};

}  // namespace settings
