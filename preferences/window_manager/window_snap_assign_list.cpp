#include "preferences/window_manager/window_snap_assign_list.h"

#include "platform/key_display_notation.h"
#include "preferences/framework/display_id.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <limits>
#include <set>

#include "core/localized_format.h"
#include "core/operations/operation_catalogue.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/preset_editor_request.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "preferences/window_manager/window_snap_texts.h"
#include "settings/window_snap_assignment.h"

namespace preferences {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

namespace {

constexpr std::int64_t kSnapPresetBase = 10000000;
constexpr std::int64_t kSnapBarTag = 500;
constexpr const char* kSnapRequestName = "ZentilePreferences.performSelectorInWindowOperationController";

QString snapText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

// The side and place of each target in the diagram's grid (row, column), by target number.
struct SnapTargetPlace {
  int row, column;
};
constexpr SnapTargetPlace kSnapTargetPlaces[17] = {
    {0, 0},                          // unused
    {2, 0}, {2, 4}, {0, 2}, {4, 2},  // left, right, top, bottom (whole or middle)
    {0, 0}, {4, 0}, {0, 4}, {4, 4},  // corners: top-left, bottom-left, top-right, bottom-right
    {0, 1}, {0, 3}, {4, 1}, {4, 3},  // top 1, 2; bottom 1, 2
    {1, 0}, {3, 0}, {1, 4}, {3, 4},  // left 1 (upper), 2; right 1, 2
};
// By side (top, left, right, bottom): the whole side's target and its two segments.
constexpr int kSnapSideTargets[4][3] = {{3, 9, 10}, {1, 13, 14}, {2, 15, 16}, {4, 11, 12}};

std::int64_t snapPresetAllID(const PlistValue& entry) {
  if (entry.kind() != PlistValue::Kind::Dictionary) return 0;
  const auto& d = entry.toDictionary();
  const auto it = d.find("presetAllID");
  return it == d.end() ? 0 : it->second.toInt();
}

std::optional<std::string> snapPresetTitle(const PlistValue& entry) {
  if (entry.kind() != PlistValue::Kind::Dictionary) return std::nullopt;
  const auto& d = entry.toDictionary();
  const auto it = d.find("title");
  if (it == d.end() || it->second.kind() != PlistValue::Kind::String) return std::nullopt;
  return it->second.toString();
}

}  // namespace

// SnapTargetPopUp

SnapTargetPopUp::SnapTargetPopUp(int snapEdge, QWidget* parent) : QComboBox(parent), snapEdge_(snapEdge) {
  setObjectName(QString("popUpButton%1").arg(snapEdge));
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(12);
}

void SnapTargetPopUp::showPopup() {
  if (willOpen) willOpen();
  QComboBox::showPopup();
}

void SnapTargetPopUp::hidePopup() {
  QComboBox::hidePopup();
  if (didClose) didClose();
}

std::int64_t SnapTargetPopUp::selectedTag() const {
  return currentIndex() < 0 ? 0 : currentData(kTagRole).toLongLong();
}

std::vector<std::int64_t> snapTargetOperationNumbers() {
  std::vector<std::int64_t> numbers;
  for (const MyMethod::OperationCatalogueEntry& e : MyMethod::operationCatalogue()) {
    if (e.tag != 0 && !MyMethod::windowOperationTitleForResizeRepositionNumber(e.number).empty())
      numbers.push_back(e.number);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// PWOWindowSnapAssignListViewController

PWOWindowSnapAssignListViewController::PWOWindowSnapAssignListViewController(QWidget* parent)
    : PSheetViewController("PWOWindowSnapAssignListViewController", snapText(texts::kSnapSheetTitle), parent),
      store_(pUDC()) {
  setDescription(snapText(texts::kSnapSheetDescription));
  runAlert = [this](const SnapAlertRequest& request) {
    QMessageBox box(this);
    box.setText(request.message);
    box.setInformativeText(request.informative);
    std::vector<QAbstractButton*> buttons;
    for (const QString& title : request.buttons) buttons.push_back(box.addButton(title, QMessageBox::ActionRole));
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
    }
    return -1;
  };

  // The modifier row: the label of the shown combination and the three modifier segments.
  auto* modifierRow = new QWidget(this);
  auto* modifierLayout = new QHBoxLayout(modifierRow);
  modifierLayout->setContentsMargins(0, 0, 0, 0);
  modifierLayout->addWidget(new QLabel(snapText(texts::kSnapModifierLabel), modifierRow));
  for (int type = 0; type < 8; ++type) {
    fields_[static_cast<std::size_t>(type)] = new PWOWSModifierTextField(type, this, store_, modifierRow);
    fields_[static_cast<std::size_t>(type)]->setMinimumWidth(50);
    fields_[static_cast<std::size_t>(type)]->hide();
    modifierLayout->addWidget(fields_[static_cast<std::size_t>(type)]);
  }
  for (int i = 0; i < 3; ++i) {
    auto* segment = new QToolButton(modifierRow);
    const int type = i + 1;
    // The glyph with its key's name ("⌃ Control"); a name alone where the platform names the key.
    const std::string mark = settings::modifierFlagsStringForModifierType(type);
    segment->setText(QString::fromStdString(platform::keyNotationStyle() == platform::KeyNotationStyle::Glyphs
                                                ? mark + " " + *settings::modifierFlagsTooltipForModifierType(type)
                                                : mark));
    segment->setCheckable(true);
    segment->setObjectName(QString("modifierSegment%1").arg(i));
    connect(segment, &QToolButton::toggled, this,
            [this] { changeWindowOperationWindowSnapModifierFlagsSelectedSegment(); });
    modifierSegments[static_cast<std::size_t>(i)] = segment;
    modifierLayout->addWidget(segment);
  }
  modifierLayout->addStretch(1);
  contentLayout()->insertWidget(contentLayout()->count() - 1, modifierRow);

  // The diagram with the controls around it; the pointer is followed over all of it.
  auto* diagramArea = new QWidget(this);
  diagramArea->setObjectName("snapDiagramArea");
  auto* grid = new QGridLayout(diagramArea);
  grid->setSpacing(6);
  windowOperationWindowSnapView = new PWindowSnapView(diagramArea);
  windowOperationWindowSnapView->setFixedSize(480, 270);
  windowOperationWindowSnapView->delegate = this;
  windowOperationWindowSnapView->snapBarListOf = [this](int snapEdge) {
    return snapEdge >= 1 && snapEdge <= 16 ? snapBarLists_[static_cast<std::size_t>(snapEdge)] : PlistArray{};
  };
  std::array<std::array<QWidget*, 5>, 5> cells{};
  auto cellLayout = [&](int row, int column) {
    if (!cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]) {
      auto* cell = new QWidget(diagramArea);
      auto* layout = new QHBoxLayout(cell);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->setSpacing(2);
      cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = cell;
      grid->addWidget(cell, row == 0 ? 0 : (row == 4 ? 4 : row), column, Qt::AlignCenter);
    }
    return static_cast<QHBoxLayout*>(cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]->layout());
  };
  // Created in the walking order, so the keyboard moves through the targets in that order; each
  // side's add and remove buttons follow its pop-ups.
  const char* sideNames[4] = {"top", "left", "right", "bottom"};
  QWidget* previous = modifierSegments[2];
  auto chain = [&previous](QWidget* next) {
    QWidget::setTabOrder(previous, next);
    previous = next;
  };
  for (int walk = 0; walk < 16; ++walk) {
    const int target = kWalkingOrder[static_cast<std::size_t>(walk)];
    const SnapTargetPlace place = kSnapTargetPlaces[target];
    QHBoxLayout* cell = cellLayout(place.row, place.column);
    auto* popUp = new SnapTargetPopUp(target, diagramArea);
    buildPopUpItems(popUp);
    popUps_[static_cast<std::size_t>(target)] = popUp;
    windowOperationWindowSnapView->popUpButtons[static_cast<std::size_t>(target)] = popUp;
    popUp->willOpen = [this, target] { windowOperationWindowSnapView->menuWillOpen(target); };
    popUp->didClose = [this] { windowOperationWindowSnapView->menuDidClose(); };
    connect(popUp, &QComboBox::activated, this, [this, popUp](int index) { choosePopUpItem(popUp, index); });
    connect(popUp, &QComboBox::highlighted, this, [this, popUp, target](int index) {
      const int kind = popUp->itemData(index, SnapTargetPopUp::kKindRole).toInt();
      const int presetIndex = popUp->itemData(index, SnapTargetPopUp::kPresetIndexRole).toInt();
      if (kind == SnapTargetPopUp::kPreset) {
        const PlistArray presets = allPresets();
        if (presetIndex >= 0 && presetIndex < static_cast<int>(presets.size()) &&
            presets[static_cast<std::size_t>(presetIndex)].kind() == PlistValue::Kind::Dictionary) {
          windowOperationWindowSnapView->setCustomizePresetDict(
              presets[static_cast<std::size_t>(presetIndex)].toDictionary());
        }
        windowOperationWindowSnapView->setResizeRepositionNumber(35);
      } else if (kind == SnapTargetPopUp::kOperation) {
        windowOperationWindowSnapView->menuWillHighlightItem(
            target, popUp->itemData(index, SnapTargetPopUp::kTagRole).toLongLong());
      } else {
        windowOperationWindowSnapView->menuWillHighlightItem(target, std::nullopt);
      }
    });
    auto* bar = new PWOWSBarButton(target, diagramArea);
    bar->hide();
    connect(bar, &QToolButton::clicked, this, [this, target] { showSnapBarListPopover(target); });
    snapBarButtons_[static_cast<std::size_t>(target)] = bar;
    cell->addWidget(popUp);
    cell->addWidget(bar);
    chain(popUp);
    // After a side's last pop-up, its add and remove buttons.
    for (int side = 0; side < 4; ++side) {
      if (kSnapSideTargets[side][2] != target) continue;
      auto* add = new QPushButton(QStringLiteral("+"), diagramArea);
      auto* remove = new QPushButton(QStringLiteral("−"), diagramArea);
      add->setObjectName(QString(sideNames[side]) + "AddButton");
      remove->setObjectName(QString(sideNames[side]) + "RemoveButton");
      add->setToolTip(snapText(texts::kSnapAddSegment));
      remove->setToolTip(snapText(texts::kSnapRemoveSegment));
      for (QPushButton* b : {add, remove}) {
        b->setAutoDefault(false);
        b->setFixedWidth(28);
      }
      windowOperationWindowSnapView->addButtons[static_cast<std::size_t>(side)] = add;
      windowOperationWindowSnapView->removeButtons[static_cast<std::size_t>(side)] = remove;
      const auto s = static_cast<SnapDiagramSide>(side);
      connect(add, &QPushButton::clicked, this, [this, s] { windowOperationWindowSnapView->addType(s); });
      connect(remove, &QPushButton::clicked, this, [this, s] { windowOperationWindowSnapView->removeType(s); });
      QHBoxLayout* buttonCell = cellLayout(side == 0 ? 0 : (side == 3 ? 4 : 2), side == 1 ? 0 : (side == 2 ? 4 : 2));
      buttonCell->addWidget(add);
      buttonCell->addWidget(remove);
      chain(add);
      chain(remove);
    }
  }
  grid->addWidget(windowOperationWindowSnapView, 1, 1, 3, 3, Qt::AlignCenter);
  contentLayout()->insertWidget(contentLayout()->count() - 1, diagramArea);

