// Process facts from /proc and application names from desktop entries.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/notifications/process_identity.h"
#include "platform/x11/x11_context.h"

namespace platform::x11 {

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return s;
}

struct DesktopEntry {
  std::string name, wmClass, execBase, fileBase;
};

// The keys of a desktop entry file's main section that are read, the first of each.
struct DesktopEntryKeys {
  std::string name, exec, wmClass;
};

DesktopEntryKeys readDesktopEntryKeys(std::istream& in) {
  DesktopEntryKeys keys;
  std::string line;
  bool inMain = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      inMain = line == "[Desktop Entry]";
      continue;
    }
    if (!inMain) continue;
    if (line.rfind("Name=", 0) == 0 && keys.name.empty()) keys.name = line.substr(5);
    else if (line.rfind("StartupWMClass=", 0) == 0 && keys.wmClass.empty()) keys.wmClass = line.substr(15);
    else if (line.rfind("Exec=", 0) == 0 && keys.exec.empty()) keys.exec = line.substr(5);
  }
  return keys;
}

std::vector<DesktopEntry> readDesktopEntries() {
  std::vector<DesktopEntry> out;
  std::vector<std::filesystem::path> dirs = {"/usr/share/applications", "/usr/local/share/applications"};
  if (const char* home = std::getenv("HOME"))
    dirs.emplace_back(std::filesystem::path(home) / ".local/share/applications");
  std::error_code ec;
  for (const auto& dir : dirs) {
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
      if (it->path().extension() != ".desktop") continue;
      std::ifstream in(it->path());
      const DesktopEntryKeys keys = readDesktopEntryKeys(in);
      if (keys.name.empty()) continue;
      DesktopEntry e;
      e.name = keys.name;
      e.fileBase = lower(it->path().stem().string());
      e.wmClass = lower(keys.wmClass);
      std::istringstream words(keys.exec);
      std::string first;
      words >> first;
      e.execBase = lower(std::filesystem::path(first).filename().string());
      out.push_back(std::move(e));
    }
  }
  return out;
}

}  // namespace

std::string executableOfPid(int pid) {
  if (pid <= 0) return {};
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
  return ec ? std::string() : p.string();
}

double startTimeOfPid(int pid) {
  if (pid <= 0) return 0;
  const std::string text = procFileText("/proc/" + std::to_string(pid) + "/stat");
  // The command name may hold spaces and parentheses: fields resume after the last ')'.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long startTicks = 0;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) startTicks = std::strtoull(field.c_str(), nullptr, 10);
  }
  // The boot time, read once: /proc/stat is long on a machine with many processors.
  static const double bootTime = [] {
    std::ifstream procStat("/proc/stat");
    std::string line;
    double seconds = 0;
    while (std::getline(procStat, line)) {
      if (line.rfind("btime ", 0) == 0) seconds = std::strtod(line.c_str() + 6, nullptr);
    }
    return seconds;
  }();
  const long ticks = sysconf(_SC_CLK_TCK);
  if (!bootTime || ticks <= 0) return 0;
  return bootTime + double(startTicks) / double(ticks);
}

std::optional<LaunchRecord> launchRecordOfPid(int pid) {
  if (pid <= 0) return std::nullopt;
  const std::string dir = "/proc/" + std::to_string(pid);
  LaunchRecord record;
  record.program = executableOfPid(pid);
  if (record.program.empty()) return std::nullopt;
  // A program replaced on disk since it started reads "/usr/bin/x (deleted)": start the new one.
  constexpr std::string_view deleted = " (deleted)";
  if (record.program.size() > deleted.size() &&
      record.program.compare(record.program.size() - deleted.size(), deleted.size(), deleted) == 0)
    record.program.resize(record.program.size() - deleted.size());
  const std::string text = procFileText(dir + "/cmdline");
  // NUL-separated: argv[0], then the arguments; argv[0] is not repeated (the program takes its place).
  std::vector<std::string> argv;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\0', start);
    argv.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (argv.size() > 1) record.arguments.assign(argv.begin() + 1, argv.end());
  std::error_code ec;
  const auto cwd = std::filesystem::read_symlink(dir + "/cwd", ec);
  if (!ec) record.workingDirectory = cwd.string();
  return record;
}

