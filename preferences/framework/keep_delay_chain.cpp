// keep_delay_chain.cpp: see keep_delay_chain.h.
#include "preferences/framework/keep_delay_chain.h"

#include "core/localization.h"
#include "core/localized_format.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_texts.h"

namespace preferences {

using platform::PlistValue;

struct KeepDelayChain::Chain {
  Controls controls;
  QPointer<QCheckBox> keep;
  QPointer<QCheckBox> delay;
  QPointer<QWidget> delayValue;
  KeepDelayInputs inputs;
  KeepDelayState state;

  void update() {
    if (!keep || !delay || !delayValue) return;
    const std::string turnOn = core::localizedFormat(controls.turnOnFormat, {keep->text().toStdString()});
    state = keepDelayState(inputs, core::localizedString(controls.keepTooltip), turnOn);
    if (state.keepEnable) {
      keep->setEnabled(*state.keepEnable);
      keep->setToolTip(QString::fromStdString(state.keepTooltip));
    }
    if (state.delay1Enable) {
      delay->setEnabled(*state.delay1Enable);
      delay->setToolTip(QString::fromStdString(state.delayTooltip));
    }
    if (state.delay2Enable) delayValue->setEnabled(*state.delay2Enable);
  }
};

struct KeepDelayChain::HotKeyText {
  QPointer<QLabel> field;
  std::optional<bool> shortCut;
  std::optional<platform::PlistDictionary> hotKey;

  void update() {
    if (!field || !shortCut || !hotKey) return;
    QString text;
    const auto noHotKey = hotKey->find("noHotKey");
    const bool none = noHotKey != hotKey->end() && noHotKey->second.toBool();
    if (*shortCut && !none) {
      const auto code = hotKey->find("keyCode");
      const auto flags = hotKey->find("modifierFlags");
      text = PShortCutViewController::hotKeyStringForKeyCode(
          static_cast<std::uint16_t>(code == hotKey->end() ? 0 : code->second.toInt()),
          static_cast<platform::ModifierFlags>(flags == hotKey->end() ? 0 : flags->second.toInt()));
    }
    field->setText(text);
  }
};

KeepDelayChain::KeepDelayChain() : chain_(std::make_shared<Chain>()) {}

const KeepDelayState& KeepDelayChain::state() const { return chain_->state; }

void KeepDelayChain::follow(platform::SettingsStore& store, const Keys& keys, const Controls& controls) {
  chain_->controls = controls;
  chain_->keep = controls.keep;
  chain_->delay = controls.delay;
  chain_->delayValue = controls.delayValue;
  // The callbacks may outlive the page that owns the chain: they hold it weakly.
  const std::weak_ptr<Chain> weak = chain_;
  const auto mirror = [this, &store, weak](const std::string& key, auto assign) {
    bindings_.push_back(store.bind("values." + key, [weak, assign](const PlistValue& v) {
      if (const auto chain = weak.lock()) assign(*chain, v);
    }));
  };
  mirror(keys.shortCut, [](Chain& c, const PlistValue& v) {
    if (c.inputs.shortCut == v.toBool()) return;
    c.inputs.shortCut = v.toBool();
    c.update();
  });
  mirror(keys.hotKey, [](Chain& c, const PlistValue& v) {
    if (c.inputs.hotKey == v.toDictionary()) return;
    c.inputs.hotKey = v.toDictionary();
    c.update();
  });
  mirror(keys.keep, [](Chain& c, const PlistValue& v) {
    if (c.inputs.keep == v.toBool()) return;
    c.inputs.keep = v.toBool();
    c.update();
  });
  mirror(keys.delay, [](Chain& c, const PlistValue& v) {
    if (c.inputs.delay == v.toBool()) return;
    c.inputs.delay = v.toBool();
    c.update();
  });
}

void KeepDelayChain::followHotKeyText(platform::SettingsStore& store, const std::string& shortCutKey,
                                      const std::string& hotKeyKey, QLabel* field) {
  auto text = std::make_shared<HotKeyText>();
  text->field = field;
  texts_.push_back(text);
  const std::weak_ptr<HotKeyText> weak = text;
  bindings_.push_back(store.bind("values." + shortCutKey, [weak](const PlistValue& v) {
    const auto t = weak.lock();
    if (!t || t->shortCut == v.toBool()) return;
    t->shortCut = v.toBool();
    t->update();
  }));
  bindings_.push_back(store.bind("values." + hotKeyKey, [weak](const PlistValue& v) {
    const auto t = weak.lock();
    if (!t || t->hotKey == v.toDictionary()) return;
    t->hotKey = v.toDictionary();
    t->update();
  }));
}

HotKeyRows addHotKeyRows(PShortCutViewController& page, QGridLayout* grid, QWidget* parent,
                         const HotKeyRowsNames& names) {
  auto& store = PViewController::pUDC();
  HotKeyRows rows;
  rows.recorder = PShortCutViewController::makeHotKeyRecorder(parent, names.recorderName.c_str(), names.hotKey);
  rows.shortCut = page.makeShortCutCheckBox(rows.recorder, names.shortCutTitle, parent);
  rows.shortCut->setObjectName(QString::fromStdString(names.boxPrefix + "ShortCut"));
  grid->addWidget(rows.shortCut, 0, 0);
  grid->addWidget(rows.recorder, 0, 1, names.recorderAlignment);
  // The keep box shows on while the overlay closes at the release, that is while Keep is off.
  rows.keep = new QCheckBox(names.keepTitle, parent);
  rows.keep->setObjectName(QString::fromStdString(names.boxPrefix + "Keep"));
  SettingBinding::bindChecked(rows.keep, store, SettingKey::named(names.keepKey),
                              std::make_shared<NegateBooleanTransformer>());
  grid->addWidget(rows.keep, 1, 0, 1, 3);
  rows.delay = new QCheckBox(names.delayTitle, parent);
  rows.delay->setObjectName(QString::fromStdString(names.boxPrefix + "Delay"));
  SettingBinding::bindChecked(rows.delay, store, SettingKey::named(names.delayKey));
  grid->addWidget(rows.delay, 2, 0);
  rows.delayValue = new PStepper(parent);
  rows.delayValue->setObjectName(QString::fromStdString(names.stepperName));
  rows.delayValue->setRange(0, 5);
  rows.delayValue->setDecimals(2);
  rows.delayValue->setDefaultIncrement(0.1);
  rows.delayValue->unit = QString::fromStdString(core::localizedString(texts::kSeconds));
  rows.delayValue->recordKey = names.recordKey;
  rows.delayValue->setSuffix(QStringLiteral(" ") + rows.delayValue->unit);
  SettingBinding::bindValue(rows.delayValue, store, SettingKey::named(names.delayValueKey));
  grid->addWidget(rows.delayValue, 2, 1, Qt::AlignLeft);
  return rows;
}

}  // namespace preferences