  auto* buttons = new QWidget(this);
  auto* buttonLayout = new QHBoxLayout(buttons);
  buttonLayout->setContentsMargins(0, 0, 0, 0);
  templateButton = new QPushButton(snapText(texts::kSnapApplyTemplate), buttons);
  restoreButton = new QPushButton(snapText(texts::kRestoreDefaults), buttons);
  closeButton = new QPushButton(snapText(texts::kClose), buttons);
  templateButton->setObjectName("applyTemplateButton");
  restoreButton->setObjectName("restoreDefaultsButton");
  closeButton->setObjectName("closeButton");
  for (QPushButton* b : {templateButton, restoreButton, closeButton}) b->setAutoDefault(false);
  buttonLayout->addWidget(templateButton);
  buttonLayout->addWidget(restoreButton);
  buttonLayout->addStretch(1);
  buttonLayout->addWidget(closeButton);
  contentLayout()->insertWidget(contentLayout()->count() - 1, buttons);
  connect(templateButton, &QPushButton::clicked, this, [this] { applyTemplate(); });
  connect(restoreButton, &QPushButton::clicked, this, [this] { restoreDefaults(); });
  connect(closeButton, &QPushButton::clicked, this, [this] { closeSheetWindow(); });
  chain(templateButton);
  chain(restoreButton);
  chain(closeButton);

