// split_assist_other_areas.cpp: the outlines beside the split assist's preview of the areas that
// would still be free once the selected window had gone to the chosen one. An outline serves one
// area (by its operation number) for as long as it is offered, so changing the choice back and
// forth moves the same panels; new outlines fade in, dropped ones fade out, both over 0.25 s, and
// while the assist itself still fades in they take its alpha instead.
#include <algorithm>
#include <memory>

#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "features/split_assist/panels/assist_buttons.h"
#include "features/split_assist/panels/assist_panels.h"
#include "features/split_assist/split_assist_controller.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "ui/panels.h"
#include "ui/snap_preview_view.h"

namespace split_assist {

namespace {

std::unique_ptr<AssistOtherAreaPanel> makeAssistOtherAreaPanel(int number) {
  auto out = std::make_unique<AssistOtherAreaPanel>();
  out->panel = std::make_unique<ui::MyPanel6>(Rect(0, 0, 50, 50),
                                              ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  ui::MyPanel6& panel = *out->panel;
  panel.setObjectName("windowOperationAssistOtherOppositeSidePanel");
  // Just beneath the preview of the chosen area.
  panel.setLevel(AssistPanels::kLevel - 2);
  panel.setIgnoresMouseEvents(true);
  panel.setHasShadow(false);
  panel.setHidesOnDeactivate(false);
  out->view = new ui::SnapPreviewView(&panel);
  out->shaped = !platform::uiServices().translucentWindowsAvailable();
  out->view->setOutlineOnly(out->shaped);
  out->number = number;
  return out;
}

void placeAssistOtherAreaPanel(AssistOtherAreaPanel& p, const Rect& frame) {
  p.panel->setFrame(frame);
  p.view->setGeometry(p.panel->rect());
  p.panel->setOutlineMask(p.shaped ? ui::SnapPreviewView::outlineRegion(p.panel->size()) : QRegion());
}

}  // namespace

std::vector<ui::Panel*> WindowOperationAssistController::otherOppositeSidePanels() const {
  std::vector<ui::Panel*> out;
  for (const auto& p : otherPanels_)
    if (p->panel->isVisible()) out.push_back(p->panel.get());
  return out;
}

// Outline panels are kept, hidden, once used: making a window costs more than the show may take.
void WindowOperationAssistController::retireOtherAreaPanels(std::vector<std::unique_ptr<AssistOtherAreaPanel>>& list) {
  for (auto& p : list) {
    if (!p) continue;
    if (p->panel->isVisible()) p->panel->orderOut();
    p->fadingIn = false;
    otherSpare_.push_back(std::move(p));
  }
  list.clear();
}

void WindowOperationAssistController::closeWindowOperationAssistOtherOppositeSide() {
  if (otherFadeTimer_) otherFadeTimer_->invalidate();
  otherFadeTimer_.reset();
  retireOtherAreaPanels(otherPanels_);
  retireOtherAreaPanels(otherClosing_);
}

void WindowOperationAssistController::updateWindowOperationAssistOtherOppositeSide() {
  if (!panels_) return;
  // The fade under way ends where it is: the panels caught in it are reused or closed below.
  if (otherFadeTimer_) otherFadeTimer_->invalidate();
  otherFadeTimer_.reset();
  retireOtherAreaPanels(otherClosing_);
  std::vector<std::unique_ptr<AssistOtherAreaPanel>> previous = std::move(otherPanels_);
  otherPanels_.clear();

  std::vector<AssistOtherArea> areas;
  if (panelView_.assistType != 3 && edgeSelection_ >= 0 && edgeSelection_ < std::int64_t(edgeAreas_.size())) {
    const AssistEdgeEntry& area = edgeAreas_[static_cast<std::size_t>(edgeSelection_)];
    std::vector<AssistChoiceRect> choices;
    for (const AssistOppositeRecord& o : area.oppositeArray) {
      const Rect& alt = o.rectFor(area.dict.altWidth, area.dict.altHeight);
      choices.push_back(AssistChoiceRect{static_cast<int>(o.edge), platform::rectIsEmpty(alt) ? o.rect : alt});
    }
    areas = assistOtherAreas(area.dict.edge, selectedOppositeEdge(), selectedOppositeRect(), choices);
  }

  const double alpha = panels_->listPanel().alphaValue();
  bool fades = false;
  for (const AssistOtherArea& a : areas) {
    const Rect frame = MyMethod::convertRectFlipped(a.rect);
    auto it = std::find_if(previous.begin(), previous.end(),
                           [&a](const auto& p) { return p->number == a.number && p->panel->isVisible(); });
    std::unique_ptr<AssistOtherAreaPanel> p;
    if (it != previous.end()) {
      p = std::move(*it);
      previous.erase(it);
      p->panel->setAlphaValue(alpha);
      p->fadingIn = false;
      if (p->panel->frame() != frame) placeAssistOtherAreaPanel(*p, frame);
    } else {
      if (otherSpare_.empty()) {
        p = makeAssistOtherAreaPanel(a.number);
      } else {
        p = std::move(otherSpare_.back());
        otherSpare_.pop_back();
        p->number = a.number;
      }
      placeAssistOtherAreaPanel(*p, frame);
      // A fully shown assist fades new outlines in; one still fading in takes them along.
      p->fadingIn = alpha == 1.0;
      p->panel->setAlphaValue(p->fadingIn ? 0.0 : alpha);
      fades = fades || p->fadingIn;
      p->panel->orderFront();
    }
    otherPanels_.push_back(std::move(p));
  }
  // Outlines no longer offered: fully shown ones fade out, any other goes at once.
  for (auto& p : previous) {
    if (p->panel->isVisible() && p->panel->alphaValue() == 1.0) {
      otherClosing_.push_back(std::move(p));
      fades = true;
    }
  }
  retireOtherAreaPanels(previous);
  if (!fades) return;
  const double began = platform::runtime().uptime();
  const double rate = windowOperationAssistScreenRefreshRate_ > 0 ? windowOperationAssistScreenRefreshRate_ : 60.0;
  std::weak_ptr<int> alive = alive_;
  otherFadeTimer_ = platform::runtime().scheduleTimer(
      {1.0 / rate, true, 0.2 / rate, platform::RunLoopMode::Common}, [this, alive, began](platform::Timer& t) {
        if (alive.expired()) return t.invalidate();
        const double progress = std::min(1.0, (platform::runtime().uptime() - began) / 0.25);
        const double v = MyMethod::animationCurveValue(MyMethod::AnimationCurve::EaseOut, progress);
        for (const auto& p : otherPanels_)
          if (p->fadingIn && p->panel->isVisible()) p->panel->setAlphaValue(v);
        for (const auto& p : otherClosing_)
          if (p->panel->isVisible()) p->panel->setAlphaValue(1.0 - v);
        if (progress < 1.0) return;
        t.invalidate();
        for (const auto& p : otherPanels_) p->fadingIn = false;
        retireOtherAreaPanels(otherClosing_);
      });
}

}  // namespace split_assist
