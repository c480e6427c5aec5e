// window_presets.cpp: the presets' target window, running a preset on it, the preview of the highlighted
// preset and the editor's live preview with their fades, the status item and the presets' own hot keys.

#include "features/window_operation/presets/window_presets.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "app/hot_keys/hot_key_registrar.h"
#include "core/bundle_resources.h"
#include "core/displays/coordinate_flips.h"
#include "core/localization.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/operations/operation_catalogue.h"
#include "core/system/system_version.h"
#include "features/window_operation/controller_panels.h"
#include "features/window_operation/engine/screen_list.h"
#include "features/window_operation/presets/preset_editor.h"
#include "features/window_operation/presets/preset_store.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_log.h"
#include "features/window_operation/window_operation_texts.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/hot_key_record.h"
#include "settings/preferences_controller.h"
#include "ui/menu_item_keys.h"
#include "ui/panels.h"
#include "ui/screen_rects.h"
#include "ui/snap_preview_view.h"

namespace WindowOperation {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;

namespace {

// The preview's timing: the rest on an item before the first and each later preview, the fades,
// and how far a fade runs before it is turned round or the next preview starts.
constexpr double kFirstDelay = 0.5;
constexpr double kNextDelay = 0.25;
constexpr double kFadeIn = 0.2;
constexpr double kFadeOutToPreset = 0.2;
constexpr double kFadeOutOtherwise = 0.15;
constexpr double kFadeInThreshold = 0.42;
constexpr double kFadeOutThreshold = 0.6;
constexpr double kExecuteFadeOut = 0.25;
constexpr int kPreviewLevel = 100;
// The editor's live preview and its fades.
constexpr int kEditorPreviewLevel = 26;
constexpr double kEditorFadeIn = 0.2;
constexpr double kEditorFadeOut = 0.15;
constexpr int kEditorPreviewAbove = 5;

// The ease-out curve of the fades and its inverse.
double easeOut(double t) { return 1 - (1 - t) * (1 - t); }
double easeOutProgressFor(double value) { return 1 - std::sqrt(std::clamp(1 - value, 0.0, 1.0)); }

}  // namespace

// The preview panel and its one fade (in or out) at a time.
struct WindowPresets::Preview {
  std::unique_ptr<ui::MyPanel6> panel;
  ui::SnapPreviewView* view = nullptr;
  bool shaped = false;
  enum class Fade { None, In, Out } fade = Fade::None;
  double fadeDuration = 0, fadeStart = 0, fadeFrom = 0;
  std::shared_ptr<platform::Timer> timer;
  // Pending delayed steps keep themselves; the generation decides whether they still act.
  std::vector<std::shared_ptr<platform::Timer>> pending;

  double progress() const {
    if (fade == Fade::None) return 0;
    const double elapsed = platform::runtime().uptime() - fadeStart;
    return std::clamp(fadeFrom + (fadeDuration > 0 ? elapsed / fadeDuration : 1), 0.0, 1.0);
  }
  bool fadingIn() const { return fade == Fade::In; }
  bool fadingOut() const { return fade == Fade::Out; }
  void stop() {
    if (timer) timer->invalidate();
    timer.reset();
    fade = Fade::None;
  }
  void close() {
    stop();
    panel->orderOut();
    panel->setAlphaValue(0);
  }
  void start(Fade direction, double duration, double from) {
    stop();
    fade = direction;
    fadeDuration = duration;
    fadeFrom = from;
    fadeStart = platform::runtime().uptime();
    platform::TimerOptions options;
    options.interval = 1.0 / 60;
    options.repeats = true;
    options.mode = platform::RunLoopMode::Common;
    timer = platform::runtime().scheduleTimer(options, [this](platform::Timer&) { step(); });
  }
  void step() {
    const double p = progress();
    const double value = easeOut(p);
    panel->setAlphaValue(fade == Fade::In ? value : 1 - value);
    if (p < 1) return;
    const Fade ended = fade;
    stop();
    if (ended == Fade::Out) close();
  }
};

// What the editor asks of the presets, forwarded to them.
class WindowPresets::EditorHost : public PresetEditorHost {
 public:
  explicit EditorHost(WindowPresets& presets) : presets_(presets) {}
  const std::optional<OperationWindowRecord>& target() const override { return presets_.target(); }
  bool windowOperationPresetItemHotKeyShouldRecord(std::int32_t keyCode, std::uint64_t modifierFlags) override {
    return presets_.windowOperationPresetItemHotKeyShouldRecord(keyCode, modifierFlags);
  }
  void unregisterWindowOperationPresetHotKeys() override { presets_.unregisterWindowOperationPresetHotKeys(); }
  void updateWindowOperationPresetHotKeyList() override { presets_.updateWindowOperationPresetHotKeyList(); }
  void didChangeParametersInWOCustomizePresetView(const platform::Rect& frame, int transformType, int previewState,
                                                  std::optional<int> aboveLevel,
                                                  const std::vector<QRect>& keepClear) override {
    presets_.didChangeParametersInWOCustomizePresetView(frame, transformType, previewState, aboveLevel, keepClear);
  }
  void closeWindowOperationPresetPreviewPanel() override { presets_.closeWindowOperationPresetPreviewPanel(); }

