#include "document/scriptreasons.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <array>

namespace designer {

namespace {

struct Reason {
    const char* english; // the driver's text, %1 and %2 where it puts a word or a number
    const char* text;    // the window's text, written in Russian
};

// Every reason that checkDesign (src/script/design.cpp) gives, most of them the script
// driver's (src/script/scriptdriver.cpp); "the window has closed" needs a run and never
// comes from a check. The driver quotes the user's words, so that no reason reads as the
// end of another.
constexpr std::array reasons{
    Reason{"unknown command %1", QT_TRANSLATE_NOOP("ScriptReasons", "неизвестная команда %1")},
    Reason{"a design does not close the window",
           QT_TRANSLATE_NOOP("ScriptReasons", "проект не может закрывать окно")},
    Reason{"unknown field %1", QT_TRANSLATE_NOOP("ScriptReasons", "неизвестное поле %1")},
    Reason{"dump takes no arguments",
           QT_TRANSLATE_NOOP("ScriptReasons", "у команды dump нет аргументов")},
    Reason{"bad count %1", QT_TRANSLATE_NOOP("ScriptReasons", "неверное число нажатий %1")},
    Reason{"more than %1 presses", QT_TRANSLATE_NOOP("ScriptReasons", "больше %1 нажатий")},
    Reason{"slide needs a slider name and a position",
           QT_TRANSLATE_NOOP("ScriptReasons", "команде slide нужны имя ползунка и положение")},
    Reason{"unknown slider %1", QT_TRANSLATE_NOOP("ScriptReasons", "неизвестный ползунок %1")},
    Reason{"bad position %1", QT_TRANSLATE_NOOP("ScriptReasons", "неверное положение %1")},
    Reason{"bad body type %1", QT_TRANSLATE_NOOP("ScriptReasons", "неверный тип кузова %1")},
    Reason{"close takes yes or no",
           QT_TRANSLATE_NOOP("ScriptReasons", "команде close нужно yes или no")},
    Reason{"sweep needs a slider name, FROM, TO and STEP",
           QT_TRANSLATE_NOOP("ScriptReasons", "команде sweep нужны имя ползунка, FROM, TO и STEP")},
    Reason{"bad number %1", QT_TRANSLATE_NOOP("ScriptReasons", "неверное число %1")},
    Reason{"the step must not be 0", QT_TRANSLATE_NOOP("ScriptReasons", "шаг не может быть 0")},
    Reason{"step %1 leads away from %2", QT_TRANSLATE_NOOP("ScriptReasons", "шаг %1 уводит от %2")},
    Reason{"more than %1 positions", QT_TRANSLATE_NOOP("ScriptReasons", "больше %1 положений")},
    Reason{"%1 needs a field name",
           QT_TRANSLATE_NOOP("ScriptReasons", "команде %1 нужно имя поля")},
    Reason{"%1 is an output field", QT_TRANSLATE_NOOP("ScriptReasons", "%1 — поле результата")},
};

// The whole reason as a pattern: the driver's text as it is, each %N any text.
QRegularExpression pattern(const char* english) {
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    const QString text = QString::fromLatin1(english);
    QString expression;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        expression += QRegularExpression::escape(text.mid(from, match.capturedStart() - from));
        expression += QStringLiteral("(.+)");
        from = match.capturedEnd();
    }
    expression += QRegularExpression::escape(text.mid(from));
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

QString translatedReason(const QString& reason) {
    for (const Reason& row : reasons) {
        const QRegularExpressionMatch match = pattern(row.english).match(reason);
        if (!match.hasMatch())
            continue;
        QString text = QCoreApplication::translate("ScriptReasons", row.text);
        QStringList words = match.capturedTexts();
        words.removeFirst();
        // One pass for all the words: a word that holds "%1" stays as the user wrote it.
        switch (words.size()) {
        case 0:
            return text;
        case 1:
            return text.arg(words[0]);
        default:
            return text.arg(words[0], words[1]);
        }
    }
    return reason;
}

} // namespace designer
