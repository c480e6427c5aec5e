// The in-process notification centre tests use: posts recorded in order, main-queue delivery with
// name and object filters, injected posts from another sender.
#include "platform/notifications/in_process_notification_center.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/virtual_runtime_fixture.h"

namespace platform {
namespace {

class InProcessNotificationCenterTest : public VirtualRuntimeTest {
 protected:
  InProcessNotificationCenter center;
};

TEST_F(InProcessNotificationCenterTest, RecordsPostsAndDeliversMatchesOnTheMainQueue) {
  std::vector<std::string> heard;
  auto listen = [&](const char* who) {
    return [&, who](const DistributedNotification& n) {
      EXPECT_TRUE(rt.isMainThread());
      heard.push_back(std::string(who) + ":" + n.name + "/" + n.object + "/" + std::to_string(n.senderPid));
    };
  };
  auto byName = center.observe("Zentile.openPreferences", std::nullopt, listen("name"));
  auto byObject = center.observe(std::nullopt, "42", listen("object"));
  auto both = center.observe("Zentile.openPreferences", "42", listen("both"));

  center.post("Zentile.openPreferences", "42", {{"section", PlistValue::string("General")}}, true);
  center.post("Zentile.other", "7", {}, false);
  EXPECT_TRUE(heard.empty());
  rt.drain();
  const std::string me = std::to_string(::getpid());
  EXPECT_EQ(heard, (std::vector<std::string>{"name:Zentile.openPreferences/42/" + me,
                                             "object:Zentile.openPreferences/42/" + me,
                                             "both:Zentile.openPreferences/42/" + me}));

  auto posts = center.posts();
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].name, "Zentile.openPreferences");
  EXPECT_EQ(posts[0].userInfo.at("section").toString(), "General");
  EXPECT_TRUE(posts[0].deliverImmediately);
  EXPECT_EQ(posts[1].name, "Zentile.other");
  EXPECT_FALSE(posts[1].deliverImmediately);
  EXPECT_EQ(center.postsNamed("Zentile.other").size(), 1u);

  heard.clear();
  center.inject("Zentile.openPreferences", "42", {}, 4242);
  byObject->cancel();
  both.reset();
  rt.drain();  // cancelled before delivery: only the remaining observer hears it
  EXPECT_EQ(heard, (std::vector<std::string>{"name:Zentile.openPreferences/42/4242"}));
  EXPECT_EQ(center.posts().size(), 2u);  // injected posts are not this process's
  center.clear();
  EXPECT_TRUE(center.posts().empty());
}

TEST_F(InProcessNotificationCenterTest, ObserversGetACopyOfThePayload) {
  PlistDictionary info = {{"list", PlistValue::array({PlistValue::integer32(1)})}};
  PlistDictionary got;
  auto obs = center.observe("N", std::nullopt, [&](const DistributedNotification& n) { got = n.userInfo; });
  center.post("N", "", info, true);
  info["list"] = PlistValue::array();  // the sender's later change does not reach the receiver
  rt.drain();
  ASSERT_EQ(got.at("list").toArray().size(), 1u);
}

}  // namespace
}  // namespace platform
