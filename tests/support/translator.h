// A translator for tests: every text of one context comes back as "EN " and its Russian
// source, so that a test sees which texts follow the language without a real translation.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTranslator>

namespace designer::testing {

class MarkingTranslator : public QTranslator {
public:
    explicit MarkingTranslator(const char* context = "Design") : context_(context) {}
    QString translate(const char* context, const char* source, const char*, int) const override {
        return qstrcmp(context, context_) == 0 ? QStringLiteral("EN ") + QString::fromUtf8(source)
                                               : QString();
    }
    bool isEmpty() const override { return false; }

private:
    const char* context_;
};

} // namespace designer::testing
