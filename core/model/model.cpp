#include "core/model/model.h"

#include <QFontDatabase>

#include "core/core_texts.h"
#include "core/localization.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/settings_store/settings_store.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace core {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

namespace {

const char* const kLazyListKeys[] = {
    "AutoHideDockAppList",
    "NotResizeRepositionAppList",
    "NotDeactivateAppList",
    "NotWindowListAppTitleList",
    "NotWindowListControllerAppList",
    "NotHotCornerAppList",
    "WindowOperationCustomizeAppList",
};

// F1 to F20, in the order the key codes are listed.
const std::uint16_t kFunctionKeyCodes[] = {122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                           103, 111, 105, 107, 113, 106, 64, 79,  80,  90};

AppList emptyList() {
  static const AppList empty = std::make_shared<const PlistArray>();
  return empty;
}

AppList listFrom(const PlistValue& v) {
  if (v.kind() != PlistValue::Kind::Array) return emptyList();
  return std::make_shared<const PlistArray>(v.toArray());
}

std::string home() { return platform::workspace().homeDirectory(); }

std::string withoutExtension(const std::string& name) {
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

struct ModelAppLists::LazyList {
  std::mutex m;
  bool loaded = false;
  AppList value = emptyList();
};

ModelAppLists::ModelAppLists() = default;
ModelAppLists::~ModelAppLists() = default;

Model::Model(ModelEnvironment environment) : env_(std::move(environment)) {
  platform::Runtime& rt = platform::runtime();
  store_ = env_.store ? env_.store : platform::SettingsStore::standard();
  windowManagerDomain_ = env_.windowManagerDomain
                             ? env_.windowManagerDomain
                             : platform::SettingsStore::foreign(platform::SettingsStore::kWindowManagerDomain);
  for (const char* key : kLazyListKeys) lazyLists_[key] = std::make_unique<LazyList>();
  notTerminateAppList_ = emptyList();
  allowTerminateAppList_ = emptyList();

  // The version code and the interface metrics come first: everything after may branch on them.
  MyMethod::startUpSystemVersionAndMetrics();

  orvanLaunched = false;
  orvanLaunchedDate_ = rt.wallClock();
  monospacedDigitSystemRegularFont_ = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  monospacedDigitSystemRegularFont_.setPointSizeF(13);
  monospacedDigitSystemRegularFont_.setWeight(QFont::Normal);

  // One registration of the three default tables, before any setting is read.
  if (env_.registerDefaults && store_) env_.registerDefaults(*store_);

  // The two lists with derived tables are read and bound now; no other thread sees the model yet,
  // so the tables are built without their semaphores.
  const PlistValue titlebar = store_ ? store_->object("WindowsTitlebarManualHeightAppList") : PlistValue();
  windowsTitlebarManualHeightAppList_ = listFrom(titlebar);
  if (!titlebar.isNone()) bindProperty("WindowsTitlebarManualHeightAppList");
  updateWindowsTitlebarManualHeightDict();
  const PlistValue notTab = store_ ? store_->object("NotTabScrollAppList") : PlistValue();
  notTabScrollAppList_ = listFrom(notTab);
  if (!notTab.isNone()) bindProperty("NotTabScrollAppList");
  updateNotTabScrollAppPathArray();

  fillWorkingCopy("NotQuitAllAppList", notQuitAllAppList_);
  fillWorkingCopy("HiddenRebootAppList", hiddenRebootAppList_);

  changingWindow = false;
  wlSenderName = -1;
  changingWindowSpaces = -1;
  cycleWindowsDate = rt.wallClock();
  cycleWindowsChangingWindow = false;
  semaphore_appActivateDateDict_ = rt.makeSemaphore(1);

  runningMouseMove = false;
  mouseMoveCount = 0;
  mouseMoveMousePoint_ = platform::Point{0, 0};
  semaphore_mouseMove_ = rt.makeSemaphore(1);

  for (std::uint16_t code : kFunctionKeyCodes) functionKeyCodeSet_.insert(code);

  for (int i = 0; i < 6; ++i) tooltipStrings_[i] = localizedString(texts::kModelTooltips[i]);

  windowMaxSizeDelta = 2.0;

  // The space fields stay 0 when the window server is mid-switch now.
  isValidNowSpace(nullptr, -1);

  semaphore_mutableWindowListArray_ = rt.makeSemaphore(1);
  semaphore_windowElementDict_ = rt.makeSemaphore(1);
  semaphore_windowRectListDict_ = rt.makeSemaphore(1);
  semaphore_frontmostFocusedWindowDict_ = rt.makeSemaphore(1);
  semaphore_windowIsResizableDict_ = rt.makeSemaphore(1);
  semaphore_windowsTitlebarManualHeightDict_ = rt.makeSemaphore(1);
  semaphore_notTabScrollAppPathArray_ = rt.makeSemaphore(1);

  if (env_.makeKeyPanel) orvanKeyPanel_ = env_.makeKeyPanel(platform::Rect(0, 0, 1, 1));

  initStageManagerSwitches();

  semaphore_appleScript_ = rt.makeSemaphore(1);
  semaphore_appleScriptIdentifier_ = rt.makeSemaphore(1);
}

Model::~Model() {
  stopTooltipAnimations();
  if (popupContextMenuGlobalEventMoinitor_ && platform::backend().events)
    platform::events().removeMonitor(*popupContextMenuGlobalEventMoinitor_);
  if (auto t = cycleWindowsChangeWindowTimer_.get()) t->invalidate();
  std::lock_guard<std::mutex> l(bindingsMutex_);
  bindings_.clear();
}

void Model::fillWorkingCopy(const char* key, std::vector<AppListWorkingEntry>& out) {
  out.clear();
  if (!store_) return;
  const PlistValue stored = store_->object(key);
  if (stored.kind() != PlistValue::Kind::Array) return;
  platform::Workspace& ws = platform::workspace();
  const std::string h = ws.homeDirectory();
  int position = 0;
  for (const PlistValue& v : stored.toArray()) {
    AppListWorkingEntry e;
    e.entry = v.toDictionary();
    e.entry["index"] = PlistValue::string(std::to_string(++position));
    // An entry without a path gets no name and no icon rather than failing the whole list.
    const PlistValue& path = v["path"];
    if (path.kind() == PlistValue::Kind::String) {
      const std::string expanded = platform::expandTilde(path.toString(), h);
      e.entry["name"] = PlistValue::string(withoutExtension(ws.displayNameAtPath(expanded)));
      e.entry["path"] = PlistValue::string(expanded);
      e.icon = ws.iconForFile(expanded);
    }
    out.push_back(std::move(e));
  }
}

void Model::initStageManagerSwitches() {
  windowManagerGloballyEnabled_ = false;
  windowManagerAutoHide_ = false;
  if (MyMethod::systemVersion() < MyMethod::kSystemVersion13 || !platform::screens().screensHaveSeparateSpaces() ||
      !windowManagerDomain_)
    return;
  struct Switch {
    const char* key;
    std::atomic<bool>* field;
  };
  for (const Switch& s :
       {Switch{"GloballyEnabled", &windowManagerGloballyEnabled_}, Switch{"AutoHide", &windowManagerAutoHide_}}) {
    const PlistValue v = windowManagerDomain_->object(s.key);
    if (v.isNone()) continue;  // absent: reads NO and is not followed
    s.field->store(v.toBool());
    std::atomic<bool>* field = s.field;
    auto sub = windowManagerDomain_->bind(std::string("values.") + s.key,
                                          [field](const PlistValue& value) { field->store(value.toBool()); });
    std::lock_guard<std::mutex> l(bindingsMutex_);
    bindings_.push_back(std::move(sub));
  }
}

// ---- settings binding

void Model::bindProperty(const std::string& key) {
  if (!store_) return;
  std::function<void(const PlistValue&)> setter;
  if (lazyLists_.count(key)) {
    setter = [this, key](const PlistValue& v) { setLazyList(key, v); };
  } else if (key == "MoveMouseCursorVelocity") {
    setter = [this](const PlistValue& v) { setMoveMouseCursorVelocity(v.toDouble(0.2)); };
  } else if (key == "WindowsTitlebarManualHeightAppList") {
    setter = [this](const PlistValue& v) { setWindowsTitlebarManualHeightAppList(*listFrom(v)); };
  } else if (key == "NotTabScrollAppList") {
    setter = [this](const PlistValue& v) { setNotTabScrollAppList(*listFrom(v)); };
  } else if (key == "NotTerminateAppList") {
    setter = [this](const PlistValue& v) { setNotTerminateAppList(*listFrom(v)); };
  } else if (key == "AllowTerminateAppList") {
    setter = [this](const PlistValue& v) { setAllowTerminateAppList(*listFrom(v)); };
  } else {
    return;  // not a property of the model: nothing to bind
  }
  auto sub = store_->bind("values." + key, std::move(setter));
  if (!sub) return;
  std::lock_guard<std::mutex> l(bindingsMutex_);
  bindings_.push_back(std::move(sub));
}

Model::LazyList& Model::lazy(const std::string& key) { return *lazyLists_.at(key); }

AppList Model::lazyGet(const std::string& key) {
  LazyList& l = lazy(key);
  bool bind = false;
  AppList out;
  {
    std::lock_guard<std::mutex> g(l.m);
    if (!l.loaded) {
      l.loaded = true;
      const PlistValue v = store_ ? store_->object(key) : PlistValue();
      l.value = listFrom(v);
      bind = !v.isNone();
    }
    out = l.value;
  }
  if (bind) bindProperty(key);
  return out;
}

void Model::setLazyList(const std::string& key, const PlistValue& value) {
  auto it = lazyLists_.find(key);
  if (it == lazyLists_.end()) return;
  std::lock_guard<std::mutex> g(it->second->m);
  it->second->loaded = true;
  it->second->value = listFrom(value);
}

AppList Model::AutoHideDockAppList() { return lazyGet("AutoHideDockAppList"); }
AppList Model::NotResizeRepositionAppList() { return lazyGet("NotResizeRepositionAppList"); }
AppList Model::NotDeactivateAppList() { return lazyGet("NotDeactivateAppList"); }
AppList Model::NotWindowListAppTitleList() { return lazyGet("NotWindowListAppTitleList"); }
AppList Model::NotWindowListControllerAppList() { return lazyGet("NotWindowListControllerAppList"); }
AppList Model::NotHotCornerAppList() { return lazyGet("NotHotCornerAppList"); }
AppList Model::WindowOperationCustomizeAppList() { return lazyGet("WindowOperationCustomizeAppList"); }

double Model::MoveMouseCursorVelocity() {
  bool bind = false;
  {
    std::lock_guard<std::mutex> g(velocityMutex_);
    if (!velocityLoaded_) {
      velocityLoaded_ = true;
      // The typed reader, as the binding gives it: the number inside the key's registered range
      // that the settings object and its log take too, never the file's own.
      const PlistValue v = store_ ? store_->value("MoveMouseCursorVelocity") : PlistValue();
      moveMouseCursorVelocity_ = v.isNumber() ? v.toDouble() : 0.2;
      bind = !v.isNone();
    }
  }
  if (bind) bindProperty("MoveMouseCursorVelocity");
  return moveMouseCursorVelocity_.load();
}

void Model::setMoveMouseCursorVelocity(double velocity) {
  std::lock_guard<std::mutex> g(velocityMutex_);
  velocityLoaded_ = true;
  moveMouseCursorVelocity_ = velocity;
}

AppList Model::NotTerminateAppList() const { return emptyList(); }
AppList Model::AllowTerminateAppList() const { return emptyList(); }
void Model::setNotTerminateAppList(const PlistArray& list) {
  notTerminateAppList_ = std::make_shared<const PlistArray>(list);
}
void Model::setAllowTerminateAppList(const PlistArray& list) {
  allowTerminateAppList_ = std::make_shared<const PlistArray>(list);
}

AppList Model::WindowsTitlebarManualHeightAppList() const { return windowsTitlebarManualHeightAppList_.get(); }
AppList Model::NotTabScrollAppList() const { return notTabScrollAppList_.get(); }

void Model::setWindowsTitlebarManualHeightAppList(const PlistArray& list) {
  if (*windowsTitlebarManualHeightAppList_.get() == list) return;
  windowsTitlebarManualHeightAppList_ = std::make_shared<const PlistArray>(list);
  SemaphoreLock lock(*semaphore_windowsTitlebarManualHeightDict_);
  updateWindowsTitlebarManualHeightDict();
}

void Model::setNotTabScrollAppList(const PlistArray& list) {
  if (*notTabScrollAppList_.get() == list) return;
  notTabScrollAppList_ = std::make_shared<const PlistArray>(list);
  SemaphoreLock lock(*semaphore_notTabScrollAppPathArray_);
  updateNotTabScrollAppPathArray();
}

void Model::updateWindowsTitlebarManualHeightDict() {
  windowsTitlebarManualHeightDict_.clear();
  platform::Workspace& ws = platform::workspace();
  const std::string h = ws.homeDirectory();
  for (const PlistValue& entry : *windowsTitlebarManualHeightAppList_.get()) {
    const PlistValue& path = entry["path"];
    if (path.kind() != PlistValue::Kind::String) continue;
    const std::string expanded = platform::expandTilde(path.toString(), h);
    if (!ws.fileExists(expanded)) continue;
    const float height = static_cast<float>(entry["height"].toDouble(0));
    if (height >= 0) windowsTitlebarManualHeightDict_[expanded] = static_cast<double>(height);
  }
}

void Model::updateNotTabScrollAppPathArray() {
  notTabScrollAppPathArray_.clear();
  platform::Workspace& ws = platform::workspace();
  const std::string h = ws.homeDirectory();
  for (const PlistValue& entry : *notTabScrollAppList_.get()) {
    const PlistValue& path = entry["path"];
    if (path.kind() != PlistValue::Kind::String) continue;
    const std::string expanded = platform::expandTilde(path.toString(), h);
    if (ws.fileExists(expanded)) notTabScrollAppPathArray_.push_back(expanded);
  }
}

void Model::listSetUserDefaults(const std::vector<AppListWorkingEntry>& list) {
  const char* key = &list == &notQuitAllAppList_     ? "NotQuitAllAppList"
                    : &list == &hiddenRebootAppList_ ? "HiddenRebootAppList"
                                                     : nullptr;
  if (!key || !store_) return;
  const std::string h = home();
  PlistArray out;
  for (const AppListWorkingEntry& e : list) {
    PlistDictionary d = e.entry;
    auto path = d.find("path");
    if (path != d.end() && path->second.kind() == PlistValue::Kind::String)
      path->second = PlistValue::string(platform::abbreviateWithTilde(path->second.toString(), h));
    d.erase("index");
    d.erase("icon");
    d.erase("name");
    out.push_back(PlistValue::dictionary(std::move(d)));
  }
  store_->set(key, PlistValue::array(std::move(out)));
}

bool Model::appListContainPath(const PlistArray* list, const std::string& path) const {
  if (!list) return false;
  const std::string h = home();
  for (const PlistValue& entry : *list) {
    const PlistValue& p = entry["path"];
    if (p.kind() == PlistValue::Kind::String && platform::expandTilde(p.toString(), h) == path) return true;
  }
  return false;
}

// ---- current space

bool Model::isValidNowSpace(const std::vector<MyMethod::ManagedSpaceRecord>* spaces, std::int32_t screenID) {
  platform::WindowServer& ws = platform::windowServer();
  const bool separate = MyMethod::isSeparateSpaces();
  const std::vector<platform::SpaceId> ids = ws.copySpaces(platform::kCGSSpaceCurrent);
  std::size_t expected = separate ? platform::screens().screens().size() : 1;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == 0) continue;
    for (std::size_t j = 0; j < i; ++j) {
      if (ids[j] == ids[i]) {
        ++expected;
        break;
      }
    }
  }
  // More or fewer current spaces than displays: a space switch is under way.
  if (ids.size() != expected || ids.empty()) return false;
  if (!separate) {
    nowSpaceID = ids.front();
    nowSpaceType = ws.spaceGetType(ids.front());
    return true;
  }
  std::vector<MyMethod::ManagedSpaceRecord> fetched;
  if (!spaces) {
    fetched = MyMethod::managedDisplaySpacesArray();
    spaces = &fetched;
  }
  auto take = [&](std::int32_t displayID) {
    for (const MyMethod::ManagedSpaceRecord& r : *spaces) {
      if (r.currentSpace && r.displayID == displayID) {
        nowSpaceID = static_cast<std::uint64_t>(r.id64);
        nowSpaceType = ws.spaceGetType(static_cast<platform::SpaceId>(r.id64));
        return true;
      }
    }
    return false;
  };
  if (screenID >= 1 && take(screenID)) return true;
  const auto main = platform::screens().mainScreen();
  return main && take(static_cast<std::int32_t>(main->displayId));
}

}  // namespace core
