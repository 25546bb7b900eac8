// Snapshots: a second designer restored from one is the same window, without a handler or
// an observer having run, and follows the same user action to the same state.
#include "support/fixture.h"

#include <gtest/gtest.h>

namespace designer {
namespace {

struct CountingObserver : ControlObserver {
    void textChanged(const TextField&) override { ++calls; }
    void colorChanged(const TextField&) override { ++calls; }
    void sliderChanged(const Slider&) override { ++calls; }
    void selectionChanged(const ComboBox&) override { ++calls; }
    void captionChanged(const Label&) override { ++calls; }
    int calls = 0;
};

void expectSameState(const TFormDesigner& a, const TFormDesigner& b) {
    for (std::size_t i = 0; i < a.textFields().size(); ++i) {
        EXPECT_EQ(a.textFields()[i]->text(), b.textFields()[i]->text())
            << a.textFields()[i]->name();
        EXPECT_EQ(a.textFields()[i]->color(), b.textFields()[i]->color())
            << a.textFields()[i]->name();
    }
    for (std::size_t i = 0; i < a.sliders().size(); ++i) {
        EXPECT_EQ(a.sliders()[i]->min(), b.sliders()[i]->min()) << a.sliders()[i]->name();
        EXPECT_EQ(a.sliders()[i]->max(), b.sliders()[i]->max()) << a.sliders()[i]->name();
        EXPECT_EQ(a.sliders()[i]->position(), b.sliders()[i]->position()) << a.sliders()[i]->name();
    }
    EXPECT_EQ(a.BodyType(), b.BodyType());
    EXPECT_EQ(a.LabelMaxSpeepKM.caption(), b.LabelMaxSpeepKM.caption());
    EXPECT_EQ(a.bodyTable.bodyKoeffs, b.bodyTable.bodyKoeffs);
    EXPECT_EQ(a.bodyTable.bodyMaxSpeeds, b.bodyTable.bodyMaxSpeeds);
    EXPECT_EQ(a.maxCargo, b.maxCargo);
    EXPECT_EQ(a.gunRestEnergy, b.gunRestEnergy);
    EXPECT_EQ(a.modified, b.modified);
    EXPECT_EQ(a.state(), b.state());
}

TEST(Snapshot, RestoredCopyIsTheSameWindowAndFollowsTheSameAction) {
    testing::Designer live;
    TFormDesigner& form = live.start();
    form.userSelectBody(4);
    form.userEdit(form.koeffBodyCargo, QStringLiteral("6,5"));
    form.userSlide(form.tbReactor, 12);
    form.userEdit(form.barrelGunCount, QStringLiteral("2"));
    form.userSlide(form.tbGun, 9);

    testing::Designer copy;
    TFormDesigner scratch(copy.rec, copy.rec, u',');
    CountingObserver observer;
    scratch.setObserver(&observer);
    scratch.restore(form.snapshot());
    expectSameState(form, scratch);
    EXPECT_EQ(observer.calls, 0);
    EXPECT_EQ(scratch.deepestNesting(), 0);

    // The same slide on both, with a cap that moves the split back.
    form.userSlide(form.tbSpeedCargo, 1000);
    scratch.userSlide(scratch.tbSpeedCargo, 1000);
    expectSameState(form, scratch);
    EXPECT_TRUE(copy.rec.errors.empty());
}

// Restored from an open window, text writes are boundaries: an error inside a nested
// write is shown and the action goes on, as in the window itself.
TEST(Snapshot, RestoredCopyReportsErrorsLikeTheWindow) {
    testing::Designer live;
    TFormDesigner& form = live.start();
    form.userEdit(form.koeffBodySpeed, QStringLiteral("x"));
    live.rec.errors.clear();

    testing::Designer copy;
    TFormDesigner scratch(copy.rec, copy.rec, u',');
    scratch.restore(form.snapshot());
    form.userSlide(form.tbBodyMass, 170);
    scratch.userSlide(scratch.tbBodyMass, 170);
    EXPECT_EQ(copy.rec.errors, live.rec.errors);
    EXPECT_EQ(live.rec.errors.size(), 2u);
    expectSameState(form, scratch);
}

} // namespace
} // namespace designer
