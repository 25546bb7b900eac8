// The changes the recovery test makes in a window that it then kills, and in its own:
// a run of keys on the hull's slider and a coefficient typed, unsaved.
#pragma once

#include "windowtest.h"

namespace designer::test {

// Three keys on the hull's slider, down from where it stands (start-up leaves it at its
// maximum): the unit changes, the coefficients stay.
inline void moveHull(WindowFixture& f) {
    QSlider* hull = f.slider("tbBodyMass");
    hull->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(hull, Qt::Key_Left);
}

// Three keys up on the reactor's slider: the unit changes, and the designer's own mark of
// unsaved changes stays clear.
inline void moveReactor(WindowFixture& f) {
    QSlider* reactor = f.slider("tbReactor");
    reactor->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(reactor, Qt::Key_Right);
}

inline void makeChanges(WindowFixture& f) {
    moveHull(f);
    QSlider* hull = f.slider("tbBodyMass");
    QLineEdit* power = f.edit("koeffGunPower");
    power->setFocus();
    QTest::keyClick(power, Qt::Key_End);
    QTest::keyClicks(power, QStringLiteral("5"));
    hull->setFocus();
}

} // namespace designer::test
