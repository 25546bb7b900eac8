// Why a design file can't be opened, as a message (numbers/message.h) that the window
// shows in its language at the moment it shows it: a file that can't be read, or the first
// line that can't be understood with the script driver's reason (script/reasons.h).
#pragma once

#include "numbers/message.h"
#include "platform/regularfile.h"
#include "script/scriptdriver.h"

#include <QString>

namespace designer {

// "Не удалось открыть проект PATH: why the file can't be read".
Message unreadableDesign(const QString& path, const FileContents& file);
// "Проект PATH не открыт: строка N: the driver's reason".
Message unopenedDesign(const QString& path, const ScriptError& error);

} // namespace designer
