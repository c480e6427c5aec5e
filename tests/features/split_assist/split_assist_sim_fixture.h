// split_assist_sim_fixture.h: the split assist behind the engine on the two-display scene, with
// the helpers its scenarios share.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/operations/operation_catalogue.h"
#include "core/stage_manager/stage_manager.h"
#include "features/split_assist/panels/assist_panels.h"
#include "features/split_assist/split_assist_controller.h"
#include "features/window_operation/controller_panels.h"
#include "features/window_operation/presets/window_presets.h"
#include "platform/events.h"
#include "platform/hot_keys.h"
#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_events.h"
#include "platform/sim/sim_hot_keys.h"
#include "platform/sim/sim_stage_manager.h"
#include "platform/sim/sim_ui_services.h"
#include "platform/workspace.h"
#include "settings/hot_key_record.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"
#include "ui/panels.h"

namespace split_assist_tests {

using namespace window_operation_tests;
using platform::VirtualRuntime;

class SplitAssistControllerTest : public EngineScenarioTest {
 protected:
  void SetUp() override {
    EngineScenarioTest::SetUp();
    assist = std::make_unique<split_assist::WindowOperationAssistController>(*model, *prefs);
    assist->setEngine(engine.get());
    engine->splitAssist = assist.get();
    assist->awakeFromOrvan();
    rt.drain();
  }
  void TearDown() override {
    engine->splitAssist = nullptr;
    assist.reset();
    EngineScenarioTest::TearDown();
  }
  // Runs the gathering's background jobs and the main-queue steps between them to the end.
  void settle() {
    for (int i = 0; i < 8; ++i) {
      rt.runBackground();
      rt.drain();
    }
  }
  std::vector<std::int32_t> numbers(const std::vector<split_assist::AssistCandidateRecord>& records) {
    std::vector<std::int32_t> out;
    for (const auto& r : records) out.push_back(r.number);
    return out;
  }
  // The primary's frame and visible frame in top-left coordinates.
  void gatherFor(platform::WindowNumber window) {
    assist->preShowWindowOperationAssist(static_cast<std::int32_t>(window), Rect(0, 0, 1440, 900),
                                         Rect(0, 25, 1440, 805), primaryID(), true);
  }
  std::int32_t primaryID() { return static_cast<std::int32_t>(platform::screens().screens().front().displayId); }
  std::int32_t n(platform::WindowNumber w) { return static_cast<std::int32_t>(w); }

  std::unique_ptr<split_assist::WindowOperationAssistController> assist;
};

}  // namespace split_assist_tests
