// Gathering the registry's facts from the platform backend.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/platform.h"
#include "platform/system_info.h"
#include "platform/workspace.h"
#include "settings/registry_facts.h"

namespace {

class FakeSystemInfo : public platform::SystemInfo {
 public:
  platform::SystemVersion version{10, 14, 6};
  platform::SystemVersion systemVersion() const override { return version; }
  std::string bundleIdentifier() const override { return "org.zentile.Zentile"; }
  std::string bundlePath() const override { return "/home/ana/Zentile.app"; }
  std::string processName() const override { return "Zentile"; }
  int processIdentifier() const override { return 4242; }
};

// Answers only what the registry asks: the running Finders, the home folder and file existence.
class FakeWorkspace : public platform::Workspace {
 public:
  std::vector<platform::RunningApplication> finders;
  std::vector<std::string> files;
  std::vector<std::string> asked;

  std::vector<platform::RunningApplication> runningApplications(const std::string& bundleIdentifier) override {
    return bundleIdentifier == "com.apple.finder" ? finders : std::vector<platform::RunningApplication>{};
  }
  std::string homeDirectory() override { return "/home/ana"; }
  bool fileExists(const std::string& path, bool* = nullptr) override {
    asked.push_back(path);
    return std::find(files.begin(), files.end(), path) != files.end();
  }
  bool isExecutableFile(const std::string&) override { return false; }

  std::vector<platform::RunningApplication> runningApplications() override { return finders; }
  std::optional<platform::RunningApplication> runningApplication(int) override { return {}; }
  std::optional<platform::RunningApplication> frontmostApplication() override { return {}; }
  int frontmostApplicationPid() override { return 0; }
  std::optional<platform::RunningApplication> menuBarOwningApplication() override { return {}; }
  QImage applicationIcon(int) override { return {}; }
  bool activate(int, bool) override { return false; }
  bool setFrontProcess(int, bool) override { return false; }
  bool hide(int) override { return false; }
  bool unhide(int) override { return false; }
  bool hideOtherApplications(int) override { return false; }
  void unhideAllApplications() override {}
  bool terminate(int) override { return false; }
  bool forceTerminate(int) override { return false; }
  void launchApplication(const std::string&, const platform::LaunchOptions&,
                         std::function<void(const platform::LaunchResult&)>) override {}
  void openFiles(const std::vector<std::string>&, const std::string&, const platform::LaunchOptions&,
                 std::function<void(const platform::LaunchResult&)>) override {}
  bool openURL(const std::string&) override { return false; }
  bool activateFileViewerSelectingFiles(const std::vector<std::string>&) override { return false; }
  std::string applicationPathForBundleIdentifier(const std::string&) override { return {}; }
  int addObserver(platform::WorkspaceNotification, std::function<void(const platform::WorkspaceEvent&)>) override {
    return 0;
  }
  void removeObserver(int) override {}
  int addReopenObserver(std::function<void()>) override { return 0; }
  void removeReopenObserver(int) override {}
  QImage iconForFile(const std::string&) override { return {}; }
  std::string displayNameAtPath(const std::string&) override { return {}; }
  std::optional<ApplicationFile> applicationAtPath(const std::string&) override { return std::nullopt; }
  std::string applicationsDirectory() override { return {}; }
  std::vector<std::string> applicationFileExtensions() override { return {}; }
};

class RegistryFactsTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = platform::backend(); }
  void TearDown() override { platform::installBackend(saved_); }
  platform::Backend saved_;
};

TEST_F(RegistryFactsTest, ReadsTheBackend) {
  FakeSystemInfo info;
  FakeWorkspace workspace;
  platform::RunningApplication finder;
  finder.bundleIdentifier = "com.apple.finder";
  finder.bundlePath = "/home/ana/Finder.app";
  platform::RunningApplication second = finder;
  second.bundlePath = "/elsewhere/Finder.app";
  workspace.finders = {finder, second};
  workspace.files = {"/Applications/iTunes.app"};
  platform::Backend b;
  b.systemInfo = &info;
  b.workspace = &workspace;
  platform::installBackend(b);

  const settings::RegistryFacts facts = settings::gatherRegistryFacts();
  EXPECT_EQ(facts.systemVersion, (platform::SystemVersion{10, 14, 6}));
  EXPECT_EQ(facts.bundleIdentifier, "org.zentile.Zentile");
  EXPECT_EQ(facts.bundlePath, "/home/ana/Zentile.app");
  EXPECT_EQ(facts.finderBundlePath, "/home/ana/Finder.app");  // the first one
  EXPECT_EQ(settings::registryFinderPath(facts), "~/Finder.app");
  ASSERT_TRUE(facts.fileExists);
  EXPECT_TRUE(facts.fileExists("/Applications/iTunes.app"));
  EXPECT_FALSE(facts.fileExists("/Applications/Other.app"));
  EXPECT_EQ(workspace.asked, std::vector<std::string>{"/Applications/iTunes.app"});
  EXPECT_EQ(settings::registryPreferencesApplicationPath(facts),
            "~/Zentile.app/Contents/Preferences/Zentile Preferences.app");
}

TEST_F(RegistryFactsTest, WithoutFinderOrBackend) {
  FakeSystemInfo info;
  info.version = {13, 0, 0};
  FakeWorkspace workspace;  // a desktop without a Finder
  platform::Backend b;
  b.systemInfo = &info;
  b.workspace = &workspace;
  platform::installBackend(b);
  const settings::RegistryFacts facts = settings::gatherRegistryFacts();
  EXPECT_FALSE(facts.finderBundlePath);
  EXPECT_EQ(settings::registryFinderPath(facts), "");
  EXPECT_FALSE(facts.fileExists);
  EXPECT_TRUE(workspace.asked.empty());  // from 10.15 on no file is looked for

  platform::installBackend({});
  const settings::RegistryFacts bare = settings::gatherRegistryFacts();
  EXPECT_EQ(bare.systemVersion, (platform::SystemVersion{13, 0, 0}));
  EXPECT_FALSE(bare.finderBundlePath);
  EXPECT_FALSE(bare.fileExists);
  EXPECT_FALSE(settings::registryPreferencesApplicationPath(bare));
}

}  // namespace
