#include "features/window_operation/engine/screen_list.h"

#include <algorithm>

#include "core/model/model.h"
#include "core/spaces/space_types.h"
#include "core/spaces/spaces.h"
#include "platform/platform.h"
#include "platform/window_server.h"

namespace WindowOperation {

namespace {

bool listedSpaceType(int type) {
  return type == MyMethod::kSpaceTypeDesktop || type == MyMethod::kSpaceTypeFullScreen ||
         type == MyMethod::kSpaceTypeTiled;
}

double sortKey(const ScreenRecord& r, const std::string& key) {
  if (key == MyMethod::kScreenOriginXKey) return r.screenOriginX;
  if (key == MyMethod::kScreenOriginYKey) return r.screenOriginY;
  return 0;
}

}  // namespace

bool spaceAdmitsWindow(std::uint32_t spaceType, bool accessory) {
  if (spaceType == MyMethod::kSpaceTypeDesktop) return true;
  return (spaceType == MyMethod::kSpaceTypeFullScreen || spaceType == MyMethod::kSpaceTypeTiled) && accessory;
}

void sortScreenRecords(std::vector<ScreenRecord>& records, const std::vector<MyMethod::SortDescriptor>& order) {
  std::stable_sort(records.begin(), records.end(), [&order](const ScreenRecord& a, const ScreenRecord& b) {
    for (const MyMethod::SortDescriptor& d : order) {
      const double ka = sortKey(a, d.key), kb = sortKey(b, d.key);
      if (ka != kb) return d.ascending ? ka < kb : ka > kb;
    }
    return false;
  });
}

std::vector<ScreenRecord> screenListArray(const std::vector<platform::ScreenInfo>& screens, bool isSeparateSpaces,
                                          core::Model& model,
                                          const std::optional<std::vector<MyMethod::SortDescriptor>>& order) {
  platform::WindowServer* server = platform::backend().windowServer;
  std::vector<MyMethod::ManagedSpaceRecord> managed;
  if (isSeparateSpaces) {
    managed = MyMethod::managedDisplaySpacesArray();
  } else if (server) {
    // With no current space reported the previous one stands.
    const std::vector<platform::SpaceId> current = server->copySpaces(platform::kCGSSpaceCurrent);
    if (!current.empty()) model.nowSpaceID = static_cast<std::uint64_t>(current.front());
  }

  std::vector<ScreenRecord> list;
  for (const platform::ScreenInfo& screen : screens) {
    ScreenRecord record;
    record.screenID = static_cast<std::int32_t>(screen.displayId);
    record.screenRect = screen.frame;
    record.visibleScreenRect = screen.visibleFrame;
    if (isSeparateSpaces) {
      for (const MyMethod::ManagedSpaceRecord& space : managed) {
        if (space.displayID == record.screenID && space.currentSpace) {
          record.spaceID = static_cast<std::uint64_t>(space.id64);
          break;
        }
      }
    } else {
      record.spaceID = model.nowSpaceID.load();
    }
    const int type = server ? server->spaceGetType(static_cast<platform::SpaceId>(record.spaceID)) : -1;
    if (!listedSpaceType(type)) continue;
    record.spaceType = static_cast<std::uint32_t>(type);
    record.screenOriginX = MyMethod::roundedToMultipleOfTen(screen.frame.origin.x);
    record.screenOriginY = MyMethod::roundedToMultipleOfTen(screen.frame.origin.y + screen.frame.size.height);
    list.push_back(record);
  }
  if (list.size() >= 2 && order) sortScreenRecords(list, *order);
  return list;
}

}  // namespace WindowOperation
