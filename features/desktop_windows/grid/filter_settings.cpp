#include "features/desktop_windows/grid/filter_settings.h"

#include "settings/preferences_controller.h"

namespace desktop_windows {

namespace {

void mainFilters(const settings::PreferencesController& p, DesktopWindowsFilterSettings& s) {
  s.onlyActiveAppWindow = p.FlagHotKeyCycleWindowsOnlyActiveAppWindow();
  s.onlyNormalWindow = p.FlagHotKeyCycleWindowsOnlyNormalWindow();
  s.excludeChildWindow = p.FlagHotKeyCycleWindowsExcludeChildWindow();
  s.excludeMinimizedOrHiddenWindow = p.FlagHotKeyCycleWindowsExcludeMinimizedOrHiddenWindow();
  s.excludeWindowOnOtherDisplay = p.FlagHotKeyCycleWindowsExcludeWindowOnOtherDisplay();
  s.onlyWindowOnCenterStage = p.FlagHotKeyCycleWindowsOnlyWindowOnCenterStage();
}

}  // namespace

DesktopWindowsFilterSettings filterSettingsFor(const settings::PreferencesController& p, std::int32_t altType) {
  DesktopWindowsFilterSettings s;
  if (altType == 1) {
    s.keep = p.FlagHotKeyCycleWindowsAlt1Keep();
    s.delayOn = p.FlagHotKeyCycleWindowsAlt1Delay();
    s.delay = p.HotKeyCycleWindowsAlt1Delay();
    s.selectItem = p.FlagHotKeyCycleWindowsAlt1SelectItem() ? p.TagHotKeyCycleWindowsAlt1SelectItem()
                                                            : p.TagHotKeyCycleWindowsSelectItem();
    if (!p.FlagHotKeyCycleWindowsAlt1Exclusion()) {
      mainFilters(p, s);
      return s;
    }
    s.onlyActiveAppWindow = p.FlagHotKeyCycleWindowsAlt1OnlyActiveAppWindow();
    s.onlyNormalWindow = p.FlagHotKeyCycleWindowsAlt1OnlyNormalWindow();
    s.excludeChildWindow = p.FlagHotKeyCycleWindowsAlt1ExcludeChildWindow();
    s.excludeMinimizedOrHiddenWindow = p.FlagHotKeyCycleWindowsAlt1ExcludeMinimizedOrHiddenWindow();
    s.excludeWindowOnOtherDisplay = p.FlagHotKeyCycleWindowsAlt1ExcludeWindowOnOtherDisplay();
    s.onlyWindowOnCenterStage = p.FlagHotKeyCycleWindowsAlt1OnlyWindowOnCenterStage();
    return s;
  }
  if (altType == 2) {
    s.keep = p.FlagHotKeyCycleWindowsAlt2Keep();
    s.delayOn = p.FlagHotKeyCycleWindowsAlt2Delay();
    s.delay = p.HotKeyCycleWindowsAlt2Delay();
    s.selectItem = p.FlagHotKeyCycleWindowsAlt2SelectItem() ? p.TagHotKeyCycleWindowsAlt2SelectItem()
                                                            : p.TagHotKeyCycleWindowsSelectItem();
    if (!p.FlagHotKeyCycleWindowsAlt2Exclusion()) {
      mainFilters(p, s);
      return s;
    }
    s.onlyActiveAppWindow = p.FlagHotKeyCycleWindowsAlt2OnlyActiveAppWindow();
    s.onlyNormalWindow = p.FlagHotKeyCycleWindowsAlt2OnlyNormalWindow();
    s.excludeChildWindow = p.FlagHotKeyCycleWindowsAlt2ExcludeChildWindow();
    s.excludeMinimizedOrHiddenWindow = p.FlagHotKeyCycleWindowsAlt2ExcludeMinimizedOrHiddenWindow();
    s.excludeWindowOnOtherDisplay = p.FlagHotKeyCycleWindowsAlt2ExcludeWindowOnOtherDisplay();
    s.onlyWindowOnCenterStage = p.FlagHotKeyCycleWindowsAlt2OnlyWindowOnCenterStage();
    return s;
  }
  s.keep = p.FlagHotKeyCycleWindowsKeep();
  s.delayOn = p.FlagHotKeyCycleWindowsDelay();
  s.delay = p.HotKeyCycleWindowsDelay();
  s.selectItem = p.TagHotKeyCycleWindowsSelectItem();
  mainFilters(p, s);
  return s;
}

}  // namespace desktop_windows
