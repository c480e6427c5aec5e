// list_control_searches.cpp: the accessibility searches of the control row.
#include "features/window_list/controls/list_control_searches.h"

#include <algorithm>
#include <vector>

namespace window_list {
namespace {

using platform::AXElement;
using platform::AXError;
using platform::Rect;

constexpr long kControlScrollChildrenLimit = 50;

bool rectIsEmptyForSearch(const Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }

std::string readTitle(platform::Accessibility& ax, const AXElement& e) {
  std::string title;
  if (platform::axCopyString(ax, e, "AXTitle", title) != AXError::Success) return {};
  return title;
}

std::optional<Rect> readFrame(platform::Accessibility& ax, const AXElement& e) {
  Rect r;
  if (platform::axCopyRect(ax, e, "AXFrame", r) != AXError::Success || rectIsEmptyForSearch(r)) return std::nullopt;
  return r;
}

std::string readRole(platform::Accessibility& ax, const AXElement& e) {
  std::string role;
  if (platform::axCopyString(ax, e, "AXRole", role) != AXError::Success) return {};
  return role;
}

std::vector<AXElement> readChildren(platform::Accessibility& ax, const AXElement& e) {
  std::vector<AXElement> children;
  if (platform::axCopyElements(ax, e, "AXChildren", children) != AXError::Success) return {};
  return children;
}

bool readEnabled(platform::Accessibility& ax, const AXElement& e) {
  bool enabled = false;
  return platform::axCopyBool(ax, e, "AXEnabled", enabled) == AXError::Success && enabled;
}

struct ButtonCandidate {
  ControlButtonFound found;
  Rect frame;
  double right() const { return frame.origin.x + frame.size.width; }
  double bottom() const { return frame.origin.y + frame.size.height; }
};

// A button with a non-empty title and frame.
std::optional<ButtonCandidate> usableButton(platform::Accessibility& ax, const AXElement& e) {
  if (!e) return std::nullopt;
  std::string title = readTitle(ax, e);
  if (title.empty()) return std::nullopt;
  const std::optional<Rect> frame = readFrame(ax, e);
  if (!frame) return std::nullopt;
  return ButtonCandidate{ControlButtonFound{std::move(title), readEnabled(ax, e), e}, *frame};
}

platform::Point centreOf(const Rect& r) {
  return platform::Point{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// The centre lies in the row of `of` (its y within it, inclusive) and beside it (left or right).
bool inRowBeside(const Rect& r, const Rect& of) {
  const platform::Point c = centreOf(r);
  if (c.y < of.origin.y || c.y > of.origin.y + of.size.height) return false;
  return c.x < of.origin.x || c.x > of.origin.x + of.size.width;
}

// The centre lies left of `of` and within its height.
bool leftInRow(const Rect& r, const Rect& of) {
  const platform::Point c = centreOf(r);
  return c.x < of.origin.x && c.y >= of.origin.y && c.y <= of.origin.y + of.size.height;
}

ControlButtonsFound assignByRightEdge(std::vector<ButtonCandidate> candidates) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const ButtonCandidate& a, const ButtonCandidate& b) { return a.right() > b.right(); });
  ControlButtonsFound out;
  for (std::size_t i = 0; i < candidates.size() && i < 3; ++i) out[2 - i] = candidates[i].found;
  return out;
}

// No usable default or cancel button: the buttons of the dialog or the sheet.
ControlButtonsFound buttonsOfSheetOrDialog(platform::Accessibility& ax, const AXElement& window) {
  const std::string role = readRole(ax, window);
  AXElement container;
  if (role == "AXSheet") {
    container = window;
  } else if (role == "AXWindow") {
    std::string subrole;
    platform::axCopyString(ax, window, "AXSubrole", subrole);
    if (subrole == "AXDialog") {
      container = window;
    } else {
      for (const AXElement& child : readChildren(ax, window))
        if (readRole(ax, child) == "AXSheet") {
          container = child;
          break;
        }
    }
  }
  if (!container) return {};
  std::vector<ButtonCandidate> candidates;
  for (const AXElement& child : readChildren(ax, container)) {
    if (readRole(ax, child) != "AXButton") continue;
    if (auto b = usableButton(ax, child)) candidates.push_back(std::move(*b));
  }
  if (candidates.empty()) return {};
  std::stable_sort(candidates.begin(), candidates.end(), [](const ButtonCandidate& a, const ButtonCandidate& b) {
    if (a.right() != b.right()) return a.right() > b.right();
    return a.bottom() > b.bottom();
  });
  ControlButtonsFound out;
  out[2] = candidates[0].found;
  const ButtonCandidate* second = nullptr;
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    const ButtonCandidate& c = candidates[i];
    if (!second) {
      if (leftInRow(c.frame, candidates[0].frame)) {
        second = &c;
        out[1] = c.found;
      }
    } else if (leftInRow(c.frame, second->frame)) {
      out[0] = c.found;
      break;
    }
  }
  return out;
}

}  // namespace

