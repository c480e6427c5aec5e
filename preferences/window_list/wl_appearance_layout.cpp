// wl_appearance_layout.cpp: see wl_appearance_layout.h.
#include "preferences/window_list/wl_appearance_layout.h"

namespace preferences {

WLAppearanceLayout wlAppearanceLayout(const WLAppearanceLayoutInputs& in) {
  window_list::PanelGeometryInputs g;
  g.screen = in.screen;
  g.visible = in.visible;
  g.menuBarHeight = in.menuBarHeight;
  g.sizeScale = in.sizeScale;
  g.excludeMenuBar = in.excludeMenuBar;
  g.excludeDock = in.excludeDock;
  g.ratioMinimum = in.ratioMinimum;
  g.ratioMaximum = in.ratioMaximum;
  g.listWidth = in.listWidth;
  g.enableController = in.enableController;

  WLAppearanceLayout out;
  out.metrics = window_list::listPanelMetrics(in.systemVersion);
  out.panel = window_list::panelGeometry(g);
  // The preview's scroller always takes its room: it has no overlay scrollers to ask about.
  out.rows = window_list::listRowSizing(out.panel, out.metrics, in.itemCount, in.sectionCount, in.collectionViewOffsetY,
                                        in.firstHeaderOffsetY, false, in.scrollerWidth);

  window_list::ListLayoutInputs l;
  l.systemVersion = in.systemVersion;
  l.orderTag = in.orderTag;
  l.enableController = in.enableController;
  l.showMinimized = in.showMinimized;
  l.showHidden = in.showHidden;
  l.sizes = in.sizes;
  // The preview keeps its filter controls as they are: no rebuild for the room.
  out.controls = window_list::layoutListControls(out.panel, in.screen, l, nullptr);
  return out;
}

}  // namespace preferences
