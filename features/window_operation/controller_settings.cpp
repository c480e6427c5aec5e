// controller_settings.cpp: the engine controller's properties: the cached settings read at the
// wake-up and followed through the settings store's bindings when the store had a value, and the
// setters that act on a new value (the operations menus, the status item, the preset item's
// observable hot-key switch).
#include <QFont>
#include <QFontDatabase>
#include <QMenu>

#include "features/window_operation/controller_panels.h"
#include "features/window_operation/controller_set_up_parts.h"
#include "features/window_operation/snap/window_snap.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/settings_store/settings_store.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

namespace {

constexpr double kMonospacedDigitFontSize = 12.0;

platform::PlistArray cachedListValue(const platform::PlistValue& v) {
  return v.kind() == platform::PlistValue::Kind::Array ? v.toArray() : platform::PlistArray{};
}

}  // namespace

const QFont& WindowOperationController::monospacedDigitSystemFont() const {
  // Made at the wake-up; a reader before it gets the same font.
  if (!monospacedDigitSystemFont_) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(kMonospacedDigitFontSize);
    font.setWeight(QFont::Normal);
    const_cast<WindowOperationController*>(this)->monospacedDigitSystemFont_ = std::make_shared<QFont>(font);
  }
  return *monospacedDigitSystemFont_;
}

void WindowOperationController::setWindowOperationPresetItemShortCutFlag(bool flag) {
  if (flag == windowOperationPresetItemShortCutFlag_) return;
  windowOperationPresetItemShortCutFlag_ = flag;
  emit propertySignals_->windowOperationPresetItemShortCutFlagChanged(flag);
}

std::vector<QMenu*> WindowOperationController::windowOperationMenus() {
  return {setUp_ ? setUp_->contextMenu.get() : nullptr, outlets.windowOperationMenu.data(),
          outlets.hotKeyCycleWindowsWindowOperationMenu.data(), setUp_ ? setUp_->statusItemMenu.get() : nullptr};
}

void WindowOperationController::setWindowOperationMenuItemList(const platform::PlistArray& list) {
  if (list == cached_.windowOperationMenuItemList) return;
  cached_.windowOperationMenuItemList = list;
  // Emptied menus are filled from the new layout when they next open.
  for (QMenu* menu : windowOperationMenus())
    if (menu && !menu->isEmpty()) menu->clear();
}

void WindowOperationController::setFlagWindowOperationContextMenuNumberShortCut(bool flag) {
  if (flag == cached_.flagWindowOperationContextMenuNumberShortCut) return;
  cached_.flagWindowOperationContextMenuNumberShortCut = flag;
  for (QMenu* menu : windowOperationMenus())
    if (menu && !menu->isEmpty()) updateWindowOperationMenuItemKeyEquivalent(menu);
}

void WindowOperationController::setFlagWindowOperationFitShowTooltip(std::int64_t value) {
  if (value == cached_.flagWindowOperationFitShowTooltip) return;
  cached_.flagWindowOperationFitShowTooltip = value;
  // Bars on screen close at once; the panels are built or dropped for the new value.
  if (panels_) panels_->windowOperationFitTooltipCloseAnimation.reset();
  if (wired_ && wired_->fit) {
    FitTooltip& tooltip = wired_->fit->tooltip();
    tooltip.close();
    tooltip.setShowSetting(static_cast<int>(value));
  } else if (fit) {
    fit->closeWindowOperationFitTooltip();
  }
}

void WindowOperationController::setFlagWindowOperationWindowSnap(bool flag) {
  const bool changed = cached_.flagWindowOperationWindowSnap != flag;
  cached_.flagWindowOperationWindowSnap = flag;
  if (changed && snap_) snap_->enableWindowOperationWindowSnap();
}

void WindowOperationController::setFlagWindowOperationWindowSnapBarShowTooltip(bool flag) {
  cached_.flagWindowOperationWindowSnapBarShowTooltip = flag;
}

void WindowOperationController::setFlagWindowOperationPresetContextMenuShowPreview(bool flag) {
  if (flag == cached_.flagWindowOperationPresetContextMenuShowPreview) return;
  cached_.flagWindowOperationPresetContextMenuShowPreview = flag;
  if (presets) presets->setFlagWindowOperationPresetContextMenuShowPreview(flag);
}

