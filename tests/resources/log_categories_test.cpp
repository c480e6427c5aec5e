// The logging categories of the source tree against the table of docs/HACKING.md: every category
// defined anywhere is listed there, and each one is quiet below warnings unless switched on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(ZENTILE_RESOURCES_DIR).parent_path();

std::string logCategoriesFileText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every Q_LOGGING_CATEGORY of the programs' sources: the category's name -> its default level per
// definition ("" when it names none, which lets every level through).
std::multimap<std::string, std::string> definedLogCategories() {
  static const std::regex definition(R"re(Q_LOGGING_CATEGORY\(\s*\w+\s*,\s*"([^"]+)"\s*(?:,\s*(\w+))?\s*\))re");
  std::multimap<std::string, std::string> found;
  for (const char* folder : {"app", "core", "features", "platform", "preferences", "settings", "ui"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      const std::string text = logCategoriesFileText(entry.path());
      for (std::sregex_iterator it(text.begin(), text.end(), definition), end; it != end; ++it)
        found.emplace((*it)[1].str(), (*it)[2].str());
    }
  }
  return found;
}

TEST(LogCategoriesTest, EveryCategoryIsQuietBelowWarningsAndListedInTheGuide) {
  const auto categories = definedLogCategories();
  ASSERT_FALSE(categories.empty()) << "no category found under " << kSourceRoot;
  const std::string guide = logCategoriesFileText(kSourceRoot / "docs" / "HACKING.md");
  ASSERT_FALSE(guide.empty());
  for (const auto& [name, level] : categories) {
    EXPECT_EQ(level, "QtWarningMsg") << name << " shows lines below warnings by default";
    EXPECT_NE(guide.find("| `" + name + "` |"), std::string::npos) << name << " is missing from the guide's table";
  }
}

}  // namespace
