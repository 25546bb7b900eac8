/*
 * Switches between the built-in Russian and an English translator, with one pointer as the whole
 * state: non-null means English is installed.
 */
#include "gui/language.h"

#include <QCoreApplication>
#include <QTranslator>

namespace designer {

namespace {
QTranslator* english = nullptr;
}

void setLanguage(const QString& code) {
    const bool wantEnglish = code == u"en";
    // Asking for the current language does nothing, so a second translator is never installed and
    // the removal branch has one to remove.
    if (wantEnglish == (english != nullptr))
        return;
    if (wantEnglish) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        // Compiled into the program from i18n/unit-designer_en.ts.
        if (!translator->load(QStringLiteral(":/i18n/unit-designer_en.qm"))) {
            delete translator;
            return;
        }
        QCoreApplication::installTranslator(translator);
        english = translator;
    } else {
        QCoreApplication::removeTranslator(english);
        delete english;
        english = nullptr;
    }
}

QString language() {
    return english ? QStringLiteral("en") : QStringLiteral("ru");
}

} // namespace designer
