#include "settings/preferences_controller.h"

#include <utility>
#include <vector>

#include "core/system/system_version.h"
#include "platform/dock.h"
#include "platform/platform.h"
#include "platform/settings_store/plist_json.h"
#include "platform/ui_services.h"
#include "settings/hot_key_conflict_reports.h"
#include "settings/modifier_double_press_reset.h"
#include "settings/settings_log.h"

namespace settings {

using platform::PlistValue;
using PK = PreferenceKey;

namespace {

constexpr std::int32_t kMacOS13 = 1300;

std::uint64_t scalarBits(PreferenceKind kind, const PlistValue& v) {
  switch (kind) {
    case PreferenceKind::Flag: return v.toBool() ? 1 : 0;
    case PreferenceKind::Integer: return static_cast<std::uint64_t>(v.toInt());
    case PreferenceKind::Real: return std::bit_cast<std::uint64_t>(v.toDouble());
    default: return 0;
  }
}

platform::ModifierFlags maskOf(std::optional<bool> control, std::optional<bool> option, std::optional<bool> command) {
  platform::ModifierFlags mask = 0;
  if (*control) mask |= platform::kModifierControl;
  if (*option) mask |= platform::kModifierOption;
  if (*command) mask |= platform::kModifierCommand;
  return mask;
}

}  // namespace

PreferencesController::PreferencesController(std::shared_ptr<platform::SettingsStore> store)
    : store_(std::move(store)), slots_(std::make_unique<Slot[]>(kPreferenceKeyCount)), reported_(kPreferenceKeyCount) {
  marginTable_.store(std::make_shared<const StageManagerMarginTable>());
  std::lock_guard lock(mu_);
  for (std::size_t i = 0; i < kPreferenceKeyCount; ++i) {
    auto key = static_cast<PK>(i);
    const PreferenceSpec& spec = preferenceSpec(key);
    if (spec.access == PreferenceAccess::Fixed) {
      holdLocked(key, spec.fallbackValue());
    } else if (spec.access == PreferenceAccess::Eager) {
      // Still empty, but a reader going by key (not by the eager getter) finds the fallback rather
      // than nothing.
      auto held = std::make_unique<Held>();
      held->value = spec.fallbackValue();
      if (spec.kind == PreferenceKind::KeyAssign) held->record = KeyAssignRecord::fromPlist(held->value);
      slots_[i].bits.store(scalarBits(spec.kind, held->value), std::memory_order_relaxed);
      slots_[i].object.store(held.get(), std::memory_order_release);
      retained_.push_back(std::move(held));
    }
  }
}

PreferencesController::PreferencesController() : PreferencesController(platform::SettingsStore::standard()) {}

PreferencesController::~PreferencesController() {
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings;
  {
    std::lock_guard lock(mu_);
    for (std::size_t i = 0; i < kPreferenceKeyCount; ++i) {
      if (slots_[i].binding) bindings.push_back(std::move(slots_[i].binding));
    }
  }
  for (auto& b : bindings) b->cancel();
}

// ---- reading

std::optional<bool> PreferencesController::eagerFlag(PreferenceKey key) const {
  const Slot& s = slot(key);
  if (s.state.load(std::memory_order_acquire) != kHeld) return std::nullopt;
  return s.bits.load(std::memory_order_relaxed) != 0;
}

std::optional<double> PreferencesController::eagerReal(PreferenceKey key) const {
  const Slot& s = slot(key);
  if (s.state.load(std::memory_order_acquire) != kHeld) return std::nullopt;
  return std::bit_cast<double>(s.bits.load(std::memory_order_relaxed));
}

std::optional<KeyAssignRecord> PreferencesController::eagerKeyAssign(PreferenceKey key) const {
  const Slot& s = slot(key);
  if (s.state.load(std::memory_order_acquire) != kHeld) return std::nullopt;
  return s.object.load(std::memory_order_acquire)->record;
}

PreferenceList PreferencesController::eagerList(PreferenceKey key) const {
  const Slot& s = slot(key);
  if (s.state.load(std::memory_order_acquire) == kHeld)
    return s.object.load(std::memory_order_acquire)->value.toArray();
  static const platform::PlistArray empty;
  return empty;
}

PlistValue PreferencesController::heldValue(PreferenceKey key) const {
  const Slot& s = slot(key);
  if (s.state.load(std::memory_order_acquire) != kHeld) return {};
  return s.object.load(std::memory_order_acquire)->value;
}

bool PreferencesController::isBound(PreferenceKey key) const {
  std::lock_guard lock(mu_);
  return slot(key).binding != nullptr;
}

void PreferencesController::firstRead(PreferenceKey key) const {
  std::lock_guard lock(mu_);
  // Another thread may have finished the first read while this one waited.
  if (slot(key).state.load(std::memory_order_relaxed) == kHeld) return;
  const PreferenceSpec& spec = preferenceSpec(key);
  switch (spec.access) {
    case PreferenceAccess::Eager: return;  // filled only by the binding made at start
    case PreferenceAccess::Fixed: holdLocked(key, spec.fallbackValue()); return;
    case PreferenceAccess::Before13:
      if (MyMethod::systemVersion() < kMacOS13) {
        holdLocked(key, spec.before13ValueAsPlist());
        return;
      }
      break;
    case PreferenceAccess::Lazy: break;
  }
  PlistValue stored = store_->value(spec.name);
  if (stored.isNone()) {
    holdLocked(key, spec.fallbackValue());  // unbound: later values in the store do not reach it
    return;
  }
  reportStoredLocked(key);
  holdLocked(key, fitting(key, stored));
  bindLocked(key);
}

void PreferencesController::reportStoredLocked(PreferenceKey key) const {
  const PreferenceSpec& spec = preferenceSpec(key);
  PlistValue& reported = reported_[static_cast<std::size_t>(key)];
  const PlistValue stored = store_->storedObject(spec.name);
  const std::optional<std::string> fault = stored.isNone() ? std::nullopt : preferenceValueFault(spec, stored);
  if (!fault) {
    reported = PlistValue();
    return;
  }
  if (platform::plist_json::identical(reported, stored)) return;
  reported = stored;
  const PlistValue used = fitting(key, store_->value(spec.name));
  qCWarning(lcSettings).noquote() << "the setting" << spec.name << "in the settings file is"
                                  << QString::fromStdString(preferenceValueText(stored)) + ", which is"
                                  << QString::fromStdString(*fault) + ";"
                                  << QString::fromStdString(preferenceValueText(used)) << "is used instead";
}

PlistValue PreferencesController::fitting(PreferenceKey key, const PlistValue& stored) const {
  const PreferenceSpec& spec = preferenceSpec(key);
  // Outside input (an edited file, another program's write): a number that is not finite reads as
  // the default, one out of range as the nearest value the settings application offers.
  auto usable = [&](const PlistValue& v) -> std::optional<PlistValue> {
    auto ofKind = preferenceValueOfKind(spec.kind, v);
    return ofKind ? preferenceValueInRange(spec, *ofKind) : std::nullopt;
  };
  if (auto v = usable(stored)) return *v;
  if (auto v = usable(store_->registeredObject(spec.name))) return *v;
  return spec.fallbackValue();
}

bool PreferencesController::holdLocked(PreferenceKey key, const PlistValue& value) const {
  Slot& s = slot(key);
  const PreferenceSpec& spec = preferenceSpec(key);
  const Held* old = s.object.load(std::memory_order_relaxed);
  bool changed = s.state.load(std::memory_order_relaxed) != kHeld || !old || old->value != value;
  if (old && old->value == value && platform::plist_json::identical(old->value, value)) {
    s.state.store(kHeld, std::memory_order_release);  // the same snapshot serves again
    return changed;
  }
  auto held = std::make_unique<Held>();
  held->value = value;
  if (spec.kind == PreferenceKind::KeyAssign) held->record = KeyAssignRecord::fromPlist(value);
  s.object.store(held.get(), std::memory_order_release);
  retained_.push_back(std::move(held));
  s.bits.store(scalarBits(spec.kind, value), std::memory_order_release);
  s.state.store(kHeld, std::memory_order_release);
  return changed;
}

void PreferencesController::bindLocked(PreferenceKey key) const {
  Slot& s = slot(key);
  if (s.binding) return;  // one binding per property, however many times it was emptied
  auto* self = const_cast<PreferencesController*>(this);
  s.binding = store_->bind(std::string("values.") + preferenceSpec(key).name,
                           [self, key](const PlistValue& value) { self->setValue(key, value); });
}

// ---- setting

void PreferencesController::bindProperty(PreferenceKey key) {
  std::lock_guard lock(mu_);
  bindLocked(key);
}

void PreferencesController::setValue(PreferenceKey key, const PlistValue& value) {
  const PreferenceSpec& spec = preferenceSpec(key);
  if (spec.access == PreferenceAccess::Fixed) return;
  bool changed = false;
  {
    std::lock_guard lock(mu_);
    Slot& s = slot(key);
    if (value.isNone()) {
      changed = s.state.exchange(kEmpty, std::memory_order_acq_rel) == kHeld;
    } else {
      reportStoredLocked(key);
      changed = holdLocked(key, fitting(key, value));
    }
  }
  if (spec.access == PreferenceAccess::Eager && changed) eagerSideEffect(key);
}

void PreferencesController::eagerSideEffect(PreferenceKey key) {
  switch (preferenceSpec(key).effect) {
    case EagerEffect::None: break;
    case EagerEffect::ListMenuModifierMask: updateWindowListMenuItemModifierMask(); break;
    case EagerEffect::GridMenuModifierMask: updateHotKeyCycleWindowsMenuItemModifierMask(); break;
    case EagerEffect::MenuKeyEquivalent: applyKeyEquivalent(key); break;
    case EagerEffect::StageManagerMarginTable: updateWindowOperationStageManagerMarginDisplayListDict(); break;
    case EagerEffect::CaptureSoundVolume:
      if (auto sound = screenShotSound(); sound && WindowListScreenShotSoundVolume())
        sound->setVolume(static_cast<float>(*WindowListScreenShotSoundVolume()));
      break;
  }
}

// ---- menu items

void PreferencesController::connectMenuItems(const MenuItems& items) { menuItems_ = items; }

void PreferencesController::applyKeyEquivalent(PreferenceKey key) {
  const auto item = menuItems_.find(key);
  auto target = item == menuItems_.end() ? nullptr : item->second.lock();
  if (!target) return;
  // Only the key equivalent changes; the item keeps its modifier mask.
  std::optional<KeyAssignRecord> record = eagerKeyAssign(key);
  target->setKeyEquivalent(record ? record->equivalent : std::string());
}

void PreferencesController::applyModifierMask(PreferenceFamily family, platform::ModifierFlags mask) {
  for (const auto& [key, item] : menuItems_) {
    if (preferenceFamily(key) != family) continue;
    if (auto target = item.lock()) target->setKeyEquivalentModifierMask(mask);
  }
}

void PreferencesController::updateWindowListMenuItemModifierMask() {
  auto control = FlagWindowListKeyAssignModifierKeysControl();
  auto option = FlagWindowListKeyAssignModifierKeysAlternate();
  auto command = FlagWindowListKeyAssignModifierKeysCommand();
  if (!control || !option || !command) return;
  applyModifierMask(PreferenceFamily::WindowList, maskOf(control, option, command));
}

void PreferencesController::updateHotKeyCycleWindowsMenuItemModifierMask() {
  auto control = FlagHotKeyCycleWindowsKeyAssignModifierKeysControl();
  auto option = FlagHotKeyCycleWindowsKeyAssignModifierKeysAlternate();
  auto command = FlagHotKeyCycleWindowsKeyAssignModifierKeysCommand();
  if (!control || !option || !command) return;
  applyModifierMask(PreferenceFamily::DesktopWindows, maskOf(control, option, command));
}

// ---- start-up

void PreferencesController::awakeFromNib() {
  recordingHotKey_.store(false);
  // A value edited by hand that is not read as it stands is named now, not at its first use.
  {
    std::lock_guard lock(mu_);
    for (std::size_t i = 0; i < kPreferenceKeyCount; ++i) {
      const PreferenceSpec& spec = preferenceSpec(static_cast<PK>(i));
      const bool readsTheStore = spec.access != PreferenceAccess::Fixed &&
                                 (spec.access != PreferenceAccess::Before13 || MyMethod::systemVersion() >= kMacOS13);
      if (readsTheStore) reportStoredLocked(static_cast<PK>(i));
    }
  }
  // And the keys features read from the store itself, by their registered defaults.
  for (const auto& [key, stored] : store_->storedValues()) {
    if (preferenceKeyNamed(key)) continue;
    const PlistValue registered = store_->registeredObject(key);
    const std::optional<std::string> fault = registered.isNone() ? std::nullopt : storedValueFault(registered, stored);
    if (!fault) continue;
    qCWarning(lcSettings).noquote() << "the setting" << QString::fromStdString(key) << "in the settings file is"
                                    << QString::fromStdString(preferenceValueText(stored)) + ", which is"
                                    << QString::fromStdString(*fault) + ";"
                                    << QString::fromStdString(preferenceValueText(store_->value(key)))
                                    << "is used instead";
  }
  setScreenShotSound(nullptr);
  // Every eager property in key order, but the margin list, loaded below: its line's switches
  // stand before its key assignments, so each menu's mask is applied once, as its last switch lands.
  for (std::size_t k = 0; k < kPreferenceKeyCount; ++k) {
    const auto key = static_cast<PK>(k);
    const PreferenceSpec& spec = preferenceSpec(key);
    if (spec.access == PreferenceAccess::Eager && spec.effect != EagerEffect::StageManagerMarginTable)
      bindProperty(key);
  }

  const PK listKey = PK::WindowOperationStageManagerMarginDisplayList;
  bool loaded = false;
  if (MyMethod::systemVersion() >= kMacOS13) {
    PlistValue stored = store_->value(preferenceSpec(listKey).name);
    if (!stored.isNone()) {
      std::lock_guard lock(mu_);
      holdLocked(listKey, fitting(listKey, stored));
      bindLocked(listKey);
      loaded = true;
    }
  }
  if (!loaded) {
    std::lock_guard lock(mu_);
    holdLocked(listKey, PlistValue::array());
  }
  // Built now, before the binding is made; the binding then finds the same list and leaves it.
  updateWindowOperationStageManagerMarginDisplayListDict();
}

// ---- Stage Manager margin

void PreferencesController::updateWindowOperationStageManagerMarginDisplayListDict() {
  PreferenceList list = eagerList(PK::WindowOperationStageManagerMarginDisplayList);
  marginTable_.store(std::make_shared<const StageManagerMarginTable>(stageManagerMarginTableFromList(list)),
                     std::memory_order_release);
}

void PreferencesController::setStageManagerStateSource(std::function<StageManagerSystemState()> source) {
  std::lock_guard lock(mu_);
  stageManagerSource_ = std::move(source);
}

StageManagerSystemState PreferencesController::stageManagerState() const {
  std::function<StageManagerSystemState()> source;
  {
    std::lock_guard lock(mu_);
    source = stageManagerSource_;
  }
  if (source) return source();
  if (!platform::backend().dock) return {};
  platform::Dock& dock = platform::dock();
  return {dock.stageManagerEnabled(), dock.stageManagerStripHidden(),
          dock.orientation() == platform::DockOrientation::Left};
}

double PreferencesController::stageManagerMargin(const platform::Rect& displayFrame) const {
  StageManagerSystemState system = stageManagerState();
  // Without Stage Manager nothing is read, so the margin settings stay unread and unbound.
  if (!system.enabled || !FlagWindowOperationStageManagerMargin()) return 0.0;
  if (system.stripHidden && FlagWindowOperationStageManagerMarginNot()) return 0.0;
  StageManagerMarginSettings s;
  s.margin = true;
  s.perDisplay = FlagWindowOperationStageManagerMarginDisplay();
  s.type = TagWindowOperationStageManagerMargin();
  s.widthType = TagWindowOperationStageManagerMarginWidth();
  s.width = static_cast<float>(WindowOperationStageManagerMarginWidth());
  return stageManagerMarginFor(s, *windowOperationStageManagerMarginDisplayListDict(), displayFrame.size, system);
}

// ---- properties that are not settings

PlistValue PreferencesController::windowOperationPresetItemHotKeyDict() const {
  std::lock_guard lock(miscMu_);
  return presetItemHotKeyDict_;
}

void PreferencesController::setWindowOperationPresetItemHotKeyDict(const PlistValue& value) {
  std::lock_guard lock(miscMu_);
  presetItemHotKeyDict_ = value;
}

std::shared_ptr<platform::Sound> PreferencesController::screenShotSound() const {
  std::lock_guard lock(miscMu_);
  return screenShotSound_;
}

void PreferencesController::setScreenShotSound(std::shared_ptr<platform::Sound> sound) {
  std::lock_guard lock(miscMu_);
  screenShotSound_ = std::move(sound);
}

// ---- the helpers it owns

void PreferencesController::attachModel(core::Model& model, PresetHotKeyTitleLookup presetTitle) {
  conflictReports_ =
      std::make_unique<HotKeyConflictReports>(HotKeyReportSources::fromModel(model, std::move(presetTitle)));
  doublePressReset_ = std::make_unique<ModifierDoublePressReset>(*this, DoublePressResetSources::fromModel(model));
}

bool PreferencesController::shortCutIsEqualQuickTimePlayerHotKey(const platform::KeyCombo& combo) const {
  return conflictReports_ && conflictReports_->shortCutIsEqualQuickTimePlayerHotKey(combo);
}

bool PreferencesController::preferencesShortCutRegisterHotKeyError(const std::string& identifier,
                                                                   const platform::KeyCombo& combo,
                                                                   std::optional<platform::HotKeyRefusal> refusal) {
  return conflictReports_ && conflictReports_->preferencesShortCutRegisterHotKeyError(identifier, combo, refusal);
}

bool PreferencesController::preferencesShortCutIsRecordingHotKey(const std::string& identifier,
                                                                 const platform::KeyCombo& combo) {
  return conflictReports_ && conflictReports_->preferencesShortCutIsRecordingHotKey(identifier, combo);
}

void PreferencesController::preferencesShortCutDidUnregisterHotKey(
    const std::optional<platform::PlistDictionary>& record) {
  if (conflictReports_) conflictReports_->preferencesShortCutDidUnregisterHotKey(record);
}

std::optional<std::string> PreferencesController::screenShotWithImage(const QImage& image,
                                                                      const std::string& appString) {
  if (screenshots_) return screenshots_->screenShotWithImage(image, appString);
  qCWarning(lcSettings) << "no screenshot writer is attached: the window screenshot is not saved";
  platform::uiServices().beep();
  return std::nullopt;
}

void PreferencesController::resetModifierFlagDoublePress(std::uint16_t keyCode) {
  if (doublePressReset_) doublePressReset_->resetModifierFlagDoublePress(keyCode);
}

void PreferencesController::showShortCutTooltip(const std::shared_ptr<HotKeyRecorderControl>& recorder) {
  if (recordingFeedback_) recordingFeedback_->showShortCutTooltip(recorder);
}

void PreferencesController::shortCutReturnToDefaultHotKey() {
  if (recordingFeedback_) recordingFeedback_->shortCutReturnToDefaultHotKey();
}

void PreferencesController::closeShortCutTooltip(bool immediately) {
  if (recordingFeedback_) recordingFeedback_->closeShortCutTooltip(immediately);
}

void PreferencesController::showShortCutIsRecording(const std::shared_ptr<HotKeyRecorderControl>& recorder) {
  if (recordingFeedback_) recordingFeedback_->showShortCutIsRecording(recorder);
}

void PreferencesController::unregisterShortCutIsRecording() {
  if (recordingFeedback_) recordingFeedback_->unregisterShortCutIsRecording();
}

void PreferencesController::closeShortCutIsRecording(IsRecordingCloser closer) {
  if (recordingFeedback_) recordingFeedback_->closeShortCutIsRecording(closer);
}

bool PreferencesController::shortCutIsRecordingHotKey(const std::string& identifier, const platform::KeyCombo& combo) {
  return recordingFeedback_ && recordingFeedback_->shortCutIsRecordingHotKey(identifier, combo);
}

}  // namespace settings
