// general_texts.cpp: see general_texts.h.
#include "preferences/general_texts.h"

namespace preferences::texts {

std::vector<TextKey> generalPagesTextKeys() {
  return {kGeneralDescription,
          kStartAtLogin,
          kLoginItemFailed,
          kLoginItemFailedInformative,
          kCheckForUpdates,
          kCheckAutomatically,
          kLastCheck,
          kMenuDoNotShow,
          kDeactivateDescription,
          kDeactivateSwitch,
          kDeactivateList,
          kDockDescription,
          kDockSwitch,
          kDockDefaultHide,
          kDockOnColumn,
          kTerminateSwitch,
          kTerminateDelay,
          kTerminateAllowSwitch,
          kTerminateExclusionTab,
          kTerminateAllowTab,
          kAdjustDescription,
          kAdjustSwitch,
          kAdjustWidth,
          kAdjustHeight,
          kAdjustDockOffset,
          kAdjustStageManagerMargin,
          kAdjustRepositionColumn,
          kAdjustExclusion,
          kScreenShotLocation,
          kScreenShotChoose,
          kScreenShotMissing,
          kScreenShotVolume,
          kScreenShotVolumeNote,
          kSettingsFile,
          kExportSettings,
          kImportSettings,
          kExportFailed,
          kExportWriteFailed,
          kExportEncodeFailed};
}

}  // namespace preferences::texts
