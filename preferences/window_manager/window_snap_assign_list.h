// window_snap_assign_list.h: PWOWindowSnapAssignListViewController, the snap assignment sheet of the
// Snap page. For one modifier combination at a time it shows the snap target diagram with a pop-up
// per target (operation, snap bar, or a preset for all applications) and stores each choice under
// the target's key of that combination; the diagram's add and remove buttons cut the sides. Each
// combination keeps its own undo history in its modifier label; templates and restoring defaults
// act on the combination shown. Requests to Zentile (reload the presets, open its preset editor)
// go out as "ZentilePreferences.performSelectorInWindowOperationController". Main thread only.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/plist_value.h"
#include "platform/settings_store/settings_store.h"
#include "preferences/framework/pane_base.h"
#include "preferences/window_manager/snap_bar_button.h"
#include "preferences/window_manager/snap_bar_list_popover.h"
#include "preferences/window_manager/window_snap_modifier_field.h"
#include "preferences/window_manager/window_snap_view.h"

namespace preferences {

// A target's pop-up: tells the sheet when its menu opens and closes.
class SnapTargetPopUp : public QComboBox {
  Q_OBJECT

 public:
  explicit SnapTargetPopUp(int snapEdge, QWidget* parent = nullptr);
  int snapEdge() const { return snapEdge_; }
  std::function<void()> willOpen, didClose;
  void showPopup() override;
  void hidePopup() override;

  // Item data: the tag (operation number, 500, 10,000,000 + preset id), the preset's index in the
  // "all" list (-1 for other items) and the item's kind.
  static constexpr int kTagRole = Qt::UserRole;
  static constexpr int kPresetIndexRole = Qt::UserRole + 1;
  static constexpr int kKindRole = Qt::UserRole + 2;
  enum Kind { kOperation = 0, kUnknown = 1, kEditPresets = 2, kPreset = 3, kHeader = 4 };
  // The tag of the item shown (0 for none).
  std::int64_t selectedTag() const;

 private:
  int snapEdge_;
};

// One modal question of the sheet: its message, informative text and buttons in order.
struct SnapAlertRequest {
  QString message, informative;
  QStringList buttons;
};

// The operation numbers a target's pop-up offers, ascending: each operation that has a title and a
// menu item of its own, once.
std::vector<std::int64_t> snapTargetOperationNumbers();

class PWOWindowSnapAssignListViewController : public PSheetViewController,
                                              public PWindowSnapViewDelegate,
                                              public PWOWSModifierTextFieldDelegate,
                                              public PWOWindowSnapBarListViewControllerDelegate {
  Q_OBJECT

 public:
  explicit PWOWindowSnapAssignListViewController(QWidget* parent = nullptr);
  ~PWOWindowSnapAssignListViewController() override;

  // The targets in the order the sheet declares, binds and walks them.
  static constexpr std::array<int, 16> kWalkingOrder = {3, 9, 10, 1, 13, 14, 2, 15, 16, 4, 11, 12, 5, 7, 6, 8};

  int modifierFlagsType() const { return modifierFlagsType_; }
  // Shows and binds the keys of modifier type `type` (0-7).
  void setModifierFlagsType(int type);
  PWOWSModifierTextField* modifierField(int type) const;
  PWOWSModifierTextField* currentField() const;

  PWindowSnapView* windowOperationWindowSnapView = nullptr;
  SnapTargetPopUp* popUpButton(int snapEdge) const { return popUps_[static_cast<std::size_t>(snapEdge)]; }
  PWOWSBarButton* snapBarButton(int snapEdge) const { return snapBarButtons_[static_cast<std::size_t>(snapEdge)]; }
  std::array<QToolButton*, 3> modifierSegments{};  // Control, Option, Command
  QPushButton* templateButton = nullptr;
  QPushButton* restoreButton = nullptr;
  QPushButton* closeButton = nullptr;

  // The value of a target's operation key for the shown type, as the sheet mirrors it.
  std::optional<std::int64_t> targetValue(int snapEdge) const { return values_[static_cast<std::size_t>(snapEdge)]; }

  // Actions.
  void choosePopUpItem(SnapTargetPopUp* popUp, int index);
  void changeWindowOperationWindowSnapModifierFlagsSelectedSegment();
  // Assigns the preset at `presetIndex` of the "all" list to a target, giving it an identifier first
  // when it has none; false (with a beep) when that preset is gone or no identifier is free.
  bool changePresetItem(int snapEdge, int presetIndex);
  void showWindowOperationPresetItemList() override;
  // The "presetAllID" of the "all" preset at `presetIndex`, given the smallest free one first when
  // it has none (the presets reread right before writing); nothing, after a beep, when that preset
  // is gone or no identifier is free.
  std::optional<std::int64_t> presetAllIdentifier(int presetIndex) override;
  // Opens the snap-bar list of a target beside its snap-bar button; a second click closes it.
  void showSnapBarListPopover(int snapEdge);
  // The snap-bar list while it is shown, else nothing.
  PWOWindowSnapBarListViewController* snapBarListPopover() const {
    return snapBarListPopover_ && snapBarListPopover_->isVisible() ? snapBarListPopover_.data() : nullptr;
  }
  void applyTemplate();
  void restoreDefaults();
  void undo();
  void redo();

  // PWindowSnapViewDelegate
  void changeWindowOperationWindowSnapAssignments(const std::string& key) override;
  void closeSnapBarListPopover(bool immediately) override;
  // PWOWSModifierTextFieldDelegate
  void undoInPWOWSModifierTextField(PWOWSModifierTextField* field) override;

  // Runs a modal question and answers the index of the chosen button (-1: none). Tests replace it.
  std::function<int(const SnapAlertRequest&)> runAlert;
  // Set by the opener once the sheet has ended.
  bool resetFlag = false;
  // The size the opener gives the sheet (fitted to the screen); invalid: the content's own.
  QSize preferredSize;
  QSize sizeHint() const override { return preferredSize.isValid() ? preferredSize : PSheetViewController::sizeHint(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buildPopUpItems(SnapTargetPopUp* popUp);
  void setTargetValue(int snapEdge, std::int64_t value);
  void updateSnapBarTooltip(int snapEdge);
  void showTargetValue(int snapEdge);
  void setPresetDict(const platform::PlistDictionary& dict);
  void setModifierKeysFlag(bool on);
  void bindKey(const std::string& name, const std::string& key, std::function<void(const platform::PlistValue&)> set);
  void refreshFromStore();
  void refreshDiagram();
  void postToZentile(const platform::PlistDictionary& userInfo);
  platform::PlistArray allPresets() const;

  platform::SettingsStore& store_;
  int modifierFlagsType_ = -1;
  bool modifierKeys_ = false;
  std::array<PWOWSModifierTextField*, 8> fields_{};
  std::array<SnapTargetPopUp*, 17> popUps_{};
  std::array<PWOWSBarButton*, 17> snapBarButtons_{};
  std::array<std::optional<std::int64_t>, 17> values_{};
  std::array<platform::PlistArray, 17> snapBarLists_{};
  std::optional<platform::PlistDictionary> presetDict_;
  platform::PlistValue customizeAppList_;
  std::map<std::string, std::pair<std::string, std::function<void(const platform::PlistValue&)>>> bound_;
  std::map<std::string, std::shared_ptr<platform::SettingsStore::Subscription>> subscriptions_;
  bool shownOnce_ = false;
  QPointer<PWOWindowSnapBarListViewController> snapBarListPopover_;
  int snapBarListPopoverTarget_ = 0;
};

}  // namespace preferences
