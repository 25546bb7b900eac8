#include "settings/inifile.h"

#include "numbers/errors.h"
#include "platform/savefile.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>

namespace designer {

namespace {

// A value is read up to this many characters.
constexpr qsizetype maxValueLength = 2047;

const QByteArray lf = QByteArrayLiteral("\n");
const QByteArray crlf = QByteArrayLiteral("\r\n");
constexpr QByteArrayView utf8Bom = "\xEF\xBB\xBF";

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && isSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

bool isBlank(QByteArrayView text) {
    return trimmed(text).isEmpty();
}

// Records where a name is found unless an earlier one of that name counts already.
void insertFirst(QHash<QByteArray, std::size_t>& index, QByteArray name, std::size_t at) {
    if (!index.contains(name))
        index.insert(std::move(name), at);
}

// Names are compared in this form: UTF-8 with ASCII letters in lower case.
QByteArray foldName(QByteArrayView name) {
    return name.toByteArray().toLower();
}
QByteArray foldName(QStringView name) {
    return name.toUtf8().toLower();
}

bool hasLineBreak(QStringView text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

// What one line of the text says.
struct Entry {
    enum class Kind { Other, Section, Key } kind = Kind::Other;
    QByteArrayView name;
    QByteArrayView value;
};

Entry parseLine(QByteArrayView text) {
    text = trimmed(text);
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        if (close < 0)
            return {};
        return {Entry::Kind::Section, trimmed(text.sliced(1, close - 1)), {}};
    }
    if (text.startsWith(';') || text.startsWith('#'))
        return {};
    // The text is trimmed, so "=" at its start means an empty name.
    const qsizetype equals = text.indexOf('=');
    if (equals <= 0)
        return {};
    return {Entry::Kind::Key, trimmed(text.first(equals)), trimmed(text.sliced(equals + 1))};
}

} // namespace

IniDocument::IniDocument(const QByteArray& content) {
    const qsizetype size = content.size();
    qsizetype pos = 0;
    bool inSection = false;
    while (pos < size) {
        Line line;
        qsizetype end = content.indexOf('\n', pos);
        qsizetype next = end + 1;
        if (end < 0) {
            end = size;
            next = size;
        } else if (end > pos && content[end - 1] == '\r') {
            --end;
            line.ending = crlf;
        } else {
            line.ending = lf;
        }
        line.bytes = content.sliced(pos, end - pos);

        QByteArrayView text = line.bytes;
        if (pos == 0) {
            if (line.ending == crlf)
                newline_ = crlf;
            if (text.startsWith(utf8Bom))
                text = text.sliced(utf8Bom.size());
        }
        pos = next;

        const Entry entry = parseLine(text);
        if (entry.kind == Entry::Kind::Section) {
            insertFirst(sectionIndex_, foldName(entry.name), sections_.size());
            sections_.emplace_back();
            inSection = true;
        } else if (sections_.empty()) {
            sections_.emplace_back(); // the lines before the first header
        }
        Section& section = sections_.back();
        if (entry.kind == Entry::Kind::Key && inSection)
            insertFirst(section.keys, foldName(entry.name), section.lines.size());
        section.lines.push_back(std::move(line));
    }
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const {
    const auto found = sectionIndex_.constFind(foldName(section));
    if (found == sectionIndex_.cend())
        return std::nullopt;
    const Section& inSection = sections_[*found];
    const auto line = inSection.keys.constFind(foldName(key));
    if (line == inSection.keys.cend())
        return std::nullopt;

    QString text = QString::fromUtf8(parseLine(inSection.lines[*line].bytes).value);
    if (text.size() > maxValueLength) {
        qsizetype length = maxValueLength;
        if (text[length - 1].isHighSurrogate() && text[length].isLowSurrogate())
            --length;
        text.truncate(length);
    }
    return text;
}

IniDocument::Line* IniDocument::lastLine() {
    for (auto section = sections_.rbegin(); section != sections_.rend(); ++section) {
        if (!section->lines.empty())
            return &section->lines.back();
    }
    return nullptr;
}

void IniDocument::setValue(QStringView section, QStringView key, QStringView value) {
    const QByteArray valueBytes = value.toUtf8();
    const QByteArray sectionName = foldName(section);
    const QByteArray keyName = foldName(key);

    const auto found = sectionIndex_.constFind(sectionName);
    if (found == sectionIndex_.cend()) {
        if (Line* last = lastLine(); last && last->ending.isEmpty())
            last->ending = newline_;
        Section added;
        added.lines.push_back({'[' + section.toUtf8() + ']', newline_});
        added.lines.push_back({key.toUtf8() + '=' + valueBytes, newline_});
        added.keys.insert(keyName, 1);
        sectionIndex_.insert(sectionName, sections_.size());
        sections_.push_back(std::move(added));
        return;
    }

    Section& target = sections_[*found];
    if (const auto line = target.keys.constFind(keyName); line != target.keys.cend()) {
        QByteArray& bytes = target.lines[*line].bytes;
        const Entry entry = parseLine(bytes);
        if (entry.value != valueBytes)
            bytes = entry.name.toByteArray() + '=' + valueBytes;
        return;
    }

    // After the last non-blank line, so that blank lines before the next section stay
    // there. The header itself is never blank.
    std::size_t at = target.lines.size();
    while (at > 1 && isBlank(target.lines[at - 1].bytes))
        --at;
    if (target.lines[at - 1].ending.isEmpty())
        target.lines[at - 1].ending = newline_;
    target.lines.insert(target.lines.begin() + static_cast<std::ptrdiff_t>(at),
                        Line{key.toUtf8() + '=' + valueBytes, newline_});
    // Only blank lines follow the new one, so no key's line moves.
    target.keys.insert(keyName, at);
}

QByteArray IniDocument::content() const {
    qsizetype size = 0;
    for (const Section& section : sections_) {
        for (const Line& line : section.lines)
            size += line.bytes.size() + line.ending.size();
    }
    QByteArray result;
    result.reserve(size);
    for (const Section& section : sections_) {
        for (const Line& line : section.lines) {
            result += line.bytes;
            result += line.ending;
        }
    }
    return result;
}

IniFile::IniFile(QString path) : path_(std::move(path)) {}

void IniFile::fail() const {
    throw EIniFileException(QStringLiteral("Unable to write to ") + path_);
}

QString IniFile::readString(QStringView section, QStringView key, const QString& defaultText) {
    if (!cache_) {
        // An empty path names no file.
        QFile file(path_);
        cache_.emplace(!path_.isEmpty() && file.open(QIODevice::ReadOnly)
                           ? IniDocument(file.readAll())
                           : IniDocument());
        for (const Write& write : pending_)
            cache_->setValue(write.section, write.key, write.value);
    }
    return cache_->value(section, key).value_or(defaultText);
}

void IniFile::writeString(QStringView section, QStringView key, const QString& value) {
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        fail();
    pending_.push_back({section.toString(), key.toString(), value});
    if (cache_)
        cache_->setValue(section, key, value);
}

void IniFile::updateFile() {
    if (pending_.empty())
        return;
    if (path_.isEmpty())
        fail();

    // Replacing the file means renaming a new one over it, which the folder allows even
    // for a read-only file; a user who made the file read-only does not want it replaced.
    QByteArray old;
    const QFileInfo info(path_);
    const bool existed = info.exists();
    if (existed) {
        if (!info.isFile() || !info.isWritable())
            fail();
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly))
            fail();
        old = file.readAll();
        if (file.error() != QFileDevice::NoError)
            fail();
    }

    IniDocument document(old);
    for (const Write& write : pending_)
        document.setValue(write.section, write.key, write.value);
    const QByteArray content = document.content();

    // The one writer of the program's files: a new file renamed over the old one, or, where
    // the folder does not let a new file replace it (a shared folder where only the settings
    // file is writable), the file itself changed in place.
    if (writeFileAtOnce(path_, content, WhereFolderRefuses::WriteInPlace))
        fail();

    pending_.clear();
    cache_ = std::move(document);
}

} // namespace designer
