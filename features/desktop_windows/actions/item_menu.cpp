#include "features/desktop_windows/actions/item_menu.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include "core/localized_format.h"
#include "core/spaces/space_types.h"
#include "features/desktop_windows/desktop_windows_texts.h"

namespace desktop_windows {

namespace {

QString itemMenuText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

bool itemMenuInside(const platform::Rect& r, platform::Point p) {
  return p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y &&
         p.y <= r.origin.y + r.size.height;
}

}  // namespace

ItemMenuState itemMenuState(const ItemMenuSubject& s) {
  ItemMenuState out;
  out.minimizeRestores = s.selected && s.minimized;
  out.moveDisplaysEnabled = s.selected;
  out.moveDisplaysHidden = !s.selected || s.displayCount < 2;
  if (!s.selected) return out;
  if (s.own) {
    if (!s.ownWindowKnown) return out;
    out.sendToFront = true;
    if (s.fullscreen) return out;
    out.minimize = s.ownCanMiniaturize;
    out.close = s.ownClosable;
    return out;
  }
  if (!s.appRunning || !s.hasElement) return out;
  out.sendToFront = true;
  if (s.fullscreen) return out;
  out.minimize = !s.appHidden;
  out.close = true;
  return out;
}

std::vector<MoveDisplayEntry> moveDisplayEntries(const MoveDisplayInput& in) {
  std::vector<MoveDisplayEntry> out;
  std::optional<MoveDisplayEntry> current;
  for (std::size_t i = 0; i < in.displays.size(); ++i) {
    const ItemMenuDisplay& d = in.displays[i];
    // A display whose current space is full screen or tiled takes only accessory windows.
    const bool actionable =
        !in.blocked && (d.spaceType == MyMethod::kSpaceTypeDesktop ||
                        ((d.spaceType == MyMethod::kSpaceTypeFullScreen || d.spaceType == MyMethod::kSpaceTypeTiled) &&
                         in.accessoryApp));
    const std::string number = std::to_string(i + 1);
    MoveDisplayEntry e;
    e.title = core::formatLocalized(in.displayFormat, {number});
    e.marked = d.screenID == in.menuScreenID;
    if (i + 1 != in.windowScreenIndex && actionable) e.tag = 1000 + static_cast<int>(i);
    out.push_back(e);
    if (d.screenID == in.hotKeyScreenID) {
      MoveDisplayEntry c;
      c.title = in.currentDisplayText + ": " + number;
      c.currentDisplay = true;
      if (actionable) c.tag = 1000 + static_cast<int>(i);
      current = c;
    }
  }
  if (current) out.insert(out.begin(), *current);
  return out;
}

platform::Point itemMenuLocation(platform::Point p, double w, const std::vector<ItemMenuScreen>& screens, double left,
                                 double right, double top, std::optional<std::size_t>* screenIndex) {
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < screens.size() && !found; ++i)
    if (itemMenuInside(screens[i].frame, p)) found = i;
  for (std::size_t i = 0; i < screens.size() && !found; ++i) {
    const platform::Rect& f = screens[i].frame;
    if (itemMenuInside(platform::Rect(f.origin.x - 1, f.origin.y - 1, f.size.width + 2, f.size.height + 2), p))
      found = i;
  }
  if (screenIndex) *screenIndex = found;
  if (!found) return p;
  const platform::Rect& v = screens[*found].visibleFrame;
  const double frameTop = screens[*found].frame.origin.y + screens[*found].frame.size.height;
  if (p.x + w > v.origin.x + v.size.width - right) p.x = v.origin.x + v.size.width - right - w;
  if (p.x < v.origin.x + left) p.x = v.origin.x + left;
  if (p.y > frameTop - top) p.y = frameTop - top;
  return p;
}

DWItemMenu makeItemMenu() {
  DWItemMenu m;
  m.menu = new QMenu;
  m.sendToFront = m.menu->addAction(itemMenuText(texts::kSendToFront));
  m.minimize = m.menu->addAction(itemMenuText(texts::kMinimizeWindow));
  m.close = m.menu->addAction(itemMenuText(texts::kCloseWindow));
  m.menu->addSeparator();
  m.moveDisplaysMenu = new QMenu(itemMenuText(texts::kMoveToDisplay), m.menu);
  m.moveDisplays = m.menu->addMenu(m.moveDisplaysMenu);
  m.menu->addSeparator();
  m.closeDesktopWindows = m.menu->addAction(itemMenuText(texts::kCloseDesktopWindows));
  return m;
}

void applyItemMenuState(const DWItemMenu& m, const ItemMenuState& s, bool sendToFront, bool minimize, bool close,
                        bool move) {
  m.sendToFront->setEnabled(s.sendToFront && sendToFront);
  m.minimize->setText(itemMenuText(s.minimizeRestores ? texts::kDeminimizeWindow : texts::kMinimizeWindow));
  m.minimize->setEnabled(s.minimize && minimize);
  m.close->setEnabled(s.close && close);
  m.moveDisplays->setEnabled(s.moveDisplaysEnabled && move);
  m.moveDisplays->setVisible(!s.moveDisplaysHidden);
  m.moveDisplaysMenu->clear();
}

void fillMoveDisplaysMenu(const DWItemMenu& m, const std::vector<MoveDisplayEntry>& entries,
                          const std::function<void(int)>& onChoose) {
  m.moveDisplaysMenu->clear();
  // An empty image keeps the titles of unmarked entries in line with the marked one.
  QPixmap blank(4, 4);
  blank.fill(Qt::transparent);
  QPixmap mark(8, 8);
  mark.fill(QColor(0, 122, 255));
  for (const MoveDisplayEntry& e : entries) {
    QAction* a = m.moveDisplaysMenu->addAction(QString::fromStdString(e.title));
    if (!e.currentDisplay) a->setIcon(QIcon(e.marked ? mark : blank));
    a->setEnabled(e.tag.has_value());
    if (e.tag) {
      const int tag = *e.tag;
      QObject::connect(a, &QAction::triggered, [onChoose, tag] {
        if (onChoose) onChoose(tag);
      });
    }
    if (e.currentDisplay) m.moveDisplaysMenu->addSeparator();
  }
}

}  // namespace desktop_windows
