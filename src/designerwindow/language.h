// The window's language. Russian is the language of the texts themselves and the default
// whatever the locale; English is the user's explicit choice (--language en or the
// menu), for the run only. Switching sends every widget Qt's LanguageChange event, so
// open windows retranslate in place. Qt's own texts (the standard buttons of the boxes,
// the file dialogs, the line edits' context menus) follow: Russian from Qt's translations
// (qtbase_ru.qm) when they are installed, Qt's English otherwise.
#pragma once

#include <QString>

namespace designer {

// "ru" or "en"; anything else is taken as "ru".
void setLanguage(const QString& code);
QString language();

// Where Qt's own translations are looked for: Qt's translations folder unless set. An
// empty text goes back to that folder.
void setQtTranslationsFolder(const QString& folder);

} // namespace designer
