// The settings store in one process on virtual time: the two layers, the typed readers, refusals,
// observation and bindings on the main queue, and the file (merging, reloading, corrupt files).
#include "platform/settings_store/settings_store.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/settings_store/plist_json.h"
#include "tests/support/virtual_runtime_fixture.h"

namespace platform {
namespace {

using K = PlistValue::Kind;

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

class SettingsStoreTest : public VirtualRuntimeTest {
 protected:
  // Another object on the same file, as the other program holds it.
  std::shared_ptr<SettingsStore> openOther(const std::string& domain = "com.example.Test") {
    SettingsStore::Options o;
    o.directory = dir();
    o.shared = false;
    return SettingsStore::open(domain, o);
  }
  std::shared_ptr<SettingsStore> openShared(const std::string& domain = "com.example.Test") {
    SettingsStore::Options o;
    o.directory = dir();
    return SettingsStore::open(domain, o);
  }
  std::string dir() const { return tmp_.path().toStdString(); }
  std::string file(const std::string& domain = "com.example.Test") const { return dir() + "/" + domain + ".json"; }

  QTemporaryDir tmp_;
};

TEST_F(SettingsStoreTest, StoredValueOverRegisteredDefault) {
  auto s = openShared();
  ASSERT_TRUE(s);
  s->registerDefaults({{"TagA", PlistValue::integer32(3)}, {"FlagB", PlistValue::boolean(true)}});
  EXPECT_EQ(s->object("TagA"), PlistValue::integer32(3));
  EXPECT_TRUE(s->object("Unknown").isNone());

  ASSERT_EQ(s->set("TagA", PlistValue::integer32(7)), SettingsStatus::Ok);
  EXPECT_EQ(s->object("TagA").toInt(), 7);
  EXPECT_EQ(s->registeredObject("TagA").toInt(), 3);

  ASSERT_EQ(s->remove("TagA"), SettingsStatus::Ok);
  EXPECT_EQ(s->object("TagA").toInt(), 3);
  EXPECT_TRUE(s->storedObject("TagA").isNone());

  // One object per domain in a process.
  EXPECT_EQ(openShared().get(), s.get());
}

TEST_F(SettingsStoreTest, ReadersTakeTheKindOfTheDefault) {
  struct Case {
    const char* what;
    PlistValue registered;
    PlistValue stored;
    PlistValue expected;
  };
  const Case cases[] = {
      {"integer into a switch", PlistValue::boolean(false), PlistValue::integer(1), PlistValue::boolean(true)},
      {"double into a tag", PlistValue::integer32(3), PlistValue::real(4.0), PlistValue::integer32(4)},
      {"Boolean into a double", PlistValue::real(0.5), PlistValue::boolean(true), PlistValue::real(1.0)},
      {"JSON integer into a 32-bit tag", PlistValue::integer32(3), PlistValue::integer(46), PlistValue::integer32(46)},
      {"huge integer into a 32-bit tag", PlistValue::integer32(3), PlistValue::integer(1LL << 40),
       PlistValue::integer32(3)},
      {"array where a number is registered", PlistValue::integer32(3), PlistValue::array(), PlistValue::integer32(3)},
      {"string where a list is registered", PlistValue::array({PlistValue::string("x")}), PlistValue::string("y"),
       PlistValue::array({PlistValue::string("x")})},
      {"number where a string is registered", PlistValue::string("~/x"), PlistValue::integer(1),
       PlistValue::string("~/x")},
      {"same kind passes", PlistValue::string("a"), PlistValue::string("b"), PlistValue::string("b")},
      {"no default: as stored", PlistValue(), PlistValue::array(), PlistValue::array()},
      {"nothing stored: the default", PlistValue::real(1.5), PlistValue(), PlistValue::real(1.5)},
  };
  auto s = openShared();
  int n = 0;
  for (const Case& c : cases) {
    std::string key = "Key" + std::to_string(n++);
    if (!c.registered.isNone()) s->registerDefaults({{key, c.registered}});
    if (!c.stored.isNone()) {
      ASSERT_EQ(s->set(key, c.stored), SettingsStatus::Ok);
    }
    EXPECT_TRUE(plist_json::identical(s->value(key), c.expected))
        << c.what << ": got " << s->value(key).debugString();
    // The stored value itself is kept as written.
    if (!c.stored.isNone()) {
      EXPECT_TRUE(plist_json::identical(s->storedObject(key), c.stored)) << c.what;
    }
  }
  s->registerDefaults({{"FlagX", PlistValue::boolean(true)}, {"ListX", PlistValue::array({PlistValue::integer(1)})}});
  s->set("FlagX", PlistValue::string("no"));
  s->set("ListX", PlistValue::dictionary());
  EXPECT_TRUE(s->boolForKey("FlagX"));
  EXPECT_EQ(s->arrayForKey("ListX").size(), 1u);
  EXPECT_EQ(s->integerForKey("ListX"), 0);
  EXPECT_EQ(s->stringForKey("FlagX"), "");
}

TEST_F(SettingsStoreTest, ValuesThatCannotBeStoredAreRefused) {
  auto s = openShared();
  s->registerDefaults({{"A", PlistValue::integer32(1)}});
  EXPECT_EQ(s->set("A", PlistValue()), SettingsStatus::UnsupportedValue);
  EXPECT_EQ(s->set("A", PlistValue::array({PlistValue()})), SettingsStatus::UnsupportedValue);
  EXPECT_EQ(s->set("", PlistValue::integer(1)), SettingsStatus::InvalidKey);
  EXPECT_EQ(s->object("A").toInt(), 1);
  EXPECT_TRUE(s->storedValues().empty());

  auto wm = SettingsStore::foreign(SettingsStore::kWindowManagerDomain);
  ASSERT_TRUE(wm);
  EXPECT_TRUE(wm->isReadOnly());
  EXPECT_TRUE(wm->object("GloballyEnabled").isNone());
  EXPECT_EQ(wm->set("GloballyEnabled", PlistValue::boolean(true)), SettingsStatus::ReadOnlyDomain);
  EXPECT_EQ(wm->remove("GloballyEnabled"), SettingsStatus::ReadOnlyDomain);

  EXPECT_FALSE(SettingsStore::open("../escape"));
  EXPECT_FALSE(SettingsStore::open("a/b"));
}

TEST_F(SettingsStoreTest, DefaultEqualValuesAreStoredAndKindsSurviveTheFile) {
  auto s = openShared();
  s->registerDefaults({{"FlagA", PlistValue::boolean(true)}});
  const PlistDictionary values = {
      {"FlagA", PlistValue::boolean(true)},  // equal to its default, stored all the same
      {"TagB", PlistValue::integer32(1)},
      {"Wide", PlistValue::integer(1)},
      {"Name", PlistValue::string(std::string("x\0y", 3))},
      {"Blob", PlistValue::data({0, 255})},
      {"When", PlistValue::date({12.5})},
      {"AppList", PlistValue::array({PlistValue::dictionary({{"path", PlistValue::string("~/A.app")}})})},
  };
  for (const auto& [k, v] : values) ASSERT_EQ(s->set(k, v), SettingsStatus::Ok);
  ASSERT_TRUE(s->synchronize());
  EXPECT_NE(readText(file()).find(R"("FlagA": {"bool":true})"), std::string::npos) << readText(file());

  auto other = openOther();
  for (const auto& [k, v] : values)
    EXPECT_TRUE(plist_json::identical(other->storedObject(k), v)) << k << ": " << other->storedObject(k).debugString();
}

TEST_F(SettingsStoreTest, TwoWritersOfDifferentKeysLoseNeither) {
  auto a = openOther();
  auto b = openOther();
  a->set("OnlyA", PlistValue::integer32(1));
  b->set("OnlyB", PlistValue::integer32(2));
  a->set("Both", PlistValue::string("a"));
  ASSERT_TRUE(a->synchronize());
  b->set("Both", PlistValue::string("b"));  // the later write of a shared key wins
  ASSERT_TRUE(b->synchronize());
  a->reloadFromDisk();

  auto fresh = openOther();
  for (const auto& s : {a, b, fresh}) {
    EXPECT_EQ(s->storedObject("OnlyA").toInt(), 1);
    EXPECT_EQ(s->storedObject("OnlyB").toInt(), 2);
    EXPECT_EQ(s->storedObject("Both").toString(), "b");
  }
  b->remove("OnlyA");
  ASSERT_TRUE(b->synchronize());
  a->reloadFromDisk();
  EXPECT_TRUE(a->storedObject("OnlyA").isNone());
}

TEST_F(SettingsStoreTest, ObserversHearEffectiveChangesOnTheMainQueue) {
  auto s = openShared();
  auto other = openOther();
  s->registerDefaults({{"TagA", PlistValue::integer32(3)}});
  std::vector<std::string> heard;
  auto obs = s->observe("TagA", [&](const std::string& key, const PlistValue& v) {
    EXPECT_TRUE(rt.isMainThread());
    heard.push_back(key + "=" + v.debugString());
  });

  s->set("TagA", PlistValue::integer32(5));
  EXPECT_TRUE(heard.empty());  // not before the main queue runs
  rt.drain();
  s->set("TagA", PlistValue::real(5.0));  // the same typed value: no change to tell
  rt.drain();
  s->remove("TagA");  // reveals the default
  rt.drain();
  s->set("Other", PlistValue::integer32(1));
  rt.advance(0.1);  // the scheduled file write goes out

  other->set("TagA", PlistValue::integer32(9));  // the other program's write, seen by the watcher
  ASSERT_TRUE(other->synchronize());
  rt.advance(1.0);

  s->registerDefaults({{"TagA", PlistValue::integer32(4)}});  // hidden by the stored 9: no change
  rt.drain();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0], "TagA=" + PlistValue::integer32(5).debugString());
  EXPECT_EQ(heard[1], "TagA=" + PlistValue::integer32(3).debugString());
  EXPECT_EQ(heard[2], "TagA=" + PlistValue::integer32(9).debugString());

