// warp_mouse_cursor_pane.cpp: see warp_mouse_cursor_pane.h.
#include "preferences/mouse_cursor/warp_mouse_cursor_pane.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QWindow>
#include <cmath>

#include "core/displays/display_order.h"
#include "features/controls/warp/warp_control_panel.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/hot_key_table.h"
#include "preferences/framework/live_preview_host.h"
#include "preferences/framework/preview_closing.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/framework/value_transformers.h"
#include "preferences/general_texts.h"
#include "preferences/preferences_log.h"
#include "preferences/switch_window/sw_texts.h"
#include "settings/hot_key_record.h"
#include "settings/preference_spec.h"
#include "ui/control_state_transformers.h"

namespace preferences {

using platform::PlistValue;
using platform::Rect;

namespace {

// The screens as the preview knows them: the platform's when there is one, else Qt's.
std::vector<platform::ScreenInfo> warpPageScreens() {
  if (platform::backend().screens) return platform::screens().screens();
  return {};
}

// The frame (screen coordinates) of the screen that holds the widget's window.
Rect warpPageWindowScreen(const QWidget& page, const std::vector<platform::ScreenInfo>& screens) {
  const QWidget* window = page.window();
  if (!window || screens.empty()) return Rect();
  const QPoint centre = window->frameGeometry().center();
  const double primaryTop = screens.front().frame.origin.y + screens.front().frame.size.height;
  // Qt's y runs down from the primary screen's top.
  const platform::Point at{double(centre.x()), primaryTop - centre.y()};
  for (const auto& s : screens)
    if (platform::rectContainsPoint(s.frame, at)) return s.frame;
  return Rect();
}

}  // namespace

PWarpMouseCursorViewController::PWarpMouseCursorViewController(std::string className, QString title, QWidget* parent)
    : PHotKeyRowsViewController(std::move(className), std::move(title), parent) {
  setDescription(paneText(texts::kWMDescription));
  QGridLayout* grid = addRows({{"warpMouseCursor", paneText(texts::kWMHotKey)}});
  warpMouseCursorHotKey = hotKeys_.recorders[0];
  auto& store = pUDC();
  int row = 1;
  grid->addWidget(new QLabel(paneText(texts::kWMType), group_), row, 0);
  auto* type = new QComboBox(group_);
  type->setObjectName(settingName(Setting::TagWarpMouseCursorType));
  const core::TextKey types[] = {texts::kWMType0, texts::kWMType1, texts::kWMType2, texts::kWMType3,
                                 texts::kWMType4, texts::kWMType5, texts::kWMType6};
  for (int tag = 0; tag < 7; ++tag) type->addItem(paneText(types[tag]), tag);
  bindTagPopUp(type, store, Setting::TagWarpMouseCursorType);
  grid->addWidget(type, row++, 1, Qt::AlignLeft);

  // The direction keys, lit for the types that offer them.
  auto* keys = new QWidget(group_);
  auto* keyRow = new QHBoxLayout(keys);
  keyRow->setContentsMargins(0, 0, 0, 0);
  const core::TextKey names[] = {texts::kWMLeft,      texts::kWMRight,      texts::kWMUpper,     texts::kWMLower,
                                 texts::kWMUpperLeft, texts::kWMUpperRight, texts::kWMLowerLeft, texts::kWMLowerRight};
  for (const core::TextKey& n : names) {
    auto* label = new QLabel(QString::fromStdString(core::localizedString(n)), keys);
    keyRow->addWidget(label);
    directionLabels.push_back(label);
  }
  keyRow->addStretch();
  grid->addWidget(keys, row++, 1, 1, 2);

  const auto slider = [&](const core::TextKey& text, Setting key, int decimals) {
    return addSettingSliderRow(grid, row, group_, paneText(text), store, key, decimals);
  };
  PSlider* distance = slider(texts::kWMDistance, Setting::WarpMouseCursorDistance, 2);
  SettingBinding::bindEnabled(distance, store, Setting::TagWarpMouseCursorType);
  slider(texts::kWMRadius, Setting::WarpMouseCursorCenterRadius, 0);
  addOption(grid, row++, paneText(texts::kWMNextDisplay), Setting::FlagWarpMouseCursorWarpNextDisplay);
  addOption(grid, row++, paneText(texts::kWMWarpDisplay), Setting::FlagWarpMouseCursorWarpDisplay);
  grid->addWidget(new QLabel(paneText(texts::kWMOrder), group_), row, 0);
  multiDisplayOrderPopUpButton = new DisplayOrderPopUpButton(group_);
  multiDisplayOrderPopUpButton->setObjectName("multiDisplayOrderPopUpButton");
  for (int code = 0; code < 9; ++code)
    multiDisplayOrderPopUpButton->addItem(paneText(texts::kDisplayOrderItems[code]), code);
  bindTagPopUp(multiDisplayOrderPopUpButton, store, Setting::TagMultiDisplayOrder);
  grid->addWidget(multiDisplayOrderPopUpButton, row++, 1, Qt::AlignLeft);
  quitDescription = new QLabel(group_);
  grid->addWidget(quitDescription, row++, 0, 1, 3);
  warpMouseCursorPreviewButton = new QPushButton(paneText(texts::kWMPreview), group_);
  warpMouseCursorPreviewButton->setObjectName("warpMouseCursorPreviewButton");
  warpMouseCursorPreviewButton->setCheckable(true);
  markPreviewButton(warpMouseCursorPreviewButton);
  grid->addWidget(warpMouseCursorPreviewButton, row++, 0, Qt::AlignLeft);
  connect(warpMouseCursorPreviewButton, &QPushButton::toggled, this, [this](bool on) {
    if (on) showWarpMouseCursor();
    else closeWarpMouseCursor(false);
  });

  for (const char* key :
       {"FlagWarpMouseCursorShortCut", "warpMouseCursorHotKey", settingName(Setting::TagWarpMouseCursorType),
        settingName(Setting::FlagWarpMouseCursorWarpNextDisplay), settingName(Setting::WarpMouseCursorDistance),
        settingName(Setting::WarpMouseCursorCenterRadius), settingName(Setting::TagMultiDisplayOrder)})
    follows_.push_back(store.observe(key, [this](const std::string& k, const PlistValue&) { settingChanged(k); }));
  updateQuitDescription();
  updateDirectionLabels();
  connect(AppDelegate::shared(), &AppDelegate::relayed, this, [this](const QString& name) {
    if (isLivePreviewClosingNotice(name)) {
      closeWarpMouseCursorPreview();
      multiDisplayOrderPopUpButton->closeDisplayNumber();
    }
  });
}

PWarpMouseCursorViewController::~PWarpMouseCursorViewController() {
  for (auto& f : follows_)
    if (f) f->cancel();
  if (panel_) panel_->onClose = nullptr;
}

void PWarpMouseCursorViewController::showEvent(QShowEvent* event) {
  PHotKeyRowsViewController::showEvent(event);
  logControlPlaces(QStringLiteral("warp"), {warpMouseCursorPreviewButton});
}

void PWarpMouseCursorViewController::hideEvent(QHideEvent* event) {
  PHotKeyRowsViewController::hideEvent(event);
  closeWarpMouseCursorPreview();
  multiDisplayOrderPopUpButton->closeDisplayNumber();
}

void PWarpMouseCursorViewController::updateQuitDescription() {
  auto& store = pUDC();
  const settings::HotKeyRecord record =
      settings::HotKeyRecord::fromPlist(settings::storedHotKeyRecordValue(store, "warpMouseCursorHotKey"));
  QString text = paneText(texts::kWMQuit);
  if (store.boolForKey("FlagWarpMouseCursorShortCut") && record.hasKey)
    text = hotKeyStringForKeyCode(static_cast<std::uint16_t>(record.keyCode), record.modifierFlags) + ", " + text;
  warpMouseCursorShortcutQuitDescriptionString = text;
  quitDescription->setText(text);
}

void PWarpMouseCursorViewController::updateDirectionLabels() {
  const std::int64_t type = pUDC().integerForKey("TagWarpMouseCursorType");
  warpMouseCursorDistanceEnableFlag = type != 0;
  // clang-format off
  static const std::vector<double> straightX{1, 3, 5, 6}, straightY{1, 4, 5, 6}, diagonal{2, 3, 4, 5, 6};
  // clang-format on
  for (std::size_t i = 0; i < directionLabels.size(); ++i) {
    const std::vector<double>& tags = i < 2 ? straightX : i < 4 ? straightY : diagonal;
    const LabelTextColorValueTransformer lit(tags, false);
    const auto colour = lit.transformedValue(PlistValue::integer(type));
    QPalette p = directionLabels[i]->palette();
    p.setColor(QPalette::WindowText, colour == LabelTextColor::Primary ? ui::labelColor() : ui::tertiaryLabelColor());
    directionLabels[i]->setPalette(p);
  }
}

Rect PWarpMouseCursorViewController::previewScreenRect() const {
  const auto screens = warpPageScreens();
  Rect r = warpPageWindowScreen(*this, screens);
  if (screens.size() >= 2 && !platform::rectIsEmpty(r) && pUDC().boolForKey("FlagWarpMouseCursorWarpNextDisplay")) {
    // The display after the settings window's in the configured order, wrapping to the first.
    const auto ordered = MyMethod::screensInMultiDisplayOrder(screens, pUDC().integerForKey("TagMultiDisplayOrder"));
    std::size_t next = 0;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
      const Rect& f = ordered[i].frame;
      if (std::abs(f.origin.x - r.origin.x) < 1 && std::abs(f.origin.y - r.origin.y) < 1 &&
          std::abs(f.size.width - r.size.width) < 1 && std::abs(f.size.height - r.size.height) < 1) {
        next = i + 1 < ordered.size() ? i + 1 : 0;
        break;
      }
    }
    r = ordered[next].frame;
  }
  if (platform::rectIsEmpty(r) && platform::backend().screens)
    if (const auto main = platform::screens().mainScreen()) r = main->frame;
  return r;
}