void WindowOperationController::setFlagWindowOperationContextMenuShowInMenuBar(bool flag) {
  if (flag == cached_.flagWindowOperationContextMenuShowInMenuBar) return;
  cached_.flagWindowOperationContextMenuShowInMenuBar = flag;
  if (!setUp_) return;
  if (flag && !setUp_->statusItem) updateWindowOperationStatusItem();
  else if (!flag && setUp_->statusItem) setUp_->removeStatusItem();
}

void WindowOperationController::setFlagWindowOperationPresetContextMenuShowInMenuBar(bool flag) {
  if (flag == cached_.flagWindowOperationPresetContextMenuShowInMenuBar) return;
  cached_.flagWindowOperationPresetContextMenuShowInMenuBar = flag;
  if (presets) presets->setFlagWindowOperationPresetContextMenuShowInMenuBar(flag);
}

void WindowOperationController::readCachedSettings() {
  if (!setUp_) setUp_ = std::make_shared<SetUpParts>();
  using Value = const platform::PlistValue&;
  using Cached = WindowOperationCachedSettings;
  using Controller = WindowOperationController;
  // Each setting: how the wake-up stores it, and the setter its binding calls afterwards.
  struct CachedSettingRow {
    const char* key;
    void (*store)(Cached&, Value);
    void (*apply)(Controller&, Value);
  };
  // clang-format off
  static const CachedSettingRow rows[] = {
      {"WindowOperationMenuItemList",
       [](Cached& s, Value v) { s.windowOperationMenuItemList = cachedListValue(v); },
       [](Controller& c, Value v) { c.setWindowOperationMenuItemList(cachedListValue(v)); }},
      {"FlagWindowOperationContextMenuNumberShortCut",
       [](Cached& s, Value v) { s.flagWindowOperationContextMenuNumberShortCut = v.toBool(); },
       [](Controller& c, Value v) { c.setFlagWindowOperationContextMenuNumberShortCut(v.toBool()); }},
      {"FlagWindowOperationFitShowTooltip",
       [](Cached& s, Value v) { s.flagWindowOperationFitShowTooltip = v.toInt(1); },
       [](Controller& c, Value v) { c.setFlagWindowOperationFitShowTooltip(v.toInt(1)); }},
      {"FlagWindowOperationWindowSnap",
       [](Cached& s, Value v) { s.flagWindowOperationWindowSnap = v.toBool(); },
       [](Controller& c, Value v) { c.setFlagWindowOperationWindowSnap(v.toBool()); }},
      {"FlagWindowOperationWindowSnapBarShowTooltip",
       [](Cached& s, Value v) { s.flagWindowOperationWindowSnapBarShowTooltip = v.toBool(); },
       [](Controller& c, Value v) { c.setFlagWindowOperationWindowSnapBarShowTooltip(v.toBool()); }},
      {"FlagWindowOperationPresetContextMenuShowPreview",
       [](Cached& s, Value v) { s.flagWindowOperationPresetContextMenuShowPreview = v.toBool(); },
       [](Controller& c, Value v) { c.setFlagWindowOperationPresetContextMenuShowPreview(v.toBool()); }},
      {"FlagWindowOperationContextMenuShowInMenuBar",
       [](Cached& s, Value v) { s.flagWindowOperationContextMenuShowInMenuBar = v.toBool(); },
       [](Controller& c, Value v) { c.setFlagWindowOperationContextMenuShowInMenuBar(v.toBool()); }},
      {"FlagWindowOperationPresetContextMenuShowInMenuBar",
       [](Cached& s, Value v) { s.flagWindowOperationPresetContextMenuShowInMenuBar = v.toBool(); },
       [](Controller& c, Value v) { c.setFlagWindowOperationPresetContextMenuShowInMenuBar(v.toBool()); }},
  };
  // clang-format on
  auto& store = preferences_.store();
  for (const CachedSettingRow& row : rows) {
    const platform::PlistValue value = store.object(row.key);
    // A setting the store has no value for keeps its fallback and is not followed.
    if (value.kind() == platform::PlistValue::Kind::None) continue;
    row.store(cached_, value);
    bindProperty(row.key, row.apply);
  }
}

void WindowOperationController::bindProperty(const std::string& key,
                                             void (*apply)(WindowOperationController&, const platform::PlistValue&)) {
  // The store makes the binding on the main queue and then passes every change to the setter.
  auto binding =
      preferences_.store().bind("values." + key, [this, apply](const platform::PlistValue& v) { apply(*this, v); });
  if (binding) setUp_->subscriptions.push_back(std::move(binding));
}

}  // namespace WindowOperation