  // The sheet's undo is the shown combination's.
  auto* undoShortcut = new QShortcut(QKeySequence::Undo, this);
  connect(undoShortcut, &QShortcut::activated, this, [this] { undo(); });
  auto* redoShortcut = new QShortcut(QKeySequence::Redo, this);
  connect(redoShortcut, &QShortcut::activated, this, [this] { redo(); });

  // The mirrored settings, then the combination last edited.
  bindKey("FlagWindowOperationWindowSnapBarMergeSame", "FlagWindowOperationWindowSnapBarMergeSame",
          [this](const PlistValue& v) {
            for (int target = 1; target <= 16; ++target)
              if (PWOWSBarButton* bar = snapBarButton(target)) bar->setMergeSameFlag(v.toBool());
          });
  bindKey("FlagWindowOperationWindowSnapModifierKeys", "FlagWindowOperationWindowSnapModifierKeys",
          [this](const PlistValue& v) { setModifierKeysFlag(v.toBool()); });
  bindKey("WindowOperationCustomizeAppList", "WindowOperationCustomizeAppList", [this](const PlistValue& v) {
    if (v == customizeAppList_) return;
    customizeAppList_ = v;
    std::optional<PlistDictionary> entry;
    if (v.kind() == PlistValue::Kind::Array) {
      for (const PlistValue& item : v.toArray()) {
        if (item.kind() != PlistValue::Kind::Dictionary) continue;
        const auto path = item.toDictionary().find("path");
        if (path != item.toDictionary().end() && path->second.kind() == PlistValue::Kind::String &&
            path->second.toString() == "Default") {
          entry = item.toDictionary();
          break;
        }
      }
    }
    windowOperationWindowSnapView->setCustomizeDefaultDict(entry);
  });
  bindKey("WindowOperationPresetDict", "WindowOperationPresetDict", [this](const PlistValue& v) {
    setPresetDict(v.kind() == PlistValue::Kind::Dictionary ? v.toDictionary() : PlistDictionary{});
  });
  int type = 0;
  if (AppDelegate* delegate = AppDelegate::shared()) {
    type = delegate->windowOperationWindowSnapModifierFlagsType;
    // Switching to another application clears the diagram's highlight.
    connect(delegate, &AppDelegate::relayed, this, [this](const QString& name) {
      if (name != QLatin1String("ZentilePreferences.applicationWillResignActive")) return;
      windowOperationWindowSnapView->setSnapEdge(0);
      closeSnapBarListPopover(true);
    });
  }
  setModifierFlagsType(modifierKeys_ ? type : 0);
  windowOperationWindowSnapView->followPointerIn(diagramArea);
}

