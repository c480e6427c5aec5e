// tweak_gesture_pane.cpp: see tweak_gesture_pane.h.
#include "preferences/window_operation/tweak_gesture_pane.h"

#include <QHeaderView>

#include "preferences/framework/setting_binding.h"
#include "preferences/window_operation/window_operation_pane_texts.h"

namespace preferences {

const std::vector<TweakGestureRow>& tweakGestureRows() {
  static const std::vector<TweakGestureRow> rows = {
      {"↑", "uGestureString_PWOTweakGridMouseGestureViewController"},
      {"↓", "dGestureString_PWOTweakGridMouseGestureViewController"},
      {"←", "lGestureString_PWOTweakGridMouseGestureViewController"},
      {"→", "rGestureString_PWOTweakGridMouseGestureViewController"},
      {"↑↓", "udGestureString_PWOTweakGridMouseGestureViewController"},
      {"↑←", "ulGestureString_PWOTweakGridMouseGestureViewController"},
      {"↑→", "urGestureString_PWOTweakGridMouseGestureViewController"},
      {"↓↑", "duGestureString_PWOTweakGridMouseGestureViewController"},
      {"↓←", "dlGestureString_PWOTweakGridMouseGestureViewController"},
      {"↓→", "drGestureString_PWOTweakGridMouseGestureViewController"},
      {"←↑", "luGestureString_PWOTweakGridMouseGestureViewController"},
      {"←↓", "ldGestureString_PWOTweakGridMouseGestureViewController"},
      {"←→", "lrGestureString_PWOTweakGridMouseGestureViewController"},
      {"→↑", "ruGestureString_PWOTweakGridMouseGestureViewController"},
      {"→↓", "rdGestureString_PWOTweakGridMouseGestureViewController"},
      {"→←", "rlGestureString_PWOTweakGridMouseGestureViewController"},
      {"↑↓↑", "uduGestureString_PWOTweakGridMouseGestureViewController"},
      {"↓↑↓", "dudGestureString_PWOTweakGridMouseGestureViewController"},
      {"↓↑↓↑", "restoreInitialString"},
      {"↓↑↓←", "undoString"},
      {"↓↑↓→", "redoString"},
      {"●", "cGestureString_PWOTweakGridMouseGestureViewController"},
      {"↑●", "ucGestureString_PWOTweakGridMouseGestureViewController"},
      {"←●", "lcGestureString_PWOTweakGridMouseGestureViewController"},
      {"→●", "rcGestureString_PWOTweakGridMouseGestureViewController"},
      {"↑↓●", "udcGestureString_PWOTweakGridMouseGestureViewController"},
      {"↑←●", "ulcGestureString_PWOTweakGridMouseGestureViewController"},
      {"↑→●", "urcGestureString_PWOTweakGridMouseGestureViewController"},
      {"↓←●", "dlcGestureString_PWOTweakGridMouseGestureViewController"},
      {"↓→●", "drcGestureString_PWOTweakGridMouseGestureViewController"},
      {"←↑●", "lucGestureString_PWOTweakGridMouseGestureViewController"},
      {"→↑●", "rucGestureString_PWOTweakGridMouseGestureViewController"},
      {"↑↓↑●", "uducGestureString_PWOTweakGridMouseGestureViewController"},
      {"↓↑↓●", "dudcGestureString_PWOTweakGridMouseGestureViewController"},
  };
  return rows;
}

std::vector<core::TextKey> tweakGestureTextKeys() {
  std::vector<core::TextKey> keys = {texts::kTweakGestureDescription, texts::kTweakGestureSwitch};
  for (const TweakGestureRow& r : tweakGestureRows()) keys.push_back(core::TextKey{r.key});
  return keys;
}

PWOTweakGridMouseGestureViewController::PWOTweakGridMouseGestureViewController(QString title, QWidget* parent)
    : PViewController("PWOTweakGridMouseGestureViewController", std::move(title), parent) {
  setDescription(QString::fromStdString(core::localizedString(texts::kTweakGestureDescription)));
  checkWindowOperationTweakMouseGesture =
      new QCheckBox(QString::fromStdString(core::localizedString(texts::kTweakGestureSwitch)), this);
  checkWindowOperationTweakMouseGesture->setObjectName("checkWindowOperationTweakMouseGesture");
  SettingBinding::bindChecked(checkWindowOperationTweakMouseGesture, pUDC(),
                              Setting::FlagWindowOperationTweakMouseGesture);
  contentLayout()->insertWidget(contentLayout()->count() - 1, checkWindowOperationTweakMouseGesture);
  const auto& rows = tweakGestureRows();
  tableListView = new QTableWidget(static_cast<int>(rows.size()), 2, this);
  tableListView->setObjectName("tweakGestureList");
  tableListView->horizontalHeader()->hide();
  tableListView->verticalHeader()->hide();
  tableListView->horizontalHeader()->setStretchLastSection(true);
  tableListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tableListView->setSelectionMode(QAbstractItemView::NoSelection);
  tableListView->setColumnWidth(0, 70);
  tableListView->setMinimumHeight(420);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    tableListView->setItem(static_cast<int>(i), 0, new QTableWidgetItem(QString::fromUtf8(rows[i].glyphs)));
    tableListView->setItem(static_cast<int>(i), 1,
                           new QTableWidgetItem(QString::fromStdString(core::localizedString(rows[i].key))));
  }
  // The table shows what the gestures would do; it is dimmed while they are off.
  SettingBinding::bindEnabled(tableListView, pUDC(), Setting::FlagWindowOperationTweakMouseGesture);
  contentLayout()->insertWidget(contentLayout()->count() - 1, tableListView, 1);
  contentLayout()->setStretch(contentLayout()->count() - 1, 0);
}

}  // namespace preferences
