// The hot-key route's one rule: an exact identifier before any family, the longest family prefix
// before a shorter one, whatever order the owners claimed in; a second owner of an identifier or
// family is refused and logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "app/controllers/feature_controllers.h"
#include "app/hot_keys/hot_key_route.h"
#include "tests/support/log_capture.h"

namespace app_test {
namespace {

TEST(HotKeyRoute, ExactBeforeFamiliesAndTheLongestFamilyFirstInEveryOrderOfClaims) {
  app::NullWindowOperationController engine;
  app::NullWindowOperationAssistController assist;
  app::NullFocusWindowController presets;
  const app::HotKeyClaims engineClaims{{"Zentile.hotkey.windowOperationLeft"}, {"Zentile.hotkey.windowOperation"}};
  const app::HotKeyClaims assistClaims{{"Zentile.hotkey.windowOperationAssist"}, {}};
  const app::HotKeyClaims presetClaims{{}, {"Zentile.hotkey.windowOperationPreset"}};
  const std::pair<app::FeatureController*, const app::HotKeyClaims*> claims[] = {
      {&engine, &engineClaims}, {&assist, &assistClaims}, {&presets, &presetClaims}};
  std::array<int, 3> order = {0, 1, 2};
  do {
    app::HotKeyRoute route;
    route.claim(nullptr, {{"Zentile.hotkey.moveMouseCursor"}, {}});
    for (int i : order) route.claim(claims[i].first, *claims[i].second);
    const std::pair<const char*, std::optional<app::FeatureController*>> cases[] = {
        {"Zentile.hotkey.windowOperationAssist", &assist},    {"Zentile.hotkey.windowOperationPresetItem3", &presets},
        {"Zentile.hotkey.windowOperationPreset", &engine},  // a family holds only longer names
        {"Zentile.hotkey.windowOperationLeft", &engine},      {"Zentile.hotkey.windowOperationTop", &engine},
        {"Zentile.hotkey.moveMouseCursor", nullptr},  // the delegate's own
        {"Zentile.hotkey.windowoperationLeft", std::nullopt}, {"Zentile.hotkey.windowOperation", std::nullopt},
        {"Zentile.hotkey.hotCorner", std::nullopt},
    };
    for (const auto& [identifier, owner] : cases) EXPECT_EQ(route.ownerOf(identifier), owner) << identifier;
    EXPECT_TRUE(route.refusedClaims().empty());
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(HotKeyRoute, ASecondOwnerOfAnIdentifierOrAFamilyIsRefusedAndLogged) {
  zentile_test::LogCapture log("zentile.app");
  app::NullWindowOperationController engine;
  app::NullWindowOperationTweakController tweak;
  app::HotKeyRoute route;
  route.claim(&engine, {{"Zentile.hotkey.windowOperationGrid"}, {"Zentile.hotkey.windowOperation"}});
  route.claim(&engine, {{"Zentile.hotkey.windowOperationGrid"}, {"Zentile.hotkey.windowOperation"}});  // again: same
  route.claim(&tweak, {{"Zentile.hotkey.windowOperationGrid"}, {"Zentile.hotkey.windowOperation"}});
  EXPECT_EQ(route.refusedClaims(),
            (std::vector<std::string>{"Zentile.hotkey.windowOperationGrid", "Zentile.hotkey.windowOperation*"}));
  EXPECT_EQ(route.ownerOf("Zentile.hotkey.windowOperationGrid"), &engine);
  EXPECT_EQ(route.ownerOf("Zentile.hotkey.windowOperationTweak"), &engine);
  EXPECT_EQ(log.count("is claimed by two owners"), 2) << log.text();
}

}  // namespace
}  // namespace app_test
