// instance_names.cpp: see instance_names.h.
#include "platform/instance/instance_names.h"

#include <cstdlib>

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

}  // namespace

std::string busNameOnDisplay(std::string_view identifier, std::string_view display) {
  if (display.empty()) return std::string(identifier);
  std::string element;
  const std::size_t colon = display.rfind(':');
  std::string_view host = colon == display.npos ? std::string_view() : display.substr(0, colon);
  std::string_view number = colon == display.npos ? display : display.substr(colon + 1);
  std::string_view screen;
  if (const std::size_t dot = number.find('.'); dot != number.npos) {
    screen = number.substr(dot + 1);
    number = number.substr(0, dot);
  }
  // "unix:0" and "unix/:0" are the local display as ":0" is.
  if (const std::size_t slash = host.rfind('/'); slash != host.npos && host.substr(0, slash) == "unix")
    host = host.substr(slash + 1);
  if (host == "unix") host = {};
  if (colon == display.npos || !allDigits(number) || (!screen.empty() && !allDigits(screen))) {
    // Not a display name as X writes it: the whole text, made a valid element.
    element = "Display_" + sanitised(display);
  } else {
    element = "Display" + std::string(number);
    if (!screen.empty() && screen.find_first_not_of('0') != screen.npos) element += "_" + std::string(screen);
    if (!host.empty()) element += "_" + sanitised(host);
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
