// adjust_windows_pane.cpp: see adjust_windows_pane.h.
#include "preferences/adjust_windows/adjust_windows_pane.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <cmath>

#include "core/localization.h"
#include "preferences/adjust_windows/adjust_windows_preview.h"
#include "preferences/app_delegate.h"
#include "preferences/app_lists/app_list_panes.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/live_preview_host.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/general_texts.h"
#include "preferences/preferences_log.h"
#include "settings/preference_spec.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString adjustText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

}  // namespace

PAutoResizeRepositionViewController::PAutoResizeRepositionViewController(QString title, QWidget* parent)
    : PTableListViewController("PAdjustWindowsViewController", std::move(title), parent) {
  setDescription(adjustText(texts::kAdjustDescription));
  addEnableSwitch(adjustText(texts::kAdjustSwitch), "FlagAutoResizeReposition");
  canDragged = true;
  canDropped = true;
  listString = "NotResizeRepositionAppList";
  listArrayController->checkKey = "reposition";
  listArrayController->checkTitle = adjustText(texts::kAdjustRepositionColumn);
  initialize();
  observeReload("Zentile.reinitializeInAutoResizeReposition");
  viewDidLoad();
  tableListView->horizontalHeader()->setStretchLastSection(false);
  tableListView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  tableListView->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);

  auto& store = pUDC();
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* form = new QFormLayout(group);
  form->setContentsMargins(16, 12, 16, 12);
  const auto limitRow = [&](QCheckBox*& check, PSlider*& slider, const core::TextKey& text, const char* flagKey,
                            const char* valueKey, const char* name) {
    check = new QCheckBox(adjustText(text), group);
    SettingBinding::bindChecked(check, store, SettingKey::named(flagKey));
    slider = new PSlider(group);
    slider->setObjectName(name);
    slider->setOrientation(Qt::Horizontal);
    // Two decimals while dragging; the value is stored with one when the drag ends.
    slider->setDoubleRange(10, 100, 2);
    slider->setFixedWidth(260);
    slider->unit = QStringLiteral("%");  // a sign, the same in every language
    SettingBinding::bindEnabled(slider, store, SettingKey::named(flagKey));
    auto* value = new QLabel(group);
    value->setMinimumWidth(56);
    connect(slider, &PSlider::valueChanged, value,
            [slider, value] { value->setText(QString::number(slider->doubleValue(), 'f', 1) + " %"); });
    auto* row = new QWidget(group);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(slider);
    layout->addWidget(value);
    layout->addStretch(1);
    form->addRow(check, row);
    connectSlider(slider);
    // The stored limit shows when the page opens and whenever it changes, also from Zentile.
    // As Zentile reads it: within the key's range, else its registered default.
    QPointer<PSlider> guarded(slider);
    platform::SettingsStore* from = &store;
    const std::string key = valueKey;
    const auto show = [guarded, from, key] {
      if (!guarded || guarded->isSliderDown()) return;
      guarded->setDoubleValue(settings::settingValueInRange(*from, key));
    };
    show();
    return store.observe(valueKey, [show](const std::string&, const PlistValue&) { show(); });
  };
  width_ = limitRow(checkAutoResizeRepositionWidth, autoResizeRepositionWidthSlider, texts::kAdjustWidth,
                    settingName(Setting::FlagAutoResizeRepositionWidth), settingName(Setting::WidthSliderValue),
                    "autoResizeRepositionWidthSlider");
  height_ = limitRow(checkAutoResizeRepositionHeight, autoResizeRepositionHeightSlider, texts::kAdjustHeight,
                     settingName(Setting::FlagAutoResizeRepositionHeight), settingName(Setting::HeightSliderValue),
                     "autoResizeRepositionHeightSlider");
  checkAutoResizeRepositionDockOffset = new QCheckBox(adjustText(texts::kAdjustDockOffset), group);
  checkAutoResizeRepositionDockOffset->setObjectName("checkAutoResizeRepositionDockOffset");
  SettingBinding::bindChecked(checkAutoResizeRepositionDockOffset, store, Setting::FlagDockOffset);
  form->addRow(checkAutoResizeRepositionDockOffset);
  // Room for a Dock only where the desktop has one (never on X11, whose panels keep their struts).
  if (!dockOffered()) checkAutoResizeRepositionDockOffset->hide();
  // Stage Manager's margin, only where the desktop has Stage Manager (never on X11).
  checkAutoResizeRepositionStageManagerMargin = new QCheckBox(adjustText(texts::kAdjustStageManagerMargin), group);
  checkAutoResizeRepositionStageManagerMargin->setObjectName("checkAutoResizeRepositionStageManagerMargin");
  SettingBinding::bindChecked(checkAutoResizeRepositionStageManagerMargin, store,
                              Setting::FlagAutoResizeRepositionStageManagerIgnoreMargin);
  // Beside it, the way to the margin's own settings on the window manager's advanced page.
  autoResizeRepositionStageManagerMarginOpenSettingButton =
      new POpenSettingButton(adjustText(texts::kAdjustStageManagerMarginSettings), group);
  autoResizeRepositionStageManagerMarginOpenSettingButton->setObjectName(
      "autoResizeRepositionStageManagerMarginOpenSettingButton");
  autoResizeRepositionStageManagerMarginOpenSettingButton->setTarget("PWindowOperationViewController",
                                                                     "PWOAdvancedViewController");
  auto* marginRow = new QHBoxLayout;
  marginRow->addWidget(checkAutoResizeRepositionStageManagerMargin);
  marginRow->addWidget(autoResizeRepositionStageManagerMarginOpenSettingButton);
  marginRow->addStretch(1);
  form->addRow(marginRow);
  if (!stageManagerOffered()) {
    checkAutoResizeRepositionStageManagerMargin->hide();
    autoResizeRepositionStageManagerMarginOpenSettingButton->hide();
  }
  QPointer<PAutoResizeRepositionViewController> alive(this);
  ignoreMargin_ = store.bind("values.FlagAutoResizeRepositionStageManagerIgnoreMargin", [alive](const PlistValue& v) {
    if (alive) alive->FlagAutoResizeRepositionStageManagerIgnoreMargin = v.toBool();
  });
  FlagAutoResizeRepositionStageManagerIgnoreMargin =
      store.boolForKey("FlagAutoResizeRepositionStageManagerIgnoreMargin");

  auto* caption = new QLabel(adjustText(texts::kAdjustExclusion), this);
  contentLayout()->insertWidget(0, group);
  contentLayout()->insertWidget(1, caption);
  QLabel* off = makePageNote(adjustText(texts::kAdjustOff));
  off->setObjectName("offNote");
  contentLayout()->insertWidget(0, off);
  std::vector<QWidget*> area = {group, caption, tableListView, addButton->parentWidget()};
  listShown_ = showWhileSettingOn(area, "FlagAutoResizeReposition", off);

  // Where the sliders lie goes to the debug log as the page is laid out, so a drag can be driven
  // from outside the program.
  for (QWidget* w = autoResizeRepositionWidthSlider; w; w = w == this ? nullptr : w->parentWidget())
    w->installEventFilter(this);
  autoResizeRepositionHeightSlider->installEventFilter(this);
}