void PWarpMouseCursorViewController::showWarpMouseCursor() {
  const Rect r = previewScreenRect();
  if (platform::rectIsEmpty(r)) return;
  const bool dark = palette().color(QPalette::Window).lightness() < 128;
  if (!panel_) {
    panel_ = std::make_unique<controls::WarpControlPanel>();
    panel_->setLevel(LivePreviewHost::kPanelLevel + 1);
    takeClicksThatClosePreview(*panel_);  // a click on the sample closes it
    panel_->setWindowTitle(QStringLiteral("Zentile Preferences warp preview"));
    panel_->onClose = [this] {
      if (warpMouseCursorPreviewButton->isChecked()) {
        const QSignalBlocker block(warpMouseCursorPreviewButton);
        warpMouseCursorPreviewButton->setChecked(false);
      }
    };
  } else if (panel_->isVisible()) {
    panel_->close();
  }
  panel_->setAlphaValue(0.7);
  auto& store = pUDC();
  controls::WarpViewLook look;
  look.warpType = static_cast<int>(store.integerForKey("TagWarpMouseCursorType"));
  look.centerRadius = static_cast<float>(settings::settingValueInRange(store, "WarpMouseCursorCenterRadius"));
  look.warpDistance = static_cast<float>(settings::settingValueInRange(store, "WarpMouseCursorDistance"));
  look.direction = 5;
  look.angle = 0;
  look.darkMode = dark;
  panel_->setLook(look);
  panel_->showOn(r, false);
  qCDebug(lcPreferences).nospace() << "warp preview shows type " << look.warpType << " on " << r.origin.x << " "
                                   << r.origin.y << " " << r.size.width << " " << r.size.height;
}

