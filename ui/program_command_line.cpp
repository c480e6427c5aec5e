// program_command_line.cpp: see program_command_line.h.
#include "ui/program_command_line.h"

#include <unistd.h>

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/notifications/process_identity.h"
#include "ui/ui_texts.h"

namespace ui {

namespace {

// The toolkit's options that take a value (its own and its X11 platform's), then those that take
// none; accepted, left out of the help, and left in the arguments for the toolkit.
constexpr const char* kToolkitValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "qmljsdebugger", "session", "display",
    "style",       "stylesheet",         "geometry",      "name",    "title",
    "visual"};
constexpr const char* kToolkitFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The program's own table, read only when an answer is written (the program then ends): a table
// read here would stand for the one the program reads as it starts.
void readOwnTable() {
  const auto executable = platform::executableOfProcess(::getpid());
  if (!executable) return;
  const QString folder = QFileInfo(QString::fromStdString(*executable)).absolutePath();
  core::loadLocalizationTable((folder + "/../Resources/Localizable.json").toStdString());
}

QString tableText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

// A text with its "%1$@", "%2$@" (or single "%@") filled with `args`.
QString filledText(const core::TextKey& key, const QStringList& args) {
  QString out = tableText(key);
  for (int i = 0; i < args.size(); ++i) out.replace(QStringLiteral("%%1$@").arg(i + 1), args[i]);
  if (!args.isEmpty()) out.replace(QStringLiteral("%@"), args.front());
  return out;
}

void writeOut(std::FILE* to, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), to);
  std::fflush(to);
}

QString helpText(const ProgramCommandLine& program) {
  const QString command = QString::fromUtf8(program.command);
  QString help = filledText(texts::kCommandLineUsageFormat, {command}) + "\n" + tableText(program.description) +
                 "\n\n" + tableText(texts::kCommandLineOptionsCaption) + "\n";
  const struct {
    const char* names;
    core::TextKey what;
  } options[] = {{"-h, --help", texts::kCommandLineHelpOption}, {"-v, --version", texts::kCommandLineVersionOption}};
  for (const auto& option : options)
    help += QStringLiteral("  %1  %2\n").arg(QString::fromLatin1(option.names), -13).arg(tableText(option.what));
  return help + "\n" + filledText(texts::kCommandLineMoreFormat, {command}) + "\n";
}

}  // namespace

std::optional<int> answerCommandLine(int argc, char** argv, const ProgramCommandLine& program) {
  nameLogLinesByCommand(program);
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  // The toolkit's options are written with one dash ("-platform xcb"): read as long options.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{"h", "help"});
  const QCommandLineOption version(QStringList{"v", "version"});
  parser.addOption(help);
  parser.addOption(version);
  for (const char* name : kToolkitValueOptions) {
    QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : kToolkitFlagOptions) {
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  const bool parsed = parser.parse(arguments);
  QString refused;
  if (!parser.unknownOptionNames().isEmpty()) {
    // As it was written: "-x", "--x" or "--x=value".
    const QString name = parser.unknownOptionNames().front();
    for (const QString& argument : arguments.mid(1))
      if (refused.isEmpty() && argument.startsWith('-') &&
          argument.section('=', 0, 0).remove(QRegularExpression("^-+")) == name)
        refused = argument.section('=', 0, 0);
    if (refused.isEmpty()) refused = "--" + name;
  } else if (!parsed) {
    refused = arguments.value(arguments.size() - 1);  // an option without its value, the last
  } else if (!parser.positionalArguments().isEmpty()) {
    refused = parser.positionalArguments().front();
  }
  if (!refused.isEmpty()) {
    readOwnTable();
    writeOut(stderr,
             filledText(texts::kCommandLineRefusedFormat, {QString::fromUtf8(program.command), refused}) + "\n");
    return 2;
  }
  if (parser.isSet(help)) {
    readOwnTable();
    writeOut(stdout, helpText(program));
    return 0;
  }
  if (parser.isSet(version)) {
    writeOut(stdout,
             QStringLiteral("%1 %2\n").arg(QString::fromUtf8(program.name), QString::fromUtf8(program.version)));
    return 0;
  }
  // What the toolkit will take, the program takes too.
  if (parser.isSet(QStringLiteral("display")))
    qputenv("DISPLAY", parser.value(QStringLiteral("display")).toLocal8Bit());
  if (parser.isSet(QStringLiteral("platform")))
    qputenv("QT_QPA_PLATFORM", parser.value(QStringLiteral("platform")).toLocal8Bit());
  return std::nullopt;
}

std::optional<int> answerForTheDisplay(const ProgramCommandLine& program, const QLoggingCategory& category,
                                       std::string (*problem)(const char* display), bool always) {
  if (!always && !toolkitUsesX11()) return std::nullopt;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    qCWarning(category).noquote() << program.name << "needs an X display, and none is set (DISPLAY is empty)";
    return 1;
  }
  if (const std::string why = problem(display); !why.empty()) {
    qCWarning(category).noquote() << program.name << "cannot reach the X display"
                                  << QStringLiteral("\"%1\"").arg(QString::fromLocal8Bit(display))
                                  << "(" + QString::fromStdString(why) + ")";
    return 1;
  }
  return std::nullopt;
}

void nameLogLinesByCommand(const ProgramCommandLine& program) {
  // The categories are the modules' names, not the program's: a warning names the program alone,
  // a debug or info line the module after it. QT_MESSAGE_PATTERN, where set, still wins.
  const QString command = QString::fromUtf8(program.command);
  qSetMessagePattern(command + QStringLiteral(": %{if-debug}[%{category}] %{endif}%{if-info}[%{category}] %{endif}") +
                     QStringLiteral("%{message}"));
}

bool toolkitUsesX11() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  return platform.isEmpty() || platform.startsWith("xcb");
}

}  // namespace ui