void PWOWindowSnapAssignListViewController::showEvent(QShowEvent* event) {
  PSheetViewController::showEvent(event);
  // The keyboard starts at the first target, the top side's.
  if (!shownOnce_) {
    shownOnce_ = true;
    popUpButton(3)->setFocus(Qt::OtherFocusReason);
  }
}

PWOWindowSnapAssignListViewController::~PWOWindowSnapAssignListViewController() {
  // The pop-ups and the diagram outlive this part of the sheet while Qt deletes the children.
  for (SnapTargetPopUp* popUp : popUps_) {
    if (!popUp) continue;
    popUp->willOpen = nullptr;
    popUp->didClose = nullptr;
  }
  windowOperationWindowSnapView->delegate = nullptr;
  windowOperationWindowSnapView->snapBarListOf = nullptr;
  if (snapBarListPopover_) {
    snapBarListPopover_->didClose = nullptr;
    delete snapBarListPopover_.data();
  }
  for (auto& [name, subscription] : subscriptions_) {
    if (subscription) subscription->cancel();
  }
}

PWOWSModifierTextField* PWOWindowSnapAssignListViewController::modifierField(int type) const {
  return fields_[static_cast<std::size_t>(type >= 0 && type <= 7 ? type : 0)];
}

PWOWSModifierTextField* PWOWindowSnapAssignListViewController::currentField() const {
  return modifierField(modifierFlagsType_);
}

PlistArray PWOWindowSnapAssignListViewController::allPresets() const {
  if (!presetDict_) return {};
  const auto it = presetDict_->find("all");
  if (it == presetDict_->end() || it->second.kind() != PlistValue::Kind::Array) return {};
  return it->second.toArray();
}

void PWOWindowSnapAssignListViewController::buildPopUpItems(SnapTargetPopUp* popUp) {
  const QSignalBlocker block(popUp);
  popUp->clear();
  auto add = [popUp](const QString& title, std::int64_t tag, int kind, int presetIndex = -1) {
    popUp->addItem(title);
    const int i = popUp->count() - 1;
    popUp->setItemData(i, QVariant::fromValue<qlonglong>(tag), SnapTargetPopUp::kTagRole);
    popUp->setItemData(i, kind, SnapTargetPopUp::kKindRole);
    popUp->setItemData(i, presetIndex, SnapTargetPopUp::kPresetIndexRole);
  };
  add(snapText(texts::kNone), 0, SnapTargetPopUp::kOperation);
  // Every operation with a title of its own and a menu item, by number; the numbers without one
  // (the slim maximize's sides, 81-83 and 281-283) are steps of another operation, not items.
  for (const std::int64_t n : snapTargetOperationNumbers()) {
    add(QString::fromStdString(MyMethod::windowOperationTitleForResizeRepositionNumber(n)), n,
        SnapTargetPopUp::kOperation);
  }
  add(snapText(texts::kSnapBarItem), kSnapBarTag, SnapTargetPopUp::kOperation);
  popUp->insertSeparator(popUp->count());
  add(snapText(texts::kSnapPresets), -4, SnapTargetPopUp::kHeader);
  if (auto* model = qobject_cast<QStandardItemModel*>(popUp->model())) {
    if (QStandardItem* header = model->item(popUp->count() - 1)) header->setEnabled(false);
  }
  const PlistArray presets = allPresets();
  int shown = 0;
  for (std::size_t i = 0; i < presets.size(); ++i) {
    const auto title = snapPresetTitle(presets[i]);
    if (!title) {
      // A separator entry shows between presets only: after one and before a titled one.
      const bool separatorEntry = presets[i].kind() == PlistValue::Kind::Dictionary &&
                                  presets[i].toDictionary().count("modeType") &&
                                  presets[i].toDictionary().at("modeType").toInt() == -1;
      if (separatorEntry && shown > 0 && i + 1 < presets.size() && snapPresetTitle(presets[i + 1])) {
        popUp->insertSeparator(popUp->count());
      }
      continue;
    }
    const std::int64_t id = snapPresetAllID(presets[i]);
    add(QString::fromStdString(*title), id > 0 ? kSnapPresetBase + id : -3, SnapTargetPopUp::kPreset,
        static_cast<int>(i));
    ++shown;
  }
  if (shown == 0) {
    add(snapText(texts::kNoItem), -3, SnapTargetPopUp::kHeader);
    if (auto* model = qobject_cast<QStandardItemModel*>(popUp->model())) {
      if (QStandardItem* item = model->item(popUp->count() - 1)) item->setEnabled(false);
    }
  }
  popUp->insertSeparator(popUp->count());
  add(snapText(texts::kEdit), -2, SnapTargetPopUp::kEditPresets);
}

