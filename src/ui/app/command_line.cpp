// The command line; see command_line.h.
#include "ui/app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <cmath>

#ifndef LESSON_VERSION
#error "LESSON_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace lesson::ui {

namespace {

// Turns the argument list into a CommandLine value and leaves printing and exit statuses to the
// caller. All options, Qt's included, are declared first and then parsed in one go. The outcomes
// are tested in a fixed order: parse failure, help, version, stray arguments, clashing sizes, a
// bad factor. The first that applies returns at once with its action and text, so the size departs
// from its default only on a run that passed them all.
const QString kProgram = QStringLiteral("heikousen");

// Qt's own options that take a value; QApplication reads them itself later.
const char* const kQtValueOptions[] = {"platform",
                                       "platformpluginpath",
                                       "platformtheme",
                                       "plugin",
                                       "qwindowgeometry",
                                       "qwindowicon",
                                       "qwindowtitle",
                                       "session",
                                       "display",
                                       "geometry",
                                       "name",
                                       "title",
                                       "visual",
                                       "style",
                                       "stylesheet",
                                       "qmljsdebugger"};
// And those without a value.
const char* const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Both strings go into one arg() call, which substitutes in a single pass: a "%1" typed by the
// user and quoted in `what` stays as typed.
QString UsageError(const QString& what) {
  return QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(kProgram, what);
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // "-platform xcb" is one option, as Qt itself reads it.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      QStringLiteral("平行線と角 (Parallel Lines and Angles): a geometry teaching aid.\n"
                     "Two parallel lines, A on one, B on the other and C between them; drag\n"
                     "the points and see that angle c is always angle a plus angle b.\n"
                     "\n"
                     "The window is 917 x 687 pixels. On a smaller screen it is shrunk to fit;\n"
                     "--fit fills the screen with it (projectors and electronic whiteboards)."));
  // Not addHelpOption(): its --help-all would list Qt's options, which this
  // program leaves to Qt and does not document.
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Displays help on commandline options."));
  parser.addOption(help);
  // parse() below does not act on this option; it has to be tested by hand like the others.
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption fit(QStringList{QStringLiteral("fit")},
                               QStringLiteral("Presentation: full screen, the whole window scaled up to fill it."));
  const QCommandLineOption scale(
      QStringList{QStringLiteral("scale")},
      QStringLiteral("Show the whole window scaled by FACTOR (%1 to %2; 1.5 is half as large again).")
          .arg(kMinScale)
          .arg(kMaxScale),
      QStringLiteral("FACTOR"));
  parser.addOption(fit);
  parser.addOption(scale);
  // The value name makes the option consume the next argument. Without it, "xcb" in "-platform
  // xcb" would count as positional and be rejected below.
  for (const char* name : kQtValueOptions) {
    QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    o.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(o);
  }
  for (const char* name : kQtFlagOptions) {
    QCommandLineOption o(QString::fromLatin1(name));
    o.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(o);
  }

  CommandLine out;
  // parse() only reports failure, where process() would print and exit by itself. An unknown
  // option or a missing value ends here, even beside --help.
  if (!parser.parse(arguments)) {
    out.action = CommandLine::Action::Error;
    out.text = UsageError(parser.errorText());
    return out;
  }
  // Help comes before the remaining checks, so "--help --fit --scale 2" still prints the help.
  if (parser.isSet(help)) {
    out.action = CommandLine::Action::Help;
    // Qt names the program after the running executable, or
    // "<executable_name>" before an application exists: the usage line is
    // the installed program's, whatever started it.
    QStringList lines = parser.helpText().split(QLatin1Char('\n'));
    // split() yields at least one element, so front() exists.
    lines.front() = QStringLiteral("Usage: %1 [options]").arg(kProgram);
    out.text = lines.join(QLatin1Char('\n'));
    return out;
  }
  if (parser.isSet(version)) {
    out.action = CommandLine::Action::Version;
    out.text = QStringLiteral("%1 %2\n").arg(kProgram, QStringLiteral(LESSON_VERSION));
    return out;
  }
  if (!parser.positionalArguments().isEmpty()) {
    out.action = CommandLine::Action::Error;
    out.text = UsageError(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().front()));
    return out;
  }
  // Tested before the factor is read: "--fit --scale abc" reports the clash, not the bad number.
  if (parser.isSet(fit) && parser.isSet(scale)) {
    out.action = CommandLine::Action::Error;
    out.text = UsageError(QStringLiteral("--fit and --scale cannot be used together"));
    return out;
  }
  if (parser.isSet(fit)) out.size.mode = WindowSize::Mode::Fit;
  if (parser.isSet(scale)) {
    bool ok = false;
    const QString value = parser.value(scale);
    const double factor = value.toDouble(&ok);
    if (!ok || !std::isfinite(factor) || factor < kMinScale || factor > kMaxScale) {
      out.action = CommandLine::Action::Error;
      out.text = UsageError(
          QStringLiteral("--scale takes a number from %1 to %2, not '%3'").arg(kMinScale).arg(kMaxScale).arg(value));
      return out;
    }
    out.size.mode = WindowSize::Mode::Fixed;
    out.size.factor = factor;
  }
  // With neither size option this is still Run, Natural and factor 1.
  return out;
}

}  // namespace lesson::ui
