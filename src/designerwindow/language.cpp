#include "designerwindow/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace designer {

namespace {
QTranslator* english = nullptr;
// Qt's own texts in Russian: the standard buttons, the file dialogs, the line edits'
// context menus. Installed while the window is Russian.
QTranslator* qtRussian = nullptr;
QString qtFolder; // where qtbase_ru.qm is looked for; Qt's translations folder when empty

void useQtRussian(bool wanted) {
    if (wanted == (qtRussian != nullptr))
        return;
    if (wanted) {
        const QString folder =
            qtFolder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : qtFolder;
        auto* translator = new QTranslator(QCoreApplication::instance());
        // Without Qt's translations installed, Qt's texts stay English: the window works
        // all the same, so a missing file is no error.
        if (!translator->load(QStringLiteral("qtbase_ru"), folder)) {
            delete translator;
            return;
        }
        QCoreApplication::installTranslator(translator);
        qtRussian = translator;
    } else {
        QCoreApplication::removeTranslator(qtRussian);
        delete qtRussian;
        qtRussian = nullptr;
    }
}

// Russian is the window's language from the start, Qt's texts included.
void startRussian() {
    if (!english)
        useQtRussian(true);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(startRussian)

void setLanguage(const QString& code) {
    const bool wantEnglish = code == u"en";
    useQtRussian(!wantEnglish);
    if (wantEnglish == (english != nullptr))
        return;
    if (wantEnglish) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        // Compiled into the program from i18n/unit-designer_en.ts.
        if (!translator->load(QStringLiteral(":/i18n/unit-designer_en.qm"))) {
            delete translator;
            useQtRussian(true);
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

void setQtTranslationsFolder(const QString& folder) {
    qtFolder = folder;
    // Loaded again from the new folder when the window is Russian.
    useQtRussian(false);
    useQtRussian(!english);
}

} // namespace designer
