// defaults_operations_menu.cpp: the default layout of the operations menu, one entry per line in
// menu order: tag (-1 a separator), alternate, then the Control, Option, Shift and Command keys.
// One entry per line, the registry tests hold its totals and rules. Only the defaults that depend on
// the running system or differ from their settings property's fallback stand here; every other
// default is the fallback its property declares (settings/preferences_*.def).
#include "settings/defaults_table_builder.h"

namespace settings::registry_detail {

namespace {
struct MenuEntry {
  int tag;
  bool alt, control, option, shift, command;
};

constexpr MenuEntry kMenu[] = {
    {101, false, false, false, false, false},  // maximize
    {178, true, false, false, false, true},    // maximize ❖
    {177, false, false, false, false, false},  // maximizeSlim
    {179, true, false, false, false, true},    // maximizeSlim ❖
    {119, false, false, false, false, false},  // maximizeVertical
    {120, true, false, false, false, true},    // maximizeHorizontal
    {102, false, false, false, false, false},  // customize
    {129, false, false, false, false, false},  // moveCenter
    {175, true, false, true, false, false},    // moveCenterVertical
    {176, true, false, false, false, true},    // moveCenterHorizontal
    {-1, false, false, false, false, false},   // separator
    {103, false, false, false, false, false},  // left
    {130, true, false, true, false, false},    // moveLeft
    {180, true, false, false, false, true},    // left ❖
    {142, true, true, true, false, true},      // moveLeftEdge
    {203, true, true, true, true, true},       // moveLeftEdgeCenter
    {104, false, false, false, false, false},  // right
    {131, true, false, true, false, false},    // moveRight
    {181, true, false, false, false, true},    // right ❖
    {143, true, true, true, false, true},      // moveRightEdge
    {204, true, true, true, true, true},       // moveRightEdgeCenter
    {105, false, false, false, false, false},  // top
    {132, true, false, true, false, false},    // moveTop
    {182, true, false, false, false, true},    // top ❖
    {144, true, true, true, false, true},      // moveTopEdge
    {205, true, true, true, true, true},       // moveTopEdgeCenter
    {106, false, false, false, false, false},  // bottom
    {133, true, false, true, false, false},    // moveBottom
    {183, true, false, false, false, true},    // bottom ❖
    {145, true, true, true, false, true},      // moveBottomEdge
    {206, true, true, true, true, true},       // moveBottomEdgeCenter
    {111, false, false, false, false, false},  // leftRight
    {138, true, false, true, false, false},    // moveLeftRight
    {112, true, false, false, false, true},    // topBottom
    {139, true, false, true, false, true},     // moveTopBottom
    {-1, false, false, false, false, false},   // separator
    {107, false, false, false, false, false},  // topLeft
    {134, true, false, true, false, false},    // moveTopLeft
    {184, true, false, false, false, true},    // topLeft ❖
    {146, true, true, true, false, true},      // moveTopLeftCorner
    {109, false, false, false, false, false},  // topRight
    {136, true, false, true, false, false},    // moveTopRight
    {186, true, false, false, false, true},    // topRight ❖
    {148, true, true, true, false, true},      // moveTopRightCorner
    {108, false, false, false, false, false},  // bottomLeft
    {135, true, false, true, false, false},    // moveBottomLeft
    {185, true, false, false, false, true},    // bottomLeft ❖
    {147, true, true, true, false, true},      // moveBottomLeftCorner
    {110, false, false, false, false, false},  // bottomRight
    {137, true, false, true, false, false},    // moveBottomRight
    {187, true, false, false, false, true},    // bottomRight ❖
    {149, true, true, true, false, true},      // moveBottomRightCorner
    {-1, false, false, false, false, false},   // separator
    {122, false, false, false, false, false},  // leftThird
    {150, true, false, true, false, false},    // moveLeftThird
    {188, true, false, false, false, true},    // leftThird ❖
    {123, false, false, false, false, false},  // leftTwoThirds
    {151, true, false, true, false, false},    // moveLeftTwoThirds
    {189, true, false, false, false, true},    // leftTwoThirds ❖
    {124, false, false, false, false, false},  // centerThird
    {152, true, false, true, false, false},    // moveCenterThird
    {190, true, false, false, false, true},    // centerThird ❖
    {125, false, false, false, false, false},  // rightTwoThirds
    {153, true, false, true, false, false},    // moveRightTwoThirds
    {191, true, false, false, false, true},    // rightTwoThirds ❖
    {126, false, false, false, false, false},  // rightThird
    {154, true, false, true, false, false},    // moveRightThird
    {192, true, false, false, false, true},    // rightThird ❖
    {-1, false, false, false, false, false},   // separator
    {155, false, false, false, false, false},  // topLeftThird
    {165, true, false, true, false, false},    // moveTopLeftThird
    {193, true, false, false, false, true},    // topLeftThird ❖
    {156, false, false, false, false, false},  // topLeftTwoThirds
    {166, true, false, true, false, false},    // moveTopLeftTwoThirds
    {194, true, false, false, false, true},    // topLeftTwoThirds ❖
    {157, false, false, false, false, false},  // topCenterThird
    {167, true, false, true, false, false},    // moveTopCenterThird
    {195, true, false, false, false, true},    // topCenterThird ❖
    {158, false, false, false, false, false},  // topRightTwoThirds
    {168, true, false, true, false, false},    // moveTopRightTwoThirds
    {196, true, false, false, false, true},    // topRightTwoThirds ❖
    {159, false, false, false, false, false},  // topRightThird
    {169, true, false, true, false, false},    // moveTopRightThird
    {197, true, false, false, false, true},    // topRightThird ❖
    {-1, false, false, false, false, false},   // separator
    {160, false, false, false, false, false},  // bottomLeftThird
    {170, true, false, true, false, false},    // moveBottomLeftThird
    {198, true, false, false, false, true},    // bottomLeftThird ❖
    {161, false, false, false, false, false},  // bottomLeftTwoThirds
    {171, true, false, true, false, false},    // moveBottomLeftTwoThirds
    {199, true, false, false, false, true},    // bottomLeftTwoThirds ❖
    {162, false, false, false, false, false},  // bottomCenterThird
    {172, true, false, true, false, false},    // moveBottomCenterThird
    {200, true, false, false, false, true},    // bottomCenterThird ❖
    {163, false, false, false, false, false},  // bottomRightTwoThirds
    {173, true, false, true, false, false},    // moveBottomRightTwoThirds
    {201, true, false, false, false, true},    // bottomRightTwoThirds ❖
    {164, false, false, false, false, false},  // bottomRightThird
    {174, true, false, true, false, false},    // moveBottomRightThird
    {202, true, false, false, false, true},    // bottomRightThird ❖
    {-1, false, false, false, false, false},   // separator
    {128, false, false, false, false, false},  // preset
    {121, false, false, false, false, false},  // tweak
    {127, false, false, false, false, false},  // grid
    {114, false, false, false, false, false},  // restore
    {-1, false, false, false, false, false},   // separator
    {115, false, false, false, false, false},  // next
    {117, true, false, false, false, true},    // previous
    {116, false, false, false, false, false},  // nextMaximize
    {140, true, false, true, false, false},    // nextMoveCenter
    {118, true, false, false, false, true},    // previousMaximize
    {141, true, false, true, false, true},     // previousMoveCenter
};
}  // namespace

platform::PlistValue operationsMenuItemList() {
  platform::PlistArray list;
  list.reserve(std::size(kMenu));
  for (const MenuEntry& e : kMenu) {
    list.push_back(platform::PlistValue::dictionary({
        {"tag", platform::PlistValue::integer32(e.tag)},
        {"alt", platform::PlistValue::boolean(e.alt)},
        {"control", platform::PlistValue::boolean(e.control)},
        {"option", platform::PlistValue::boolean(e.option)},
        {"shift", platform::PlistValue::boolean(e.shift)},
        {"command", platform::PlistValue::boolean(e.command)},
    }));
  }
  return platform::PlistValue::array(std::move(list));
}

}  // namespace settings::registry_detail
