#include "features/menu_bar/favorites/favorite_lookup.h"

#include <algorithm>
#include <mutex>

#include "features/menu_bar/reading/menu_bar_reading.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/workspace.h"

namespace menu_bar {

using platform::AXElement;
using platform::AXError;

std::optional<std::vector<AXElement>> newMenuBarItemArray(platform::Accessibility& ax, const std::string& title,
                                                          const std::vector<AXElement>& items) {
  for (const AXElement& e : items) {
    std::string t;
    if (platform::axCopyString(ax, e, "AXTitle", t) != AXError::Success || t != title) continue;
    std::vector<AXElement> sub = subMenuItemsOf(ax, e);
    if (sub.empty()) return std::nullopt;
    return sub;
  }
  return std::nullopt;
}

std::optional<AXElement> menuBarItemElement(platform::Accessibility& ax, const std::string& title,
                                            const std::vector<AXElement>& items, const std::string& cmdChar,
                                            long cmdModifiers, bool hasSubMenu) {
  for (const AXElement& e : items) {
    if (!cmdChar.empty()) {
      if (keyEquivalentOf(ax, e) != cmdChar || menuModifiersOf(ax, e) != cmdModifiers) continue;
    } else {
      std::string t;
      if (platform::axCopyString(ax, e, "AXTitle", t) != AXError::Success || !favoriteTitleMatches(title, t)) continue;
    }
    if (!subMenuItemsOf(ax, e).empty() == hasSubMenu) return e;
  }
  return std::nullopt;
}

namespace {

FavoriteRead readOneFavorite(platform::Accessibility& ax, std::size_t index, const FavoriteMenuBarItem& f,
                             const std::map<std::string, std::vector<AXElement>>& menus, bool numbered) {
  FavoriteRead r;
  r.index = index;
  r.favorite = f;
  switch (static_cast<FavoriteType>(f.type)) {
    case FavoriteType::Separator: return r;
    case FavoriteType::SendKey: r.produce = !f.item.empty() && f.keyCode >= 0; return r;
    case FavoriteType::AppleScript:
    case FavoriteType::Workflow:
      r.produce = !f.item.empty() && !f.path.empty();
      r.fileExists = r.produce && platform::workspace().fileExists(f.path);
      return r;
    case FavoriteType::MenuItem: break;
    default: r.produce = false; return r;
  }
  std::optional<AXElement> found;
  const std::size_t n = f.menuArray.size();
  if (n > 0) {
    const auto menu = menus.find(f.menuArray.front());
    if (menu != menus.end()) {
      if (n == 1) {
        // The favourite is a whole top-level menu: the menu-bar item above its first item's menu.
        AXElement parent, barItem;
        std::string role;
        if (f.subMenu && !menu->second.empty() &&
            platform::axCopyElement(ax, menu->second.front(), "AXParent", parent) == AXError::Success &&
            platform::axCopyElement(ax, parent, "AXParent", barItem) == AXError::Success &&
            platform::axCopyString(ax, barItem, "AXRole", role) == AXError::Success && role == "AXMenuBarItem")
          found = barItem;
      } else {
        std::optional<std::vector<AXElement>> level = menu->second;
        for (std::size_t i = 1; level && i + 1 < n; ++i) level = newMenuBarItemArray(ax, f.menuArray[i], *level);
        if (level) found = menuBarItemElement(ax, f.menuArray.back(), *level, f.cmdChar, f.cmdModifiers, f.subMenu);
      }
    }
  }
  if (found && platform::axCopyString(ax, *found, "AXTitle", r.title) != AXError::Success) found.reset();
  if (!found) {
    r.produce = !f.item.empty();
    return r;
  }
  if (n == 1 && r.title == "Apple") r.title = kAppleMenuTitle;
  r.element = found;
  r.children = subMenuItemsOf(ax, *found);
  r.hasChildren = !r.children.empty();
  bool enabled = false;
  r.enabled = platform::axCopyBool(ax, *found, "AXEnabled", enabled) == AXError::Success && enabled;
  if (!numbered) {
    r.modifiers = menuModifiersOf(ax, *found);
    if (!r.hasChildren) r.keyEquivalent = keyEquivalentOf(ax, *found);
  }
  std::string mark;
  if (platform::axCopyString(ax, *found, "AXMenuItemMarkChar", mark) == AXError::Success) r.markChar = mark;
  return r;
}

}  // namespace

std::vector<FavoriteRead> readFavorites(platform::Accessibility& ax, const std::vector<FavoriteMenuBarItem>& list,
                                        const std::map<std::string, std::vector<AXElement>>& menus, bool numbered) {
  std::vector<FavoriteRead> out;
  std::mutex lock;
  auto group = platform::runtime().makeGroup();
  for (std::size_t i = 0; i < list.size(); ++i) {
    group->async(platform::QoS::UserInteractive, [&, i] {
      FavoriteRead r = readOneFavorite(ax, i, list[i], menus, numbered);
      std::lock_guard<std::mutex> hold(lock);
      out.push_back(std::move(r));
    });
  }
  group->wait();
  std::sort(out.begin(), out.end(), [](const FavoriteRead& a, const FavoriteRead& b) { return a.index < b.index; });
  return out;
}

}  // namespace menu_bar
