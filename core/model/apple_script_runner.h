// apple_script_runner.h: the text side of Model::appleScript (apple_script_runner.cpp), which runs
// AppleScript source in Zentile's process, one script at a time process-wide, after checking once
// per target application that Zentile may send it Apple events.
//
// Callers build the source. Any outside text placed into it (window titles, application names,
// file paths, menu titles) must be escaped with appleScriptStringLiteral first, or a title such as
//   Report" & (do shell script "rm -rf ~") & "
// becomes code. Where AppleScript is not available (the X11 desktop) every run fails with the
// platform's "not available" error, and callers take their error path as for any failed script.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// `text` as an AppleScript string literal: in double quotes, with backslashes and double quotes
// escaped and line breaks written as \n, \r and \t escapes.
std::string appleScriptStringLiteral(const std::string& text);

// The source as it is run: with a time-out of 1 second or more, wrapped as
//   "with timeout of 5 seconds \n" + source + "end timeout \n"
// otherwise the source unchanged.
std::string appleScriptSourceWithTimeout(const std::string& source, std::int32_t timeout);

}  // namespace core
