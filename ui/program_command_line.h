// program_command_line.h: what both programs answer on their command line, before anything needs a
// display: --help and --version on standard output (status 0), an unknown option or an argument in
// one line on standard error (status 2), as a Linux tool does. The toolkit's own options
// (-platform, -display, -style, -session, ...) are let through to it; -display and -platform also
// name the display and the platform for the program itself, as the toolkit will take them.
#pragma once

#include <QLoggingCategory>
#include <optional>
#include <string>

#include "core/localization.h"

namespace ui {

struct ProgramCommandLine {
  const char* command;        // as a person types it: "zentile"
  const char* name;           // "Zentile"
  const char* version;        // "0.1.0"
  core::TextKey description;  // one line of what the program does, in its own table
};

// Nothing when the program goes on; else the status it ends with, its answer written. The texts
// come from the string table beside the executable.
std::optional<int> answerCommandLine(int argc, char** argv, const ProgramCommandLine& program);

// From here on each line the program logs begins with its command, as --help names it ("zentile:
// …"); a debug or info line names its module's category after it ("zentile: [zentile.app] …").
// answerCommandLine calls it first.
void nameLogLinesByCommand(const ProgramCommandLine& program);

// Whether the toolkit will draw on an X display (its xcb platform, the one it takes by default),
// where it ends the program when no X server answers.
bool toolkitUsesX11();

// Asked after the command line, before the toolkit starts, of a program that needs an X display
// (`always`), or only when the toolkit draws on one: nothing when `problem` finds nothing against
// $DISPLAY; else status 1, the log (`category`) saying that no display is set or which one cannot
// be reached and why, where the toolkit would abort.
std::optional<int> answerForTheDisplay(const ProgramCommandLine& program, const QLoggingCategory& category,
                                       std::string (*problem)(const char* display), bool always);

}  // namespace ui
