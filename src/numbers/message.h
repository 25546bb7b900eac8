// A text for the user kept as what it says rather than as words: a code with its
// arguments, rendered when it is shown. The window renders it in its language at that
// moment, so a text shown again after a switch of language follows the switch; the
// scripted driver renders it in its own English, the same bytes whatever the window's
// language.
#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <string>
#include <vector>

namespace designer {

// What a message says: the window's text (Russian, the source of its translation, context
// context) and the driver's English, or none for a text that only the window shows (its
// English is then the source text); "%1" to "%9" stand for the arguments in both. The
// texts are literals: a message copies the code and refers to them.
struct MessageCode {
    const char* context;
    const char* text;
    const char* english;
};

class Message {
public:
    // No message.
    Message() = default;
    // The code with its arguments, in the order of "%1", "%2"...
    Message(const MessageCode& code, std::vector<Message> arguments = {});
    // A text that reads the same in every language: the user's own words, a number, a
    // file name, a message of the designer, a text already in the window's language.
    Message(QString text) : text_(std::move(text)) {}
    Message(const char*) = delete; // a code or a QString, never bare bytes

    bool isEmpty() const { return !hasCode_ && text_.isEmpty(); }
    const MessageCode* code() const { return hasCode_ ? &code_ : nullptr; }
    const std::vector<Message>& arguments() const { return arguments_; }

    // In the window's language: the translation installed now.
    QString text() const;
    // In the driver's English.
    QString english() const;
    // In the source texts (the window's Russian) whatever translation is installed: what a
    // file keeps the same in every language.
    QString source() const;
    // The driver's English as the bytes it prints (UTF-8).
    std::string toStdString() const;

    bool operator==(const Message& other) const;

private:
    bool hasCode_ = false;
    MessageCode code_{};
    QString text_; // of a plain message
    std::vector<Message> arguments_;
};

// How a viewer puts messages into words, for a text made of many: the window's language
// (&Message::text), the driver's English (&Message::english) or the source texts a file
// keeps (&Message::source).
using Words = QString (Message::*)() const;

// Each of the messages in the viewer's words, in their order.
QStringList inWords(const std::vector<Message>& messages, Words words);

// An error that carries a message; what() is its English.
class MessageError : public std::exception {
public:
    explicit MessageError(Message message);
    const Message& message() const noexcept { return message_; }
    const char* what() const noexcept override { return english_.c_str(); }

private:
    Message message_;
    std::string english_;
};

} // namespace designer
