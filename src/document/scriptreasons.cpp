/*
 * Builds the two messages for a design that can't be opened. Both wrap a text marked for
 * translation with its arguments, and the unreadable case nests the message readFailure picks as
 * the second argument, so outer text and reason stay separate until shown.
 */
#include "document/scriptreasons.h"

#include <QCoreApplication>
#include <QDir>

namespace designer {

namespace {

// The texts of design files share the window's translation context.
constexpr MessageCode fileCode(const char* text) {
    return MessageCode{"DesignFiles", text, nullptr};
}

// file.failure must be set: it is dereferenced unchecked, so a file that was read properly must
// not come here.
Message readFailure(const FileContents& file) {
    switch (*file.failure) {
    case FileContents::Failure::NotFound:
        return fileCode(QT_TRANSLATE_NOOP("DesignFiles", "файл не найден"));
    case FileContents::Failure::NotReadable:
        return fileCode(QT_TRANSLATE_NOOP("DesignFiles", "нет прав на чтение файла"));
    case FileContents::Failure::Folder:
        return fileCode(QT_TRANSLATE_NOOP("DesignFiles", "это папка, а не файл проекта"));
    case FileContents::Failure::NamedPipe:
        return fileCode(
            QT_TRANSLATE_NOOP("DesignFiles", "это именованный канал, а не файл проекта"));
    case FileContents::Failure::Special:
        return fileCode(QT_TRANSLATE_NOOP(
            "DesignFiles", "это устройство или другой особый файл, а не файл проекта"));
    case FileContents::Failure::TooLarge:
        return fileCode(QT_TRANSLATE_NOOP("DesignFiles", "файл больше 1 МиБ, это не проект"));
    // Leaves the switch for the one text that needs an argument; the cases above are fixed texts
    // and return directly.
    case FileContents::Failure::ReadError:
        break;
    }
    // The system's own words, as the system gives them.
    return Message(fileCode(QT_TRANSLATE_NOOP("DesignFiles", "ошибка чтения: %1")),
                   {systemErrorText(file.systemError)});
}

} // namespace

Message unreadableDesign(const QString& path, const FileContents& file) {
    return Message(fileCode(QT_TRANSLATE_NOOP("DesignFiles", "Не удалось открыть проект %1: %2")),
                   {QDir::toNativeSeparators(path), readFailure(file)});
}

Message unopenedDesign(const QString& path, const ScriptError& error) {
    // The reason is passed on as the error holds it; only the path is changed, to the system's
    // separators.
    return Message(fileCode(QT_TRANSLATE_NOOP("DesignFiles", "Проект %1 не открыт: строка %2: %3")),
                   {QDir::toNativeSeparators(path), QString::number(error.line), error.reason});
}

} // namespace designer
