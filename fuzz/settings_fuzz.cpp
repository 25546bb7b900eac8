// Fuzzes the settings file: any bytes as world.ini go through start-up and a confirmed
// save. Start-up never crashes; the save either fails with "Unable to write to PATH" and
// leaves the file byte for byte as it was, or keeps every line that is not one of the
// program's 54 keys byte for byte and in order; and a start-up on the saved file shows the
// same 54 values.
//
// Input: the first byte picks the decimal separator; the rest is the file.
#include "designer/formdesigner.h"
#include "support/recorder.h"

#include <QByteArray>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>
#include <vector>

using namespace designer;
using designer::testing::Recorder;

namespace {

[[noreturn]] void fault(const char* what, const QByteArray& detail = {}) {
    std::fprintf(stderr, "settings fuzzer: %s %s\n", what, detail.constData());
    std::abort();
}

QString settingsPath() {
    static QTemporaryDir dir;
    return dir.path() + QStringLiteral("/world.ini");
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fault("the settings file can't be read back");
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fault("the settings file can't be prepared");
}

// The file's lines as the program splits them: at LF, a CR before it belonging to the
// ending; a last line without an ending is kept.
struct Line {
    QByteArray bytes;
    QByteArray ending;
};

std::vector<Line> splitLines(const QByteArray& content) {
    std::vector<Line> lines;
    qsizetype pos = 0;
    while (pos < content.size()) {
        qsizetype end = content.indexOf('\n', pos);
        Line line;
        if (end < 0) {
            line.bytes = content.mid(pos);
            pos = content.size();
        } else {
            line.ending = "\n";
            qsizetype stop = end;
            if (stop > pos && content[stop - 1] == '\r') {
                --stop;
                line.ending = "\r\n";
            }
            line.bytes = content.mid(pos, stop - pos);
            pos = end + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

QByteArray trimmed(QByteArray text) {
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove(0, 1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

QSet<QByteArray> ownedKeys(const QByteArray& section) {
    QSet<QByteArray> keys;
    if (section == "main") {
        for (const MainKey& key : mainKeys)
            keys.insert(QByteArray(key.key).toLower());
        return keys;
    }
    for (const BodyTypeInfo& type : bodyTypes) {
        if (section == type.section) {
            for (const char* key : bodyTypeKeys)
                keys.insert(QByteArray(key).toLower());
        }
    }
    return keys;
}

// Which lines hold one of the program's keys or head one of its sections that was not in
// the file before (known lists the sections that were): the first section of a name
// counts, and the first key of a name in it, names without regard to ASCII case.
std::vector<bool> programLines(const std::vector<Line>& lines, const QSet<QByteArray>* known) {
    std::vector<bool> owned(lines.size(), false);
    QSet<QByteArray> seenSections;
    QSet<QByteArray> seenKeys;
    QSet<QByteArray> keys;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QByteArray text = lines[i].bytes;
        if (i == 0 && text.startsWith("\xEF\xBB\xBF"))
            text.remove(0, 3);
        text = trimmed(text);
        if (text.startsWith('[')) {
            const qsizetype close = text.indexOf(']');
            if (close >= 0) {
                const QByteArray name = trimmed(text.mid(1, close - 1)).toLower();
                if (seenSections.contains(name)) {
                    keys.clear();
                } else {
                    seenSections.insert(name);
                    keys = ownedKeys(name);
                    owned[i] = known && !keys.isEmpty() && !known->contains(name);
                }
                seenKeys.clear();
                continue;
            }
        }
        if (text.startsWith(';') || text.startsWith('#'))
            continue;
        const qsizetype equals = text.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray name = trimmed(text.left(equals)).toLower();
        if (keys.contains(name) && !seenKeys.contains(name))
            owned[i] = true;
        seenKeys.insert(name);
    }
    return owned;
}

QSet<QByteArray> sectionNames(const std::vector<Line>& lines) {
    QSet<QByteArray> names;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QByteArray text = lines[i].bytes;
        if (i == 0 && text.startsWith("\xEF\xBB\xBF"))
            text.remove(0, 3);
        text = trimmed(text);
        const qsizetype close = text.indexOf(']');
        if (text.startsWith('[') && close >= 0)
            names.insert(trimmed(text.mid(1, close - 1)).toLower());
    }
    return names;
}

void checkOtherLinesKept(const QByteArray& before, const QByteArray& after) {
    const std::vector<Line> old = splitLines(before);
    const std::vector<Line> saved = splitLines(after);
    const std::vector<bool> oldOwned = programLines(old, nullptr);
    const QSet<QByteArray> known = sectionNames(old);
    const std::vector<bool> savedOwned = programLines(saved, &known);
    std::vector<Line> kept;
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (!oldOwned[i])
            kept.push_back(old[i]);
    }
    std::size_t k = 0;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (savedOwned[i])
            continue;
        if (k == kept.size())
            fault("the save added a line that is none of the program's:", saved[i].bytes);
        // The file's last line may have gained a line ending so that more could follow (a
        // CR at its end then belongs to that ending).
        const QByteArray& keptBytes = kept[k].bytes;
        const QByteArray whole = saved[i].bytes + saved[i].ending;
        const bool same =
            k + 1 == kept.size() && kept[k].ending.isEmpty()
                ? whole == keptBytes || whole == keptBytes + "\n" || whole == keptBytes + "\r\n"
                : whole == keptBytes + kept[k].ending;
        if (!same)
            fault("the save changed a line that is none of the program's:", keptBytes);
        ++k;
    }
    if (k != kept.size())
        fault("the save lost a line:", kept[k].bytes);
}

// The 54 values as start-up leaves them: the texts of section main, the body-type table
// as number texts.
QStringList values(const TFormDesigner& f) {
    QStringList list;
    for (const MainKey& key : mainKeys)
        list << f.findTextField(QLatin1StringView(key.key))->text();
    for (double koeff : f.bodyTable.bodyKoeffs)
        list << realText(koeff, f.decimalSeparator());
    for (std::int32_t speed : f.bodyTable.bodyMaxSpeeds)
        list << intText(speed);
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const QChar separator = data[0] & 1 ? QChar(u'.') : QChar(u',');
    const QByteArray before(reinterpret_cast<const char*>(data) + 1,
                            static_cast<qsizetype>(size - 1));
    const QString path = settingsPath();
    writeFile(path, before);

    Recorder first;
    first.answer = true;
    auto form = std::make_unique<TFormDesigner>(first, first, separator);
    form->setSettingsPath(path);
    form->create();
    const bool cleanStart = first.errors.isEmpty();
    const QStringList shown = values(*form);
    first.errors.clear();

    form->modified = true;
    const bool closed = form->userClose();
    const QByteArray after = readFile(path);
    if (!closed) {
        const QString expected = QStringLiteral("Unable to write to ") + path + u'.';
        if (first.errors != QStringList{expected})
            fault("a failed save showed another error:", first.errors.join(u'|').toUtf8());
        if (after != before)
            fault("a failed save changed the file");
        return 0;
    }
    if (!first.errors.isEmpty())
        fault("a save that worked showed an error:", first.errors.join(u'|').toUtf8());
    checkOtherLinesKept(before, after);

    // Keys that a start-up stopped early never read keep the file's own values, so the
    // values match only after a start-up without an error.
    if (!cleanStart)
        return 0;
    Recorder second;
    second.answer = true;
    auto reloaded = std::make_unique<TFormDesigner>(second, second, separator);
    reloaded->setSettingsPath(path);
    reloaded->create();
    if (!second.errors.isEmpty())
        fault("start-up on the saved file showed an error:", second.errors.join(u'|').toUtf8());
    const QStringList again = values(*reloaded);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] != again[i])
            fault("a saved value reads back differently:",
                  (shown[i] + QStringLiteral(" -> ") + again[i]).toUtf8());
    }
    return 0;
}
