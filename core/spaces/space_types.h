// space_types.h: the type codes the window server gives a space (ManagedSpaceRecord::type,
// Model::nowSpaceType). Stored in the window server's space records, so the values never change.
#pragma once

#include <cstdint>

namespace MyMethod {

enum SpaceType : std::int32_t {
  kSpaceTypeDesktop = 0,     // an ordinary desktop space
  kSpaceTypeFullScreen = 1,  // one application's window in full screen ("fs_wid", "pid")
  kSpaceTypeSystem = 2,      // the system's own (a space switch or Mission Control under way)
  kSpaceTypeUnlisted = 3,    // kept by the window server for itself; the space records leave it out
  kSpaceTypeTiled = 4,       // two windows side by side in full screen ("TileLayoutManager")
};

}  // namespace MyMethod
