// The changes the recovery test makes in a window that it then kills, and in its own:
// a run of keys on the hull's slider and a coefficient typed, unsaved.
#pragma once

#include "windowtest.h"

namespace designer::test {

inline void makeChanges(WindowFixture& f) {
    QSlider* hull = f.slider("tbBodyMass");
    hull->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(hull, Qt::Key_Right);
    QLineEdit* power = f.edit("koeffGunPower");
    power->setFocus();
    QTest::keyClick(power, Qt::Key_End);
    QTest::keyClicks(power, QStringLiteral("5"));
    hull->setFocus();
}

} // namespace designer::test
