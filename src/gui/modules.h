// The program's modules, loaded the first time a window of theirs is asked for, so that
// the large libraries they need stay out of start-up.
#pragma once

#include <QString>
#include <QtGlobal>

namespace designer {

// The entry named entry of the module file fileName: beside the program in the build, in
// the program's library folder once installed. The module stays loaded until the program
// ends. nullptr, with the reason in error, when it can't be found or loaded.
QFunctionPointer moduleEntry(const char* fileName, const char* entry, QString& error);

} // namespace designer