  obs->cancel();
  s->set("TagA", PlistValue::integer32(10));
  rt.drain();
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(SettingsStoreTest, BindingPushesTheCurrentValueThenEveryChange) {
  auto s = openShared();
  auto other = openOther();
  s->registerDefaults({{"FlagKeep", PlistValue::boolean(false)}});
  std::vector<PlistValue> pushed;
  auto binding = s->bind("values.FlagKeep", [&](const PlistValue& v) { pushed.push_back(v); });
  ASSERT_TRUE(binding);
  s->set("FlagKeep", PlistValue::integer(1));  // before the binding is made: included in its first push
  EXPECT_TRUE(pushed.empty());
  rt.advance(0.1);
  ASSERT_EQ(pushed.size(), 1u);
  EXPECT_TRUE(plist_json::identical(pushed[0], PlistValue::boolean(true)));
  EXPECT_TRUE(openOther()->boolForKey("FlagKeep"));  // written by the scheduled file write

  other->set("FlagKeep", PlistValue::boolean(false));
  other->synchronize();
  rt.advance(1.0);
  ASSERT_EQ(pushed.size(), 2u);
  EXPECT_TRUE(plist_json::identical(pushed[1], PlistValue::boolean(false)));

  EXPECT_FALSE(s->bind("FlagKeep", [](const PlistValue&) {}));
  EXPECT_FALSE(s->bind("values.", [](const PlistValue&) {}));

  // A binding dropped before it is made never calls its setter.
  int late = 0;
  auto dropped = s->bind("values.FlagKeep", [&](const PlistValue&) { ++late; });
  dropped.reset();
  rt.drain();
  EXPECT_EQ(late, 0);
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideAndDefaultsApply) {
  const std::string garbage = "{\"format\": \"zentile-settings\", \"version\": 1, \"values\": {\"A\": {\"bool\"";
  writeText(file(), garbage);
  testing::internal::CaptureStderr();
  auto s = openShared();
  std::string message = testing::internal::GetCapturedStderr();
  s->registerDefaults({{"A", PlistValue::boolean(false)}});
  EXPECT_FALSE(s->boolForKey("A"));

  std::vector<std::string> aside;
  for (const auto& e : std::filesystem::directory_iterator(dir()))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) aside.push_back(e.path().string());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readText(aside[0]), garbage);
  EXPECT_NE(message.find(aside[0]), std::string::npos) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;

  s->set("A", PlistValue::boolean(true));
  ASSERT_TRUE(s->synchronize());
  EXPECT_EQ(readText(aside[0]), garbage);  // kept, never overwritten
  EXPECT_TRUE(openOther()->boolForKey("A"));

  // Corrupted later by something else: moved aside again (a second name), and defaults apply.
  std::vector<PlistValue> heard;
  auto obs = s->observe("A", [&](const std::string&, const PlistValue& v) { heard.push_back(v); });
  writeText(file(), "garbage");
  testing::internal::CaptureStderr();
  rt.advance(1.0);
  message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find(".corrupt-"), std::string::npos);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], PlistValue::boolean(false));
  // A third within the same second gets a name of its own too.
  writeText(file(), "garbage 3");
  testing::internal::CaptureStderr();
  s->reloadFromDisk();
  testing::internal::GetCapturedStderr();
  std::set<std::string> asideTexts;
  for (const auto& e : std::filesystem::directory_iterator(dir()))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) asideTexts.insert(readText(e.path()));
  EXPECT_EQ(asideTexts, (std::set<std::string>{garbage, "garbage", "garbage 3"}));
}

