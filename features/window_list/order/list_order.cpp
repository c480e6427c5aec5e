#include "features/window_list/order/list_order.h"

#include <algorithm>
#include <limits>

#include "core/localized_format.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "features/window_list/window_list_texts.h"
#include "settings/preferences_controller.h"

namespace window_list {

OrderSettings readOrderSettings(const settings::PreferencesController& p) {
  OrderSettings s;
  s.activeSeparate = p.FlagWindowListOrderActiveSeparate();
  s.spaceFirstActive = p.integer(settings::PreferenceKey::FlagWindowListOrderSpaceFirstActive);
  s.spaceBottomMinimizedHidden = p.FlagWindowListOrderSpaceBottomMinimizedHidden();
  s.spaceSeparate = p.FlagWindowListOrderSpaceSeparate();
  s.appNameFirstActive = p.FlagWindowListOrderAppNameFirstActive();
  s.appNameBottomMinimized = p.FlagWindowListOrderAppNameBottomMinimized();
  s.appNameSeparate = p.FlagWindowListOrderAppNameSeparate();
  s.appActiveBottomMinimized = p.FlagWindowListOrderAppActiveBottomMinimized();
  s.appActiveSeparate = p.FlagWindowListOrderAppActiveSeparate();
  return s;
}

std::vector<SortDescriptor> sortKeysFor(std::int32_t order, const OrderSettings& s) {
  using K = SortKey;
  std::vector<SortDescriptor> keys{{K::Desktop, true}};
  switch (order) {
    case kOrderSpace:
      if (s.spaceFirstActive == 1) {
        keys.push_back({K::NowSpace, false});
        keys.push_back({K::OnCurrentSpace, false});
      } else if (s.spaceFirstActive == -1) {
        keys.push_back({K::NowSpace, false});
      }
      keys.push_back({K::SpaceIndexNumber, true});
      if (s.spaceBottomMinimizedHidden) {
        keys.push_back({K::Hidden, true});
        keys.push_back({K::Minimized, true});
      }
      keys.push_back({K::Date, false});
      break;
    case kOrderApplicationName:
      if (s.appNameFirstActive) keys.push_back({K::ActiveApp, false});
      keys.push_back({K::Owner, true});
      keys.push_back({K::Pid, true});
      if (s.appNameBottomMinimized) keys.push_back({K::Minimized, true});
      keys.push_back({K::Date, false});
      break;
    case kOrderTitle:
      keys.push_back({K::ItemTitle, true});
      keys.push_back({K::Date, false});
      break;
    case kOrderApplicationActive:
      keys.push_back({K::ActiveApp, false});
      keys.push_back({K::AppDate, false});
      keys.push_back({K::Pid, true});
      if (s.appActiveBottomMinimized) keys.push_back({K::Minimized, true});
      keys.push_back({K::Date, false});
      break;
    case kOrderFixed: keys.push_back({K::AddIndex, true}); break;
    default: keys.push_back({K::Date, false}); break;
  }
  return keys;
}

bool isSeparated(std::int32_t order, const OrderSettings& s) {
  switch (order) {
    case kOrderRecentUse: return s.activeSeparate;
    case kOrderSpace: return s.spaceSeparate;
    case kOrderApplicationName: return s.appNameSeparate;
    case kOrderApplicationActive: return s.appActiveSeparate;
    default: return false;
  }
}

namespace {

int compareItemKey(const WindowListItem& a, const WindowListItem& b, SortKey key) {
  auto cmp = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
  switch (key) {
    case SortKey::Desktop: return cmp(a.desktop, b.desktop);
    case SortKey::NowSpace: return cmp(a.nowSpace, b.nowSpace);
    case SortKey::OnCurrentSpace: return cmp(a.onCurrentSpace, b.onCurrentSpace);
    case SortKey::SpaceIndexNumber: return cmp(a.spaceIndexNumber, b.spaceIndexNumber);
    case SortKey::Hidden: return cmp(a.hidden, b.hidden);
    case SortKey::Minimized: return cmp(a.minimized, b.minimized);
    case SortKey::Date: return cmp(a.date, b.date);
    case SortKey::ActiveApp: return cmp(a.activeApp, b.activeApp);
    case SortKey::Owner: return a.owner.compare(b.owner, Qt::CaseInsensitive);
    case SortKey::Pid: return cmp(a.pid, b.pid);
    case SortKey::ItemTitle: return a.itemTitle.compare(b.itemTitle, Qt::CaseInsensitive);
    case SortKey::AppDate: return cmp(a.appDate, b.appDate);
    case SortKey::AddIndex: return cmp(a.addIndex, b.addIndex);
  }
  return 0;
}

}  // namespace

void sortItems(std::vector<WindowListItem>& items, const std::vector<SortDescriptor>& keys) {
  std::stable_sort(items.begin(), items.end(), [&keys](const WindowListItem& a, const WindowListItem& b) {
    for (const SortDescriptor& d : keys) {
      const int c = compareItemKey(a, b, d.key);
      if (c != 0) return d.ascending ? c < 0 : c > 0;
    }
    return false;
  });
}

void applySavedFixedOrder(core::Model& model, std::vector<AddIndexEntry>& pending,
                          std::vector<WindowListWindowRecord>& records, std::vector<WindowListItem>& items) {
  if (pending.empty()) return;
  std::vector<bool> used(pending.size(), false);
  const std::string orvan = model.orvanString.get();
  {
    core::SemaphoreLock lock(model.semaphore_mutableWindowListArray());
    auto& shared = model.mutableWindowListArray();
    for (std::size_t k = 0; k < pending.size(); ++k) {
      const AddIndexEntry& e = pending[k];
      std::uint64_t* place = nullptr;
      for (core::WindowEntry& w : shared)
        if (w.owner == e.owner && w.title == e.title && w.index > e.index) {
          place = &w.index;
          break;
        }
      if (!place && e.owner == orvan)
        for (core::OwnWindowEntry& own : model.orvanWindowListArray())
          if (own.orvanWindow && own.index > e.index && own.orvanWindow->title() == e.title) {
            place = &own.index;
            break;
          }
      if (!place) continue;
      const std::uint64_t old = *place;
      *place = e.index;
      for (auto& r : records)
        if (r.addIndex == old) {
          r.addIndex = e.index;
          break;
        }
      for (auto& item : items)
        if (item.addIndex == old) {
          item.addIndex = e.index;
          break;
        }
      used[k] = true;
    }
  }
  std::vector<AddIndexEntry> left;
  for (std::size_t k = 0; k < pending.size(); ++k)
    if (!used[k]) left.push_back(pending[k]);
  pending = std::move(left);
}

namespace {

WindowListSection showDesktopSection(const WindowListItem& item, const SectionFacts& facts) {
  WindowListSection s;
  s.tag = 0;
  s.title = QString::fromStdString(core::localizedString(texts::kShowDesktop));
  s.activeSpace = item.onCurrentSpace;
  s.count = 1;
  if (facts.icons) s.icon = facts.icons->recordIcon(*item.dict);
  return s;
}

QString spaceSectionTitle(const WindowListWindowRecord& r, const SectionFacts& facts) {
  QString title;
  if (r.spaceIndex > 0) {
    title = QString::fromStdString(core::localizedFormat(texts::kDesktopFormat, {std::to_string(r.spaceIndex)}));
  } else if (r.spacePID > 0) {
    auto name = [&facts](std::int32_t pid) { return facts.applicationName ? facts.applicationName(pid) : QString(); };
    title = name(r.spacePID);
    if (r.spacePID2 > 0 && r.spacePID2 != r.spacePID) {
      const QString second = name(r.spacePID2);
      if (!second.isEmpty())
        title = title.isEmpty() ? second : title + QString::fromStdString(core::localizedString(texts::kAnd)) + second;
    }
  }
  if (auto n = facts.displayNumbers.find(r.screenID); n != facts.displayNumbers.end())
    title = title + QStringLiteral(" [") + QString::number(n->second) + QStringLiteral("]");
  return title;
}

std::size_t recentUseBucket(const WindowListItem& item, const SectionFacts& facts, ArrangeMemory& memory) {
  if (auto known = memory.dateIndex.find(item.dict); known != memory.dateIndex.end()) return known->second;
  const double age = facts.listDate - item.dict->date;
  std::size_t bucket = 0;
  if (facts.separators) {
    const auto& seps = *facts.separators;
    bucket = seps.size();
    for (std::size_t i = 0; i < seps.size(); ++i)
      if (seps[i].timeInterval > age) {
        bucket = i;
        break;
      }
  }
  memory.dateIndex[item.dict] = bucket;
  return bucket;
}

}  // namespace

void arrangeItems(std::vector<WindowListItem>& items, std::optional<std::vector<WindowListSection>>& sections,
                  std::int32_t order, const OrderSettings& settings, const SectionFacts& facts, ArrangeMemory& memory) {
  sortItems(items, sortKeysFor(order, settings));
  if (!isSeparated(order, settings) || items.empty()) {
    sections.reset();
    for (std::size_t i = 0; i < items.size(); ++i) items[i].indexPath = IndexPath{i, 0};
    return;
  }
  std::vector<WindowListSection> out;
  std::int64_t previous = -1;
  for (WindowListItem& item : items) {
    if (item.desktop) {
      out.push_back(showDesktopSection(item, facts));
      item.indexPath = IndexPath{0, out.size() - 1};
      previous = -1;
      continue;
    }
    std::int64_t key = 0;
    if (order == kOrderRecentUse) key = static_cast<std::int64_t>(recentUseBucket(item, facts, memory));
    else if (order == kOrderSpace) key = item.spaceIndexNumber;
    else key = item.pid;
    if (key == previous && !out.empty()) {
      item.indexPath = IndexPath{out.back().count, out.size() - 1};
      ++out.back().count;
      continue;
    }
    WindowListSection s;
    s.count = 1;
    const WindowListWindowRecord& r = *item.dict;
    if (order == kOrderRecentUse) {
      s.tag = 0;
      const auto bucket = static_cast<std::size_t>(key);
      if (facts.separators && bucket < facts.separators->size())
        s.title = QString::fromStdString((*facts.separators)[bucket].title);
    } else if (order == kOrderSpace) {
      s.tag = 1;
      s.title = spaceSectionTitle(r, facts);
      s.activeSpace = item.onCurrentSpace;
      if (r.spaceIndex <= 0 && r.spacePID > 0 && facts.icons)
        s.icon = facts.icons->itemSpaceMiniIcon(r.spacePID, r.spacePID2);
      if (item.nowSpace) s.subTitle = QString::fromStdString(core::localizedString(texts::kCurrentSpace));
    } else {
      s.tag = order;
      s.title = item.owner;
      if (facts.icons) s.icon = facts.icons->recordIcon(r);
      if (item.activeApp) s.subTitle = QString::fromStdString(core::localizedString(texts::kActiveApp));
    }
    out.push_back(std::move(s));
    item.indexPath = IndexPath{0, out.size() - 1};
    previous = key;
  }
  sections = std::move(out);
}

ui::ListHeaderContent listHeaderContent(const WindowListSection& section) {
  ui::ListHeaderContent c;
  c.title = section.title;
  c.middleTruncation = section.tag == 1;
  c.subTitle = section.subTitle ? *section.subTitle : QString();
  c.icon = section.icon;
  c.activeSpace = section.activeSpace;
  return c;
}

}  // namespace window_list
