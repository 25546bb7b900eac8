// The settings-file accessor: an INI reader and writer that keeps every line of the
// file that it does not change byte for byte.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace designer {

// An INI text held in memory line by line. Section and key names are matched without
// regard to letter case; the first section of a name and the first key of a name in it
// count. Everything the program does not change keeps its bytes.
class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(const QByteArray& content);

    // The key's value text, cut to its first 2047 characters; nullopt when the section
    // or the key is missing. A key present with an empty value gives the empty text.
    std::optional<QString> value(QStringView section, QStringView key) const;

    // Replaces the key's value where the key exists, otherwise adds "key=value" at the
    // end of its section, or the section at the end of the text. New lines take the
    // text's own line ending (CRLF when its first line ends so, LF otherwise).
    void setValue(QStringView section, QStringView key, QStringView value);

    QByteArray content() const;

private:
    struct Line {
        QByteArray bytes;  // the line without its ending
        QByteArray ending; // "\n", "\r\n" or empty for a last line without one
    };
    std::vector<Line> lines_;
    QByteArray newline_ = "\n";
};

// The accessor for one settings path. Reads see the file as it is on disk (read once per
// accessor); writes are collected and reach the disk together with updateFile, which
// composes the new file from the file as it is at that moment and replaces it in one
// step, so that a failed save leaves the file exactly as it was.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& fileName() const { return path_; }

    // The key's value, or defaultText when the file, the section or the key is missing.
    QString readString(QStringView section, QStringView key, const QString& defaultText);

    // Queues a write. A value with a line break can't be stored without breaking the
    // file's structure: it raises "Unable to write to PATH" and nothing is written.
    void writeString(QStringView section, QStringView key, const QString& value);

    // Writes the queued values. Raises EIniFileException "Unable to write to PATH" on any
    // failure; the file on disk is then unchanged.
    void updateFile();

private:
    [[noreturn]] void fail() const;

    QString path_;
    std::optional<IniDocument> cache_;
    struct Write {
        QString section, key, value;
    };
    std::vector<Write> pending_;
};

} // namespace designer