 private:
  WindowPresets& presets_;
};

WindowPresets::WindowPresets(WindowOperationController& engine, core::Model& model,
                             settings::PreferencesController& preferences)
    : engine_(engine),
      model_(model),
      preferences_(preferences),
      editorHost_(std::make_unique<EditorHost>(*this)),
      alive_(std::make_shared<bool>(true)) {}

WindowPresets::~WindowPresets() {
  *alive_ = false;
  editor_.reset();
  for (const auto& [identifier, item] : hotKeyPresets_) platform::hotKeys().unregisterHotKey(identifier);
  if (statusItem_) {
    statusItem_->setMenu(nullptr);
    statusItem_->setVisible(false);
  }
  if (preview_) preview_->stop();
}

// ---- The target window

std::optional<OperationWindowRecord> WindowPresets::resolveTarget(std::int32_t pid, bool submenu) const {
  if (submenu) {
    // The operations menu's own window, when it is a real one.
    const auto& r = engine_.windowOperationWindowDict_;
    if (r && !r->element.isNull() && !platform::rectIsEmpty(r->windowScreenRect) &&
        !platform::rectIsEmpty(r->windowRect) && r->windowID > 0)
      return r;
    return std::nullopt;
  }
  if (pid < 1) {
    const auto front = platform::workspace().frontmostApplication();
    pid = front ? front->pid : 0;
  }
  return engine_.windowOperationMenuTarget(pid, false);
}

void WindowPresets::setTarget(std::optional<OperationWindowRecord> record, const std::string& bundleIdentifier) {
  target_ = std::move(record);
  if (!target_) {
    engine_.windowOperationPresetWindowDict.reset();
    return;
  }
  PlistDictionary d{{"pid", PlistValue::integer(target_->pid)}, {"windowID", PlistValue::integer(target_->windowID)}};
  if (!bundleIdentifier.empty()) d["bundleIdentifier"] = PlistValue::string(bundleIdentifier);
  engine_.windowOperationPresetWindowDict = std::move(d);
}

bool WindowPresets::editorBlocks() {
  core::OwnWindow* editor = engine_.editWindowOperationPresetItemPanel();
  if (!editor || !editor->isVisible()) return false;
  platform::workspace().activate(model_.orvanPID.load(), false);
  editor->makeKeyWindow();
  platform::uiServices().beep();
  return true;
}

// ---- Running a preset

void WindowPresets::preExecuteWindowOperationPreset(const PresetRunSender& sender) {
  const auto* key = std::get_if<platform::HotKeyEvent>(&sender);
  if (key && !key->pressed) return;
  if (engine_.windowOperationControllerPre) {
    const platform::HotKeyEvent* outer = engine_.currentHotKeyEvent_;
    if (key) engine_.currentHotKeyEvent_ = key;
    const OperationSender asked =
        key ? OperationSender(HotKeySender{key->identifier, true})
            : OperationSender(
                  NumberSender{static_cast<std::uint64_t>(std::max<std::int64_t>(std::get<std::int64_t>(sender), 0))});
    const bool go = engine_.windowOperationControllerPre(asked);
    engine_.currentHotKeyEvent_ = outer;
    if (!go) return;
  }
  if (engine_.splitAssist && engine_.splitAssist->windowOperationAssistPanelIsVisible()) {
    // The running assist is offered the preset instead: the one that opened it closes it.
    if (model_.runningWindowOperationAssist.load()) {
      std::int64_t presetAllID = 0;
      if (key) {
        const auto it = hotKeyPresets_.find(key->identifier);
        if (it != hotKeyPresets_.end()) presetAllID = PresetStore::presetAllID(it->second);
      } else if (const std::int64_t reference = std::get<std::int64_t>(sender); reference > kPresetReferenceBase) {
        presetAllID = reference - kPresetReferenceBase;
      }
      if (presetAllID <= 0 || !engine_.splitAssist->windowOperationAssistPreExecuteWindowOperationPreset(presetAllID))
        platform::uiServices().beep();
      return;
    }
    engine_.splitAssist->closeWindowOperationAssistPanel();
    platform::runtime().runFor(0.01);
  }
  engine_.closeWindowOperationFitTooltip();
  if (editorBlocks()) return;

  std::optional<PlistDictionary> item;
  if (key) {
    const auto it = hotKeyPresets_.find(key->identifier);
    if (it == hotKeyPresets_.end()) {
      // A registration left from an earlier pass: it stops firing from now on.
      platform::hotKeys().unregisterHotKey(key->identifier);
      return platform::uiServices().beep();
    }
    item = it->second;
  } else {
    item = PresetStore::itemForReference(model_.windowOperationPresetDict(), std::get<std::int64_t>(sender));
  }
  if (!item) return platform::uiServices().beep();
  setTarget(resolveTarget(0, false), {});
  executeWindowOperationPreset(*item, false);
}

void WindowPresets::executeWindowOperationPreset(const PlistDictionary& item, bool fromMenu) {
  if (fromMenu) ++engine_.generations.presetMenu;
  if (!PresetStore::hasTitle(item) || !target_) return platform::uiServices().beep();
  ui::Panel* panel = previewPanel();
  const bool shown = preview_ && panel && panel->isVisible();
  if (fromMenu) {
    if (shown) {
      preview_->stop();
      if (engine_.presetState.windowOperationPresetShowFlag) {
        const PresetFrame frame = windowOperationPresetRect(item);
        preview_->view->setLabel(QString::fromStdString(PresetStore::title(item)));
        preview_->view->setType(static_cast<int>(item.count("transformType") ? item.at("transformType").toInt() : 0),
                                false);
        preview_->view->setAssistType(frame.assistType);
        if (!platform::rectIsEmpty(frame.frame)) {
          panel->setFrame(frame.frame);
          preview_->view->setGeometry(panel->rect());
        }
        engine_.presetState.windowOperationPresetExecuteFlag = true;
      } else {
        preview_->close();
      }
    }
    // Lets the preview's move and the menu's closing be drawn before the window moves.
    platform::runtime().runFor(0.02);
  }

  ResizeRepositionRequest request;
  request.type = 7;
  request.element = target_->element;
  request.pid = target_->pid;
  request.windowID = target_->windowID;
  request.screenListArray = target_->screenListArray;
  request.windowScreenRect = target_->windowScreenRect;
  request.windowVisibleScreenRect = target_->windowVisibleScreenRect;
  request.windowScreenID = target_->windowScreenID;
  request.isSeparateSpaces = target_->isSeparateSpaces;
  request.child = target_->child;
  request.windowRect = target_->windowRect;
  request.presetDict = item;
  const bool placed = engine_.resizeRepositionWindow(&request);
  if (!placed) qCDebug(lcWindowOperation) << "the preset" << PresetStore::title(item).c_str() << "was not applied";

  if (!fromMenu) return;
  if (preview_ && panel && panel->isVisible()) {
    if (preview_->fadingIn()) preview_->stop();
    const double alpha = panel->alphaValue();
    if (placed && alpha >= 0.1) preview_->start(Preview::Fade::Out, kExecuteFadeOut, easeOutProgressFor(1 - alpha));
    else preview_->close();
  } else {
    engine_.presetState.windowOperationPresetExecuteFlag = false;
  }
}

PresetFrame WindowPresets::windowOperationPresetRect(const PlistDictionary& item, int assistType) const {
  if (!target_) return PresetFrame{};
  PresetFrameInputs in;
  in.record = &*target_;
  const auto app = platform::workspace().runningApplication(target_->pid);
  in.accessory = app && app->activationPolicy == platform::ActivationPolicy::Accessory;
  in.settings.marginOn = preferences_.FlagWindowOperationMargin();
  in.settings.margin = preferences_.WindowOperationMargin();
  in.settings.paddingOn = preferences_.FlagWindowOperationPadding();
  in.settings.padding = preferences_.WindowOperationPadding();
  in.settings.stageManagerFixCenter = preferences_.FlagWindowOperationStageManagerMarginFixCenter();
  in.stageManagerMargin = [this](const Rect& screen) { return preferences_.stageManagerMargin(screen); };
  SplitAssistHooks* assist = engine_.splitAssist;
  in.assistAvailable = assist && assist->FlagWindowOperationHotKeyAssist() &&
                       !model_.runningHotKeyCycleWindows.load() && !engine_.windowOperationTweakPanelVisible();
  if (in.assistAvailable) {
    for (const PlistValue& id : preferences_.WindowOperationHotKeyAssistWithPresetItemList())
      in.assistPresetIDs.push_back(id.toInt());
    in.assistOperations = [assist](const Rect& area, const Rect& frame, const Rect& margin, double padding) {
      return assist->windowOperationAssistResizeRepositionNumberArray(area, frame, margin, padding);
    };
  }
  return WindowOperation::windowOperationPresetRect(in, item, assistType);
}

// ---- The preview

ui::Panel* WindowPresets::previewPanel() const { return preview_ ? preview_->panel.get() : nullptr; }

std::unique_ptr<WindowPresets::Preview> WindowPresets::makePreview(const char* name, int level) const {
  auto preview = std::make_unique<Preview>();
  const double r = MyMethod::roundedCornerRadius();
  preview->panel = std::make_unique<ui::MyPanel6>(
      Rect(0, 0, 2 * r, 2 * r), ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  ui::MyPanel6& panel = *preview->panel;
  panel.setObjectName(name);
  panel.setLevel(level);
  panel.setIgnoresMouseEvents(true);
  panel.setHasShadow(false);
  panel.setHidesOnDeactivate(false);
  panel.setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces | ui::kCollectionBehaviorTransient |
                              ui::kCollectionBehaviorIgnoresCycle | ui::kCollectionBehaviorFullScreenAuxiliary);
  preview->view = new ui::SnapPreviewView(&panel);
  preview->view->setGeometry(panel.rect());
  preview->shaped = !platform::uiServices().translucentWindowsAvailable();
  preview->view->setOutlineOnly(preview->shaped);
  return preview;
}

void WindowPresets::updateWindowOperationPresetPreview() {
  // Panels need the widget application; a program without one shows no preview.
  if (preview_ || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  preview_ = makePreview("windowOperationPresetPanel", kPreviewLevel);
  engine_.panels().windowOperationPresetPanel = preview_->panel.get();
  engine_.panels().windowOperationPresetPanelView = preview_->view;
}

ui::Panel* WindowPresets::editorPreviewPanel() const { return editorPreview_ ? editorPreview_->panel.get() : nullptr; }

void WindowPresets::closeWindowOperationPresetPreviewPanel() {
  if (editorPreview_) editorPreview_->close();
  editorPreview_.reset();
}

void WindowPresets::didChangeParametersInWOCustomizePresetView(const Rect& frame, int transformType, int previewState,
                                                               std::optional<int> aboveLevel,
                                                               const std::vector<QRect>& keepClear) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (editorPreview_) editorPreview_->stop();
  if (previewState == 0) {
    if (!editorPreview_ || !editorPreview_->panel->isVisible()) return;
    const double alpha = editorPreview_->panel->alphaValue();
    if (alpha < 0.1) editorPreview_->close();
    else editorPreview_->start(Preview::Fade::Out, kEditorFadeOut, easeOutProgressFor(1 - alpha));
    return;
  }
  const int level = aboveLevel ? *aboveLevel + kEditorPreviewAbove : kEditorPreviewLevel;
  if (!editorPreview_) editorPreview_ = makePreview("windowOperationPresetPreviewPanel", level);
  Preview& preview = *editorPreview_;
  ui::Panel& panel = *preview.panel;
  panel.setLevel(level);
  preview.view->setType(transformType, panel.isVisible());
  panel.setFrame(MyMethod::convertRectFlipped(frame));
  preview.view->setGeometry(panel.rect());
  QRegion shown = preview.shaped ? ui::SnapPreviewView::outlineRegion(panel.size()) : QRegion();
  for (const QRect& clear : keepClear) {
    const QRect local = clear.translated(-panel.geometry().topLeft()).intersected(panel.rect());
    if (local.isEmpty()) continue;
    if (shown.isEmpty()) shown = QRegion(panel.rect());
    shown -= local;
    // Wholly behind them: a pixel outside the panel, since an empty mask would show all of it.
    if (shown.isEmpty()) shown = QRegion(-1, -1, 1, 1);
  }
  panel.setOutlineMask(shown);
  if (previewState == 1) {
    if (panel.isVisible() && panel.alphaValue() > 0.9) {
      panel.setAlphaValue(1);
      return;
    }
    if (!panel.isVisible()) {
      panel.setAlphaValue(0);
      panel.orderFront();
    }
    preview.start(Preview::Fade::In, kEditorFadeIn, easeOutProgressFor(panel.alphaValue()));
    return;
  }
  panel.setAlphaValue(1);
  if (!panel.isVisible()) panel.orderFront();
}

void WindowPresets::setFlagWindowOperationPresetContextMenuShowPreview(bool on) {
  if (preview_) {
    preview_->close();
    preview_.reset();
  }
  if (on) updateWindowOperationPresetPreview();
}

void WindowPresets::schedule(double delay, std::function<void()> task) {
  // A timer of every run-loop mode, so it runs while a menu tracks.
  platform::TimerOptions options;
  options.interval = std::max(delay, 0.0);
  options.mode = platform::RunLoopMode::Common;
  auto timer = platform::runtime().scheduleTimer(
      options, [task = std::move(task), alive = std::weak_ptr<bool>(alive_)](platform::Timer&) {
        if (alive.lock()) task();
      });
  if (preview_) {
    auto& pending = preview_->pending;
    pending.erase(std::remove_if(pending.begin(), pending.end(), [](const auto& t) { return !t || !t->isValid(); }),
                  pending.end());
    pending.push_back(std::move(timer));
  }
}

void WindowPresets::fadePreviewOut(double duration) {
  const double alpha = preview_->panel->alphaValue();
  preview_->start(Preview::Fade::Out, duration, easeOutProgressFor(1 - alpha));
}

void WindowPresets::fadePreviewIn() {
  const double alpha = preview_->panel->alphaValue();
  preview_->start(Preview::Fade::In, kFadeIn, easeOutProgressFor(alpha));
}

// Back in the operations menu the preview of a preset highlighted in its submenu fades; no
// preview follows from there.
void WindowPresets::ownerMenuWillHighlightItem() {
  if (!preview_) return;
  if (engine_.presetState.windowOperationPresetFlag) ++engine_.generations.presetMenu;
  ui::Panel& panel = *preview_->panel;
  if (!panel.isVisible() || preview_->fadingOut()) return;
  if (preview_->fadingIn()) preview_->stop();
  if (panel.alphaValue() < 0.1) preview_->close();
  else fadePreviewOut(kFadeOutOtherwise);
}

void WindowPresets::menuWillHighlightItem(QMenu& /*menu*/, QAction* action) {
  if (!preview_) return;
  std::optional<PlistDictionary> item = presetOf(action);
  if (!target_) item.reset();
  const std::uint64_t generation = ++engine_.generations.presetMenu;
  double delay = engine_.presetState.windowOperationPresetShowFlag ? kNextDelay : kFirstDelay;
  auto show = [this, generation, item] { showStep(generation, *item); };
  ui::Panel& panel = *preview_->panel;
  if (!panel.isVisible()) {
    if (item) schedule(delay, show);
    return;
  }
  if (preview_->fadingOut()) {
    if (!item) return;
    const double p = preview_->progress();
    if (p < kFadeOutThreshold) delay += (kFadeOutThreshold - p) * preview_->fadeDuration;
    schedule(delay, show);
    return;
  }
  if (preview_->fadingIn()) {
    // A fade-in is not turned round before it is well under way.
    const double p = preview_->progress();
    if (p < kFadeInThreshold) {
      schedule((kFadeInThreshold - p) * kFadeIn, [this, generation, item] { reverseStep(generation, item); });
      return;
    }
    preview_->stop();
  }
  if (panel.alphaValue() <= 0) {
    preview_->close();
    if (item) schedule(delay, show);
    return;
  }
  const double duration = item ? kFadeOutToPreset : kFadeOutOtherwise;
  fadePreviewOut(duration);
  if (!item) return;
  const double p = preview_->fadeFrom;
  if (p < kFadeOutThreshold) delay += (kFadeOutThreshold - p) * duration;
  schedule(delay, show);
}

void WindowPresets::reverseStep(std::uint64_t generation, const std::optional<PlistDictionary>& item) {
  if (!preview_ || generation != engine_.generations.presetMenu || !preview_->panel->isVisible()) return;
  if (preview_->fadingIn()) preview_->stop();
  if (preview_->panel->alphaValue() <= 0) {
    preview_->close();
    if (item) schedule(kNextDelay, [this, generation, item] { showStep(generation, *item); });
    return;
  }
  const double duration = item ? kFadeOutToPreset : kFadeOutOtherwise;
  fadePreviewOut(duration);
  if (!item) return;
  double delay = kNextDelay;
  if (preview_->fadeFrom < kFadeOutThreshold) delay += (kFadeOutThreshold - preview_->fadeFrom) * duration;
  schedule(delay, [this, generation, item] { showStep(generation, *item); });
}

void WindowPresets::showStep(std::uint64_t generation, const PlistDictionary& item) {
  if (!preview_ || generation != engine_.generations.presetMenu || !engine_.presetState.windowOperationPresetFlag ||
      engine_.presetState.windowOperationPresetExecuteFlag || !target_)
    return;
  const PresetFrame frame = windowOperationPresetRect(item);
  ui::Panel& panel = *preview_->panel;
  if (platform::rectIsEmpty(frame.frame)) {
    if (panel.isVisible()) preview_->close();
    return;
  }
  if (preview_->fadingOut()) preview_->stop();
  if (!engine_.presetState.windowOperationPresetShowFlag) preview_->view->setResizable(target_->isResizable);
  preview_->view->setLabel(QString::fromStdString(PresetStore::title(item)));
  const auto transform = item.find("transformType");
  preview_->view->setType(static_cast<int>(transform == item.end() ? 0 : transform->second.toInt()), false);
  preview_->view->setAssistType(frame.assistType);
  panel.setFrame(frame.frame);
  preview_->view->setGeometry(panel.rect());
  panel.setOutlineMask(preview_->shaped ? ui::SnapPreviewView::outlineRegion(panel.size()) : QRegion());
  if (panel.isVisible()) {
    if (!preview_->fadingIn() && panel.alphaValue() < 1) fadePreviewIn();
    return;
  }
  preview_->stop();
  panel.setAlphaValue(0);
  panel.orderFront();
  fadePreviewIn();
  engine_.presetState.windowOperationPresetShowFlag = true;
}

void WindowPresets::presetMenuWillOpen(QMenu& /*menu*/) {
  if (preview_) preview_->close();
}

void WindowPresets::presetMenuDidClose(QMenu& /*menu*/) {
  // The chosen preset's run keeps the preview; otherwise it goes with the menu (the controller
  // closes it 50 ms later).
  if (preview_ && !engine_.presetState.windowOperationPresetExecuteFlag) preview_->stop();
}

// ---- The status item

void WindowPresets::updateWindowOperationPresetStatusItem() {
  if (statusItem_) return;
  statusItem_ = platform::uiServices().createStatusItem();
  if (!statusItem_) return;
  statusItemMenu_ = std::make_unique<QMenu>();
  QMenu* menu = statusItemMenu_.get();
  menu->setTitle(QString::fromStdString(core::localizedString(texts::kPresetMenuTitle)));
  menu->setMinimumWidth(kMenuMinimumWidth);
  QObject::connect(menu, &QMenu::aboutToShow, [this, menu] { engine_.menuWillOpen(menu); });
  QObject::connect(menu, &QMenu::aboutToHide, [this, menu] { engine_.menuDidClose(menu); });
  statusItem_->setImage(core::imageNamed(MyMethod::kPresetMenuIconName, 2));
  statusItem_->setToolTip(core::localizedString(texts::kPresetHeaderTitle));
  statusItem_->setMenu(menu);
  statusItem_->setVisible(true);
}

QMenu* WindowPresets::windowOperationPresetStatusItemMenu() const { return statusItemMenu_.get(); }

void WindowPresets::setFlagWindowOperationPresetContextMenuShowInMenuBar(bool on) {
  if (on) return updateWindowOperationPresetStatusItem();
  if (!statusItem_) return;
  statusItem_->setMenu(nullptr);
  statusItem_->setVisible(false);
  statusItem_.reset();
  statusItemMenu_.reset();
}

// ---- The presets' own hot keys

void WindowPresets::editWindowOperationPreset(const PlistDictionary& request) {
  if (!editor_) editor_ = std::make_unique<PresetEditor>(engine_, *editorHost_, model_, preferences_);
  editor_->editWindowOperationPreset(request);
}

void WindowPresets::closePresetEditorDiscardingChanges() {
  if (editor_ && editor_->isOpen()) editor_->discardAndClose();
}

void WindowPresets::unregisterWindowOperationPresetHotKeys() {
  platform::HotKeys& library = platform::hotKeys();
  auto& listed = model_.windowOperationPresetHotKeyList();
  for (const auto& [identifier, item] : hotKeyPresets_) {
    library.unregisterHotKey(identifier);
    listed.erase(identifier);
  }
  hotKeyPresets_.clear();
}

void WindowPresets::updateWindowOperationPresetHotKeyList() {
  platform::HotKeys& library = platform::hotKeys();
  auto& listed = model_.windowOperationPresetHotKeyList();
  for (const auto& [identifier, item] : hotKeyPresets_) {
    library.unregisterHotKey(identifier);
    listed.erase(identifier);
  }
  hotKeyPresets_.clear();
  // Numbered anew below: the last pass's marks go, and each refusal is marked again.
  for (const std::string& identifier : refusedHotKeyIdentifiers_) app::HotKeyRegistrar::forgetHeld(identifier);
  refusedHotKeyIdentifiers_.clear();
  const bool startPass = !startPassDone_;
  startPassDone_ = true;
  PlistDictionary& presets = model_.windowOperationPresetDict();
  auto all = presets.find(kPresetAllKey);
  if (all == presets.end() || all->second.kind() != PlistValue::Kind::Array) return;
  PlistArray items = all->second.toArray();
  bool switchedOff = false;
  int n = 1, place = 0;
  for (PlistValue& element : items) {
    ++place;
    if (element.kind() != PlistValue::Kind::Dictionary) continue;
    PlistDictionary item = element.toDictionary();
    const auto shortcut = item.find("shortcut");
    const auto hotkey = item.find("hotkey");
    if (!PresetStore::hasTitle(item) || shortcut == item.end() || !shortcut->second.toBool() || hotkey == item.end())
      continue;
    const settings::HotKeyRecord record = settings::HotKeyRecord::fromPlist(hotkey->second);
    if (!record.hasKey) continue;
    const platform::KeyCombo combo{record.keyCode, platform::hotKeyModifiersFromFlags(record.modifierFlags)};
    if (preferences_.shortCutIsEqualQuickTimePlayerHotKey(combo)) {
      // Zentile's own player keys keep theirs: the preset's key stays off until the user changes it.
      item["shortcut"] = PlistValue::boolean(false);
      element = PlistValue::dictionary(std::move(item));
      switchedOff = true;
      continue;
    }
    const std::string identifier = kPresetItemHotKeyPrefix + std::to_string(n);
    platform::HotKey hotKey;
    hotKey.identifier = identifier;
    hotKey.combo = combo;
    hotKey.action = [this, alive = std::weak_ptr<bool>(alive_)](const platform::HotKeyEvent& event) {
      if (alive.lock()) preExecuteWindowOperationPreset(event);
    };
    if (library.registerHotKey(hotKey)) {
      hotKeyPresets_[identifier] = item;
      listed[identifier] = combo;
      ++n;
    } else {
      // Refused for now (most often another program holds it): told like the operation keys, in
      // the start-up notice and by the held mark, and the preset keeps its key for the next start.
      // The next preset takes the number; the mark is named by the preset's place in the list, so
      // that each refused key keeps one of its own.
      const std::string mark = kPresetItemHotKeyPrefix + std::string("Refused") + std::to_string(place);
      const app::HotKeyRegistrar::Refusal refusal =
          app::HotKeyRegistrar::noteRefused(mark, combo, PresetStore::title(item), startPass);
      refusedHotKeyIdentifiers_.push_back(mark);
      preferences_.preferencesShortCutRegisterHotKeyError(identifier, combo, refusal.reason);
    }
  }
  if (switchedOff) {
    all->second = PlistValue::array(std::move(items));
    PresetStore::write(preferences_.store(), presets);
  }
}

bool WindowPresets::windowOperationPresetItemHotKeyShouldRecord(std::int32_t keyCode, std::uint64_t modifierFlags) {
  const platform::KeyCombo combo{keyCode, platform::hotKeyModifiersFromFlags(modifierFlags)};
  platform::HotKeys& library = platform::hotKeys();
  for (const std::string& identifier : library.allHotKeys()) {
    if (library.hotKeyWithIdentifier(identifier) == combo) return false;
  }
  if (preferences_.shortCutIsEqualQuickTimePlayerHotKey(combo)) return false;
  PresetEditorRowSource* rows = engine_.editWindowOperationPresetItemArrayController;
  if (!rows) return true;
  std::vector<PlistDictionary>& arranged = rows->arrangedObjects();
  // A hidden edit label: the sheet adds a new preset, so no row is under edit.
  const QWidget* editLabel = engine_.outlets.windowOperationPresetItemEditTextField.data();
  const std::optional<std::size_t> edited = editLabel && editLabel->isHidden() ? std::nullopt : rows->selectionIndex();
  const std::optional<PlistDictionary> editedRow =
      edited && *edited < arranged.size() ? std::optional(arranged[*edited]) : std::nullopt;
  std::optional<std::size_t> allRow;
  std::vector<std::size_t> others;
  for (std::size_t i = 0; i < arranged.size(); ++i) {
    const PlistDictionary& row = arranged[i];
    if (editedRow && row == *editedRow) continue;
    const auto item = row.find("item");
    const auto shortcut = row.find("shortcut");
    const auto hotkey = row.find("hotkey");
    if (item == row.end() || shortcut == row.end() || !shortcut->second.toBool() || hotkey == row.end()) continue;
    const PlistValue& code = hotkey->second["keyCode"];
    const PlistValue& flags = hotkey->second["modifierFlags"];
    if (code.toInt(-1) != keyCode || static_cast<std::uint64_t>(flags.toInt()) != modifierFlags) continue;
    const auto all = row.find("all");
    if (!allRow && all != row.end() && all->second.toBool()) allRow = i;
    else others.push_back(i);
  }
  // A refused recording changes no other preset.
  if (allRow) return false;
  for (std::size_t i : others) {
    arranged[i]["shortcut"] = PlistValue::boolean(false);
    arranged[i].erase("hotkey1String");
    arranged[i].erase("hotkey2String");
  }
  // Also a row the in-use offer switched off before this check is shown and can be undone.
  rows->arrangedObjectsDidChange();
  return true;
}

}  // namespace WindowOperation
