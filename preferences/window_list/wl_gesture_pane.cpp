// wl_gesture_pane.cpp: see wl_gesture_pane.h.
#include "preferences/window_list/wl_gesture_pane.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <array>

#include "core/localized_format.h"
#include "preferences/app_lists/app_list_panes.h"
#include "preferences/framework/setting_binding.h"
#include "ui/list_gesture_table.h"

namespace preferences {

using platform::PlistValue;

namespace {

using core::TextKey;

#define ZT_WL_GESTURE_KEY(name) \
  TextKey { #name "_PWLMouseGestureViewController" }
// clang-format off
// The rows' texts: the release gestures, then the left presses while the right button is held, in
// the shared table's order. Row 15 (right-then-left) is a format of the two order titles.
constexpr std::array<TextKey, PWLMouseGestureTableModel::kRowCount> kMouseGestureRowTexts = {
    ZT_WL_GESTURE_KEY(uGestureString),   ZT_WL_GESTURE_KEY(dGestureString),   ZT_WL_GESTURE_KEY(lGestureString),
    ZT_WL_GESTURE_KEY(rGestureString),   ZT_WL_GESTURE_KEY(udGestureString),  ZT_WL_GESTURE_KEY(ulGestureString),
    ZT_WL_GESTURE_KEY(urGestureString),  ZT_WL_GESTURE_KEY(duGestureString),  ZT_WL_GESTURE_KEY(dlGestureString),
    ZT_WL_GESTURE_KEY(drGestureString),  ZT_WL_GESTURE_KEY(luGestureString),  ZT_WL_GESTURE_KEY(ldGestureString),
    ZT_WL_GESTURE_KEY(lrGestureString),  ZT_WL_GESTURE_KEY(ruGestureString),  ZT_WL_GESTURE_KEY(rdGestureString),
    TextKey{"rlGestureFormatString_PWLMouseGestureViewController", 2},
    ZT_WL_GESTURE_KEY(druGestureString), ZT_WL_GESTURE_KEY(cGestureString),   ZT_WL_GESTURE_KEY(udcGestureString),
    ZT_WL_GESTURE_KEY(ulcGestureString), ZT_WL_GESTURE_KEY(urcGestureString), ZT_WL_GESTURE_KEY(ducGestureString),
    ZT_WL_GESTURE_KEY(dlcGestureString), ZT_WL_GESTURE_KEY(drcGestureString), ZT_WL_GESTURE_KEY(ldcGestureString),
    ZT_WL_GESTURE_KEY(rdcGestureString),
};
constexpr int kMouseGestureOrderRow = 15;

constexpr TextKey kMouseGestureDescription = ZT_WL_GESTURE_KEY(descriptionString);
constexpr TextKey kMouseGestureEnable = ZT_WL_GESTURE_KEY(enableString);
constexpr TextKey kMouseGestureOff = ZT_WL_GESTURE_KEY(offNoteString);
constexpr TextKey kMouseGestureShowTooltip = ZT_WL_GESTURE_KEY(showTooltipString);
constexpr TextKey kMouseGestureScroll = ZT_WL_GESTURE_KEY(scrollString);
constexpr TextKey kMouseGestureScrollNothing = ZT_WL_GESTURE_KEY(scrollTag0String);
constexpr TextKey kMouseGestureScrollSlider = ZT_WL_GESTURE_KEY(scrollTag1String);
constexpr TextKey kMouseGestureScrollSections = ZT_WL_GESTURE_KEY(scrollTag2String);
constexpr TextKey kMouseGestureOrder1 = ZT_WL_GESTURE_KEY(order1String);
constexpr TextKey kMouseGestureOrder2 = ZT_WL_GESTURE_KEY(order2String);
constexpr TextKey kMouseGestureColumn = ZT_WL_GESTURE_KEY(gestureColumnString);
constexpr TextKey kMouseGestureActionColumn = ZT_WL_GESTURE_KEY(actionColumnString);
#undef ZT_WL_GESTURE_KEY

// The list conditions' order titles, by order code 0-5.
constexpr std::array<TextKey, 6> kMouseGestureOrderTitles = {
    TextKey{"activeString_PWLListConditionsViewController"},
    TextKey{"spaceString_PWLListConditionsViewController"},
    TextKey{"appNameString_PWLListConditionsViewController"},
    TextKey{"windowTitleString_PWLListConditionsViewController"},
    TextKey{"appActiveString_PWLListConditionsViewController"},
    TextKey{"fixedString_PWLListConditionsViewController"},
};
// clang-format on

QString mouseGesturePaneText(const TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

// The glyphs of row `row`: arrows, and "●" for the left press.
QString mouseGestureRowGlyph(int row) {
  constexpr int releases = static_cast<int>(ui::kListReleaseGestures.size());
  if (row < releases) return ui::gestureArrows(QString::fromLatin1(ui::kListReleaseGestures[row]));
  return ui::gestureArrows(QString::fromLatin1(ui::kListLeftPressGestures[row - releases])) + QChar(0x25CF);
}
static_assert(ui::kListReleaseGestures.size() + ui::kListLeftPressGestures.size() ==
              PWLMouseGestureTableModel::kRowCount);

}  // namespace

// ---------------------------------------------------------------- the table

PWLMouseGestureTableModel::PWLMouseGestureTableModel(PWLMouseGestureViewController& pane)
    : PGestureTableModel(
          &pane, [&pane] { return pane.numberOfRowsInTableView(); },
          [&pane](const QString& identifier, int row) { return pane.objectValueForTableColumn(identifier, row); },
          kMouseGestureColumn, kMouseGestureActionColumn) {}

// ---------------------------------------------------------------- the page

PWLMouseGestureViewController::PWLMouseGestureViewController(QString title, QWidget* parent)
    : PViewController("PWLMouseGestureViewController", std::move(title), parent) {
  setDescription(mouseGesturePaneText(kMouseGestureDescription));
  addEnableSwitch(mouseGesturePaneText(kMouseGestureEnable), settingName(Setting::FlagWindowListLocalMouseGesture));
  auto& store = pUDC();

  auto* options = new QWidget(this);
  auto* grid = new QGridLayout(options);
  grid->setContentsMargins(0, 0, 0, 0);
  checkShowTooltip = new QCheckBox(mouseGesturePaneText(kMouseGestureShowTooltip), options);
  checkShowTooltip->setObjectName("checkShowTooltip");
  SettingBinding::bindChecked(checkShowTooltip, store, Setting::FlagWindowListLocalMouseGestureShowTooltip);
  grid->addWidget(checkShowTooltip, 0, 0, 1, 2);
  scrollPopUpButton =
      tagPopUp("scrollPopUpButton", settingName(Setting::TagWindowListLocalMouseGestureScroll),
               {mouseGesturePaneText(kMouseGestureScrollNothing), mouseGesturePaneText(kMouseGestureScrollSlider),
                mouseGesturePaneText(kMouseGestureScrollSections)});
  std::vector<QString> orders;
  for (std::int64_t code = 0; code < static_cast<std::int64_t>(kMouseGestureOrderTitles.size()); ++code)
    orders.push_back(orderTitleWithTag(code));
  order1PopUpButton = tagPopUp("order1PopUpButton", settingName(Setting::TagWindowListLocalMouseGestureOrder1), orders);
  order2PopUpButton = tagPopUp("order2PopUpButton", settingName(Setting::TagWindowListLocalMouseGestureOrder2), orders);
  const std::pair<TextKey, QComboBox*> rows[] = {{kMouseGestureScroll, scrollPopUpButton},
                                                 {kMouseGestureOrder1, order1PopUpButton},
                                                 {kMouseGestureOrder2, order2PopUpButton}};
  int line = 1;
  for (const auto& [label, popUp] : rows) {
    grid->addWidget(new QLabel(mouseGesturePaneText(label), options), line, 0);
    grid->addWidget(popUp, line, 1, Qt::AlignLeft);
    ++line;
  }
  grid->setColumnStretch(1, 1);

  tableModel = new PWLMouseGestureTableModel(*this);
  tableListView = makeGestureTableView(this, tableModel);
  contentLayout()->insertWidget(0, options);
  contentLayout()->insertWidget(1, tableListView, 1);

  // The table names the two orders as they are stored now and after every change.
  QPointer<PWLMouseGestureViewController> alive(this);
  bindings_.push_back(store.bind("values.TagWindowListLocalMouseGestureOrder1", [alive](const PlistValue& v) {
    if (alive) alive->setTagWindowListLocalMouseGestureOrder1(v.isNumber() ? std::optional(v.toInt()) : std::nullopt);
  }));
  bindings_.push_back(store.bind("values.TagWindowListLocalMouseGestureOrder2", [alive](const PlistValue& v) {
    if (alive) alive->setTagWindowListLocalMouseGestureOrder2(v.isNumber() ? std::optional(v.toInt()) : std::nullopt);
  }));
  // Options and table show while gestures are on.
  QLabel* off = makePageNote(mouseGesturePaneText(kMouseGestureOff));
  off->setObjectName("offNote");
  contentLayout()->insertWidget(0, off);
  bindings_.push_back(
      showWhileSettingOn({options, tableListView}, settingName(Setting::FlagWindowListLocalMouseGesture), off));
}

PWLMouseGestureViewController::~PWLMouseGestureViewController() = default;

QComboBox* PWLMouseGestureViewController::tagPopUp(const char* objectName, const std::string& key,
                                                   const std::vector<QString>& titles) {
  auto* popUp = new QComboBox(this);
  popUp->setObjectName(objectName);
  for (std::size_t tag = 0; tag < titles.size(); ++tag) popUp->addItem(titles[tag], static_cast<int>(tag));
  auto* binding = new SettingBinding(popUp, pUDC(), SettingKey::named(key), [popUp](const PlistValue& v) {
    const int at = popUp->findData(static_cast<int>(v.toInt()));
    const QSignalBlocker block(popUp);
    popUp->setCurrentIndex(at);
  });
  connect(popUp, &QComboBox::activated, binding,
          [popUp, binding] { binding->userChanged(PlistValue::integer(popUp->currentData().toInt())); });
  return popUp;
}

void PWLMouseGestureViewController::setTagWindowListLocalMouseGestureOrder1(std::optional<std::int64_t> value) {
  if (value == order1_) return;
  order1_ = value;
  tableModel->reloadData();
}

void PWLMouseGestureViewController::setTagWindowListLocalMouseGestureOrder2(std::optional<std::int64_t> value) {
  if (value == order2_) return;
  order2_ = value;
  tableModel->reloadData();
}

QString PWLMouseGestureViewController::orderTitleWithTag(std::int64_t code) {
  const bool known = code >= 1 && code < static_cast<std::int64_t>(kMouseGestureOrderTitles.size());
  return mouseGesturePaneText(kMouseGestureOrderTitles[known ? static_cast<std::size_t>(code) : 0]);
}

QString PWLMouseGestureViewController::objectValueForTableColumn(const QString& identifier, int row) const {
  if (row < 0 || row >= PWLMouseGestureTableModel::kRowCount) return {};
  if (identifier == QLatin1String("GESTURE")) return mouseGestureRowGlyph(row);
  const TextKey& key = kMouseGestureRowTexts[static_cast<std::size_t>(row)];
  if (row != kMouseGestureOrderRow) return mouseGesturePaneText(key);
  const std::string first = orderTitleWithTag(order1_.value_or(0)).toStdString();
  const std::string second = orderTitleWithTag(order2_.value_or(0)).toStdString();
  return QString::fromStdString(core::localizedFormat(key, {first, second}));
}

std::vector<core::TextKey> wlMouseGestureTextKeys() {
  std::vector<TextKey> keys(kMouseGestureRowTexts.begin(), kMouseGestureRowTexts.end());
  keys.insert(keys.end(), kMouseGestureOrderTitles.begin(), kMouseGestureOrderTitles.end());
  for (const TextKey& k :
       {kMouseGestureDescription, kMouseGestureEnable, kMouseGestureOff, kMouseGestureShowTooltip, kMouseGestureScroll,
        kMouseGestureScrollNothing, kMouseGestureScrollSlider, kMouseGestureScrollSections, kMouseGestureOrder1,
        kMouseGestureOrder2, kMouseGestureColumn, kMouseGestureActionColumn})
    keys.push_back(k);
  return keys;
}

}  // namespace preferences
