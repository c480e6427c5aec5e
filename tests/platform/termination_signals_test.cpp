// SIGTERM and SIGINT reach the event loop as one call each, and the default handlers come back
// once the handler object is gone.
#include <gtest/gtest.h>

#include <signal.h>
#include <QCoreApplication>

#include <csignal>

#include "platform/termination_signals.h"

namespace {

TEST(TerminationSignalsTest, EachSignalIsOneCallOnTheEventLoop) {
  int calls = 0;
  {
    platform::TerminationSignals handler([&calls] { ++calls; });
    std::raise(SIGTERM);
    EXPECT_EQ(calls, 0);  // nothing runs inside the handler
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    std::raise(SIGINT);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 2);
  }
  struct sigaction current {};
  ::sigaction(SIGTERM, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
  ::sigaction(SIGINT, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
}

}  // namespace