void PWOWindowSnapAssignListViewController::showTargetValue(int snapEdge) {
  SnapTargetPopUp* popUp = popUpButton(snapEdge);
  const auto value = values_[static_cast<std::size_t>(snapEdge)];
  if (!popUp || !value) return;
  const QSignalBlocker block(popUp);
  int unknown = -1, found = -1;
  for (int i = 0; i < popUp->count(); ++i) {
    const int kind = popUp->itemData(i, SnapTargetPopUp::kKindRole).toInt();
    if (kind == SnapTargetPopUp::kUnknown) unknown = i;
    if ((kind == SnapTargetPopUp::kOperation || kind == SnapTargetPopUp::kPreset) && found < 0 &&
        popUp->itemData(i, SnapTargetPopUp::kTagRole).toLongLong() == *value) {
      found = i;
    }
  }
  if (found >= 0) {
    if (unknown >= 0) {
      popUp->removeItem(unknown);
      if (found > unknown) --found;
    }
    popUp->setCurrentIndex(found);
  } else {
    // A value no item carries stays stored, shown as unknown until the user chooses.
    const QString title = QString::fromStdString(core::localizedFormat(texts::kSnapUnknown, {std::to_string(*value)}));
    if (unknown < 0) {
      popUp->insertItem(0, title);
      unknown = 0;
    } else {
      popUp->setItemText(unknown, title);
    }
    popUp->setItemData(unknown, QVariant::fromValue<qlonglong>(*value), SnapTargetPopUp::kTagRole);
    popUp->setItemData(unknown, SnapTargetPopUp::kUnknown, SnapTargetPopUp::kKindRole);
    popUp->setItemData(unknown, -1, SnapTargetPopUp::kPresetIndexRole);
    popUp->setCurrentIndex(unknown);
  }
}

void PWOWindowSnapAssignListViewController::setTargetValue(int snapEdge, std::int64_t value) {
  auto& current = values_[static_cast<std::size_t>(snapEdge)];
  if (current == value) return;
  current = value;
  showTargetValue(snapEdge);
  if (PWOWSBarButton* bar = snapBarButton(snapEdge)) bar->setVisible(value == kSnapBarTag);
}

void PWOWindowSnapAssignListViewController::updateSnapBarTooltip(int snapEdge) {
  PWOWSBarButton* bar = snapBarButton(snapEdge);
  if (!bar) return;
  bar->setSnapBarList(snapBarLists_[static_cast<std::size_t>(snapEdge)]);
  // The bar's entries by title: operations by their menu tag, presets by their own title.
  QStringList titles;
  const PlistArray presets = allPresets();
  for (const PlistValue& entry : snapBarLists_[static_cast<std::size_t>(snapEdge)]) {
    const std::int64_t v = entry.toInt();
    if (v > kSnapPresetBase) {
      for (const PlistValue& preset : presets) {
        if (snapPresetAllID(preset) == v - kSnapPresetBase) {
          if (const auto title = snapPresetTitle(preset)) titles << QString::fromStdString(*title);
          break;
        }
      }
    } else if (v > 0) {
      const std::string title = MyMethod::windowOperationTitle(v);
      if (!title.empty()) titles << QString::fromStdString(title);
    }
  }
  bar->setToolTip(titles.isEmpty() ? snapText(texts::kNone) : titles.join(QStringLiteral(", ")));
}

void PWOWindowSnapAssignListViewController::setPresetDict(const PlistDictionary& dict) {
  if (presetDict_ && *presetDict_ == dict) return;
  presetDict_ = dict;
  const PlistArray presets = allPresets();
  const auto it = dict.find("all");
  windowOperationWindowSnapView->setAllPresetArray(it != dict.end() && it->second.kind() == PlistValue::Kind::Array
                                                       ? std::optional<PlistArray>(presets)
                                                       : std::nullopt);
  for (int target = 1; target <= 16; ++target) {
    if (SnapTargetPopUp* popUp = popUpButton(target)) {
      buildPopUpItems(popUp);
      showTargetValue(target);
    }
    if (PWOWSBarButton* bar = snapBarButton(target)) bar->setAllPresetArray(presets);
  }
  if (PWOWindowSnapBarListViewController* shown = snapBarListPopover()) shown->setWindowOperationPresetDict(dict);
}

void PWOWindowSnapAssignListViewController::setModifierKeysFlag(bool on) {
  modifierKeys_ = on;
  for (QToolButton* segment : modifierSegments) segment->setEnabled(on);
  // The none label shows only while the combinations are in use.
  fields_[0]->setVisible(on && modifierFlagsType_ == 0);
  if (!on) setModifierFlagsType(0);
}

void PWOWindowSnapAssignListViewController::bindKey(const std::string& name, const std::string& key,
                                                    std::function<void(const PlistValue&)> set) {
  if (auto old = subscriptions_.find(name); old != subscriptions_.end() && old->second) old->second->cancel();
  bound_[name] = {key, set};
  subscriptions_[name] = store_.observe(key, [set](const std::string&, const PlistValue& value) { set(value); });
  set(store_.value(key));
}

