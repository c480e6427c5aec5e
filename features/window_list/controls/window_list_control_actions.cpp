// window_list_control_actions.cpp: the list controller's side of the control row's actions: the
// row's widgets reach ControlActions, which reaches the list through ControllerControlHost.
#include <QPointer>
#include <limits>

#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/window_list/controls/control_actions.h"
#include "features/window_list/order/list_item.h"
#include "features/window_list/window_list_controller.h"
#include "features/window_list/window_list_log.h"
#include "platform/accessibility.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "ui/control_row_widgets.h"

namespace window_list {

namespace {

class RowButtonFace final : public ControlButtonFace {
 public:
  explicit RowButtonFace(ui::WLControlButton* b) : b_(b) {}
  bool defaultEnabled() const override { return b_ && b_->defaultEnabled(); }
  bool rightEnabled() const override { return b_ && b_->rightEnabled(); }
  bool disableFlag() const override { return !b_ || b_->disableFlag(); }
  void setDisableFlag(bool on) override {
    if (b_) b_->setDisableFlag(on);
  }
  void runMouseClick() override {
    if (b_) b_->runMouseClick();
  }
  void runRightMouseClick() override {
    if (b_) b_->runRightMouseClick();
  }
  platform::AXElement buttonElement() const override { return b_ ? b_->buttonElement() : platform::AXElement(); }
  void setDefaultImage(const std::string& name) override {
    if (b_) b_->setDefaultImage(name);
  }
  bool runningClick() const override { return b_ && b_->runningClick(); }
  void updateEnabledTitleImage() override {
    if (b_) b_->updateEnabledTitleImage();
  }
  void setTimestamp(double uptime) override {
    if (b_) b_->setTimestamp(uptime);
  }

 private:
  QPointer<ui::WLControlButton> b_;
};

class RowSliderFace final : public ControlSliderFace {
 public:
  // `unlocked`: told when the actions unlock the slider.
  RowSliderFace(ui::WLControlSlider* s, std::function<void()> unlocked) : s_(s), unlocked_(std::move(unlocked)) {}
  bool isEnabled() const override { return s_ && s_->isEnabled(); }
  bool disableFlag() const override { return !s_ || s_->disableFlag(); }
  void setDisableFlag(bool on) override {
    if (s_) s_->setDisableFlag(on);
    if (!on && unlocked_) unlocked_();
  }
  double value() const override { return s_ ? s_->value() : 0; }
  void setValue(double value) override {
    if (s_) s_->setValue(static_cast<int>(std::lround(value)));
  }
  double minValue() const override { return s_ ? s_->minimum() : 0; }
  double maxValue() const override { return s_ ? s_->maximum() : 100; }

 private:
  QPointer<ui::WLControlSlider> s_;
  std::function<void()> unlocked_;
};

// A window's title as the window server has it, then its accessibility title for a placeholder.
std::string controlRefreshTitle(std::int32_t number, const platform::AXElement& element) {
  auto& ws = platform::windowServer();
  const auto window = static_cast<platform::WindowNumber>(number);
  std::optional<std::string> name;
  for (const platform::WindowInfo& w :
       ws.windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, window))
    if (w.number == window) name = w.name;
  if (!name) {
    platform::PlistValue value;
    if (ws.copyWindowProperty(window, "kCGSWindowTitle", value) == platform::CGError::Success &&
        value.kind() == platform::PlistValue::Kind::String)
      name = value.toString();
  }
  std::string title = !name ? "(null)" : name->empty() ? "(Untitled)" : *name;
  if ((title == "(null)" || title == "(Untitled)") && element) {
    platform::AXValue v;
    if (platform::accessibility().copyAttributeValue(element, "AXTitle", v) == platform::AXError::Success)
      if (auto s = v.string(); s && !s->empty()) title = *s;
  }
  return title;
}

}  // namespace

class WindowListController::ControllerControlHost final : public ControlActionHost {
 public:
  explicit ControllerControlHost(WindowListController& c) : c_(c) {}

