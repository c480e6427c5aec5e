// Records gathered by background jobs: a bounded wait takes what has come and drops what a job
// still blocked by then appends later; waiting for every job delivers all of them.
#include "core/stacking/gathering_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

#include "platform/runtime/real_runtime.h"

namespace {

class GatheringBatchTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::installRuntime(&rt); }
  void TearDown() override { platform::installRuntime(nullptr); }
  platform::RealRuntime rt;
};

TEST_F(GatheringBatchTest, ABoundedWaitTakesWhatCameAndDropsALateRecord) {
  auto batch = core::GatheringBatch<int>::make();
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<bool> lateAppended;
  for (int i = 1; i <= 3; ++i) batch->async([batch, i] { batch->append(i); });
  // A job blocked as on a client that never answers.
  batch->async([batch, released, &lateAppended] {
    released.wait();
    lateAppended.set_value(batch->append(99));
  });
  bool complete = true;
  std::vector<int> got = batch->takeBy(rt.uptime() + 0.3, &complete);
  std::sort(got.begin(), got.end());
  EXPECT_FALSE(complete);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(batch->taken());
  release.set_value();
  EXPECT_FALSE(lateAppended.get_future().get()) << "the late job's record is dropped";
  EXPECT_TRUE(batch->takeBy(rt.uptime() + 5).empty()) << "the late job has ended";
}

TEST_F(GatheringBatchTest, EveryRecordWhenTheJobsEndInTime) {
  auto batch = core::GatheringBatch<int>::make();
  for (int i = 0; i < 20; ++i) batch->async([batch, i] { batch->append(i); });
  bool complete = false;
  const std::vector<int> got = batch->takeBy(rt.uptime() + 10, &complete);
  EXPECT_TRUE(complete);
  EXPECT_EQ(got.size(), 20u);
  // A deadline already passed does not wait at all.
  auto none = core::GatheringBatch<int>::make();
  EXPECT_TRUE(none->takeBy(rt.uptime() - 1, &complete).empty());
  EXPECT_TRUE(complete) << "no job: nothing to wait for";
}

}  // namespace
