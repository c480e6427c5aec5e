// instance_names.cpp: see instance_names.h.
#include "platform/instance/instance_names.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/bundle_identity.h"

namespace platform {

namespace {

// A bus name is at most 255 characters; the host, the only part of unbounded length, is cut.
constexpr std::size_t kMaxBusName = 255;

std::string sanitised(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!kept) c = '_';
  }
  return out;
}

bool allDigits(std::string_view text) { return !text.empty() && text.find_first_not_of("0123456789") == text.npos; }

std::string withoutLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == digits.npos ? std::string("0") : std::string(digits.substr(first));
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Whether `host` (lowered, without brackets) names this machine's own server.
bool isThisMachine(const std::string& host) {
  if (host.empty() || host == "unix" || host == "localhost" || host == "127.0.0.1" || host == "::1") return true;
  char own[256] = {};
  return ::gethostname(own, sizeof own - 1) == 0 && *own && host == lowered(own);
}

// A display name's parts, canonical; nothing when the text is no display name as X writes it.
struct DisplayParts {
  std::string host;    // empty: this machine's own server
  std::string number;  // without leading zeros
  std::string screen;  // empty: the default screen
};

std::optional<DisplayParts> displayParts(std::string_view display) {
  const std::size_t colon = display.rfind(':');
  if (colon == display.npos) return std::nullopt;
  std::string_view host = display.substr(0, colon);
  std::string_view number = display.substr(colon + 1);
  std::string_view screen;
  if (const std::size_t dot = number.find('.'); dot != number.npos) {
    screen = number.substr(dot + 1);
    number = number.substr(0, dot);
    if (!allDigits(screen)) return std::nullopt;
  }
  if (!allDigits(number)) return std::nullopt;
  // The protocol says how to reach the server, not which one; another prefix (a socket's path,
  // as launchd gives it) is part of the host.
  if (const std::size_t slash = host.find('/'); slash != host.npos) {
    const std::string_view protocol = host.substr(0, slash);
    for (const char* known : {"unix", "local", "tcp", "inet", "inet6"})
      if (protocol == known) host = host.substr(slash + 1);
  }
  DisplayParts parts;
  if (host.find('/') != host.npos) {
    parts.host = std::string(host);
  } else {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    parts.host = lowered(host);
    if (isThisMachine(parts.host)) parts.host.clear();
  }
  parts.number = withoutLeadingZeros(number);
  if (!screen.empty() && withoutLeadingZeros(screen) != "0") parts.screen = withoutLeadingZeros(screen);
  return parts;
}

}  // namespace

std::string canonicalDisplayName(std::string_view display) {
  const auto parts = displayParts(display);
  if (!parts) return std::string(display);
  return parts->host + ":" + parts->number + (parts->screen.empty() ? "" : "." + parts->screen);
}

std::string busNameOnDisplay(std::string_view identifier, std::string_view display) {
  if (display.empty()) return std::string(identifier);
  std::string element;
  if (const auto parts = displayParts(display)) {
    element = "Display" + parts->number;
    if (!parts->screen.empty()) element += "_" + parts->screen;
    if (!parts->host.empty()) element += "_" + sanitised(parts->host);
  } else {
    // Not a display name as X writes it: the whole text, made a valid element.
    element = "Display_" + sanitised(display);
  }
  std::string name = std::string(identifier) + "." + element;
  if (name.size() > kMaxBusName) name.resize(kMaxBusName);
  return name;
}

std::string zentileBusName() {
  const char* display = std::getenv("DISPLAY");
  return busNameOnDisplay(bundle::kZentileIdentifier, display ? display : "");
}

std::string preferencesBusName() {
  const char* display = std::getenv("DISPLAY");
  return busNameOnDisplay(bundle::kPreferencesIdentifier, display ? display : "");
}

}  // namespace platform
