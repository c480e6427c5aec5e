#include "core/model/apple_script_runner.h"

#include <algorithm>

#include "core/model/model.h"
#include "core/model/model_log.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/permissions.h"
#include "platform/platform.h"
#include "platform/scripts.h"

namespace core {

std::string appleScriptStringLiteral(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

std::string appleScriptSourceWithTimeout(const std::string& source, std::int32_t timeout) {
  if (timeout < 1) return source;
  return "with timeout of " + std::to_string(timeout) + " seconds \n" + source + "end timeout \n";
}

std::optional<std::string> Model::appleScript(const std::string& source, std::int32_t timeout, bool* error,
                                              const std::string* identifier) {
  if (identifier && MyMethod::systemVersion() >= MyMethod::kSystemVersion10_14) {
    bool checked = false;
    {
      SemaphoreLock lock(*semaphore_appleScriptIdentifier_);
      checked = std::find(appleScriptIdentifierArray_.begin(), appleScriptIdentifierArray_.end(), *identifier) !=
                appleScriptIdentifierArray_.end();
    }
    if (!checked) {
      const std::string target = *identifier;
      const platform::AppleEventsPermission answer = platform::permissions().appleEventsPermission(target, false);
      // Marked only once the answer is in, so a concurrent first call cannot skip ahead of it.
      {
        SemaphoreLock lock(*semaphore_appleScriptIdentifier_);
        if (std::find(appleScriptIdentifierArray_.begin(), appleScriptIdentifierArray_.end(), target) ==
            appleScriptIdentifierArray_.end())
          appleScriptIdentifierArray_.push_back(target);
      }
      if (answer == platform::AppleEventsPermission::WouldRequireUserConsent) {
        // The system's prompt must not sit behind our own large panels: close them first.
        std::weak_ptr<int> token = alive();
        platform::runtime().async([this, token, target] {
          if (token.expired()) return;
          if (env_.ownWindows) {
            for (OwnWindow* w : env_.ownWindows()) {
              if (!w || !w->isVisible() || w->level() < 9 || w->ignoresMouseEvents()) continue;
              const platform::Rect f = w->frame();
              if (f.width() < 50 || f.height() < 50) continue;
              w->close();
              platform::runtime().runFor(0.01, platform::runtime().currentMode());
            }
          }
          platform::permissions().appleEventsPermission(target, true);
        });
      }
      if (answer != platform::AppleEventsPermission::Granted) {
        qCWarning(lcModel) << "not permitted to send Apple events to" << QString::fromStdString(target);
        return std::nullopt;
      }
    }
  }

  const std::string text = appleScriptSourceWithTimeout(source, timeout);
  platform::ScriptResult result;
  {
    SemaphoreLock lock(*semaphore_appleScript_);
    result = platform::scripts().runAppleScript(text);
  }
  if (!result.ok) {
    qCDebug(lcModel) << "AppleScript failed:" << result.errorNumber << QString::fromStdString(result.errorMessage);
    return std::nullopt;
  }
  if (error) *error = false;
  return result.result;
}

}  // namespace core
