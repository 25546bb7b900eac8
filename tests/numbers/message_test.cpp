// Messages kept as a code with arguments: rendered in the language of the moment they are
// shown, and in the driver's English whatever the language.
#include "numbers/message.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace designer {
namespace {

constexpr MessageCode badNumber{"Test", "неверное число %1", "bad number %1"};
constexpr MessageCode notOpened{"Test", "Проект %1 не открыт: строка %2: %3", nullptr};
constexpr MessageCode twoWords{"Test", "%2 после %1", "%2 after %1"};

// An English translation of the test's context, installed for the life of the object.
class English : public QTranslator {
public:
    English() { QCoreApplication::installTranslator(this); }
    ~English() override { QCoreApplication::removeTranslator(this); }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "Test") != 0)
            return {};
        const QString text = QString::fromUtf8(source);
        if (text == u"неверное число %1")
            return QStringLiteral("not a number: %1");
        if (text == u"Проект %1 не открыт: строка %2: %3")
            return QStringLiteral("The design %1 was not opened: line %2: %3");
        return {};
    }
};

TEST(Message, RendersInTheLanguageOfTheMomentAndTheDriversEnglishAlways) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    const Message reason(badNumber, {QStringLiteral("'abc'")});
    const Message error(notOpened, {QStringLiteral("a.ud"), QStringLiteral("2"), reason});

    EXPECT_EQ(error.text(),
              QStringLiteral("Проект a.ud не открыт: строка 2: неверное число 'abc'"));
    {
        const English english;
        // The nested reason follows the language too; the driver's English does not move.
        EXPECT_EQ(error.text(),
                  QStringLiteral("The design a.ud was not opened: line 2: not a number: 'abc'"));
        EXPECT_EQ(reason.english(), QStringLiteral("bad number 'abc'"));
        // The source texts do not move either, nested ones included.
        EXPECT_EQ(error.source(),
                  QStringLiteral("Проект a.ud не открыт: строка 2: неверное число 'abc'"));
    }
    // Back in Russian once the translation goes.
    EXPECT_EQ(reason.text(), QStringLiteral("неверное число 'abc'"));
    // A code without English of its own gives its source text to the driver.
    EXPECT_EQ(error.english(), QStringLiteral("Проект a.ud не открыт: строка 2: bad number 'abc'"));
    EXPECT_EQ(reason.toStdString(), std::string("bad number 'abc'"));
}

TEST(Message, ArgumentsAreSubstitutedInOnePassInAnyOrder) {
    // A user's word that holds "%1" or "%2" stays as written.
    const Message message(twoWords, {QStringLiteral("x%2"), QStringLiteral("%1y")});
    EXPECT_EQ(message.english(), QStringLiteral("%1y after x%2"));
    EXPECT_EQ(message.text(), QStringLiteral("%1y после x%2"));
    // A placeholder without its argument stays; a plain text is itself in every language.
    EXPECT_EQ(Message(badNumber).english(), QStringLiteral("bad number %1"));
    EXPECT_EQ(Message(QStringLiteral("Floating point overflow")).text(),
              QStringLiteral("Floating point overflow"));
}

TEST(Message, EqualityAndEmptiness) {
    EXPECT_TRUE(Message().isEmpty());
    EXPECT_TRUE(Message(QString()).isEmpty());
    EXPECT_FALSE(Message(badNumber).isEmpty());
    // The same code from another copy of its literals is the same message.
    const QByteArray copy("неверное число %1");
    const MessageCode again{"Test", copy.constData(), "bad number %1"};
    EXPECT_EQ(Message(again, {QStringLiteral("1")}), Message(badNumber, {QStringLiteral("1")}));
    EXPECT_NE(Message(badNumber, {QStringLiteral("1")}), Message(badNumber, {QStringLiteral("2")}));
    EXPECT_NE(Message(badNumber), Message(QStringLiteral("неверное число %1")));
}

TEST(Message, TheErrorCarriesTheMessageAndSaysItsEnglish) {
    try {
        throw MessageError(Message(badNumber, {QStringLiteral("'1e'")}));
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "bad number '1e'");
        const auto* error = dynamic_cast<const MessageError*>(&e);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->message(), Message(badNumber, {QStringLiteral("'1e'")}));
    }
}

} // namespace
} // namespace designer