TEST_F(SettingsStoreTest, PendingChangesSurviveAReloadAndTheStoreWritesOnDestruction) {
  auto s = openOther();
  auto other = openOther();
  rt.setBackgroundMode(VirtualRuntime::BackgroundMode::Stepped);  // hold the scheduled write back
  s->set("Mine", PlistValue::integer32(1));
  other->set("Theirs", PlistValue::integer32(2));
  ASSERT_TRUE(other->synchronize());
  s->reloadFromDisk();
  EXPECT_EQ(s->storedObject("Mine").toInt(), 1);  // not lost to the file that lacks it
  EXPECT_EQ(s->storedObject("Theirs").toInt(), 2);
  s.reset();  // writes what is pending
  rt.runBackground();
  auto fresh = openOther();
  EXPECT_EQ(fresh->storedObject("Mine").toInt(), 1);
  EXPECT_EQ(fresh->storedObject("Theirs").toInt(), 2);
}

TEST(SettingsStoreDirectoryTest, ConfigurationFolder) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/x/config", "/home/u", "/x/config/Zentile"},
      {nullptr, "/home/u", "/home/u/.config/Zentile"},
      {"", "/home/u", "/home/u/.config/Zentile"},
      {"relative/config", "/home/u", "/home/u/.config/Zentile"},  // only an absolute path counts
  };
  std::string savedXdg = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
  bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  std::string savedHome = qEnvironmentVariable("HOME").toStdString();
  for (const Case& c : cases) {
    if (c.xdg) qputenv("XDG_CONFIG_HOME", c.xdg);
    else qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", c.home);
    EXPECT_EQ(SettingsStore::directory(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
  SettingsStore::setDirectory("/tests/dir");
  EXPECT_EQ(SettingsStore::directory(), "/tests/dir");
  SettingsStore::setDirectory("");
  if (hadXdg) qputenv("XDG_CONFIG_HOME", savedXdg.c_str());
  else qunsetenv("XDG_CONFIG_HOME");
  qputenv("HOME", savedHome.c_str());
}

}  // namespace
}  // namespace platform
