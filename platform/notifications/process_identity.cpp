#include "platform/notifications/process_identity.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

namespace platform {

std::string procFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  try {
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return {};
  }
}

std::optional<std::string> executableOfProcess(long pid) {
  if (pid < 1) return std::nullopt;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
  if (ec) return std::nullopt;
  return exe.string();
}

std::string displayOfProcess(long pid) {
  if (pid < 1) return {};
  const std::string environment = procFileText("/proc/" + std::to_string(pid) + "/environ");
  constexpr std::string_view kName = "DISPLAY=";
  // Entries end with a NUL each.
  for (std::size_t at = 0; at < environment.size();) {
    std::size_t end = environment.find('\0', at);
    if (end == std::string::npos) end = environment.size();
    const std::string_view entry(environment.data() + at, end - at);
    if (entry.substr(0, kName.size()) == kName) return std::string(entry.substr(kName.size()));
    at = end + 1;
  }
  return {};
}

unsigned long long executableStartTime(long pid) {
  if (pid < 1) return 0;
  const std::string stat = procFileText("/proc/" + std::to_string(pid) + "/stat");
  // The command name in parentheses may hold blanks and parentheses: fields count from the last ')'.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  // Field 22 (starttime); the state is field 3, the first after the name.
  for (int i = 3; i <= 22; ++i)
    if (!(fields >> field)) return 0;
  try {
    return std::stoull(field);
  } catch (...) {
    return 0;
  }
}

}  // namespace platform
