#include "features/tweak/panel/tweak_target_state.h"

namespace tweak {

void TweakTargetState::updateUndoDict(bool clear) {
  if (clear) {
    undoDict_.reset();
    return;
  }
  undoDict_ = TweakUndoRecord{resizeRepositionType, windowRect, screenID, manualFlag};
}

bool TweakTargetState::isUpdatedUndoDict() const {
  if (!undoDict_) return false;
  return resizeRepositionType != undoDict_->resizeRepositionType || !(windowRect == undoDict_->windowRect) ||
         screenID != undoDict_->screenID || manualFlag != undoDict_->manual;
}

platform::ModifierFlags TweakTargetState::localModifierFlags(platform::ModifierFlags current) {
  platform::ModifierFlags result = current;
  for (platform::ModifierFlags key :
       {platform::kModifierOption, platform::kModifierShift, platform::kModifierCommand}) {
    if (!(initialModifierFlags & key)) continue;
    if (!(current & key)) initialModifierFlags &= ~key;
    else result &= ~key;
  }
  return result;
}

}  // namespace tweak
