#include "gui/commandline.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace designer {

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
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(language);
    parser.addPositionalArgument(QStringLiteral("DESIGN.ud"),
                                 QStringLiteral("A design file to open."),
                                 QStringLiteral("[DESIGN.ud]"));

    const QString program = arguments.isEmpty() ? QStringLiteral("unit-designer")
                                                : QFileInfo(arguments.front()).fileName();
    const auto fail = [&](const QString& message) {
        result.action = CommandLine::Action::Error;
        QString reason = message;
        if (reason.endsWith(u'.'))
            reason.chop(1);
        result.text = QStringLiteral("%1: %2; see --help").arg(program, reason);
        return result;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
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
        if (result.language != u"ru" && result.language != u"en")
            return fail(QStringLiteral("unknown language '%1': use ru or en").arg(result.language));
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return fail(QStringLiteral("one design file at most"));
    if (!positional.isEmpty())
        result.designPath = positional.front();
    return result;
}

} // namespace designer
