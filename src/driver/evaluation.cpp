/*
 * Runs a callback under a catch-all that turns an exception of any type into one error line and
 * false.
 */
#include "driver/evaluation.h"

#include "script/escape.h"
#include "workers/workerpool.h"

#include <exception>

namespace designer {

bool evaluated(std::ostream& err, const std::function<void()>& work, const char* what) {
    try {
        work();
        return true;
    } catch (...) {
        // A catch-all names no exception object, so current_exception fetches it for errorText.
        const QString reason = errorText(std::current_exception());
        err << "unit-designer-script: " << what << ": " << escaped(reason).toStdString() << '\n';
        return false;
    }
}

} // namespace designer
