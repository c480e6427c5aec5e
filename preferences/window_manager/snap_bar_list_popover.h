// snap_bar_list_popover.h: the small editor of one target's snap-bar list that the snap assignment
// sheet opens over itself beside the target's snap-bar button: the entries in order (operations by their menu
// tag, presets for all applications, separators), an add menu and a remove button. Every edit is
// stored at once under the list's key (removed when the list becomes empty); the sheet records the
// edits of one opening as one undo step when it closes. Main thread only.
#pragma once

#include <QFrame>
#include <QListWidget>
#include <QToolButton>
#include <functional>
#include <string>

#include "platform/plist_value.h"
#include "platform/settings_store/settings_store.h"

namespace preferences {

class SnapBarListPopover : public QFrame {
  Q_OBJECT

 public:
  // Edits the list under `keyString`; `allPresets` gives the presets' titles and identifiers.
  SnapBarListPopover(platform::SettingsStore& store, std::string keyString, platform::PlistArray allPresets,
                     QWidget* parent = nullptr);

  const std::string& keyString() const { return keyString_; }
  const platform::PlistArray& list() const { return list_; }
  // Appends an entry (a menu tag 101-206, 10,000,000 + a preset's identifier, or -1) after the
  // selected row (at the end without one) and stores the list.
  void addEntry(std::int64_t entry);
  // Removes the selected rows and stores the list.
  void removeSelected();
  // Told once the popover has closed.
  std::function<void()> didClose;

  QListWidget* listView = nullptr;
  QToolButton* addButton = nullptr;
  QToolButton* removeButton = nullptr;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void reload();
  void store();

  platform::SettingsStore& store_;
  std::string keyString_;
  platform::PlistArray allPresets_;
  platform::PlistArray list_;
};

}  // namespace preferences