void PWarpMouseCursorViewController::closeWarpMouseCursor(bool release) {
  if (!panel_) return;
  if (panel_->isVisible()) panel_->close();
  if (release) {
    panel_->onClose = nullptr;
    panel_.reset();
  }
}

void PWarpMouseCursorViewController::closeWarpMouseCursorPreview() {
  closeWarpMouseCursor(true);
  if (warpMouseCursorPreviewButton->isChecked()) {
    const QSignalBlocker block(warpMouseCursorPreviewButton);
    warpMouseCursorPreviewButton->setChecked(false);
  }
}

void PWarpMouseCursorViewController::settingChanged(const std::string& key) {
  if (key == "FlagWarpMouseCursorShortCut" || key == "warpMouseCursorHotKey") return updateQuitDescription();
  if (key == settingName(Setting::TagWarpMouseCursorType)) updateDirectionLabels();
  if (!panel_ || !panel_->isVisible()) return;
  auto& store = pUDC();
  controls::WarpViewLook look = panel_->look();
  if (key == settingName(Setting::TagWarpMouseCursorType)) look.warpType = static_cast<int>(store.integerForKey(key));
  if (key == settingName(Setting::WarpMouseCursorDistance))
    look.warpDistance = static_cast<float>(settings::settingValueInRange(store, key));
  if (key == settingName(Setting::WarpMouseCursorCenterRadius))
    look.centerRadius = static_cast<float>(settings::settingValueInRange(store, key));
  panel_->setLook(look);
  if (key == settingName(Setting::FlagWarpMouseCursorWarpNextDisplay) ||
      key == settingName(Setting::TagMultiDisplayOrder)) {
    const Rect r = previewScreenRect();
    if (!platform::rectIsEmpty(r) && !(r == panel_->frame())) panel_->showOn(r, false);
  }
}

}  // namespace preferences
