// Errors of the designer: each carries the text that the error message box shows.
#pragma once

#include <QString>
#include <exception>

namespace designer {

// Any error that stops a calculation. The message is the box's text without the
// period that the box itself appends (see boxMessage).
class DesignerError : public std::exception {
public:
    explicit DesignerError(QString message) : message_(std::move(message)) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override;

private:
    QString message_;
    mutable QByteArray utf8_;
};

// A text that is not a valid number.
class EConvertError : public DesignerError {
public:
    using DesignerError::DesignerError;
};

// Division by zero, an invalid operation, an overflow.
class EMathError : public DesignerError {
public:
    using DesignerError::DesignerError;
};

// The settings file could not be written.
class EIniFileException : public DesignerError {
public:
    using DesignerError::DesignerError;
};

namespace messages {
inline const char* const divisionByZero = "Floating point division by zero";
inline const char* const invalidOperation = "Invalid floating point operation";
inline const char* const overflow = "Floating point overflow";
} // namespace messages

[[noreturn]] void raiseDivisionByZero();
[[noreturn]] void raiseInvalidOperation();
[[noreturn]] void raiseOverflow();

// The text the error message box shows: a period is appended to a message whose last
// character sorts after "." in character-code order.
QString boxMessage(const QString& message);

// Where an error that reaches a boundary goes: the window shows the message box, the
// scripted driver records the text, tests assert on it.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    // text is already in the box's form, period included.
    virtual void showError(const QString& text) = 0;
};

} // namespace designer