std::map<int, ProcessUsage> processUsageFromProc() {
  std::map<int, ProcessUsage> out;
  const long ticks = sysconf(_SC_CLK_TCK);
  const long pageKilobytes = sysconf(_SC_PAGESIZE) / 1024;
  double uptime = 0;
  {
    std::ifstream in("/proc/uptime");
    in >> uptime;
  }
  if (ticks <= 0 || uptime <= 0) return out;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc", ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char ch) { return std::isdigit(ch); }))
      continue;
    const std::string text = procFileText((it->path() / "stat").string());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 > text.size()) continue;
    // Fields after the name, numbered as proc(5) does: 14 utime, 15 stime, 22 starttime.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0, started = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
      if (i == 14) utime = std::strtod(field.c_str(), nullptr);
      if (i == 15) stime = std::strtod(field.c_str(), nullptr);
      if (i == 22) started = std::strtod(field.c_str(), nullptr);
    }
    ProcessUsage usage;
    const double elapsed = uptime - started / double(ticks);
    usage.cpu = elapsed > 0 ? 100.0 * (utime + stime) / double(ticks) / elapsed : 0;
    std::ifstream statm(it->path() / "statm");
    long size = 0, resident = 0;
    if (statm >> size >> resident) usage.residentKilobytes = double(resident * pageKilobytes);
    out[std::atoi(name.c_str())] = usage;
  }
  return out;
}

bool processExists(int pid) {
  if (pid <= 0) return false;
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

std::string applicationName(const std::string& windowClass, const std::string& executable) {
  static std::mutex m;
  static std::map<std::string, std::string> cache;
  static std::vector<DesktopEntry> entries;
  static bool loaded = false;
  const std::string key = windowClass + "\n" + executable;
  std::lock_guard<std::mutex> lock(m);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (!loaded) {
    entries = readDesktopEntries();
    loaded = true;
  }
  const std::string cls = lower(windowClass);
  const std::string exe = lower(std::filesystem::path(executable).filename().string());
  std::string name;
  for (const auto& e : entries) {
    if (!cls.empty() && (e.wmClass == cls || e.fileBase == cls)) {
      name = e.name;
      break;
    }
  }
  if (name.empty() && !exe.empty()) {
    for (const auto& e : entries) {
      if (e.execBase == exe) {
        name = e.name;
        break;
      }
    }
  }
  if (name.empty()) name = !windowClass.empty() ? windowClass : std::filesystem::path(executable).filename().string();
  cache[key] = name;
  return name;
}

}  // namespace platform::x11

namespace platform::x11 {

std::string executableFile(const std::string& path) {
  std::error_code ec;
  const auto canonical = std::filesystem::canonical(path, ec);
  if (ec || !std::filesystem::is_regular_file(canonical, ec) || ::access(canonical.c_str(), X_OK) != 0) return {};
  return canonical.string();
}

std::optional<std::pair<std::string, std::string>> desktopEntryProgram(const std::string& entryPath,
                                                                       const std::string& searchPath) {
  std::ifstream in(entryPath);
  if (!in) return std::nullopt;
  const DesktopEntryKeys keys = readDesktopEntryKeys(in);
  const std::string& name = keys.name;
  const std::string& exec = keys.exec;
  // Exec=env LANG=C "/opt/My App/bin/app" %U: the program is the first word after the assignments.
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (const char ch : exec) {
    if (ch == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (ch == ' ' || ch == '\t')) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += ch;
      any = true;
    }
  }
  if (any) words.push_back(word);
  std::size_t first = 0;
  if (!words.empty() && words[0] == "env") {
    first = 1;
    while (first < words.size() && words[first].find('=') != std::string::npos) ++first;
  }
  if (first >= words.size() || name.empty()) return std::nullopt;
  const std::string program = words[first];
  std::string found;
  if (program.find('/') != std::string::npos) {
    found = executableFile(program);
  } else {
    std::istringstream dirs(searchPath);
    std::string dir;
    while (found.empty() && std::getline(dirs, dir, ':'))
      if (!dir.empty()) found = executableFile(dir + "/" + program);
  }
  if (found.empty()) return std::nullopt;
  return std::make_pair(found, name);
}

}  // namespace platform::x11