ControlButtonsFound getControlButtonsInWindow(platform::Accessibility& ax, const AXElement& window) {
  AXElement defaultElement, cancelElement;
  platform::axCopyElement(ax, window, "AXDefaultButton", defaultElement);
  platform::axCopyElement(ax, window, "AXCancelButton", cancelElement);
  const std::optional<ButtonCandidate> def = usableButton(ax, defaultElement);
  const std::optional<ButtonCandidate> cancel = usableButton(ax, cancelElement);
  if (!def && !cancel) return buttonsOfSheetOrDialog(ax, window);

  std::vector<ButtonCandidate> candidates;
  int count = (def ? 1 : 0) + (cancelElement ? 1 : 0);
  for (const AXElement& child : readChildren(ax, window)) {
    if ((def && child == def->found.element) || (cancelElement && child == cancelElement)) continue;
    if (readRole(ax, child) == "AXButton") {
      if (const std::optional<Rect> frame = readFrame(ax, child)) {
        const bool inRow = def ? inRowBeside(*frame, def->frame) : false;
        const bool inCancelRow = !inRow && cancel && inRowBeside(*frame, cancel->frame);
        if (inRow || inCancelRow) {
          std::string title = readTitle(ax, child);
          if (!title.empty()) {
            candidates.push_back(
                ButtonCandidate{ControlButtonFound{std::move(title), readEnabled(ax, child), child}, *frame});
            ++count;
          }
        }
      }
    }
    if (count > 2) break;
  }
  if (def) candidates.push_back(*def);
  if (cancel) candidates.push_back(*cancel);
  return assignByRightEdge(std::move(candidates));
}

ScrollAreaInfo windowListSetControlSlider(platform::Accessibility& ax, const AXElement& element,
                                          long childrenCountLimit) {
  ScrollAreaInfo info;
  if (!element) return info;
  long count = 0;
  if (ax.getAttributeValueCount(element, "AXChildren", count) != AXError::Success || count >= childrenCountLimit) {
    return info;
  }
  std::optional<double> value;
  AXElement scrollElement;
  for (const AXElement& child : readChildren(ax, element)) {
    const std::string role = readRole(ax, child);
    if (role == "AXScrollArea") {
      AXElement bar;
      double v = 0;
      if (platform::axCopyElement(ax, child, "AXVerticalScrollBar", bar) == AXError::Success &&
          platform::axCopyNumber(ax, bar, "AXValue", v) == AXError::Success) {
        value = v;
        scrollElement = child;
        break;
      }
      info.groupElementArray.push_back(child);
    } else if (role == "AXScrollBar") {
      std::string orientation;
      double v = 0;
      if (platform::axCopyString(ax, child, "AXOrientation", orientation) == AXError::Success &&
          orientation == "AXVerticalOrientation" &&
          platform::axCopyNumber(ax, child, "AXValue", v) == AXError::Success) {
        value = v;
        scrollElement = child;
      }
    } else if (role == "AXWebArea" || role == "AXTextArea") {
      platform::Size size;
      if (platform::axCopySize(ax, child, "AXSize", size) == AXError::Success) info.areaHeight = size.height;
    } else if (role == "AXSplitGroup" || role == "AXGroup" || role == "AXBrowser" || role == "AXTabGroup") {
      info.groupElementArray.push_back(child);
    }
  }
  if (value) {
    info.scroll = true;
    info.scrollValue = *value;
    info.scrollElement = scrollElement;
    info.groupElementArray.clear();
  }
  return info;
}

std::optional<ScrollAreaInfo> searchWindowScrollArea(platform::Accessibility& ax, const AXElement& window,
                                                     const std::function<bool()>& overBudget) {
  ScrollAreaInfo first = windowListSetControlSlider(ax, window, kControlScrollChildrenLimit);
  if (first.scroll) {
    if (first.scrollValue >= 0) return first;
    return std::nullopt;
  }
  std::vector<AXElement> level = std::move(first.groupElementArray);
  while (!level.empty()) {
    std::vector<AXElement> next;
    for (const AXElement& e : level) {
      ScrollAreaInfo info = windowListSetControlSlider(ax, e, kControlScrollChildrenLimit);
      if (info.scroll && info.scrollValue >= 0) return info;
      if (!info.scroll) next.insert(next.end(), info.groupElementArray.begin(), info.groupElementArray.end());
      if (overBudget()) return std::nullopt;
    }
    if (next.empty() || overBudget()) return std::nullopt;
    level = std::move(next);
  }
  return std::nullopt;
}

}  // namespace window_list