PAutoResizeRepositionViewController::~PAutoResizeRepositionViewController() { closeAutoResizePanel(); }

void PAutoResizeRepositionViewController::connectSlider(PSlider* slider) {
  connect(slider, &QSlider::sliderPressed, this, [this, slider] { willChangeSliderValue(slider); });
  // sliderMoved comes before the new value is set: the drag's steps follow the value itself.
  connect(slider, &QSlider::valueChanged, this, [this, slider] {
    if (slider->isSliderDown()) changingSliderValue(slider);
  });
  connect(slider, &QSlider::sliderReleased, this, [this, slider] { changedSliderValue(slider); });
  // A change by keys or the wheel is a whole drag at once: stored, no preview.
  connect(slider, &QSlider::actionTriggered, this, [this, slider](int action) {
    if (action != QAbstractSlider::SliderMove && !slider->isSliderDown())
      QMetaObject::invokeMethod(
          this, [this, slider] { changedSliderValue(slider); }, Qt::QueuedConnection);
  });
}

bool PAutoResizeRepositionViewController::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
    logSliderPlaces();
  return PTableListViewController::eventFilter(watched, event);
}

void PAutoResizeRepositionViewController::logSliderPlaces() {
  if (!lcPreferences().isDebugEnabled()) return;
  for (QWidget* slider : {static_cast<QWidget*>(autoResizeRepositionWidthSlider),
                          static_cast<QWidget*>(autoResizeRepositionHeightSlider)}) {
    if (!slider || !slider->isVisible()) continue;
    const QPoint at = slider->mapTo(slider->window(), QPoint(0, 0));
    qCDebug(lcPreferences).noquote() << "the" << slider->objectName() << "lies at" << at.x() << at.y()
                                     << slider->width() << slider->height() << "in its window";
  }
}

