/*
 * Turns the raw argument list into a CommandLine that tells the caller whether to run, print a
 * text or report an error. A list that Qt's parser refuses goes to optionError, which scans it
 * again to name the first wrong argument. After that the checks run in a fixed order (help,
 * version, language, design path), and the first one that settles the outcome returns. Nothing is
 * printed here and the process isn't ended; the outcome travels back in action and text.
 */
#include "app/commandline.h"

#include "script/escape.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace designer {

namespace {

// The first wrong option of a command line that the parser refused, in the words the
// driver uses too: the option exactly as typed. Each argument is one option (single-dash
// words are read as long options), so the argument names the option.
QString optionError(const QStringList& arguments, const QCommandLineParser& parser,
                    const QCommandLineOption& valued) {
    const QStringList unknown = parser.unknownOptionNames();
    // Index 0 is the program's name, so the scan starts at 1.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == u"--")
            break;
        // A lone "-" counts as a positional argument, not as an option.
        if (!arg.startsWith(u'-') || arg.size() == 1)
            continue;
        // Strips one dash or two and cuts at the first "=": "--colour=red" and "-colour=red" both
        // give "colour", the form in which the parser lists unknown names.
        const QString name = arg.mid(arg.startsWith(u"--") ? 2 : 1).section(u'=', 0, 0);
        if (unknown.contains(name))
            return QStringLiteral("unknown option %1").arg(quoted(arg));
        // Only the last argument can lack its value: anywhere else the parser takes the following
        // argument as the value.
        if (valued.names().contains(name) && !arg.contains(u'=') && i + 1 == arguments.size())
            return QStringLiteral("option %1 needs a value").arg(quoted(arg));
    }
    // Other refusals, such as a value given to --help, keep Qt's own text. Its first letter is
    // lowered because fail puts it after the program's name and a colon; the emptiness test guards
    // the access to reason[0].
    QString reason = parser.errorText();
    if (!reason.isEmpty())
        reason[0] = reason[0].toLower();
    return reason;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine result;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Designer of real-time strategy units and of the game world's balance.\n"
                       "The balance coefficients are read from world.ini in the current "
                       "folder;\nunit-designer-script recomputes designs without a window."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption language(
        {QStringLiteral("l"), QStringLiteral("language")},
        QStringLiteral("The window's language: ru (the default) or en."), QStringLiteral("ru|en"));
    // Makes "-language" mean the same as "--language"; optionError relies on this when it treats a
    // single-dash word as one name.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(language);
    parser.addPositionalArgument(QStringLiteral("DESIGN.ud"),
                                 QStringLiteral("A design file to open."),
                                 QStringLiteral("[DESIGN.ud]"));

    const QString program = arguments.isEmpty() ? QStringLiteral("unit-designer")
                                                : QFileInfo(arguments.front()).fileName();
    // Drops a final full stop because "; see --help" follows. Both values go into one arg call, so
    // a "%1" typed by the user inside the reason isn't taken for a placeholder.
    const auto fail = [&](const QString& message) {
        result.action = CommandLine::Action::Error;
        QString reason = message;
        if (reason.endsWith(u'.'))
            reason.chop(1);
        result.text = QStringLiteral("%1: %2; see --help").arg(program, reason);
        return result;
    };
    // parse, unlike process, neither prints nor exits, and it works before an application object
    // exists.
    if (!parser.parse(arguments))
        return fail(optionError(arguments, parser, language));
    // Tested before the language, so "--help --language=fr" shows the help rather than an error.
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Help;
        // Without an application object the parser doesn't know the program's name.
        result.text = parser.helpText().replace(QStringLiteral("<executable_name>"), program);
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::Version;
        result.text = QStringLiteral("unit-designer " UD_VERSION "\n");
        return result;
    }
    if (parser.isSet(language)) {
        result.language = parser.value(language);
        // The comparison is case-sensitive: "EN" is refused. Without the option this block is
        // skipped and the default "ru" stays.
        if (result.language != u"ru" && result.language != u"en")
            return fail(
                QStringLiteral("unknown language %1: use ru or en").arg(quoted(result.language)));
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return fail(QStringLiteral("one design file at most"));
    if (!positional.isEmpty())
        result.designPath = positional.front();
    return result;
}

} // namespace designer