void PWOWindowSnapAssignListViewController::refreshFromStore() {
  for (const auto& [name, binding] : bound_) binding.second(store_.value(binding.first));
}

void PWOWindowSnapAssignListViewController::setModifierFlagsType(int type) {
  if (type == modifierFlagsType_) return;
  modifierFlagsType_ = type;
  if (AppDelegate* delegate = AppDelegate::shared()) delegate->windowOperationWindowSnapModifierFlagsType = type;
  const bool control = type == 1 || type == 4 || type == 5 || type == 7;
  const bool option = type == 2 || type == 4 || type == 6 || type == 7;
  const bool command = type == 3 || type == 5 || type == 6 || type == 7;
  const bool flags[3] = {control, option, command};
  for (int i = 0; i < 3; ++i) {
    const QSignalBlocker block(modifierSegments[static_cast<std::size_t>(i)]);
    modifierSegments[static_cast<std::size_t>(i)]->setChecked(type >= 1 && type <= 7 && flags[i]);
  }
  for (int t = 0; t < 8; ++t) fields_[static_cast<std::size_t>(t)]->setVisible(t == type && (t != 0 || modifierKeys_));
  for (int target : kWalkingOrder) {
    values_[static_cast<std::size_t>(target)].reset();
    const std::string name = std::to_string(target);
    bindKey("target" + name, settings::keyStringForSnapEdge(target, type, false, false),
            [this, target](const PlistValue& v) { setTargetValue(target, v.toInt()); });
    bindKey("snapBarList" + name, settings::keyStringForSnapEdge(target, type, false, true),
            [this, target](const PlistValue& v) {
              snapBarLists_[static_cast<std::size_t>(target)] =
                  v.kind() == PlistValue::Kind::Array ? v.toArray() : PlistArray{};
              updateSnapBarTooltip(target);
            });
  }
  constexpr int kSideCodes[4] = {3, 1, 2, 4};  // top, left, right, bottom
  for (int side = 0; side < 4; ++side) {
    const std::string key = settings::keyStringForSnapEdge(kSideCodes[side], type, true, false);
    windowOperationWindowSnapView->typeKeys[static_cast<std::size_t>(side)] = key;
    bindKey("type" + std::to_string(side), key, [this, side](const PlistValue& v) {
      windowOperationWindowSnapView->setSideType(static_cast<SnapDiagramSide>(side), static_cast<int>(v.toInt()));
    });
  }
}

void PWOWindowSnapAssignListViewController::changeWindowOperationWindowSnapModifierFlagsSelectedSegment() {
  const bool control = modifierSegments[0]->isChecked();
  const bool option = modifierSegments[1]->isChecked();
  const bool command = modifierSegments[2]->isChecked();
  int type = 0;
  if (control && option && command) {
    type = 7;
  } else if (option && command) {
    type = 6;
  } else if (control && command) {
    type = 5;
  } else if (control && option) {
    type = 4;
  } else if (command) {
    type = 3;
  } else if (option) {
    type = 2;
  } else if (control) {
    type = 1;
  }
  setModifierFlagsType(type);
}

void PWOWindowSnapAssignListViewController::choosePopUpItem(SnapTargetPopUp* popUp, int index) {
  if (!popUp || index < 0) return;
  const int target = popUp->snapEdge();
  const int kind = popUp->itemData(index, SnapTargetPopUp::kKindRole).toInt();
  if (kind == SnapTargetPopUp::kEditPresets || kind == SnapTargetPopUp::kHeader) {
    showTargetValue(target);
    if (kind == SnapTargetPopUp::kEditPresets) showWindowOperationPresetItemList();
    return;
  }
  if (kind == SnapTargetPopUp::kUnknown) return;  // the stored value stays as it is
  if (kind == SnapTargetPopUp::kPreset) {
    const int presetIndex = popUp->itemData(index, SnapTargetPopUp::kPresetIndexRole).toInt();
    if (!changePresetItem(target, presetIndex)) showTargetValue(target);
    return;
  }
  const std::int64_t tag = popUp->itemData(index, SnapTargetPopUp::kTagRole).toLongLong();
  const std::string key = settings::keyStringForSnapEdge(target, modifierFlagsType_, false, false);
  // A choice is stored even when it equals the registered default.
  store_.set(key, PlistValue::integer32(static_cast<std::int32_t>(tag)));
  store_.synchronize();
  setTargetValue(target, tag);
  currentField()->updateUndoDict(key);
  qCDebug(lcPreferences) << "snap assignment" << key.c_str() << "=" << tag;
  // The snap bar of a target whose list offers no operation yet opens for editing.
  if (tag == kSnapBarTag) {
    bool offers = false;
    for (const PlistValue& entry : snapBarLists_[static_cast<std::size_t>(target)]) offers |= entry.toInt() > 0;
    if (!offers) showSnapBarListPopover(target);
  }
}

