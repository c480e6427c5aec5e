// model_main_thread_caches.h: ModelMainThreadCaches, the part of Model that holds the caches
// without a semaphore: Zentile's own windows, the frames recorded for moves between displays, the
// window-operation presets and their hot keys, QuickTime Player's seek hot keys, the modifier
// double-press table and the function-key codes.
//
// Threads: main thread only (the application shell and the features use them there), except
// functionKeyCodeSet, which is fixed at creation and may be read anywhere.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/model/model_records.h"
#include "platform/hot_keys.h"
#include "platform/plist_value.h"

namespace core {

class ModelMainThreadCaches {
 public:
  std::vector<OwnWindowEntry>& orvanWindowListArray() { return orvanWindowListArray_; }
  platform::PlistDictionary& moveDisplayWindowRectListDict() { return moveDisplayWindowRectListDict_; }
  platform::PlistDictionary& windowOperationPresetDict() { return windowOperationPresetDict_; }
  std::map<std::string, platform::KeyCombo>& windowOperationPresetHotKeyList() {
    return windowOperationPresetHotKeyList_;
  }
  Shared<std::shared_ptr<platform::HotKey>> quickTimePlayerBackwardHotKey, quickTimePlayerForwardHotKey;
  std::optional<platform::PlistArray>& modifierFlagDoublePressArray() { return modifierFlagDoublePressArray_; }
  // The virtual key codes of F1 to F20.
  const std::set<std::uint16_t>& functionKeyCodeSet() const { return functionKeyCodeSet_; }

 protected:
  std::vector<OwnWindowEntry> orvanWindowListArray_;
  platform::PlistDictionary moveDisplayWindowRectListDict_;
  platform::PlistDictionary windowOperationPresetDict_;
  std::map<std::string, platform::KeyCombo> windowOperationPresetHotKeyList_;
  std::optional<platform::PlistArray> modifierFlagDoublePressArray_;
  std::set<std::uint16_t> functionKeyCodeSet_;
};

}  // namespace core
