/*
 * Reads and rewrites the precision field of the x87 control word, through which both the check and
 * the guard work. Outside glibc on x86 the functions are stubs that report 64, so the check
 * passes.
 */
#include "numbers/precision.h"

#include "numbers/message.h"

#include <QCoreApplication>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GLIBC__)
#include <fpu_control.h>
#define UD_X87_CONTROL 1
#endif

namespace designer {

void requireFullPrecision() {
    static constexpr MessageCode notKept{
        "Precision",
        QT_TRANSLATE_NOOP("Precision", "процессор не держит 64-битную точность вычислений x87"),
        "the x87 unit does not keep the 64-bit precision"};
    if (realPrecisionBits() != 64)
        setRealPrecisionBits(64);
    if (realPrecisionBits() != 64)
        throw MessageError(Message(notKept));
}

#ifdef UD_X87_CONTROL
namespace {
fpu_control_t controlWord() {
    fpu_control_t word = 0;
    _FPU_GETCW(word);
    return word;
}

void setControlWord(fpu_control_t word) {
    _FPU_SETCW(word);
}

fpu_control_t precisionField(int bits) {
    switch (bits) {
    case 24:
        return _FPU_SINGLE;
    case 53:
        return _FPU_DOUBLE;
    default:
        return _FPU_EXTENDED;
    }
}
} // namespace

int realPrecisionBits() {
    // _FPU_EXTENDED has both bits of the field set, so it also serves as the mask.
    switch (controlWord() & _FPU_EXTENDED) {
    case _FPU_SINGLE:
        return 24;
    case _FPU_DOUBLE:
        return 53;
    default:
        return 64;
    }
}

void setRealPrecisionBits(int bits) {
    // Only the field changes: for 53 bits, 0x037F becomes 0x027F.
    setControlWord(
        static_cast<fpu_control_t>((controlWord() & ~_FPU_EXTENDED) | precisionField(bits)));
}

// The word is saved before requireFullPrecision can change it.
ExtendedPrecision::ExtendedPrecision() : previous_(controlWord()) {
    requireFullPrecision();
}

// Restores the whole word, so rounding or exception-mask changes made meanwhile are undone too.
ExtendedPrecision::~ExtendedPrecision() {
    setControlWord(static_cast<fpu_control_t>(previous_));
}
#else
int realPrecisionBits() {
    return 64;
}

void setRealPrecisionBits(int) {}

ExtendedPrecision::ExtendedPrecision() = default;
ExtendedPrecision::~ExtendedPrecision() = default;
#endif

} // namespace designer