void PWOWindowSnapAssignListViewController::changeWindowOperationWindowSnapAssignments(const std::string& key) {
  if (!key.empty()) currentField()->updateUndoDict(key);
}

void PWOWindowSnapAssignListViewController::closeSnapBarListPopover(bool) {
  if (PWOWindowSnapBarListViewController* shown = snapBarListPopover()) shown->close();
}

void PWOWindowSnapAssignListViewController::showSnapBarListPopover(int snapEdge) {
  PWOWSBarButton* bar = snapEdge >= 1 && snapEdge <= 16 ? snapBarButton(snapEdge) : nullptr;
  if (!bar) {
    if (AppDelegate* delegate = AppDelegate::shared()) delegate->beep();
    return;
  }
  const bool sameTarget = snapBarListPopover() && snapBarListPopoverTarget_ == snapEdge;
  closeSnapBarListPopover(true);
  if (sameTarget) return;
  const std::string key = settings::keyStringForSnapEdge(snapEdge, modifierFlagsType_, false, true);
  auto* popover = new PWOWindowSnapBarListViewController(store_, this);
  popover->delegate = this;
  popover->snapBarButton = bar;
  popover->windowOperationWindowSnapView = windowOperationWindowSnapView;
  popover->setWindowOperationPresetDict(presetDict_ ? *presetDict_ : PlistDictionary{});
  popover->keyString = key;
  popover->initialize();
  bar->setChecked(true);
  popover->setAttribute(Qt::WA_DeleteOnClose);
  snapBarListPopover_ = popover;
  snapBarListPopoverTarget_ = snapEdge;
  QPointer<PWOWindowSnapAssignListViewController> self(this);
  const int type = modifierFlagsType_;
  popover->didClose = [self, key, type] {
    if (!self) return;
    if (PWOWSBarButton* shownBar = self->snapBarButton(self->snapBarListPopoverTarget_)) shownBar->setChecked(false);
    self->snapBarListPopoverTarget_ = 0;
    self->refreshFromStore();
    self->windowOperationWindowSnapView->updateSnapEdge(std::nullopt);
    self->windowOperationWindowSnapView->updateResizeRepositionNumber();
    self->windowOperationWindowSnapView->setTrackingDisableFlag(false);
    // The edits of one opening are one step of the combination they were made in.
    self->modifierField(type)->updateUndoDict(key);
  };
  windowOperationWindowSnapView->setTrackingDisableFlag(true);
  windowOperationWindowSnapView->setSnapEdge(snapEdge);
  popover->adjustSize();
  // Beside the button, kept inside the sheet.
  QPoint at = bar->mapTo(this, QPoint(bar->width() + 4, 0));
  at.setX(std::max(0, std::min(at.x(), width() - popover->width())));
  at.setY(std::max(0, std::min(at.y(), height() - popover->height())));
  popover->move(at);
  popover->show();
  popover->raise();
  popover->listView->setFocus();
}

std::optional<std::int64_t> PWOWindowSnapAssignListViewController::presetAllIdentifier(int presetIndex) {
  auto beep = [] {
    if (AppDelegate* delegate = AppDelegate::shared()) delegate->beep();
  };
  const PlistArray shown = allPresets();
  if (presetIndex < 0 || presetIndex >= static_cast<int>(shown.size())) {
    beep();
    return std::nullopt;
  }
  const auto i = static_cast<std::size_t>(presetIndex);
  std::int64_t id = snapPresetAllID(shown[i]);
  if (id > 0) return id;
  // Reread the presets right before writing: only the entry still at this index with this
  // title gets the identifier, and nothing else Zentile changed meanwhile is overwritten.
  store_.reloadFromDisk();
  PlistDictionary fresh = store_.dictionaryForKey("WindowOperationPresetDict");
  auto all = fresh.find("all");
  if (all == fresh.end() || all->second.kind() != PlistValue::Kind::Array || i >= all->second.toArray().size() ||
      snapPresetTitle(all->second.toArray()[i]) != snapPresetTitle(shown[i])) {
    beep();
    return std::nullopt;
  }
  PlistArray list = all->second.toArray();
  id = snapPresetAllID(list[i]);
  if (id > 0) return id;
  std::set<std::int64_t> used;
  for (const PlistValue& entry : list) {
    if (const std::int64_t u = snapPresetAllID(entry); u > 0) used.insert(u);
  }
  constexpr std::int64_t kLastID = std::numeric_limits<std::int64_t>::max() - 2;
  id = 1;
  for (std::int64_t u : used) {
    if (u != id) break;
    if (id == kLastID) {
      beep();
      return std::nullopt;
    }
    ++id;
  }
  PlistDictionary entry = list[i].toDictionary();
  entry["presetAllID"] = PlistValue::integer(id);
  list[i] = PlistValue::dictionary(std::move(entry));
  all->second = PlistValue::array(std::move(list));
  for (auto it = fresh.begin(); it != fresh.end();) {
    if (it->second.kind() == PlistValue::Kind::Array && it->second.toArray().empty()) {
      it = fresh.erase(it);
    } else {
      ++it;
    }
  }
  store_.set("WindowOperationPresetDict", PlistValue::dictionary(fresh));
  store_.synchronize();
  setPresetDict(fresh);
  postToZentile({{"selector", PlistValue::string("initializeUserDefaults:")},
                 {"sender", PlistValue::string("ZentilePreferences")}});
  return id;
}

