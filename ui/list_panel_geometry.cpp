#include "ui/list_panel_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/displays/display_order.h"
#include "core/system/system_version_codes.h"

namespace window_list {

namespace {

using platform::Rect;

// The panel's arithmetic rounds in single precision, half away from zero.
double ceilSingle(double v) { return std::ceil(static_cast<float>(v)); }
double floorSingle(double v) { return std::floor(static_cast<float>(v)); }
double roundSingle(double v) { return std::round(static_cast<float>(v)); }

double maxX(const Rect& r) { return r.origin.x + r.size.width; }
double maxY(const Rect& r) { return r.origin.y + r.size.height; }
Rect at(double x, double y, const platform::Size& s) { return Rect{x, y, s.width, s.height}; }

bool usableRatio(double r) { return std::isfinite(r) && r > 0; }

}  // namespace

// ---- the screen

ListScreen chooseListScreen(const ListScreenInputs& in) {
  std::optional<platform::ScreenInfo> chosen;
  if (in.displayPosition == 2) {
    for (const auto& s : in.screens)
      if (MyMethod::pointInRectInclusive(s.frame, in.pointer)) {
        chosen = s;
        break;
      }
    // A pointer in a gap between displays still belongs to the nearest one within a point.
    if (!chosen)
      for (const auto& s : in.screens) {
        const Rect grown{s.frame.origin.x - 1, s.frame.origin.y - 1, s.frame.size.width + 2, s.frame.size.height + 2};
        if (MyMethod::pointInRectInclusive(grown, in.pointer)) {
          chosen = s;
          break;
        }
      }
    if (!chosen) chosen = in.mainScreen;
  } else if (in.displayPosition == 3) {
    chosen = in.screens.empty() ? in.mainScreen : std::optional(in.screens.front());
  } else {
    chosen = in.mainScreen;
  }

  ListScreen out;
  if (chosen) {
    out.found = true;
    out.frame = chosen->frame;
    out.visibleFrame = chosen->visibleFrame;
    out.screenID = static_cast<std::int32_t>(chosen->displayId);
    out.resolution = 72.0 * chosen->backingScaleFactor;
    out.imageScaleFactor = out.resolution == 144 ? 2.0 : 1.0;
    out.imageHasResolution = in.screens.size() >= 2;
  }
  if (in.screens.size() >= 2 && in.separateSpaces) {
    std::map<std::string, std::uint32_t> numbers;
    const auto ordered = MyMethod::screensInMultiDisplayOrder(in.screens, in.multiDisplayOrder);
    for (std::size_t i = 0; i < ordered.size(); ++i)
      numbers[std::to_string(static_cast<std::int32_t>(ordered[i].displayId))] = static_cast<std::uint32_t>(i + 1);
    out.displayNumbers = std::move(numbers);
  }
  return out;
}

// ---- the panel

bool isNewListLook(std::int32_t systemVersion) { return systemVersion >= MyMethod::kSystemVersion11; }

ListPanelMetrics listPanelMetrics(std::int32_t systemVersion) {
  if (isNewListLook(systemVersion)) return {36, 10, 20, 8, 10};
  return {34, 4, 19, 10, 8};
}

double listScreenRatio(const PanelGeometryInputs& in) {
  const Rect& s = in.screen;
  const Rect& v = in.visible;
  double r;
  if (in.excludeMenuBar && in.excludeDock) r = v.size.width / v.size.height;
  else if (in.excludeMenuBar) r = s.size.width / (v.origin.y + v.size.height - s.origin.y);
  else if (in.excludeDock) r = v.size.width / (s.origin.y + s.size.height - v.origin.y);
  else r = s.size.width / s.size.height;
  // A zero visible frame gives 0/0, which no clamp catches.
  if (!usableRatio(r)) r = s.size.width / s.size.height;
  if (!usableRatio(r)) r = 16.0 / 10.0;
  if (r > in.ratioMaximum) r = in.ratioMaximum;
  else if (in.ratioMinimum > r) r = in.ratioMinimum;
  if (!usableRatio(r)) r = 16.0 / 10.0;
  return r;
}

PanelGeometry panelGeometry(const PanelGeometryInputs& in) {
  PanelGeometry g;
  const Rect& s = in.screen;
  const Rect& v = in.visible;
  const double margin = 2 * (in.menuBarHeight + 1);
  const double availableWidth = s.size.width - margin;
  const double availableHeight = s.size.height - margin;
  const double baseHeight = ceilSingle(450 * std::pow(2.0, in.sizeScale));
  const double r = listScreenRatio(in);
  g.ratio = r;

  g.imageHeight = std::min(availableHeight - 184, baseHeight);
  g.imageWidth = ceilSingle(g.imageHeight * r);
  const double listRound = roundSingle(in.listWidth);
  if (g.imageWidth > availableWidth - (listRound + 25)) {
    g.imageWidth = availableWidth - (listRound + 25);
    g.imageHeight = ceilSingle(g.imageWidth / r);
  }
  // Never narrower than 480, even when the panel then overflows the screen.
  if (g.imageWidth < 480) {
    g.imageWidth = 480;
    g.imageHeight = ceilSingle(480 / r);
  }
  g.controlHeight = in.enableController ? 50 : 20;
  g.bottomHeight = g.controlHeight + 30;
  g.listHeight = g.imageHeight + g.bottomHeight + 24;
  double listWidth =
      availableWidth < listRound + 1 + g.imageWidth + 24 ? availableWidth - (g.imageWidth + 25) : listRound;
  g.listWidth = std::max(listWidth, 240.0);
  g.panelWidth = g.imageWidth + g.listWidth + 25;
  g.panelHeight = g.listHeight + 80;

  const double x = floorSingle(s.origin.x + s.size.width / 2 - g.panelWidth / 2);
  double y;
  if (in.enableController) {
    y = ceilSingle(s.origin.y + s.size.height / 2 - g.panelHeight / 2);
  } else {
    // The top edge of a panel 30 points taller, centred on the lower of the two centres.
    const double c = std::min(s.origin.y + s.size.height / 2, v.origin.y + v.size.height / 2);
    y = ceilSingle(c - (g.panelHeight + 30) / 2) + 30;
  }
  g.panelFrame = Rect{x, y, g.panelWidth, g.panelHeight};
  return g;
}

RowSizing listRowSizing(const PanelGeometry& g, const ListPanelMetrics& m, std::size_t itemCount,
                        std::optional<std::size_t> sectionCount, double collectionViewOffsetY,
                        double firstHeaderOffsetY, bool overlayScrollers, double scrollerWidth) {
  double content = static_cast<double>(itemCount) * m.rowHeight;
  double room = g.listHeight - 2 * collectionViewOffsetY;
  if (sectionCount) {
    const auto n = static_cast<double>(*sectionCount);
    content += n * 20;
    if (*sectionCount >= 2) content += (n - 1) * m.sectionGapHeight;
    room -= firstHeaderOffsetY;
  }
  RowSizing out;
  out.visibleScroller = content > room && !overlayScrollers;
  out.itemWidth = out.visibleScroller ? g.listWidth - scrollerWidth : g.listWidth;
  if (sectionCount) {
    out.headerSize = {out.itemWidth, 20};
    out.footerSize = {out.itemWidth, m.sectionGapHeight};
  }
  return out;
}

platform::Point listPointerTarget(const PanelGeometry& g, const ListPanelMetrics& m, double collectionViewOffsetY,
                                  double firstHeaderOffsetY) {
  // From the panel as shown, so that the pointer lands on the row meant even where the image
  // keeps its 480-point minimum on a narrow screen.
  const double x = floorSingle(g.listWidth + 93);
  const double y = ceilSingle(g.listHeight - 1.5 * m.rowHeight - 20 - collectionViewOffsetY - firstHeaderOffsetY);
  return {g.panelFrame.origin.x + x, g.panelFrame.origin.y + y};
}

// ---- the controls

ControlAreaWidths controlAreaWidths(double imageViewWidth, const ListPanelMetrics& m, bool newLook) {
  double buttonWidth = newLook ? 98 : 97;
  const double sliderWidth = newLook ? 224 : 221;
  const double arrows = 2 * m.controlSliderButtonSize + 28;
  if (3 * buttonWidth + sliderWidth + arrows > imageViewWidth) {
    auto w = static_cast<long>(roundSingle((imageViewWidth - sliderWidth - arrows) / 3));
    if ((!newLook && w % 2 == 0) || (newLook && w % 2 != 0)) --w;
    buttonWidth = static_cast<double>(std::max(w, 0L));
  }
  return {buttonWidth, std::max(imageViewWidth - 3 * buttonWidth - arrows, 0.0)};
}

ListControlLayout layoutListControls(const PanelGeometry& g, const platform::Rect& screen, const ListLayoutInputs& in,
                                     const std::function<std::pair<double, double>(double room)>& buildFilters) {
  ListControlLayout l;
  const bool newLook = isNewListLook(in.systemVersion);
  const ListPanelMetrics m = listPanelMetrics(in.systemVersion);
  const ListControlSizes& z = in.sizes;
  const Rect list{0, 0, g.listWidth, g.listHeight};
  l.scrollView = list;
  const Rect image{maxX(list) + 1, g.bottomHeight, g.imageWidth + 24, g.imageHeight + 24};

  // The search row.
  l.searchField = Rect{newLook ? 16.0 : 15.0, maxY(list) + 9, 0, 22};
  l.focusBar = at(l.searchField.origin.x - 6, l.searchField.origin.y + 2, z.focusBar);
  if (in.orderTag == 5) {
    l.orderDownButton = Rect{maxX(list) - 7 - 31, l.searchField.origin.y - 4, 31, 29};
    l.orderUpButton = Rect{l.orderDownButton.origin.x + 5 - 31, l.orderDownButton.origin.y, 31, 29};
    l.orderButtonsShown = true;
    l.searchField.size.width = l.orderUpButton.origin.x - 6 - l.searchField.origin.x;
  } else {
    l.orderUpButton = Rect{maxX(image) + 10, l.searchField.origin.y - 4, 31, 29};
    l.orderDownButton = Rect{maxX(l.orderUpButton) - 5, l.orderUpButton.origin.y, 31, 29};
    l.searchField.size.width = maxX(list) - 9 - l.searchField.origin.x;
  }
  l.searchField.size.width = std::max(l.searchField.size.width, 0.0);

  // Lines and the image block.
  l.horizontalLine = Rect{0, maxY(list) + 39, g.panelWidth, 1};
  l.verticalLine = Rect{maxX(list), 0, 1, l.horizontalLine.origin.y};
  l.scrollHorizontalLine = Rect{0, maxY(list), list.size.width, 1};
  l.imageView = image;
  l.titleField = Rect{image.origin.x + 10, g.controlHeight, std::max(image.size.width - 20, 0.0), 22};
  l.closeButton = Rect{image.origin.x + 9, maxY(image) + 5, 30, 30};
  l.minimizeButton = Rect{maxX(l.closeButton) + 4, l.closeButton.origin.y, 30, 30};
  l.expandButton = Rect{maxX(l.minimizeButton) + 4, l.closeButton.origin.y, 30, 30};
  l.moveLeftSpaceButton = Rect{maxX(l.expandButton) + 7, l.closeButton.origin.y, 31, 29};
  l.moveRightSpaceButton = Rect{maxX(l.moveLeftSpaceButton) - 5, l.moveLeftSpaceButton.origin.y, 31, 29};
  l.moveSpacesButton = Rect{maxX(l.moveRightSpaceButton) + 2, l.moveLeftSpaceButton.origin.y, 43, 29};
  const Rect& number = l.windowSpaceIndex =
      Rect{maxX(l.moveSpacesButton) + 10, l.moveSpacesButton.origin.y + 4, 30, 22};
  l.windowSpaceIcon = Rect{number.origin.x + 2, number.origin.y - 1, 26, 24};
  l.windowActiveSpace = Rect{number.origin.x - 3, number.origin.y + 9, 4, 4};
  l.windowAppIcon = Rect{maxX(number) + 1, number.origin.y - 5, 32, 32};
  l.windowAppName = Rect{maxX(l.windowAppIcon) + 4, number.origin.y, 0, 22};
  l.windowAppName.size.width = std::max(maxX(l.titleField) - l.windowAppName.origin.x, 0.0);
  l.windowMinimizedHidden = Rect{maxX(l.windowAppName) - 2 - 35, l.windowAppName.origin.y - 1, 35, 24};
  l.imageLine1 = Rect{image.origin.x, maxY(image), image.size.width, 1};
  l.imageLine2 = Rect{image.origin.x, image.origin.y - 1, image.size.width, 1};

  // The filter bar.
  l.nowSpaceIndex = Rect{newLook ? 17.0 : 9.0, maxY(l.horizontalLine) + 6, 36, 27};
  l.nowSpaceIcon = Rect{l.nowSpaceIndex.origin.x + 4, l.nowSpaceIndex.origin.y, 28, 26};
  l.orderPopUp = at(maxX(l.nowSpaceIndex) + 2, maxY(l.horizontalLine) + 2, z.orderPopUp);
  l.orderLabel = at(l.orderPopUp.origin.x + 3, maxY(l.orderPopUp) - 1, z.orderLabel);
  const double left = maxX(l.orderPopUp) + 4;
  const double right = maxX(l.windowMinimizedHidden) - 1;
  double width = right - z.conditionControl.width - 10 - left;
  if (in.showMinimized) width -= z.minimizedControl.width + 5;
  if (in.showHidden) width -= z.hiddenControl.width + 5;
  if (!in.showMinimized && !in.showHidden) width -= 12 + 4;
  l.filterWidth = std::max(width, 0.0);
  const auto [spaceWidth, appWidth] =
      buildFilters ? buildFilters(l.filterWidth) : std::pair(z.spaceControl.width, z.appControl.width);
  l.spaceControl = Rect{left, l.orderPopUp.origin.y + 1, spaceWidth, z.spaceControl.height};
  l.spaceLabel = at(l.spaceControl.origin.x + 1, l.orderLabel.origin.y, z.spaceLabel);
  l.appControl = Rect{maxX(l.spaceControl) + 5, l.spaceControl.origin.y, appWidth, z.appControl.height};
  l.appLabel = at(l.appControl.origin.x + 1, l.orderLabel.origin.y, z.appLabel);
  double next = maxX(l.appControl) + 5;
  l.minimizedShown = in.showMinimized;
  l.minimizedControl = at(in.showMinimized ? next : maxX(image) + 10, l.spaceControl.origin.y, z.minimizedControl);
  l.minimizedLabel = at(l.minimizedControl.origin.x + 1, l.orderLabel.origin.y, z.minimizedLabel);
  if (in.showMinimized) next = maxX(l.minimizedControl) + 5;
  l.hiddenShown = in.showHidden;
  l.hiddenControl = at(in.showHidden ? next : maxX(image) + 80, l.spaceControl.origin.y, z.hiddenControl);
  l.hiddenLabel = at(l.hiddenControl.origin.x + 1, l.orderLabel.origin.y, z.hiddenLabel);
  if (in.showHidden) next = maxX(l.hiddenControl) + 5;
  l.conditionControl = at(next, l.spaceControl.origin.y, z.conditionControl);
  l.minHideIconShown = !(in.showMinimized && in.showHidden);
  l.minHideIcon = l.minHideIconShown ? Rect{maxX(l.conditionControl) + 4, l.conditionControl.origin.y + 5, 12, 12}
                                     : Rect{maxX(image) + 150, l.conditionControl.origin.y + 5, 12, 12};

  // The control area under the image.
  const ControlAreaWidths w = controlAreaWidths(image.size.width, m, newLook);
  l.controlAreaShown = in.enableController;
  l.controlButtons[0] =
      Rect{image.origin.x + 7, in.enableController ? 3.0 : -27.0, w.buttonWidth, z.controlButtonHeight};
  l.controlButtons[1] =
      Rect{maxX(l.controlButtons[0]), l.controlButtons[0].origin.y, w.buttonWidth, z.controlButtonHeight};
  l.controlButtons[2] =
      Rect{maxX(l.controlButtons[1]), l.controlButtons[0].origin.y, w.buttonWidth, z.controlButtonHeight};
  const double s = m.controlSliderButtonSize;
  l.sliderLeftButton = Rect{maxX(l.controlButtons[2]) + 5, l.controlButtons[2].origin.y + (newLook ? 7 : 8), s, s};
  l.slider = Rect{maxX(l.sliderLeftButton) + 1, l.sliderLeftButton.origin.y, w.sliderWidth, z.sliderHeight};
  l.sliderRightButton = Rect{maxX(l.slider) + 1, l.sliderLeftButton.origin.y, s, s};
  l.controlLine = Rect{image.origin.x, l.titleField.origin.y - 10, image.size.width, 1};

  // The expand-off panel sits in the chosen screen's top-left corner.
  const double inset = m.expandOffPanelInset;
  l.expandOffPanel = at(screen.origin.x + inset, screen.origin.y + screen.size.height - inset - z.expandOffPanel.height,
                        z.expandOffPanel);
  return l;
}

NowSpaceMark nowSpaceMark(const std::vector<MyMethod::ManagedSpaceRecord>& spaces, std::int64_t nowSpaceID) {
  NowSpaceMark mark;
  const auto it = std::find_if(spaces.begin(), spaces.end(),
                               [&](const MyMethod::ManagedSpaceRecord& r) { return r.id64 == nowSpaceID; });
  if (it == spaces.end()) return mark;
  if (it->spaceIndex > 0) {
    mark.index = it->spaceIndex;
    return mark;
  }
  mark.pid = static_cast<std::int32_t>(it->pidArray.empty() ? it->pid : it->pidArray[0]);
  mark.pid2 = it->pidArray.size() >= 2 ? static_cast<std::int32_t>(it->pidArray[1]) : 0;
  if (mark.pid <= 0) mark.pid = 0, mark.pid2 = 0;
  return mark;
}

}  // namespace window_list
