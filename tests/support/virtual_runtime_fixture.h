// virtual_runtime_fixture.h: the base fixture for tests that run on virtual time. It installs a
// fresh VirtualRuntime as platform::runtime() for each test and puts the real one back afterwards.
// Drive time with rt.advance(seconds) and rt.drain(); step background jobs with
// rt.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Stepped) and rt.runBackground().
// A derived fixture that overrides SetUp or TearDown calls these first (SetUp) or last (TearDown).
#pragma once

#include <gtest/gtest.h>

#include "platform/runtime.h"
#include "platform/runtime/virtual_runtime.h"

class VirtualRuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::installRuntime(&rt); }
  void TearDown() override { platform::installRuntime(nullptr); }

  platform::VirtualRuntime rt;
};
