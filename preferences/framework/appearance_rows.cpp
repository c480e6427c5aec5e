// appearance_rows.cpp: see appearance_rows.h.
#include "preferences/framework/appearance_rows.h"

#include <QHBoxLayout>
#include <QListView>

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "preferences/framework/hot_key_table.h"
#include "preferences/framework/preview_closing.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_texts.h"

namespace preferences {

QFormLayout* makeAppearanceForm(QWidget* parent, QFrame*& group) {
  group = new QFrame(parent);
  group->setObjectName("settingsGroup");
  auto* form = new QFormLayout(group);
  form->setContentsMargins(16, 12, 16, 12);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  return form;
}

PSlider* makeAppearanceSlider(QWidget* parent, const char* name, int decimals) {
  auto* slider = new PSlider(parent);
  slider->setObjectName(name);
  slider->setOrientation(Qt::Horizontal);
  slider->setDecimals(decimals);
  slider->setMinimumWidth(220);
  return slider;
}

PreviewButtonRow addPreviewButtonRow(QFormLayout* form, QWidget* parent, const QString& buttonTitle,
                                     const char* buttonName, const QString& captionTitle, const char* captionName) {
  PreviewButtonRow out;
  out.button = new QPushButton(buttonTitle, parent);
  out.button->setObjectName(buttonName);
  out.button->setCheckable(true);
  markPreviewButton(out.button);
  out.caption = new QLabel(captionTitle, parent);
  out.caption->setObjectName(captionName);
  out.caption->hide();
  auto* row = new QHBoxLayout;
  row->addWidget(out.button);
  row->addWidget(out.caption);
  row->addStretch(1);
  form->addRow(row);
  return out;
}

QComboBox* makeLookPopUp(QWidget* parent, const char* name, const QString (&titles)[4], const SettingKey& key) {
  auto* popUp = new QComboBox(parent);
  popUp->setObjectName(name);
  const int tags[4] = {1, 2, 3, 0};
  for (int i = 0; i < 4; ++i) popUp->addItem(titles[i], tags[i]);
  if (MyMethod::systemVersion() < MyMethod::kSystemVersion10_14) {
    popUp->setItemText(0, popUp->itemText(1));
    if (auto* view = qobject_cast<QListView*>(popUp->view())) {
      view->setRowHidden(1, true);
      view->setRowHidden(2, true);
    }
  }
  bindTagPopUp(popUp, PViewController::pUDC(), key);
  return popUp;
}

QPushButton* addSliderButtonRow(QFormLayout* form, QWidget* parent, const QString& label, PSlider* slider,
                                const QString& buttonTitle, const char* buttonName) {
  auto* button = new QPushButton(buttonTitle, parent);
  button->setObjectName(buttonName);
  button->setCheckable(true);
  auto* row = new QHBoxLayout;
  row->addWidget(slider);
  row->addWidget(button);
  row->addStretch(1);
  form->addRow(label, row);
  return button;
}

RefreshRow addRefreshRow(QFormLayout* form, QWidget* parent, const QString& switchTitle, const char* switchName,
                         const std::string& switchKey, const char* intervalName, const std::string& intervalKey,
                         const std::string& recordKey) {
  auto& store = PViewController::pUDC();
  RefreshRow out;
  out.check = new QCheckBox(switchTitle, parent);
  out.check->setObjectName(switchName);
  SettingBinding::bindChecked(out.check, store, SettingKey::named(switchKey));
  out.interval = new PStepper(parent);
  out.interval->setObjectName(intervalName);
  out.interval->setDecimals(1);
  out.interval->setDefaultIncrement(0.1);
  out.interval->unit = paneText(texts::kSeconds);
  out.interval->recordKey = recordKey;
  out.interval->setSuffix(QStringLiteral(" ") + out.interval->unit);
  SettingBinding::bindValue(out.interval, store, SettingKey::named(intervalKey));
  SettingBinding::bindEnabled(out.interval, store, SettingKey::named(switchKey));
  form->addRow(out.check, out.interval);
  return out;
}

}  // namespace preferences
