// controller_properties.h: the pieces of the engine controller's state that others connect or read:
// the atomic holders of the hub and the snap's drag record, the outlets and collaborators the shell
// connects (weak: they read as none once their object is gone), the snap, preset and menu state
// the wake-up gives a value, the settings the controller caches, and the signal of the preset item
// window's hot-key switch. Main thread unless a member says otherwise.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/plist_value.h"

namespace ui {
class Panel;
class MyTableView;
class ShortcutRecorder;
}  // namespace ui
namespace WindowOperation {

// A pointer read and written atomically, used like a plain one.
template <typename T>
class AtomicPointer {
 public:
  AtomicPointer() = default;
  AtomicPointer(const AtomicPointer&) = delete;
  AtomicPointer& operator=(const AtomicPointer&) = delete;
  AtomicPointer& operator=(T* p) {
    p_.store(p);
    return *this;
  }
  T* load() const { return p_.load(); }
  operator T*() const { return p_.load(); }
  T* operator->() const { return p_.load(); }

 private:
  std::atomic<T*> p_{nullptr};
};

// A value read and written whole under a lock: a reader on another thread gets a consistent copy.
template <typename T>
class AtomicValue {
 public:
  AtomicValue() = default;
  AtomicValue(const AtomicValue&) = delete;
  AtomicValue& operator=(const AtomicValue&) = delete;
  AtomicValue& operator=(T v) {
    store(std::move(v));
    return *this;
  }
  T load() const {
    std::lock_guard lock(mu_);
    return v_;
  }
  void store(T v) {
    std::lock_guard lock(mu_);
    v_ = std::move(v);
  }
  operator T() const { return load(); }

 private:
  mutable std::mutex mu_;
  T v_{};
};

// What observers of the controller's observable properties connect to.
class WindowOperationPropertySignals : public QObject {
  Q_OBJECT

 signals:
  void windowOperationPresetItemShortCutFlagChanged(bool flag);
};

// The outlets the shell connects and the collaborators it sets. None is owned: a widget outlet
// reads as null once its widget is gone; the collaborators live as long as the process.
struct WindowOperationOutlets {
  // The operations menus of the shell.
  QPointer<QAction> windowOperationMenuItem;
  QPointer<QMenu> windowOperationMenu;
  QPointer<QMenu> hotKeyCycleWindowsWindowOperationMenu;
  // The preset editor panel.
  QPointer<QWidget> editWindowOperationPresetItemPanel;
  QPointer<QWidget> editWindowOperationPresetItemIconImageView;
  QPointer<QWidget> editWindowOperationPresetItemApplicationTextField;
  QPointer<QWidget> editWindowOperationPresetItemListView;  // a ui::MyTableView
  QPointer<QWidget> editWindowOperationPresetItemListScrollView;
  QPointer<QObject> editWindowOperationPresetItemArrayController;
  QPointer<QWidget> editWindowOperationPresetItemRemoveButton;
  QPointer<QWidget> editWindowOperationPresetItemInsertSeparatorButton;
  QPointer<QWidget> editWindowOperationPresetItemEditButton;
  QPointer<QWidget> checkWindowOperationPresetAllOrderUp;
  QPointer<QWidget> editWindowOperationPresetItemItemOKButton;
  // Its close confirmation while it is shown.
  QPointer<QWidget> editWindowOperationPresetItemCloseAlert;
  // The preset item window.
  QPointer<QWidget> windowOperationPresetItemWindow;
  QPointer<QWidget> windowOperationPresetItemEditTextField;
  QPointer<QWidget> windowOperationPresetItemTitle;
  QPointer<QWidget> windowOperationPresetItemAddTitleButton;
  QPointer<QWidget> windowOperationPresetItemHotKey;  // a ui::ShortcutRecorder
  QPointer<QWidget> windowOperationPresetItemView;
  QPointer<QWidget> windowOperationPresetItemCancelButton;
  QPointer<QWidget> windowOperationPresetItemOKButton;
};

// The counters a delayed block compares with the value it captured; it drops its work when they
// differ.
struct WindowOperationGenerations {
  std::uint64_t windowSnap = 0;
  std::uint64_t windowSnapCircularGestureTooltip = 0;
  std::uint64_t presetMenu = 0;
  std::uint64_t operationsMenu = 0;
};

// One second-stage tracking panel of the snap and its view.
struct WindowSnapTracking2Entry {
  QPointer<ui::Panel> panel;
  QPointer<QWidget> panelView;
};

// The window snap's state (its behaviour belongs to the window snap).
struct WindowOperationSnapState {
  std::int64_t windowOperationWindowSnapEdge = 0;
  std::int64_t beforeWindowOperationWindowSnapEdge = 0;
  bool windowOperationWindowSnapFlag = false;
  bool windowOperationWindowSnapMissionControlDelayFlag = false;
  bool windowOperationWindowSnapMoveSpaceFlag = false;
  bool isWindowOperationWindowSnapTracking = false;
  double windowOperationWindowSnapTimestamp = -1.0;
  platform::PlistArray windowOperationWindowSnapCircularMoveMouseGestureArray;
  std::vector<WindowSnapTracking2Entry> windowOperationWindowSnapTracking2Array;
};

// The presets' state (their behaviour belongs to the presets and the preset editor).
struct WindowOperationPresetState {
  bool windowOperationPresetFlag = false;
  bool windowOperationPresetExecuteFlag = false;
  bool windowOperationPresetShowFlag = false;
  bool runningEditWindowOperationPresetItemTweak = false;
  platform::PlistDictionary windowOperationPresetWindowDict;
  platform::PlistDictionary editWindowOperationPresetItemUndoDict;
  platform::PlistArray beforeEditWindowOperationPresetItemArray;
};

// The eight settings the controller caches, with the values they have when the store holds none.
struct WindowOperationCachedSettings {
  platform::PlistArray windowOperationMenuItemList;
  bool flagWindowOperationContextMenuNumberShortCut = false;
  // 0 off, 1 outline and edge bars, another value outline bars only.
  std::int64_t flagWindowOperationFitShowTooltip = 1;
  bool flagWindowOperationWindowSnap = true;
  bool flagWindowOperationWindowSnapBarShowTooltip = true;
  bool flagWindowOperationPresetContextMenuShowPreview = true;
  bool flagWindowOperationContextMenuShowInMenuBar = false;
  bool flagWindowOperationPresetContextMenuShowInMenuBar = false;
};

}  // namespace WindowOperation
