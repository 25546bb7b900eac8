/*
 * Throws the arithmetic errors and prepares error texts for display.
 */
#include "numbers/errors.h"

namespace designer {

const char* DesignerError::what() const noexcept {
    // Kept in a member so that the bytes outlive the call.
    if (utf8_.isEmpty())
        utf8_ = message_.toUtf8();
    return utf8_.constData();
}

void raiseDivisionByZero() {
    throw EMathError(QString::fromLatin1(messages::divisionByZero));
}
void raiseInvalidOperation() {
    throw EMathError(QString::fromLatin1(messages::invalidOperation));
}
void raiseOverflow() {
    throw EMathError(QString::fromLatin1(messages::overflow));
}

QString boxMessage(const QString& message) {
    // A final "w" or "?" gains a period; a final ".", ")" or "!" does not.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

} // namespace designer