void PAutoResizeRepositionViewController::additionalAppDict(platform::PlistDictionary& entry) {
  entry["reposition"] = PlistValue::boolean(true);
}

void PAutoResizeRepositionViewController::closeAutoResizePanel() {
  if (!autoResizePanel) return;
  LivePreviewHost* host = autoResizePanel;
  autoResizePanel = nullptr;
  if (host->isShown()) host->close();  // deletes itself once closed
  else host->deleteLater();
}

void PAutoResizeRepositionViewController::willChangeSliderValue(PSlider* slider) {
  const bool height = slider == autoResizeRepositionHeightSlider;
  if (!height && slider != autoResizeRepositionWidthSlider) return;
  closeAutoResizePanel();
  AutoResizePanelRequest request;
  request.heightLayout = height;
  request.threshold = static_cast<float>(slider->doubleValue());
  request.ignoreStageManagerMargin = FlagAutoResizeRepositionStageManagerIgnoreMargin;
  request.dockAllowance = checkAutoResizeRepositionDockOffset->checkState() != Qt::Unchecked;
  request.paneWindow = window();
  LivePreviewHost* host = openAutoResizePanel(request, pUDC());
  autoResizePanel = host;
  // A click on the strip closes it: the page lets go of it.
  connect(host, &LivePreviewHost::closed, this, [this, host] {
    if (autoResizePanel == host) autoResizePanel = nullptr;
  });
}

PAutoResizePanelView* PAutoResizeRepositionViewController::previewView() const {
  return autoResizePanelView(autoResizePanel);
}

void PAutoResizeRepositionViewController::changingSliderValue(PSlider* slider) {
  if (slider != autoResizeRepositionHeightSlider && slider != autoResizeRepositionWidthSlider) return;
  if (!autoResizePanel || !autoResizePanel->panel()->isVisible()) return;
  // 94.96 shows as 95.0: tenths, rounded in single precision.
  const float tenths = std::round(static_cast<float>(slider->doubleValue()) * 10.0F);
  if (auto* view = previewView()) view->setThreshold(static_cast<double>(tenths) / 10.0);
}

void PAutoResizeRepositionViewController::changedSliderValue(PSlider* slider) {
  const bool height = slider == autoResizeRepositionHeightSlider;
  if (!height && slider != autoResizeRepositionWidthSlider) return;
  const float rounded = std::round(static_cast<float>(slider->doubleValue()) * 10.0F) / 10.0F;
  slider->setDoubleValue(rounded);
  pUDC().set(height ? settingName(Setting::HeightSliderValue) : settingName(Setting::WidthSliderValue),
             PlistValue::real(static_cast<double>(static_cast<float>(slider->doubleValue()))));
  pUDC().synchronize();
  closeAutoResizePanel();
}

void PAutoResizeRepositionViewController::viewWillDisappear() { closeAutoResizePanel(); }

void PAutoResizeRepositionViewController::hideEvent(QHideEvent* event) {
  PTableListViewController::hideEvent(event);
  viewWillDisappear();
}

}  // namespace preferences
