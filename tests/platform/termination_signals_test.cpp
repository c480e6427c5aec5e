// SIGTERM, SIGINT and SIGHUP reach the event loop as one call each, and the default handlers come back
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
    std::raise(SIGHUP);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 3);
  }
  struct sigaction current {};
  ::sigaction(SIGTERM, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
  ::sigaction(SIGINT, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
  ::sigaction(SIGHUP, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
}

// Started under nohup, a hangup stays ignored while the handler lives and after.
TEST(TerminationSignalsTest, AnIgnoredHangupStaysIgnored) {
  std::signal(SIGHUP, SIG_IGN);
  int calls = 0;
  {
    platform::TerminationSignals handler([&calls] { ++calls; });
    std::raise(SIGHUP);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
  }
  struct sigaction current {};
  ::sigaction(SIGHUP, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_IGN);
  std::signal(SIGHUP, SIG_DFL);
}

}  // namespace
