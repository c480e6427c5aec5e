// The split assist after a snap with a preset: which presets offer it, the frame the assist is
// asked about (display, margin, size rules), and the along-edge placement from the free areas.
#include "features/window_operation/snap/snap_assist_preset.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/geometry/preset_geometry.h"

namespace {

using namespace WindowOperation;
using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;

constexpr int kPresetSet = kFieldSet;
constexpr int kPresetPct = kFieldSet | kFieldPercent;

const Rect kPresetScreen(0, 0, 1000, 825), kPresetVisible(0, 25, 1000, 800);
const Rect kPresetScreen2(1000, 0, 800, 600);
const Rect kPresetWindow(300, 200, 400, 300);

// The left half of the display, listed as preset 7.
PlistDictionary presetLeftHalf() {
  PlistDictionary p;
  p["presetAllID"] = PlistValue::integer(7);
  p["modeType"] = PlistValue::integer(0);
  p["xType"] = PlistValue::integer(kPresetSet);
  p["yType"] = PlistValue::integer(kPresetSet);
  p["widthType"] = PlistValue::integer(kPresetPct);
  p["heightType"] = PlistValue::integer(kPresetPct);
  p["xValue"] = PlistValue::real(0);
  p["yValue"] = PlistValue::real(0);
  p["widthValue"] = PlistValue::real(50);
  p["heightValue"] = PlistValue::real(100);
  return p;
}

struct PresetAssistCase {
  std::string name;
  std::function<void(PlistDictionary& preset, SnapAssistPresetInput& in, PlistDictionary& record)> change;
  std::vector<std::uint64_t> areas;  // what the assist answers
  SnapAssistDecision expected;
  std::optional<Rect> frame = std::nullopt, fitted = std::nullopt, margin = std::nullopt;  // what the assist is asked
  double padding = 0.5;
};

TEST(SnapAssistPreset, ListedPresetsOfferTheAssistByTheAreasTheyLeave) {
  auto displayTwo = [](std::uint32_t spaceType, int policy) {
    return [spaceType, policy](PlistDictionary& p, SnapAssistPresetInput& in, PlistDictionary& r) {
      p["displayNumber"] = PlistValue::integer(2);
      in.screens = {{1, kPresetScreen, kPresetVisible, 0}, {2, kPresetScreen2, kPresetScreen2, spaceType}};
      r["activationPolicy"] = PlistValue::integer(policy);
    };
  };
  const std::vector<PresetAssistCase> cases = {
      {"one area on the left edge",
       nullptr,
       {6},
       {true, false},
       Rect(0, 25, 500, 800),
       Rect(0, 25, 500, 800),
       kPresetVisible},
      {"the area of the edge's own side",
       [](PlistDictionary&, SnapAssistPresetInput& in, PlistDictionary&) { in.edgeCode = 2; },
       {6},
       {true, true}},
      {"a segment of that side", [](auto&, SnapAssistPresetInput& in, auto&) { in.edgeCode = 41; }, {6}, {true, true}},
      {"along the edge switched off",
       [](auto&, SnapAssistPresetInput& in, auto&) {
         in.edgeCode = 2;
         in.alongDisplayEdge = false;
       },
       {6},
       {true, false}},
      {"one area that is no side",
       [](auto&, SnapAssistPresetInput& in, auto&) { in.edgeCode = 2; },
       {17},
       {true, false}},
      {"two areas", [](auto&, SnapAssistPresetInput& in, auto&) { in.edgeCode = 2; }, {6, 8}, {true, false}},
      {"no area", nullptr, {}, {false, false}},
      {"not listed",
       [](auto&, SnapAssistPresetInput& in, auto&) {
         in.assistPresetIDs = {3, 9};
       },
       {6},
       {}},
      {"a separator", [](PlistDictionary& p, auto&, auto&) { p["modeType"] = PlistValue::integer(-1); }, {6}, {}},
      {"no id", [](PlistDictionary& p, auto&, auto&) { p.erase("presetAllID"); }, {6}, {}},
      {"no preset", [](auto&, SnapAssistPresetInput& in, auto&) { in.preset = nullptr; }, {6}, {}},
      {"on display 2's desktop",
       displayTwo(0, 0),
       {6},
       {true, false},
       Rect(1000, 0, 400, 600),
       Rect(1000, 0, 400, 600),
       kPresetScreen2},
      {"display 2 in full screen", displayTwo(1, 0), {6}, {true, false}, Rect(0, 25, 500, 800)},
      {"display 2 in full screen, an accessory", displayTwo(1, 1), {6}, {true, false}, Rect(1000, 0, 400, 600)},
      {"no display 3",
       [](PlistDictionary& p, SnapAssistPresetInput& in, auto&) {
         p["displayNumber"] = PlistValue::integer(3);
         in.screens = {{1, kPresetScreen, kPresetVisible, 0}, {2, kPresetScreen2, kPresetScreen2, 0}};
       },
       {6},
       {true, false},
       Rect(0, 25, 500, 800)},
      {"a window that cannot be resized keeps its size",
       [](auto&, SnapAssistPresetInput& in, auto&) { in.resizable = false; },
       {6},
       {true, false},
       Rect(0, 25, 500, 800),
       Rect(0, 25, 400, 300)},
      {"move only",
       [](PlistDictionary& p, auto&, auto&) { p["transformType"] = PlistValue::integer(1); },
       {6},
       {true, false},
       std::nullopt,
       Rect(0, 25, 400, 300)},
      {"proportional",
       [](PlistDictionary& p, auto&, auto&) { p["transformType"] = PlistValue::integer(2); },
       {6},
       {true, false},
       Rect(0, 25, 500, 800),
       Rect(0, 25, 500, 375)},
      {"the margin and the padding",
       [](auto&, SnapAssistPresetInput& in, auto&) {
         in.marginOn = in.paddingOn = true;
         in.margin = 10;
         in.padding = 6;
       },
       {6},
       {true, false},
       Rect(10, 35, 490, 780),
       std::nullopt,
       Rect(10, 35, 980, 780),
       6},
      {"a preset that ignores the margin",
       [](PlistDictionary& p, SnapAssistPresetInput& in, auto&) {
         in.marginOn = true;
         in.margin = 10;
         p["ignoreMargin"] = PlistValue::boolean(true);
       },
       {6},
       {true, false},
       Rect(0, 25, 500, 800)},
      {"grid: the left of two columns",
       [](PlistDictionary& p, auto&, auto&) {
         p["modeType"] = PlistValue::integer(1);
         p["horizontalGrid"] = PlistValue::integer(2);
       },
       {6},
       {true, false},
       Rect(0, 25, 500, 800)},
      {"no frame on a display without a visible area",
       [](auto&, auto&, PlistDictionary& r) { r["nowWindowVisibleScreenRect"] = rectValue(Rect()); },
       {6},
       {false, false}},
  };
  for (const PresetAssistCase& c : cases) {
    PlistDictionary preset = presetLeftHalf();
    PlistDictionary record;
    record["rect"] = rectValue(kPresetWindow);
    record["windowScreenID"] = PlistValue::integer(1);
    record["windowVisibleScreenRect"] = rectValue(kPresetVisible);
    record["nowWindowScreenID"] = PlistValue::integer(1);
    record["nowWindowScreenRect"] = rectValue(kPresetScreen);
    record["nowWindowVisibleScreenRect"] = rectValue(kPresetVisible);
    SnapAssistPresetInput in;
    in.preset = &preset;
    in.assistPresetIDs = {3, 7};
    in.record = &record;
    in.edgeCode = 1;
    in.stageManagerMargin = [](const Rect&) { return 0.0; };
    if (c.change) c.change(preset, in, record);
    std::optional<Rect> frame, fitted, margin;
    double padding = -1;
    const SnapAssistDecision got =
        snapAssistPresetDecision(in, [&](const Rect& f, const Rect& w, const Rect& m, double pad) {
          frame = f;
          fitted = w;
          margin = m;
          padding = pad;
          return c.areas;
        });
    EXPECT_EQ(got, c.expected) << c.name;
    if (c.frame) {
      EXPECT_EQ(frame, c.frame) << c.name;
    }
    if (c.fitted) {
      EXPECT_EQ(fitted, c.fitted) << c.name;
    }
    if (c.margin) {
      EXPECT_EQ(margin, c.margin) << c.name;
    }
    if (frame) {
      EXPECT_EQ(padding, c.padding) << c.name;
    }
  }
}

}  // namespace
