// stage_manager_margin.h: how wide a band the window operations keep free for the Stage Manager
// strip on a display. A pure computation from the margin settings, the per-display table the
// settings application writes, the display's size and the system's state; PreferencesController
// gathers these and every feature asks it through stageManagerMargin().
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/geometry.h"
#include "platform/plist_value.h"

namespace settings {

// Margin type codes, shared by the global setting and the per-display entries.
enum StageManagerMarginType : std::int32_t {
  kStageManagerMarginNarrow = 0,     // 5 % of the display width
  kStageManagerMarginNormal = 1,     // 10 %; also every code without a row of its own
  kStageManagerMarginWide = 2,       // 15 %
  kStageManagerMarginCustom = 10,    // the custom width, points or percent
  kStageManagerMarginOneIcon = 11,   // 51 points, 47 with the Dock on the left
  kStageManagerMarginTwoIcons = 12,  // 87 points, 83 with the Dock on the left
};
// Width type 1: the custom width is a percentage of the display width; any other value: points.
inline constexpr std::int32_t kStageManagerMarginWidthPercent = 1;

// One display size's margin, as the per-display table holds it.
struct StageManagerMarginDisplay {
  std::int32_t type = kStageManagerMarginNormal;
  double width = 0;  // read from the entry in single precision
  std::int32_t widthType = 0;
  bool operator==(const StageManagerMarginDisplay&) const = default;
};

// Keyed by "width:height" of the display's frame in whole points ("1920:1080").
using StageManagerMarginTable = std::map<std::string, StageManagerMarginDisplay>;

std::string stageManagerMarginDisplayKey(long width, long height);

// The table of the list "WindowOperationStageManagerMarginDisplayList": entries are read in order,
// missing members read as 0, an entry whose display width or height is below 1 is skipped, and the
// first entry for a display size wins.
StageManagerMarginTable stageManagerMarginTableFromList(const platform::PlistArray& list);

// The global margin settings.
struct StageManagerMarginSettings {
  bool margin = false;                            // FlagWindowOperationStageManagerMargin
  std::int32_t type = kStageManagerMarginNormal;  // TagWindowOperationStageManagerMargin
  std::int32_t widthType = 0;                     // TagWindowOperationStageManagerMarginWidth
  float width = 0;                                // WindowOperationStageManagerMarginWidth
  bool perDisplay = false;                        // FlagWindowOperationStageManagerMarginDisplay
  bool notWhileHidden = false;                    // FlagWindowOperationStageManagerMarginNot
};

struct StageManagerSystemState {
  bool enabled = false;      // Stage Manager is on
  bool stripHidden = false;  // its strip of recent applications is hidden
  bool dockOnLeft = false;   // the Dock on the left puts the strip along the right edge
};

// The band to keep free on a display of `displaySize`: positive along the left edge, negative along
// the right edge (Dock on the left), 0 when no margin applies.
// 1512 wide, type normal: 151.2 rounds to 151; type narrow, 1440 wide, Dock left: -72.
// A custom width is kept within 0 and the display width, so the band never exceeds the display.
double stageManagerMarginFor(const StageManagerMarginSettings& settings, const StageManagerMarginTable& table,
                             platform::Size displaySize, const StageManagerSystemState& system);

}  // namespace settings