  bool windowListOpen() const override { return c_.model_.runningOpenWindowList.load(); }
  const WindowListWindowRecord* selectedControlRecord() const override { return c_.selectedListRecord(); }
  void storeChromeID(const WindowListWindowRecord& record, std::int32_t id) override {
    for (WindowListItem& item : c_.shownListModel().items)
      if (item.dict && sameControlRecord(*item.dict, record)) item.dict->chromeID = id;
  }
  bool windowListHolds(const WindowListWindowRecord& record) const override {
    for (const WindowListItem& item : c_.shownListModel().items)
      if (item.dict && sameControlRecord(*item.dict, record)) return true;
    return false;
  }
  void removeWindowListItem(const WindowListWindowRecord& record) override {
    // The item goes only when its window is gone.
    if (record.number <= 0) return;
    for (const platform::WindowInfo& w : platform::windowServer().windowListCopyWindowInfo(
             platform::kCGWindowListOptionIncludingWindow, static_cast<platform::WindowNumber>(record.number)))
      if (w.number == static_cast<platform::WindowNumber>(record.number)) return;
    for (const WindowListItem& item : c_.shownListModel().items)
      if (item.dict && sameControlRecord(*item.dict, record)) {
        c_.removeGoneRecords({item.dict});
        return;
      }
  }
  WindowListControlFields& controlFields() override { return c_.mutableControlFields(); }
  // The faces live as long as their widget does (a face's pointer stays valid between calls).
  ControlButtonFace* controlButton(int n) override {
    const WindowListControlRow row = c_.panels_->controlRow();
    if (n < 1 || n > 3 || !row.buttons[static_cast<std::size_t>(n - 1)]) return nullptr;
    ui::WLControlButton* widget = row.buttons[static_cast<std::size_t>(n - 1)];
    if (buttonWidgets_[n - 1] != widget || !buttons_[n - 1]) {
      buttonWidgets_[n - 1] = widget;
      buttons_[n - 1] = std::make_unique<RowButtonFace>(widget);
    }
    return buttons_[n - 1].get();
  }
  ControlSliderFace* controlSlider() override {
    const WindowListControlRow row = c_.panels_->controlRow();
    if (!row.slider) return nullptr;
    if (sliderWidget_ != row.slider || !slider_) {
      sliderWidget_ = row.slider;
      // A release the lock after an action refused is sent as it ends.
      slider_ = std::make_unique<RowSliderFace>(row.slider, [this] { c_.sendKeptKnobRelease(); });
    }
    return slider_.get();
  }
  void windowListSetController(const WindowListControlRequest& request) override {
    c_.windowListSetController(request);
  }
  void setWindowListLocalDate(double) override {}
  void beep() override { platform::uiServices().beep(); }
  void refreshControlWindow(const WindowListWindowRecord& record, bool readTitle, bool tracking,
                            std::function<void()> done) override {
    const std::int32_t number = record.number;
    const bool child = record.child;
    const platform::AXElement element = record.element;
    std::weak_ptr<int> alive = c_.alive_;
    WindowListController* c = &c_;
    platform::runtime().global(platform::QoS::UserInteractive, [=] {
      platform::Rect frame;
      QImage image;
      if (number > 0) {
        const double huge = std::numeric_limits<double>::max();
        image = MyMethod::windowImage(static_cast<platform::WindowNumber>(number), &frame, child, {huge, huge});
      }
      std::optional<std::string> title;
      if (readTitle) title = controlRefreshTitle(number, element);
      platform::runtime().async([=] {
        if (alive.expired()) return;
        WindowListWindowRecord* selected = c->selectedListRecord();
        if (c->model_.runningOpenWindowList.load() && selected && sameControlRecord(*selected, record)) {
          if (!platform::rectIsEmpty(frame)) selected->rect = frame;
          if (!image.isNull()) {
            selected->image = image;
            selected->noImage = false;
            if (!tracking) selected->thumbnail = QImage();
          }
          if (title && *title != selected->title) selected->title = *title;
          c->panels_->refreshItems(false);
        }
        done();
      });
    });
  }

 private:
  WindowListController& c_;
  std::unique_ptr<ControlButtonFace> buttons_[3];
  const ui::WLControlButton* buttonWidgets_[3] = {};
  std::unique_ptr<ControlSliderFace> slider_;
  const ui::WLControlSlider* sliderWidget_ = nullptr;
};

namespace {

// The row's widgets' callbacks, to the controller.
class RowButtonActions final : public ui::WLControlButtonDelegate {
 public:
  RowButtonActions(WindowListController& c, int n) : c_(c), n_(n) {}
  void rightMouseClickInWLControlButton(ui::WLControlButton&, QMouseEvent*) override {
    c_.rightMousePushWindowListControlButton(n_, false);
  }

 private:
  WindowListController& c_;
  int n_;
};

class RowSliderActions final : public ui::MySliderCellDelegate, public ui::MySliderDelegate {
 public:
  explicit RowSliderActions(WindowListController& c) : c_(c) {}
  void willChangeSliderValue(ui::MySliderCell& cell) override { apply(cell.slider(), false, true); }
  void changingSliderValue(ui::MySliderCell& cell) override { apply(cell.slider(), false, true); }
  void changedSliderValue(ui::MySliderCell& cell) override {
    c_.controlKnobReleased(apply(cell.slider(), true, false));
  }
  void moveScrollWheel(ui::MySlider& slider, double delta, bool precise, bool) override {
    const double value = std::clamp(slider.value() + delta, double(slider.minimum()), double(slider.maximum()));
    const bool scrolls = c_.selectedScrollArea();
    const double result =
        c_.changeWindowListControlSlider(scrolls ? slider.value() : value, false, scrolls ? delta : 0, precise, false);
    if (result >= 0) slider.setValue(static_cast<int>(std::lround(result)));
  }

