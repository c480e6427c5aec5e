// mouse_operations_sim_fixture.h: what the mouse operations' tests on the simulated desktop share:
// the program with the real mouse-operation controller (on the real window operation engine when
// asked for), made before it starts and let go first.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "features/mouse_operations/mouse_operation_controller.h"
#include "features/window_operation/window_operation_controller.h"
#include "tests/app/app_delegate_fixture.h"

namespace mouse_operations_test {

class MouseOperationsSimTest : public app_test::AppDelegateTest {
 protected:
  void TearDown() override {
    delegate.reset();
    mouse.reset();
    engine.reset();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.mouseOperationController = mouse.get();
    return c;
  }
  // The model and the controller (with the engine behind it when `withEngine`), then the program's
  // start, let settle.
  void startMouseOperations(bool withEngine = true) {
    makeModel();
    if (withEngine) engine = std::make_unique<WindowOperation::WindowOperationController>(*model, *preferences);
    mouse = std::make_unique<mouse_operations::MouseOperationController>(*model, *preferences);
    if (engine) mouse->setWindowOperationEngine(engine.get());
    wireMouse();
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    rt.drain();
    rt.advance(2.0);
    rt.drain();
  }

  // The features beside the mouse operations a test gives them, as composition/main.cpp does.
  virtual void wireMouse() {}

  std::unique_ptr<WindowOperation::WindowOperationController> engine;
  std::unique_ptr<mouse_operations::MouseOperationController> mouse;
};

}  // namespace mouse_operations_test
