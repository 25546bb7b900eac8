// The settings-file accessor: an INI reader and writer that keeps every line of the
// file that it does not change byte for byte.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <optional>
#include <vector>

namespace designer {

// An INI text held in memory line by line. Everything the program does not change keeps
// its bytes.
//
// Reading rules:
// - Lines end with LF or CRLF, mixed freely; the last line may lack an ending. A UTF-8
//   byte-order mark at the very start is skipped when the first line is read and kept.
// - Spaces and tabs around a line, a name and a value don't count.
// - "[name]" opens a section; anything after the first "]" is ignored.
// - "name=value" gives a key: the name is the text before the first "=" and must not be
//   empty; the value is the rest, taken as it is (no quotes or inline comments are removed).
// - Lines starting with ";" or "#", blank lines and any other line (no "=", "[" without
//   "]") are ignored, as are keys before the first section.
// - Section and key names are matched without regard to ASCII letter case. The first
//   section of a name counts, and the first key of a name in it; later ones are ignored.
// - Values are UTF-8; invalid bytes read as replacement characters.
class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(const QByteArray& content);

    // The key's value text, cut to its first 2047 characters (a surrogate pair is never
    // split); nullopt when the section or the key is missing. A key present with an empty
    // value gives the empty text.
    std::optional<QString> value(QStringView section, QStringView key) const;

    // Replaces the key's value where the key exists: the line becomes "Name=value" with the
    // name spelled as in the text, unless it already holds that value, then it stays as it
    // is. A missing key is added as "key=value" after the last non-blank line of its
    // section, a missing section as "[section]" and the key at the end of the text. New
    // lines take the text's own line ending (CRLF when its first line ends so, LF
    // otherwise); a last line without an ending gets one first. The names and the value
    // must not hold a line break.
    void setValue(QStringView section, QStringView key, QStringView value);

    QByteArray content() const;

private:
    struct Line {
        QByteArray bytes;  // the line without its ending
        QByteArray ending; // "\n", "\r\n" or empty for a last line without one
    };
    // A section header line and the lines up to the next header. The lines before the
    // first header form a section without a header; keys there belong to no section.
    struct Section {
        std::vector<Line> lines;
        QHash<QByteArray, std::size_t> keys; // folded key name -> its first line
    };
    Line* lastLine();

    std::vector<Section> sections_;
    QHash<QByteArray, std::size_t> sectionIndex_; // folded section name -> its first section
    QByteArray newline_ = "\n";
};

// The accessor for one settings path. Reads see the file as it was on disk at the first
// read, together with the writes queued through this accessor. Writes are collected and
// reach the disk together with updateFile, which composes the new file from the file as it
// is at that moment and replaces it in one step, so that a failed save leaves the file
// exactly as it was. Where the folder does not let a new file replace it but the file
// itself is writable, the file is rewritten in place instead, and a write that stops
// part-way puts the previous bytes back. An empty path names no file.
class IniFile {
public:
    explicit IniFile(QString path);

    // The key's value, or defaultText when the file, the section or the key is missing.
    QString readString(QStringView section, QStringView key, const QString& defaultText);

    // Queues a write. A value (or name) with a line break can't be stored without breaking
    // the file's structure: it raises "Unable to write to PATH" and nothing is queued.
    void writeString(QStringView section, QStringView key, const QString& value);

    // Writes the queued values; does nothing when none are queued. A missing file is
    // created, an existing one keeps its permissions. Raises EIniFileException "Unable to
    // write to PATH" on any failure, a read-only file and an empty path included; the file
    // on disk is then unchanged and the writes stay queued.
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
