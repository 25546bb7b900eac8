// The decimal separator of the user's regional settings.
#pragma once

#include <QChar>

namespace designer {

// The first character of the system locale's decimal separator; "." when it can't be
// read.
QChar systemDecimalSeparator();

} // namespace designer
