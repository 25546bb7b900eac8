/*
 * Asks the system locale, not the application's default one, for the separator.
 */
#include "platform/separator.h"

#include <QLocale>

namespace designer {

QChar systemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

} // namespace designer