bool PWOWindowSnapAssignListViewController::changePresetItem(int snapEdge, int presetIndex) {
  if (snapEdge < 1 || snapEdge > 16) {
    if (AppDelegate* delegate = AppDelegate::shared()) delegate->beep();
    return false;
  }
  const std::optional<std::int64_t> given = presetAllIdentifier(presetIndex);
  if (!given) return false;
  const std::int64_t id = *given;
  const std::int64_t tag = kSnapPresetBase + id;
  const std::string key = settings::keyStringForSnapEdge(snapEdge, modifierFlagsType_, false, false);
  store_.set(key, PlistValue::integer(tag));
  store_.synchronize();
  setTargetValue(snapEdge, tag);
  currentField()->updateUndoDict(key);
  return true;
}

void PWOWindowSnapAssignListViewController::postToZentile(const PlistDictionary& userInfo) {
  AppDelegate* delegate = AppDelegate::shared();
  if (!delegate) return;
  delegate->center().post(kSnapRequestName, std::to_string(delegate->orvanPreferencesPID()), userInfo, true);
}

void PWOWindowSnapAssignListViewController::showWindowOperationPresetItemList() {
  windowOperationWindowSnapView->setSnapEdge(0);
  closeSnapBarListPopover(false);
  QWidget* w = window();
  const QScreen* screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  const QScreen* primary = QGuiApplication::primaryScreen();
  const std::int64_t number = displayIdOf(screen);
  postToZentile(
      snapPresetEditorRequest(screen ? screen->geometry() : QRect(), screen ? screen->availableGeometry() : QRect(),
                              w ? w->frameGeometry() : QRect(), primary ? primary->geometry().height() : 0, number));
}

void PWOWindowSnapAssignListViewController::refreshDiagram() {
  windowOperationWindowSnapView->updateSnapEdge(std::nullopt);
  windowOperationWindowSnapView->updateResizeRepositionNumber();
}

void PWOWindowSnapAssignListViewController::applyTemplate() {
  SnapAlertRequest request;
  request.message = snapText(texts::kSnapApplyTemplateMessage);
  if (modifierKeys_) {
    request.informative = QString::fromStdString(core::localizedFormat(
        texts::kSnapAlertInformative, {settings::modifierFlagsStringForModifierType(modifierFlagsType_)}));
  }
  request.buttons = {snapText(texts::kSnapTemplateBasic), snapText(texts::kSnapTemplateThirds),
                     snapText(texts::kSnapTemplateMoveEdgeCorner), snapText(texts::kCancel)};
  windowOperationWindowSnapView->setTrackingDisableFlag(true);
  const int choice = runAlert(request);
  if (choice >= 0 && choice <= 2) {
    currentField()->applyTemplate(choice);
    store_.synchronize();
    refreshFromStore();
  }
  refreshDiagram();
  windowOperationWindowSnapView->setTrackingDisableFlag(false);
}

void PWOWindowSnapAssignListViewController::restoreDefaults() {
  SnapAlertRequest request;
  request.message = snapText(texts::kSnapRestoreDefaultsMessage);
  if (modifierKeys_) {
    request.informative = QString::fromStdString(core::localizedFormat(
        texts::kSnapAlertInformative, {settings::modifierFlagsStringForModifierType(modifierFlagsType_)}));
  }
  request.buttons = {snapText(texts::kRestoreDefaults)};
  if (modifierKeys_) request.buttons << snapText(texts::kSnapAllCombinations);
  request.buttons << snapText(texts::kCancel);
  windowOperationWindowSnapView->setTrackingDisableFlag(true);
  const int choice = runAlert(request);
  if (choice == 0) {
    for (const std::string& key : currentField()->defaultsKeyArray()) store_.remove(key);
    store_.synchronize();
    currentField()->updateUndoDict(std::nullopt);
    refreshFromStore();
  } else if (choice == 1 && modifierKeys_) {
    for (PWOWSModifierTextField* field : fields_) {
      for (const std::string& key : field->defaultsKeyArray()) store_.remove(key);
    }
    store_.synchronize();
    setModifierFlagsType(0);
    for (PWOWSModifierTextField* field : fields_) field->updateUndoDict(std::nullopt);
    refreshFromStore();
  }
  refreshDiagram();
  windowOperationWindowSnapView->setTrackingDisableFlag(false);
}

void PWOWindowSnapAssignListViewController::undo() { currentField()->undoManager().undo(); }

void PWOWindowSnapAssignListViewController::redo() { currentField()->undoManager().redo(); }

void PWOWindowSnapAssignListViewController::undoInPWOWSModifierTextField(PWOWSModifierTextField* field) {
  if (field != currentField()) return;
  refreshFromStore();
  refreshDiagram();
}

}  // namespace preferences
