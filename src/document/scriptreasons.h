// The reasons a design line can't be opened, in the window's language. The script driver
// gives them in English, as its own error lines print them; the window shows them in
// Russian, or in English exactly as the driver wrote them.
#pragma once

#include <QString>

namespace designer {

// The driver's reason in the window's language; a reason that the window does not know
// is shown as the driver wrote it.
QString translatedReason(const QString& reason);

} // namespace designer
