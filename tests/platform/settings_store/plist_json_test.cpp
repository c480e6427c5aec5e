// The settings files' JSON: every kind survives a write and a read exactly, plain JSON maps to the
// expected kinds, and bad text is refused rather than half read.
#include "platform/settings_store/plist_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace platform {
namespace {

using K = PlistValue::Kind;

PlistData allBytes() {
  PlistData d;
  for (int i = 0; i < 256; ++i) d.push_back(static_cast<std::uint8_t>(i));
  return d;
}

TEST(PlistJsonTest, SettingsFileKeepsEveryKindExactly) {
  const PlistDictionary values = {
      {"FlagOn", PlistValue::boolean(true)},
      {"FlagOff", PlistValue::boolean(false)},
      {"TagOne", PlistValue::integer32(1)},
      {"Int32Min", PlistValue::integer32(std::numeric_limits<std::int32_t>::min())},
      {"Int64One", PlistValue::integer(1)},
      {"Int64AboveDoublePrecision", PlistValue::integer((std::int64_t{1} << 53) + 1)},
      {"Int64Min", PlistValue::integer(std::numeric_limits<std::int64_t>::min())},
      {"RealWhole", PlistValue::real(46.0)},
      {"RealNegativeZero", PlistValue::real(-0.0)},
      {"RealTiny", PlistValue::real(4.9406564584124654e-324)},
      {"RealThird", PlistValue::real(1.0 / 3.0)},
      {"RealNaN", PlistValue::real(std::nan(""))},
      {"RealInf", PlistValue::real(HUGE_VAL)},
      {"RealMinusInf", PlistValue::real(-HUGE_VAL)},
      {"StringNul", PlistValue::string(std::string("a\0b", 3))},
      {"StringEscapes", PlistValue::string("quote\" back\\ tab\t nl\n ctl\x01 del\x7f")},
      {"StringUnicode", PlistValue::string("Zürich \xE2\x8C\x98 \xF0\x9F\x98\x80")},
      {"StringEmpty", PlistValue::string("")},
      {"DataAll", PlistValue::data(allBytes())},
      {"DataEmpty", PlistValue::data({})},
      {"Date", PlistValue::date({1700000000.25})},
      {"ArrayEmpty", PlistValue::array()},
      {"ArrayMixed", PlistValue::array({PlistValue::boolean(true), PlistValue::integer32(1), PlistValue::real(1.0),
                                        PlistValue::array({PlistValue::string("x")})})},
      {"DictNested", PlistValue::dictionary({{"", PlistValue::integer32(0)},
                                             {std::string("k\0\"", 3), PlistValue::dictionary({})},
                                             {"list", PlistValue::array({PlistValue::date({0})})}})},
      {std::string("key \"with\" \\ and \0", 18), PlistValue::boolean(true)},
  };
  std::string text = plist_json::writeSettingsFile(values);
  std::string error;
  auto back = plist_json::readSettingsFile(text, &error);
  ASSERT_TRUE(back) << error << "\n" << text;
  ASSERT_EQ(back->size(), values.size());
  for (const auto& [k, v] : values) {
    ASSERT_TRUE(back->count(k)) << k;
    EXPECT_TRUE(plist_json::identical(back->at(k), v))
        << k << ": wrote " << v.debugString() << " read " << back->at(k).debugString();
  }
}

TEST(PlistJsonTest, BooleanIntegerAndWidthsAreTold) {
  const PlistValue kinds[] = {PlistValue::boolean(true), PlistValue::integer32(1), PlistValue::integer(1),
                              PlistValue::real(1.0)};
  for (const PlistValue& a : kinds) {
    for (const PlistValue& b : kinds) {
      bool same = &a == &b;
      EXPECT_EQ(plist_json::identical(a, b), same) << a.debugString() << " vs " << b.debugString();
      EXPECT_TRUE(a == b);  // the value equality of number objects is unaffected
    }
    auto back = plist_json::decodeTagged(*plist_json::parse(plist_json::write(plist_json::encodeTagged(a))));
    ASSERT_TRUE(back);
    EXPECT_TRUE(plist_json::identical(*back, a)) << a.debugString();
  }
}

TEST(PlistJsonTest, PlainJsonKinds) {
  struct Case {
    const char* text;
    PlistValue expected;
  };
  const Case cases[] = {
      {"true", PlistValue::boolean(true)},
      {"46", PlistValue::integer(46)},
      {"-0", PlistValue::integer(0)},
      {"46.0", PlistValue::real(46.0)},
      {"1e2", PlistValue::real(100.0)},
      {"9223372036854775807", PlistValue::integer(std::numeric_limits<std::int64_t>::max())},
      {"9223372036854775808", PlistValue::real(9223372036854775808.0)},
      {"null", PlistValue()},
      {R"("a\u0000b")", PlistValue::string(std::string("a\0b", 3))},
      {R"("\ud83d\ude00 \u00e9 \/")", PlistValue::string("\xF0\x9F\x98\x80 \xC3\xA9 /")},
      {R"( [1, "x", {"k": false}, []] )",
       PlistValue::array({PlistValue::integer(1), PlistValue::string("x"),
                          PlistValue::dictionary({{"k", PlistValue::boolean(false)}}), PlistValue::array()})},
      {R"({"k": 1, "k": 2})", PlistValue::dictionary({{"k", PlistValue::integer(2)}})},
  };
  for (const Case& c : cases) {
    std::string error;
    auto v = plist_json::parse(c.text, &error);
    ASSERT_TRUE(v) << c.text << ": " << error;
    EXPECT_TRUE(plist_json::identical(*v, c.expected)) << c.text << " gave " << v->debugString();
  }
  // A double written plainly reads back as a double, an integer as an integer.
  EXPECT_EQ(plist_json::write(PlistValue::real(46.0)), "46.0");
  EXPECT_EQ(plist_json::parse(plist_json::write(PlistValue::real(46.0)))->kind(), K::Real);
  EXPECT_EQ(plist_json::write(PlistValue::dictionary({{"a", PlistValue::array({PlistValue::integer32(3)})}})),
            R"({"a":[3]})");
}

TEST(PlistJsonTest, BadTextIsRefused) {
  const char* bad[] = {"",      "{",         "[1,]",    "[1 2]",       "01",        "-",      "1.",    "1e", "tru",
                       "\"abc", "\"a\x01\"", "\"\\x\"", "\"\\u12g4\"", "{\"a\" 1}", "{1: 2}", "[] []", "nul"};
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(plist_json::parse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  EXPECT_FALSE(plist_json::parse(std::string(600, '[') + std::string(600, ']')));
  EXPECT_TRUE(plist_json::parse(std::string(100, '[') + std::string(100, ']')));
}

TEST(PlistJsonTest, BadSettingsFilesAreRefusedWhole) {
  const char* bad[] = {
      "not json",
      R"({"values": {}})",
      R"({"format": "zentile-settings", "version": 2, "values": {}})",
      R"({"format": "zentile-settings", "version": 1, "values": []})",
      R"({"format": "zentile-settings", "version": 1, "values": {"a": 1}})",
      R"({"format": "zentile-settings", "version": 1, "values": {"a": {"bool": 1}}})",
      R"({"format": "zentile-settings", "version": 1, "values": {"a": {"int32": 2147483648}}})",
      R"({"format": "zentile-settings", "version": 1, "values": {"a": {"int64": "12x"}}})",
      R"({"format": "zentile-settings", "version": 1, "values": {"a": {"data": "abc"}}})",
      R"({"format": "zentile-settings", "version": 1, "values": {"a": {"real": "big"}}})",
      R"({"format": "zentile-settings", "version": 1, "values": {"a": {"bool": true, "int32": 1}}})",
      R"({"format": "zentile-settings", "version": 1, "values": {"ok": {"bool": true}, "a": {"array": [1]}}})",
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(plist_json::readSettingsFile(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  auto empty = plist_json::readSettingsFile(plist_json::writeSettingsFile({}));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

// Whatever a string held, what is written is UTF-8: raw bytes that are not, and escaped surrogates
// without their other half, read and write as U+FFFD; well-formed text is kept byte for byte.
TEST(PlistJsonTest, EveryStringReadsAndWritesAsUtf8) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string json;  // the string as a file holds it, quotes included
    std::string read;
  };
  const Case cases[] = {
      {R"("a\ud800b")", "a" + fffd + "b"},
      {R"("a\udc00b")", "a" + fffd + "b"},
      {R"("\ud800\ud800\udc00")", fffd + "\xF0\x90\x80\x80"},
      {"\"a\xED\xA0\x80"
       "b\"",
       "a" + fffd + fffd + fffd + "b"},  // a surrogate in raw bytes
      {"\"\xff\xfe\x80\"", fffd + fffd + fffd},
      {"\"\xC0\xAF\"", fffd + fffd},                        // an overlong slash
      {"\"\xF4\x90\x80\x80\"", fffd + fffd + fffd + fffd},  // beyond U+10FFFF
      {"\"cut \xE2\x8C\"", "cut " + fffd + fffd},
      {"\"Z\xC3\xBCrich \xE2\x8C\x98 \xF0\x9F\x98\x80\"", "Z\xC3\xBCrich \xE2\x8C\x98 \xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    const std::string file =
        R"({"format": "zentile-settings", "version": 1, "values": {"S": {"string": )" + c.json + "}}}";
    std::vector<std::string> dropped;
    std::string error;
    auto values = plist_json::readSettingsFile(file, &error, &dropped);
    ASSERT_TRUE(values) << c.json << ": " << error;
    EXPECT_EQ(values->at("S").toString(), c.read) << c.json;
    EXPECT_EQ(plist_json::parse(c.json)->toString(), c.read) << c.json;
  }
  // A string made in memory from bytes that are not UTF-8 (a window title, say) is written as UTF-8.
  const std::string written = plist_json::writeSettingsFile({{"T\xff", PlistValue::string("x\xED\xA0\x80\xC3")}});
  EXPECT_EQ(written.find('\xff'), std::string::npos) << written;
  EXPECT_EQ(written.find('\xED'), std::string::npos) << written;
  auto back = plist_json::readSettingsFile(written);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->at("T" + fffd).toString(), "x" + fffd + fffd + fffd + fffd);
}

// A value nested too deep is one value of the wrong form: only its key is left out, its text is
// written back as it was, and a file cut short inside it is still refused whole.
TEST(PlistJsonTest, AValueNestedTooDeepLosesOnlyItsKey) {
  std::string deep;
  for (int i = 0; i < 400; ++i) deep += R"({"array": [{"bool": true}, )";
  deep += R"({"dict": {"k": {"string": "]}"}}})";
  for (int i = 0; i < 400; ++i) deep += "]}";
  const std::string head = R"({"format": "zentile-settings", "version": 1, "values": {"A": {"int32": 1}, "Deep": )";
  std::vector<std::string> dropped;
  plist_json::UndecodedValues undecoded;
  std::string error;
  auto values = plist_json::readSettingsFile(head + deep + R"(, "Z": {"bool": true}}})", &error, &dropped, &undecoded);
  ASSERT_TRUE(values) << error;
  EXPECT_EQ(values->at("A").toInt(), 1);
  EXPECT_TRUE(values->at("Z").toBool());
  EXPECT_EQ(dropped, std::vector<std::string>{"Deep"});
  EXPECT_EQ(undecoded.at("Deep"), deep);
  // Written back in its place among the others, and read the same way again.
  const std::string again = plist_json::writeSettingsFile(*values, undecoded);
  EXPECT_NE(again.find(deep), std::string::npos);
  dropped.clear();
  EXPECT_TRUE(plist_json::readSettingsFile(again, nullptr, &dropped));
  EXPECT_EQ(dropped, std::vector<std::string>{"Deep"});
  // Cut short, or broken deep inside: the file is not a settings file.
  for (const std::string& broken :
       {head + deep.substr(0, deep.size() - 3), head + deep + "]}}}", head + std::string(600, '[') + "1,,]"}) {
    dropped.clear();
    EXPECT_FALSE(plist_json::readSettingsFile(broken, nullptr, &dropped));
  }
  // A value nested deeper than its file could hold is refused before it is stored.
  PlistValue nested = PlistValue::integer32(1);
  for (int i = 0; i < 200; ++i) nested = PlistValue::array({nested});
  EXPECT_TRUE(plist_json::isStorable(nested));
  EXPECT_TRUE(
      plist_json::readSettingsFile(plist_json::writeSettingsFile({{"N", nested}}), nullptr, &dropped)->count("N"));
  EXPECT_FALSE(plist_json::isStorable(PlistValue::array({nested})));
}

TEST(PlistJsonTest, NoneCannotBeStored) {
  EXPECT_FALSE(plist_json::isStorable(PlistValue()));
  EXPECT_FALSE(plist_json::isStorable(PlistValue::array({PlistValue::integer(1), PlistValue()})));
  EXPECT_FALSE(plist_json::isStorable(PlistValue::dictionary({{"a", PlistValue::dictionary({{"b", PlistValue()}})}})));
  EXPECT_TRUE(plist_json::isStorable(PlistValue::dictionary({{"a", PlistValue::array()}})));
  EXPECT_TRUE(plist_json::encodeTagged(PlistValue::array({PlistValue()})).isNone());
}

TEST(PlistJsonTest, Base64) {
  struct Case {
    const char* plain;
    const char* encoded;
  };
  const Case cases[] = {{"", ""},
                        {"f", "Zg=="},
                        {"fo", "Zm8="},
                        {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="},
                        {"fooba", "Zm9vYmE="},
                        {"foobar", "Zm9vYmFy"}};
  for (const Case& c : cases) {
    PlistData d(c.plain, c.plain + std::strlen(c.plain));
    EXPECT_EQ(plist_json::base64Encode(d), c.encoded);
    EXPECT_EQ(plist_json::base64Decode(c.encoded), d) << c.encoded;
  }
  for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "=Zg="}) EXPECT_FALSE(plist_json::base64Decode(bad)) << bad;
}

}  // namespace
}  // namespace platform
