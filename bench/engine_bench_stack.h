// engine_bench_stack.h: the window operation engine as the benchmarks run it, over a private,
// unwatched settings store with the registered defaults, its settings object and a model. The
// platform backend and runtime are the benchmark's to install first.
#pragma once

#include <memory>
#include <string>

#include "bench/bench_model_stack.h"
#include "features/window_operation/window_operation_controller.h"

namespace bench_support {

class EngineBenchStack {
 public:
  explicit EngineBenchStack(const std::string& domain)
      : stack_(ModelStack::Setup::Standalone, {}, domain),
        engine_(std::make_unique<WindowOperation::WindowOperationController>(*stack_.model, *stack_.preferences)) {}
  EngineBenchStack(const EngineBenchStack&) = delete;
  EngineBenchStack& operator=(const EngineBenchStack&) = delete;

  WindowOperation::WindowOperationController& engine() const { return *engine_; }

 private:
  ModelStack stack_;
  // After the stack, so that it goes before what it reads.
  std::unique_ptr<WindowOperation::WindowOperationController> engine_;
};

}  // namespace bench_support
