// The window's language. Russian is the language of the texts themselves and the default
// whatever the locale; English is the user's explicit choice (--language en or the
// menu), for the run only. Switching sends every widget Qt's LanguageChange event, so
// open windows retranslate in place.
#pragma once

#include <QString>

namespace designer {

// "ru" or "en"; anything else is taken as "ru".
void setLanguage(const QString& code);
QString language();

} // namespace designer
