#include "script/escape.h"

#include <QCoreApplication>

namespace designer {

namespace {

constexpr char16_t firstKeptByte = 0xDC80;
constexpr char16_t lastKeptByte = 0xDCFF;

// One UTF-8 sequence at the start of bytes: its code point and length, or length 0 when
// the first byte does not start a valid sequence (overlong forms, surrogates and values
// above U+10FFFF are not valid).
struct Sequence {
    char32_t codePoint = 0;
    qsizetype length = 0;
};

Sequence utf8Sequence(QByteArrayView bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    qsizetype length = 0;
    char32_t codePoint = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        least = 0x10000;
    }
    if (length == 0 || bytes.size() < length)
        return {};
    for (qsizetype i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80)
            return {};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {};
    return {codePoint, length};
}

// A byte kept by decodeBytes: a lone low surrogate of its range, not the second half of
// a pair.
bool isKeptByte(QStringView text, qsizetype i) {
    const char16_t c = text[i].unicode();
    return c >= firstKeptByte && c <= lastKeptByte && (i == 0 || !text[i - 1].isHighSurrogate());
}

void appendByte(QString& out, unsigned byte) {
    out += QStringLiteral("\\x%1").arg(byte, 2, 16, QChar(u'0'));
}

// A code point that Unicode keeps for a program's own use and no text holds: U+FDD0 to
// U+FDEF and the last two of every plane (U+FFFE, U+FFFF, U+1FFFE...). XML can't hold some
// of them, and a terminal shows none.
bool isNonCharacter(char32_t c) {
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// The UTF-8 bytes of the code point, each as "\xHH".
void appendUtf8(QString& out, char32_t c) {
    const QByteArray bytes = QString::fromUcs4(&c, 1).toUtf8();
    for (const char byte : bytes)
        appendByte(out, static_cast<unsigned char>(byte));
}

} // namespace

QString decodeBytes(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            text += QChar(byte);
            ++i;
            continue;
        }
        const Sequence sequence = utf8Sequence(bytes.sliced(i));
        if (sequence.length == 0) {
            text += QChar(char16_t(0xDC00 + byte));
            ++i;
            continue;
        }
        if (sequence.codePoint > 0xFFFF) {
            text += QChar(QChar::highSurrogate(sequence.codePoint));
            text += QChar(QChar::lowSurrogate(sequence.codePoint));
        } else {
            text += QChar(char16_t(sequence.codePoint));
        }
        i += sequence.length;
    }
    return text;
}

QString withReplacementCharacters(QStringView text) {
    QString out = text.toString();
    for (qsizetype i = 0; i < out.size(); ++i)
        if (isKeptByte(out, i))
            out[i] = QChar::ReplacementCharacter;
    return out;
}

QString escaped(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c < 0x20 || c == 0x7F)
            appendByte(out, c);
        else if (c >= 0x80 && c <= 0x9F) {
            // The two bytes of a C1 control in UTF-8, so that it reads apart from a lone
            // byte of that value.
            appendByte(out, 0xC0 | (c >> 6));
            appendByte(out, 0x80 | (c & 0x3F));
        } else if (isKeptByte(text, i))
            appendByte(out, c - 0xDC00);
        else if (isNonCharacter(c))
            appendUtf8(out, c);
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate() &&
                 isNonCharacter(QChar::surrogateToUcs4(c, text[i + 1].unicode()))) {
            appendUtf8(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(c) &&
                   !(QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                     text[i + 1].isLowSurrogate()) &&
                   !(QChar::isLowSurrogate(c) && i > 0 && text[i - 1].isHighSurrogate()))
            // Half of a pair on its own can't be written as UTF-8.
            out += QChar(QChar::ReplacementCharacter);
        else
            out += QChar(c);
    }
    return out;
}

namespace {

constexpr MessageCode longWord{
    "ScriptReasons", QT_TRANSLATE_NOOP("ScriptReasons", "%1… (длина %2)"), "%1... (%2 characters)"};

// The number of characters of the text, a surrogate pair counted once.
qsizetype characters(QStringView text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++count;
    return count;
}

// The first n characters of the text, a surrogate pair kept whole.
QStringView head(QStringView text, qsizetype n) {
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < n && end < text.size(); ++taken)
        end +=
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate()
                ? 2
                : 1;
    return text.first(end);
}

QString wholeQuoted(QStringView text) {
    return u'\'' + escaped(text) + u'\'';
}

} // namespace

QString quoted(QStringView text) {
    return quotedWord(text).english();
}

Message quotedWord(QStringView text) {
    const qsizetype length = characters(text);
    if (length <= longestQuoted)
        return Message(wholeQuoted(text));
    return Message(longWord, {wholeQuoted(head(text, quotedHead)), QString::number(length)});
}

} // namespace designer
