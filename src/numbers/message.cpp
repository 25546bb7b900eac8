/*
 * Renders messages as trees: a coded message renders its arguments in the form asked for, then
 * puts them into its pattern. The three forms differ only in the pattern they take, and a plain
 * message gives its own text in each. MessageError fixes its English when it is built.
 */
#include "numbers/message.h"

#include <QCoreApplication>
#include <cstring>

namespace designer {

namespace {

// One pass over the pattern: an argument that holds "%1" stays as it is.
QString substitute(const QString& pattern, const QStringList& words) {
    QString out;
    out.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'%' && i + 1 < pattern.size()) {
            const int digit = pattern[i + 1].digitValue();
            // With two words, "%2" gives words[1], while "%0" and "%3" stay as they are. One digit
            // is read, so "%12" is the first word followed by "2".
            if (digit >= 1 && digit <= words.size()) {
                out += words[digit - 1];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

Message::Message(const MessageCode& code, std::vector<Message> arguments)
    : hasCode_(true), code_(code), arguments_(std::move(arguments)) {}

QString Message::text() const {
    if (!hasCode_)
        return text_;
    QStringList words;
    for (const Message& argument : arguments_)
        words << argument.text();
    return substitute(QCoreApplication::translate(code_.context, code_.text), words);
}

QString Message::english() const {
    if (!hasCode_)
        return text_;
    QStringList words;
    for (const Message& argument : arguments_)
        words << argument.english();
    return substitute(QString::fromUtf8(code_.english ? code_.english : code_.text), words);
}

QString Message::source() const {
    if (!hasCode_)
        return text_;
    QStringList words;
    for (const Message& argument : arguments_)
        words << argument.source();
    return substitute(QString::fromUtf8(code_.text), words);
}

std::string Message::toStdString() const {
    return english().toStdString();
}

bool Message::operator==(const Message& other) const {
    // Codes are compared by what they say: the same literal may have one address in the
    // core library and another in a program linked with its archive.
    const bool sameCode = hasCode_ && other.hasCode_
                              ? std::strcmp(code_.context, other.code_.context) == 0 &&
                                    std::strcmp(code_.text, other.code_.text) == 0
                              : hasCode_ == other.hasCode_;
    // For two plain messages sameCode is true and the texts decide; coded ones have an empty
    // text_, so their arguments decide. The codes' English isn't compared.
    return sameCode && text_ == other.text_ && arguments_ == other.arguments_;
}

QStringList inWords(const std::vector<Message>& messages, Words words) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(messages.size()));
    for (const Message& message : messages)
        texts << (message.*words)();
    return texts;
}

// english_ reads message_, not the moved-from parameter, so message_ must stay declared first.
// Keeping the string gives what() a pointer that lasts as long as the error.
MessageError::MessageError(Message message)
    : message_(std::move(message)), english_(message_.toStdString()) {}

} // namespace designer
