#include "preferences/advanced/scroll_adjust_pane.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/localization.h"
#include "preferences/advanced/scroll_adjust_view.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/framework/value_transformers.h"
#include "preferences/modifier_scroll_texts.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "settings/preference_spec.h"

namespace preferences {

namespace {

// Controls go above the content area's closing stretch.
void insertScrollContent(QVBoxLayout* layout, QWidget* w, int stretch = 0, Qt::Alignment a = {}) {
  layout->insertWidget(layout->count() - 1, w, stretch, a);
}

QString paneText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

constexpr int kListRows = 21;

}  // namespace

const ScrollAdjustKeys& scrollAdjustKeys(bool precise) {
  static const ScrollAdjustKeys mouse{
      settingName(Setting::FlagScrollInvert),           settingName(Setting::TagHorizontalScroll),
      settingName(Setting::FlagHorizontalScrollInvert), settingName(Setting::ScrollThresholdValue),
      settingName(Setting::FlagScrollConversion),       settingName(Setting::ScrollConversionValue)};
  static const ScrollAdjustKeys trackpad{
      settingName(Setting::FlagPreciseScrollInvert),           settingName(Setting::TagHorizontalPreciseScroll),
      settingName(Setting::FlagHorizontalPreciseScrollInvert), settingName(Setting::PreciseScrollThresholdValue),
      settingName(Setting::FlagPreciseScrollConversion),       settingName(Setting::PreciseScrollConversionValue)};
  return precise ? trackpad : mouse;
}

ScrollSliderWidth scrollThresholdSliderWidth(int n, double inset) {
  const int step = n < 240 ? 30 : std::min(50, n / 8);
  return {step, 8.0 * step + inset - 4};
}

PAScrollAdjustViewController::PAScrollAdjustViewController(std::string className, QString title, QWidget* parent)
    : PViewController(std::move(className), std::move(title), parent) {
  setDescription(paneText(texts::kScrollDescription));
  scrollAdjustTypeSegmentedControl = new QTabBar(this);
  scrollAdjustTypeSegmentedControl->setObjectName("scrollAdjustTypeSegmentedControl");
  scrollAdjustTypeSegmentedControl->addTab(paneText(texts::kTabMouse));
  scrollAdjustTypeSegmentedControl->addTab(paneText(texts::kTabTrackpad));
  scrollAdjustTypeTabView = new QStackedWidget(this);
  scrollAdjustTypeTabView->addWidget(makeTab(false));
  scrollAdjustTypeTabView->addWidget(makeTab(true));
  insertScrollContent(contentLayout(), scrollAdjustTypeSegmentedControl, 0, Qt::AlignHCenter);
  insertScrollContent(contentLayout(), scrollAdjustTypeTabView);
  connect(scrollAdjustTypeSegmentedControl, &QTabBar::currentChanged, this,
          [this](int index) { setScrollAdjustType(index); });
}

QWidget* PAScrollAdjustViewController::makeTab(bool precise) {
  auto& store = pUDC();
  const ScrollAdjustKeys& keys = scrollAdjustKeys(precise);
  auto* tab = new QWidget(this);
  auto* row = new QHBoxLayout(tab);
  auto* controls = new QGridLayout;
  int line = 0;
  auto* invert = new QCheckBox(paneText(texts::kInvert), tab);
  SettingBinding::bindChecked(invert, store, SettingKey::named(keys.invert));
  controls->addWidget(invert, line++, 0, 1, 2);

  controls->addWidget(new QLabel(paneText(texts::kHorizontalMode), tab), line, 0);
  auto* horizontal = new QComboBox(tab);
  horizontal->setObjectName(precise ? "preciseHorizontalPopUp" : "horizontalPopUp");
  horizontal->addItem(paneText(texts::kHorizontalIgnore), 0);
  horizontal->addItem(paneText(texts::kHorizontalBoth), 1);
  horizontal->addItem(paneText(texts::kHorizontalSwipe), 2);
  const std::string horizontalKey = keys.horizontal;
  auto showMode = [horizontal](const platform::PlistValue& v) {
    const int at = horizontal->findData(static_cast<int>(v.toInt()));
    const QSignalBlocker block(horizontal);
    horizontal->setCurrentIndex(at < 0 ? 0 : at);
  };
  showMode(store.object(horizontalKey));
  QPointer<QComboBox> alive(horizontal);
  bindings_.push_back(store.bind("values." + horizontalKey, [alive, showMode](const platform::PlistValue& v) {
    if (alive) showMode(v);
  }));
  connect(horizontal, &QComboBox::activated, this, [horizontal, horizontalKey] {
    pUDC().set(horizontalKey, platform::PlistValue::integer(horizontal->currentData().toInt()));
    pUDC().synchronize();
  });
  controls->addWidget(horizontal, line++, 1);

  auto* horizontalInvert = new QCheckBox(paneText(texts::kHorizontalInvert), tab);
  SettingBinding::bindChecked(horizontalInvert, store, SettingKey::named(keys.horizontalInvert));
  if (precise) {
    checkHorizontalPreciseScrollInvert = horizontalInvert;
    SettingBinding::bindEnabled(horizontalInvert, store, SettingKey::named(keys.horizontal),
                                std::make_shared<TagIsOneValueTransformer>(std::vector<double>{1, 2}, false));
  }
  controls->addWidget(horizontalInvert, line++, 0, 1, 2);

  controls->addWidget(new QLabel(paneText(texts::kThreshold), tab), line, 0);
  auto* threshold = new PSlider(tab);
  threshold->setObjectName(precise ? "preciseScrollThresholdSlider" : "scrollThresholdSlider");
  threshold->setOrientation(Qt::Horizontal);
  threshold->setDecimals(2);
  threshold->recordKey = settings::recordKeyNamed(keys.thresholdValue);
  SettingBinding::bindValue(threshold, store, SettingKey::named(keys.thresholdValue));
  // Marks two and four steps either side of the centre: a quarter of the slider apart.
  threshold->setTickPosition(QSlider::TicksBelow);
  threshold->setTickInterval(std::max(1, (threshold->maximum() - threshold->minimum()) / 4));
  thresholdSliders[precise ? 1 : 0] = threshold;
  controls->addWidget(threshold, line++, 1);

  auto* conversion = new QCheckBox(paneText(texts::kConversion), tab);
  SettingBinding::bindChecked(conversion, store, SettingKey::named(keys.conversion));
  controls->addWidget(conversion, line++, 0, 1, 2);
  auto* conversionValue = new PStepper(tab);
  conversionValue->setDecimals(1);
  conversionValue->setDefaultIncrement(precise ? 5 : 0.5);
  conversionValue->recordKey = settings::recordKeyNamed(keys.conversionValue);
  SettingBinding::bindValue(conversionValue, store, SettingKey::named(keys.conversionValue));
  SettingBinding::bindEnabled(conversionValue, store, SettingKey::named(keys.conversion));
  controls->addWidget(conversionValue, line++, 1);

  auto* restore = new QPushButton(paneText(texts::kRestoreDefaults), tab);
  restore->setObjectName(precise ? "restorePreciseDefaults" : "restoreDefaults");
  const int tag = precise ? 1 : 0;
  connect(restore, &QPushButton::clicked, this, [this, tag] { restoreDefaults(tag); });
  controls->addWidget(restore, line++, 0, 1, 2, Qt::AlignLeft);
  QLabel* note = nullptr;
  if (precise) {
    // The note on swipes to the side: a touchpad sends them as horizontal wheel steps, which the
    // other tab's setting takes. Its middle part names that setting in plain text (the desktop has
    // no settings pane to link to).
    note = new QLabel(tab);
    note->setObjectName("horizontalSwipeNote");
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    note->setText(paneText(texts::kSwipeNote1) + paneText(texts::kSwipeNote2) + paneText(texts::kSwipeNote3));
    controls->addWidget(note, line++, 0, 1, 2);
  }
  controls->setRowStretch(line, 1);
  if (precise && !preciseScrollingOffered()) {
    // A line over the tab's controls says why they are faint; the controls stay editable.
    auto* absent = new QLabel(paneText(texts::kNoTrackpadScrolling), tab);
    absent->setObjectName("noTrackpadScrollingNote");
    absent->setWordWrap(true);
    std::vector<QWidget*> rows;
    // The note says what does apply: it is drawn as any text.
    for (int i = 0; i < controls->count(); ++i)
      if (QWidget* w = controls->itemAt(i)->widget(); w && w != note) rows.push_back(w);
    auto* column = new QVBoxLayout;
    column->addWidget(absent);
    column->addLayout(controls, 1);
    row->addLayout(column, 1);
    markTrackpadRows(false, QString(), rows);
  } else {
    row->addLayout(controls, 1);
  }

  auto* view = new PScrollAdjustView(tab);
  view->setObjectName(precise ? "preciseScrollAdjustView" : "scrollAdjustView");
  view->precise = precise;
  auto* list = new QListWidget(tab);
  for (int i = 0; i < kListRows; ++i) list->addItem(QString::number(i + 1));
  list->setFixedWidth(56);
  list->setCurrentRow(scrollMiddleRow(kListRows));
  view->scrollMovementMatrix = list;
  view->bindKeys(store, keys.invert, keys.horizontal, keys.horizontalInvert, keys.thresholdValue, keys.conversion,
                 keys.conversionValue);
  view->mismatchScroll = [this](PScrollAdjustView* v) { mismatchScrollInPScrollAdjustView(v); };
  (precise ? preciseScrollAdjustView : scrollAdjustView) = view;
  row->addWidget(view, 1);
  row->addWidget(list);
  return tab;
}

void PAScrollAdjustViewController::setScrollAdjustType(int type) {
  type = type == 1 ? 1 : 0;
  if (scrollAdjustTypeSegmentedControl->currentIndex() != type) {
    const QSignalBlocker block(scrollAdjustTypeSegmentedControl);
    scrollAdjustTypeSegmentedControl->setCurrentIndex(type);
  }
  if (scrollAdjustType_ == type && scrollAdjustTypeTabView->currentIndex() == type) return;
  scrollAdjustType_ = type;
  scrollAdjustTypeTabView->setCurrentIndex(type);
  tabChanged(type);
}

void PAScrollAdjustViewController::tabChanged(int index) {
  if (index == 1) scrollAdjustView->resetScrollAdjustView();
  else preciseScrollAdjustView->resetScrollAdjustView();
}

void PAScrollAdjustViewController::mismatchScrollInPScrollAdjustView(PScrollAdjustView* view) {
  setScrollAdjustType(view->precise ? 0 : 1);
}

void PAScrollAdjustViewController::restoreDefaults(int tag) {
  const bool precise = tag == 1;
  const QString message = paneText(precise ? texts::kRestoreTrackpad : texts::kRestoreMouse);
  bool restore = false;
  if (confirm) {
    restore = confirm(message);
  } else {
    QMessageBox box(this);
    box.setText(message);
    QAbstractButton* first = box.addButton(paneText(texts::kRestoreDefaults), QMessageBox::AcceptRole);
    box.addButton(paneText(texts::kCancel), QMessageBox::RejectRole);
    box.exec();
    restore = box.clickedButton() == first;
  }
  if (!restore) return;
  auto& store = pUDC();
  const ScrollAdjustKeys& k = scrollAdjustKeys(precise);
  for (const char* key :
       {k.invert, k.horizontal, k.horizontalInvert, k.thresholdValue, k.conversion, k.conversionValue})
    store.remove(key);
  if (!store.synchronize()) qCWarning(lcPreferences) << "the restored scroll settings could not be written";
  (precise ? preciseScrollAdjustView : scrollAdjustView)->resetScrollAdjustView();
}

void PAScrollAdjustViewController::viewDidDisappear() {
  scrollAdjustView->resetScrollAdjustView();
  preciseScrollAdjustView->resetScrollAdjustView();
}

void PAScrollAdjustViewController::hideEvent(QHideEvent* event) {
  PViewController::hideEvent(event);
  viewDidDisappear();
}

void PAScrollAdjustViewController::layoutSliders() {
  if (scrollThresholdOtherWidth <= 0) {
    // Measured once the page has its first layout: everything of the page but the slider.
    if (!thresholdSliders[0] || thresholdSliders[0]->width() <= 0 || width() <= 0) return;
    scrollThresholdOtherWidth = width() - thresholdSliders[0]->width();
    return;
  }
  const int n = static_cast<int>(width() - scrollThresholdOtherWidth - kSliderInset);
  const ScrollSliderWidth w = scrollThresholdSliderWidth(n, kSliderInset);
  for (PSlider* slider : thresholdSliders)
    if (slider && slider->minimumWidth() != static_cast<int>(w.width))
      slider->setMinimumWidth(static_cast<int>(w.width));
}

void PAScrollAdjustViewController::resizeEvent(QResizeEvent* event) {
  PViewController::resizeEvent(event);
  layoutSliders();
}

}  // namespace preferences