 private:
  // True when the value was applied.
  bool apply(QSlider& slider, bool changed, bool tracking) {
    const double result = c_.changeWindowListControlSlider(slider.value(), changed, 0, false, tracking);
    if (result >= 0 && std::lround(result) != slider.value()) slider.setValue(static_cast<int>(std::lround(result)));
    return result >= 0;
  }
  WindowListController& c_;
};

}  // namespace

ControlActions& WindowListController::controlActions() {
  if (!controlActions_) {
    controlHost_ = std::make_shared<ControllerControlHost>(*this);
    controlActions_ = std::make_shared<ControlActions>(*controlHost_, modelControlScriptRunner(model_), &controlHooks_,
                                                       MyMethod::systemVersion());
  }
  return *controlActions_;
}

bool WindowListController::selectedScrollArea() {
  const WindowListWindowRecord* r = selectedListRecord();
  return r && r->scrollElement;
}

void WindowListController::pushWindowListControlButton(int n, bool fromKey) {
  controlActions().pushWindowListControlButton(n, fromKey);
}

void WindowListController::rightMousePushWindowListControlButton(int n, bool fromKey) {
  controlActions().rightMousePushWindowListControlButton(n, fromKey);
}

double WindowListController::changeWindowListControlSlider(double value, bool changed, double deltaValue, bool precise,
                                                           bool tracking) {
  return controlActions().changeWindowListControlSlider(value, changed, deltaValue, precise, tracking);
}

void WindowListController::pushWindowListControlSliderButton(bool right) {
  controlActions().pushWindowListControlSliderButton(right);
}

bool WindowListController::controlRowKey(ListKey key, bool shift, bool repeat, double timestamp) {
  const WindowListControlRow row = panels_->controlRow();
  if (key == ListKey::SliderLeft || key == ListKey::SliderRight) {
    if (!row.slider || !row.slider->isEnabled()) {
      platform::uiServices().beep();
      return true;
    }
    const double step = (key == ListKey::SliderLeft ? -1 : 1) * (shift ? 5 : 1);
    const double value =
        std::clamp(double(row.slider->value()) + step, double(row.slider->minimum()), double(row.slider->maximum()));
    if (value == row.slider->value()) return true;
    const double result = changeWindowListControlSlider(value, false, 0, false, false);
    if (result >= 0) {
      row.slider->setValue(static_cast<int>(std::lround(result)));
      mutableControlFields().windowListControlSliderScrollWheelDelta = 0;
    }
    return true;
  }
  const int n = key == ListKey::Button1 ? 1 : key == ListKey::Button2 ? 2 : 3;
  ui::WLControlButton* b = row.buttons[static_cast<std::size_t>(n - 1)];
  if (!b || !(shift ? b->rightEnabled() : b->defaultEnabled())) {
    platform::uiServices().beep();
    return true;
  }
  // A held key repeats only after the button's last action.
  if (repeat && timestamp <= b->timestamp()) return true;
  if (shift) rightMousePushWindowListControlButton(n, true);
  else pushWindowListControlButton(n, true);
  return true;
}

void WindowListController::connectControlRowActions() {
  const WindowListControlRow row = panels_->controlRow();
  if (!row.complete()) return;
  for (int n = 1; n <= 3; ++n) {
    ui::WLControlButton* b = row.buttons[static_cast<std::size_t>(n - 1)];
    if (b->property("zentileControlActions").toBool()) continue;
    b->setProperty("zentileControlActions", true);
    QObject::connect(b, &QPushButton::clicked, b, [this, n] { pushWindowListControlButton(n, false); });
    b->setDelegate(std::make_shared<RowButtonActions>(*this, n));
  }
  for (auto [button, right] : {std::pair{row.sliderLeftButton, false}, std::pair{row.sliderRightButton, true}}) {
    if (button->property("zentileControlActions").toBool()) continue;
    button->setProperty("zentileControlActions", true);
    const bool r = right;
    QObject::connect(button, &QPushButton::clicked, button, [this, r] { pushWindowListControlSliderButton(r); });
  }
  if (!row.slider->property("zentileControlActions").toBool()) {
    row.slider->setProperty("zentileControlActions", true);
    auto actions = std::make_shared<RowSliderActions>(*this);
    row.slider->cell().setDelegate(actions);
    row.slider->setDelegate(actions);
  }
}

}  // namespace window_list
