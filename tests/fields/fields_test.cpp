// The field model: when a write runs a handler, and how a slider update clamps.
#include "fields/fields.h"
#include "support/printing.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace designer {
namespace {

using testing::Recorder;

// The comparison is by text, not by number: writing "0" over the initial "0" does nothing, while
// "0,0" has the same value but still counts as a change.
TEST(TextField, WritingTheSameTextRunsNothingAndAnyOtherTextRunsTheHandlerOnce) {
    FieldContext context;
    TextField field(context, "f", TextField::Kind::Input);
    int runs = 0;
    field.setOnChange([&](Sender) { ++runs; });
    field.setText(QStringLiteral("0"));
    EXPECT_EQ(runs, 0);
    field.setText(QStringLiteral("0,0"));
    EXPECT_EQ(runs, 1);
}

// A handler that finds its field empty writes "0": the write runs the same handler again,
// nested, before the first run goes on with the text "0" in place.
TEST(TextField, HandlerRunsAgainNestedInsideItsOwnWrite) {
    FieldContext context;
    TextField field(context, "f", TextField::Kind::Input);
    std::vector<QString> seen;
    // Writing the empty text starts the outer run, which writes "0" and so starts the inner run.
    // The inner run records "0", then the outer run resumes, reads the field again and records "0"
    // too. Reading the text before the nested write would record an empty string instead.
    field.setOnChange([&](Sender) {
        if (field.text().isEmpty())
            field.setText(QStringLiteral("0"));
        seen.push_back(field.text());
    });
    field.setText(QString());
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("0"), QStringLiteral("0")}));
    // The outer and the nested run make a depth of two.
    EXPECT_EQ(context.deepest, 2);
}

// The same failing handler is used under both settings of writesAreBoundaries: first the exception
// leaves setText and reaches the caller, then it ends at the write and goes to the reporter.
TEST(TextField, ErrorPassesThroughWritesUntilTheWindowIsShownThenStopsAtTheWrite) {
    Recorder recorder;
    FieldContext context;
    context.reporter = &recorder;
    TextField field(context, "f", TextField::Kind::Input);
    field.setOnChange([](Sender) { raiseDivisionByZero(); });

    EXPECT_THROW(field.setText(QStringLiteral("1")), EMathError);
    EXPECT_EQ(field.text(), QStringLiteral("1")); // the write stays

    context.writesAreBoundaries = true;
    // The text has to differ from the "1" that stayed in the field, or the handler wouldn't run
    // and nothing would be raised.
    EXPECT_NO_THROW(field.setText(QStringLiteral("2")));
    // A single entry also shows that the first error, which was thrown to the caller, was not
    // reported as well.
    EXPECT_EQ(recorder.errors, QStringList{QStringLiteral("Floating point division by zero.")});
}

// Enabled state and colour are separate: EnabledOutput is enabled like an input but coloured like
// an output.
TEST(TextField, OutputsAreDisabledOnMoneyGreenExceptTheEnabledTotal) {
    FieldContext context;
    TextField input(context, "i", TextField::Kind::Input);
    TextField output(context, "o", TextField::Kind::Output);
    TextField total(context, "t", TextField::Kind::EnabledOutput);
    EXPECT_TRUE(input.enabled());
    EXPECT_EQ(input.color(), Color::clWindow);
    EXPECT_FALSE(output.enabled());
    EXPECT_EQ(output.color(), Color::clMoneyGreen);
    EXPECT_TRUE(total.enabled());
    EXPECT_EQ(total.color(), Color::clMoneyGreen);
}

// The last character decides. A letter sorts after the period and gets one appended; a period
// itself and "-", which comes just before it in ASCII, are left alone, and an empty message stays
// empty.
TEST(ErrorBox, AppendsAPeriodOnlyAfterACharacterSortingAfterIt) {
    EXPECT_EQ(boxMessage(QStringLiteral("Invalid floating point operation")),
              QStringLiteral("Invalid floating point operation."));
    EXPECT_EQ(boxMessage(QStringLiteral("'5 ' is not a valid integer value")),
              QStringLiteral("'5 ' is not a valid integer value."));
    EXPECT_EQ(boxMessage(QStringLiteral("done.")), QStringLiteral("done."));
    EXPECT_EQ(boxMessage(QStringLiteral("a-")), QStringLiteral("a-"));
    EXPECT_EQ(boxMessage(QString()), QString());
}

