// The workers compute with the 64-bit precision of the x87 unit even when the thread that
// made them had lowered it to the 53 bits of a double: the texts are the main thread's.
#include "numbers/precision.h"
#include "roster/roster.h"

#include "support/printing.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <thread>

namespace designer {
namespace {

// The examples and the same units with other sliders and barrel counts.
QStringList designs() {
    QStringList texts;
    const QDir folder(QStringLiteral(UD_EXAMPLES_DIR));
    for (const QString& name : folder.entryList({QStringLiteral("*.ud")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            texts << QString::fromUtf8(file.readAll());
    }
    texts << QStringLiteral(
                 "select 4\nslide tbBodyMass 333\nslide tbSpeedCargo 777\n"
                 "slide tbZP 7\nslide tbZPBalance 333\nedit barrelGunCount 3\n"
                 "slide tbGun 7\nslide tbGunRangeVsETC 123\nslide tbGunPowerVsRate 901\n")
          << QStringLiteral("select 1\nslide tbSpeedCargo 333\nslide tbAkk 13\nslide tbRadar 3\n"
                            "slide tbRocket 9\nslide tbRocketBalance1 271\n");
    return texts;
}

// Every characteristic's text of every design, evaluated on this thread.
QStringList textsHere(const std::vector<RosterDesign>& roster) {
    const DesignerState start = startupState(IniDocument(), u',');
    ScratchDesigner scratch;
    QStringList texts;
    for (const RosterDesign& design : roster) {
        scratch.restore(start);
        for (const Characteristic& row : evaluateDesign(scratch, design).characteristics)
            texts << row.value;
    }
    return texts;
}

QStringList textsOf(const std::vector<DesignOutcome>& outcomes) {
    QStringList texts;
    for (const DesignOutcome& outcome : outcomes)
        for (const Characteristic& row : outcome.characteristics)
            texts << row.value;
    return texts;
}

TEST(Precision, AWorkerOfAThreadAt53BitsComputesTheMainThreadsTexts) {
    if (realPrecisionBits() != 64 || (setRealPrecisionBits(53), realPrecisionBits()) != 53) {
        setRealPrecisionBits(64);
        GTEST_SKIP() << "no x87 precision control here";
    }
    setRealPrecisionBits(64);
    const auto roster = std::make_shared<const std::vector<RosterDesign>>(checkRoster(designs()));
    const QStringList main = textsHere(*roster);

    QStringList lowered, guarded, pooled;
    int inherited = 0, restored = 0;
    std::thread lowering([&] {
        setRealPrecisionBits(53);
        lowered = textsHere(*roster);
        std::thread child([&] { inherited = realPrecisionBits(); });
        child.join();
        {
            const ExtendedPrecision precision;
            guarded = textsHere(*roster);
        }
        restored = realPrecisionBits();
        WorkerPool pool(2);
        pooled = textsOf(evaluateRoster(pool, roster, IniDocument(), u','));
    });
    lowering.join();

    EXPECT_EQ(inherited, 53); // a new thread starts with its maker's precision
    EXPECT_EQ(restored, 53);  // the guard puts the previous control word back
    EXPECT_NE(lowered, main) << "53 bits would give the same texts for these designs";
    EXPECT_EQ(guarded, main);
    EXPECT_EQ(pooled, main);
}

} // namespace
} // namespace designer
