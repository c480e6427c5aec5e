#include "features/menu_bar/favorites/favorite_item.h"

#include "core/system/system_version_codes.h"
#include "platform/keys.h"

namespace menu_bar {

using platform::PlistValue;

platform::PlistDictionary FavoriteMenuBarItem::toPlist() const {
  platform::PlistArray titles;
  for (const std::string& t : menuArray) titles.push_back(PlistValue::string(t));
  return {{"item", PlistValue::string(item)},        {"menuArray", PlistValue::array(std::move(titles))},
          {"cmdChar", PlistValue::string(cmdChar)},  {"cmdModifiers", PlistValue::integer(cmdModifiers)},
          {"subMenu", PlistValue::boolean(subMenu)}, {"keyCode", PlistValue::integer(keyCode)},
          {"path", PlistValue::string(path)},        {"type", PlistValue::integer(type)}};
}

std::optional<FavoriteMenuBarItem> FavoriteMenuBarItem::fromPlist(const PlistValue& value) {
  using K = PlistValue::Kind;
  if (value.kind() != K::Dictionary) return std::nullopt;
  const PlistValue& item = value["item"];
  const PlistValue& menuArray = value["menuArray"];
  const PlistValue& cmdChar = value["cmdChar"];
  const PlistValue& path = value["path"];
  if (item.kind() != K::String || menuArray.kind() != K::Array || cmdChar.kind() != K::String ||
      path.kind() != K::String || !value["cmdModifiers"].isNumber() || !value["subMenu"].isNumber() ||
      !value["keyCode"].isNumber() || !value["type"].isNumber())
    return std::nullopt;
  FavoriteMenuBarItem f;
  f.item = item.toString();
  for (const PlistValue& t : menuArray.toArray()) {
    if (t.kind() != K::String) return std::nullopt;
    f.menuArray.push_back(t.toString());
  }
  f.cmdChar = cmdChar.toString();
  f.cmdModifiers = value["cmdModifiers"].toInt();
  f.subMenu = value["subMenu"].toBool();
  f.keyCode = value["keyCode"].toInt();
  f.path = path.toString();
  f.type = value["type"].toInt();
  return f;
}

std::string expandTilde(const std::string& path, const std::string& home) {
  if (!path.empty() && path[0] == '~' && (path.size() == 1 || path[1] == '/')) return home + path.substr(1);
  return path;
}

std::string abbreviateWithTilde(const std::string& path, const std::string& home) {
  if (home.empty() || home == "/" || path.compare(0, home.size(), home) != 0) return path;
  if (path.size() == home.size()) return "~";
  if (path[home.size()] != '/') return path;
  return "~" + path.substr(home.size());
}

FavoriteMenuBarItemDict loadFavoriteMenuBarItemDict(const PlistValue& stored, const std::string& home) {
  FavoriteMenuBarItemDict out;
  if (stored.kind() != PlistValue::Kind::Dictionary) return out;
  for (const auto& [identifier, list] : stored.toDictionary()) {
    if (list.kind() != PlistValue::Kind::Array || list.toArray().empty()) continue;
    std::vector<FavoriteMenuBarItem>& items = out[identifier];
    for (const PlistValue& entry : list.toArray()) {
      auto f = FavoriteMenuBarItem::fromPlist(entry);
      if (!f) continue;
      f->path = expandTilde(f->path, home);
      items.push_back(std::move(*f));
    }
  }
  return out;
}

platform::PlistDictionary updatedFavoriteMenuBarItemDict(const PlistValue& stored, const std::string& bundleIdentifier,
                                                         const std::vector<FavoriteMenuBarItem>* list,
                                                         const std::string& home) {
  platform::PlistDictionary out;
  if (stored.kind() == PlistValue::Kind::Dictionary) out = stored.toDictionary();
  platform::PlistArray entries;
  if (list) {
    for (FavoriteMenuBarItem f : *list) {
      f.path = abbreviateWithTilde(f.path, home);
      entries.push_back(PlistValue::dictionary(f.toPlist()));
    }
  }
  if (entries.empty()) out.erase(bundleIdentifier);
  else out[bundleIdentifier] = PlistValue::array(std::move(entries));
  return out;
}

std::string menuPathText(const std::vector<std::string>& menuArray, const std::string& separator) {
  if (menuArray.size() < 2) return {};
  std::string text;
  for (std::size_t i = 0; i + 1 < menuArray.size(); ++i) text += menuArray[i] + separator;
  if (!text.empty()) text.pop_back();
  return text;
}

std::string menuPathSeparator(int systemVersion) {
  return systemVersion >= MyMethod::kSystemVersion11 ? " \xE2\x9D\xAF " : " \xE2\x96\xB6\xEF\xB8\x8E ";
}

bool favoriteTitleMatches(const std::string& pattern, const std::string& title) {
  static const std::string stars = "***";
  const auto startsWith = [&](const std::string& part) {
    return !part.empty() && title.size() >= part.size() && title.compare(0, part.size(), part) == 0;
  };
  const auto endsWith = [&](const std::string& part) {
    return !part.empty() && title.size() >= part.size() &&
           title.compare(title.size() - part.size(), part.size(), part) == 0;
  };
  if (pattern.size() >= stars.size() && pattern.compare(0, stars.size(), stars) == 0)
    return endsWith(pattern.substr(stars.size()));
  if (pattern.size() >= stars.size() && pattern.compare(pattern.size() - stars.size(), stars.size(), stars) == 0)
    return startsWith(pattern.substr(0, pattern.size() - stars.size()));
  const std::size_t at = pattern.find(stars);
  if (at != std::string::npos && pattern.find(stars, at + stars.size()) == std::string::npos) {
    const std::string head = pattern.substr(0, at), tail = pattern.substr(at + stars.size());
    return startsWith(head) && endsWith(tail) && title.size() >= head.size() + tail.size();
  }
  return pattern == title;
}

std::optional<FavoriteNumberKey> favoriteNumberKey(std::size_t rank) {
  if (rank >= 20) return std::nullopt;
  const bool command = rank >= 10;
  const std::size_t n = rank % 10;
  return FavoriteNumberKey{n == 9 ? std::string("0") : std::to_string(n + 1), command};
}

std::vector<bool> favoriteSeparatorsPlaced(const std::vector<std::int64_t>& types) {
  std::vector<bool> placed(types.size(), true);
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (types[i] != static_cast<std::int64_t>(FavoriteType::Separator)) continue;
    placed[i] = i + 1 < types.size() && types[i + 1] != static_cast<std::int64_t>(FavoriteType::Separator);
  }
  return placed;
}

std::string modifierGlyphsForFlags(std::uint64_t flags) {
  std::string out;
  if (flags & platform::kModifierControl) out += "\xE2\x8C\x83";
  if (flags & platform::kModifierOption) out += "\xE2\x8C\xA5";
  if (flags & platform::kModifierShift) out += "\xE2\x87\xA7";
  if (flags & platform::kModifierCommand) out += "\xE2\x8C\x98";
  return out;
}

}  // namespace menu_bar