// One row: the starting range and position, a single operation with its value, and the state
// expected afterwards.
struct SliderCase {
    const char* what;
    int min, max, position;
    enum Op { SetPosition, SetMin, SetMax } op;
    int value;
    int wantMin, wantMax, wantPosition;
    // True only where the position really ends up different, not whenever the operation changes
    // something.
    bool handlerRuns;
};

class SliderUpdate : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderUpdate, ClampsInOrderAndRunsTheHandlerOnlyOnAPositionChange) {
    const SliderCase& c = GetParam();
    FieldContext context;
    Slider slider(context, "s", c.position);
    // The range is set before the position because each update is checked against the values
    // already in place. The handler is attached after this set-up, so only the tested operation is
    // counted.
    slider.setMax(c.max);
    slider.setMin(c.min);
    slider.setPosition(c.position);
    int runs = 0;
    // No case expects a maximum of -1, so a maximum that was never recorded can't pass for a right
    // one.
    int maxSeen = -1;
    slider.setOnChange([&](Sender) {
        ++runs;
        maxSeen = slider.max();
    });
    switch (c.op) {
    case SliderCase::SetPosition:
        slider.setPosition(c.value);
        break;
    case SliderCase::SetMin:
        slider.setMin(c.value);
        break;
    case SliderCase::SetMax:
        slider.setMax(c.value);
        break;
    }
    EXPECT_EQ(slider.min(), c.wantMin);
    EXPECT_EQ(slider.max(), c.wantMax);
    EXPECT_EQ(slider.position(), c.wantPosition);
    EXPECT_EQ(runs, c.handlerRuns ? 1 : 0);
    if (c.handlerRuns) {
        // In the first case the maximum drops from 1000 to 500 and pulls the position from 800 to
        // 500; the handler must read 500, not 1000.
        EXPECT_EQ(maxSeen, c.wantMax); // the handler already sees the new range
    }
}

// The cases separate ignoring from clamping. A limit that would cross the other one is ignored:
// maximum 5 under minimum 10 leaves 10 to 1000. A position outside the range is clamped: -3
// becomes 0, and the handler runs if the position was 5 but not if it was already 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderUpdate,
    ::testing::Values(SliderCase{"max below position pulls it down", 0, 1000, 800,
                                 SliderCase::SetMax, 500, 0, 500, 500, true},
                      SliderCase{"max below min is ignored", 10, 1000, 10, SliderCase::SetMax, 5,
                                 10, 1000, 10, false},
                      SliderCase{"min above max is ignored", 0, 1000, 0, SliderCase::SetMin, 1200,
                                 0, 1000, 0, false},
                      SliderCase{"min above position raises it", 0, 1000, 50, SliderCase::SetMin,
                                 100, 100, 1000, 100, true},
                      SliderCase{"min below position moves nothing", 0, 1000, 50,
                                 SliderCase::SetMin, 20, 20, 1000, 50, false},
                      SliderCase{"position below min clamps", 0, 1000, 5, SliderCase::SetPosition,
                                 -3, 0, 1000, 0, true},
                      SliderCase{"position already at the clamp runs nothing", 0, 1000, 0,
                                 SliderCase::SetPosition, -3, 0, 1000, 0, false},
                      SliderCase{"position above max clamps", 0, 80, 10, SliderCase::SetPosition,
                                 99, 0, 80, 80, true}),
    [](const ::testing::TestParamInfo<SliderCase>& row) {
        // Spaces are not allowed in test names, so they become underscores, and the descriptions
        // must stay distinct after that. The cast matters because isalnum is undefined for
        // negative char values.
        std::string name = row.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Unlike setPosition, a user move to the current position still counts. The move to 2000 is
// clamped to 1000, the upper limit a slider has when none is set.
TEST(Slider, UserMoveRunsTheHandlerEvenWithoutAChange) {
    FieldContext context;
    Slider slider(context, "s", 0);
    int runs = 0;
    slider.setOnChange([&](Sender) { ++runs; });
    slider.userMove(0);
    slider.userMove(2000);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(slider.position(), 1000);
}

// Entry 0 is selected from the start and 7 lies outside the two entries, so only the choice of 1
// counts.
TEST(ComboBox, RunsItsHandlerOnlyForAnotherEntry) {
    FieldContext context;
    ComboBox box(context, "cb", {QStringLiteral("a"), QStringLiteral("b")});
    int runs = 0;
    box.setOnChange([&](Sender) { ++runs; });
    box.userSelect(0);
    box.userSelect(7);
    box.userSelect(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(box.itemIndex(), 1);
}

} // namespace
} // namespace designer
