// The user's own text in the driver's error lines. A script line, a file name or an
// option may hold terminal control sequences or bytes that are not UTF-8; shown raw, they
// would recolour, retitle or clear the terminal, or garble the line.
#pragma once

#include "numbers/message.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace designer {

// The bytes as text: UTF-8 where they are UTF-8, and each other byte B as the lone
// surrogate U+DC00 + B (U+DC80 to U+DCFF), which no UTF-8 text decodes to, so that
// escaped() can still show the byte itself.
QString decodeBytes(QByteArrayView bytes);

// The text as the designer's fields get it: each byte kept by decodeBytes becomes U+FFFD,
// as the window shows a byte that is not UTF-8.
QString withReplacementCharacters(QStringView text);

// The text safe for a terminal: "\" as "\\", tab, line feed and carriage return as "\t",
// "\n" and "\r", every other control character (C0, DEL, C1) as "\xHH" for each of its
// UTF-8 bytes, and each byte kept by decodeBytes as "\xHH"; so is each non-character
// (U+FFFE, U+FFFF, U+FDD0...), which no text holds and an XML report can't always.
// Everything else (Cyrillic too) stays as it is.
QString escaped(QStringView text);

// escaped() between single quotes, as the reasons of the driver quote the user's words.
// A word of more than longestQuoted characters (a line of 100 000 letters without a
// blank) is quoted by its first quotedHead characters and followed by its length, in
// English; quotedWord says the same in the window's language.
QString quoted(QStringView text);

// The same as a message's argument: the quoted word, or for a long word its beginning and
// its length (translation context ScriptReasons).
Message quotedWord(QStringView text);

inline constexpr qsizetype longestQuoted = 60;
inline constexpr qsizetype quotedHead = 40;

} // namespace designer
