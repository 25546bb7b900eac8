// What the error box showed and how the close question was answered, for the tests, the
// fuzzers and the benchmarks.
#pragma once

#include "designer/formdesigner.h"

#include <QStringList>
#include <utility>

namespace designer::testing {

class Recorder : public ErrorReporter, public CloseConfirmation {
public:
    void showError(const QString& text) override { errors << text; }
    bool askSave() override {
        ++questions;
        return answer;
    }

    // The recorded texts, oldest first, and forgets them.
    QStringList take() { return std::exchange(errors, {}); }

    QStringList errors;  // the texts of the error box, period included
    int questions = 0;   // how often the close question was asked
    bool answer = false; // the answer to it: Yes or No
};

} // namespace designer::testing
