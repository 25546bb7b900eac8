/*
 * Turns the outcomes of a margin search into messages that pair a Russian source text for
 * translation with a fixed English one. The constants hold the wording, and the functions choose
 * among them from a margin's state, its proven and reached distances, or a count of designs.
 * Figures are formatted before they go into a message as its argument. Nothing here keeps state,
 * so the functions can be called in any order; an empty message means there is nothing to say.
 */
#include "contracts/marginreasons.h"

#include <QCoreApplication>

namespace designer {

namespace {

// QT_TRANSLATE_NOOP only marks the literal for lupdate and yields it unchanged, so its context
// must stay the same as the first member.
constexpr MessageCode notANumber{"Margins", QT_TRANSLATE_NOOP("Margins", "не число"),
                                 "not a number"};
constexpr MessageCode zero{"Margins", QT_TRANSLATE_NOOP("Margins", "0: шагать некуда"),
                           "the value is 0"};
constexpr MessageCode outOfRange{"Margins", QT_TRANSLATE_NOOP("Margins", "вне диапазона чисел"),
                                 "beyond the range of the reals"};

constexpr MessageCode noBoundary{"Margins",
                                 QT_TRANSLATE_NOOP("Margins", "нет границы в пределах ×10"),
                                 "no boundary within ×10"};

constexpr MessageCode provenToBoundary{
    "Margins", QT_TRANSLATE_NOOP("Margins", "проверено до границы"), "proven to the boundary"};
// The window tells the distance where the range ends first, as it does of the reach.
constexpr MessageCode provenToRangeEnd{
    "Margins", QT_TRANSLATE_NOOP("Margins", "проверено до ±%1 %"), "proven to the range's end"};
constexpr MessageCode provenTo{"Margins", QT_TRANSLATE_NOOP("Margins", "проверено до ±%1 %"),
                               "proven to ±%1 %"};

// The Russian form for the count (1, 21 проект; 2–4, 22–24 проекта; else проектов), and one
// design alone apart, whose English is the only singular.
constexpr MessageCode mendsOne{"Margins",
                               QT_TRANSLATE_NOOP("Margins", "чинит 1 проект, ничего не ломает"),
                               "mends 1 design, breaks nothing"};
constexpr MessageCode mendsSingular{
    "Margins", QT_TRANSLATE_NOOP("Margins", "чинит %1 проект, ничего не ломает"),
    "mends %1 designs, breaks nothing"};
constexpr MessageCode mendsFew{"Margins",
                               QT_TRANSLATE_NOOP("Margins", "чинит %1 проекта, ничего не ломает"),
                               "mends %1 designs, breaks nothing"};
constexpr MessageCode mendsMany{"Margins",
                                QT_TRANSLATE_NOOP("Margins", "чинит %1 проектов, ничего не ломает"),
                                "mends %1 designs, breaks nothing"};

constexpr MessageCode noMend{
    "Margins",
    QT_TRANSLATE_NOOP("Margins", "Ни один коэффициент сам по себе не чинит это в пределах ×10."),
    "no coefficient alone mends it within its range"};

} // namespace

QString percentText(Real relative, int digits, QChar separator) {
    // The 'g' format counts significant digits and drops trailing zeros: 0.05 with 3 digits gives
    // "5", not "5.00".
    QString text = QString::number(static_cast<double>(relative * 100), 'g', digits);
    // QString::number writes a point whatever the locale, so this one replacement is enough.
    text.replace(u'.', separator);
    return text;
}

Message notSearchedReason(Margin::State state) {
    switch (state) {
    case Margin::State::Searched:
        break;
    case Margin::State::NotANumber:
        return Message(notANumber);
    case Margin::State::Zero:
        return Message(zero);
    case Margin::State::OutOfRange:
        return Message(outOfRange);
    }
    return {};
}

Message noBoundaryText() {
    return Message(noBoundary);
}

Message provenReason(const Margin& margin, MarginSide side, const MarginOptions& asked, int digits,
                     QChar separator) {
    if (margin.state != Margin::State::Searched || !margin.complete)
        return {};
    const bool below = side == MarginSide::Below;
    const std::optional<Boundary>& boundary = below ? margin.below : margin.above;
    const Real proven = below ? margin.provenBelow : margin.provenAbove;
    const Real reach = below ? margin.reachBelow : margin.reachAbove;
    // Proven short of the reach: the breaking value lies within it.
    if (boundary && proven < reach)
        return Message(provenToBoundary);
    // A boundary found only in the steps beyond the reach leaves proven equal to reach, so such a
    // side gets a percentage too.
    const Message percent(percentText(proven, digits, separator));
    // The search cuts the reach at the range's end, a tenth of the value or ten times it. For 25
    // on a grid of ones the lower end is 3, so a reach of 1 asked becomes 0.88. The reach asked
    // must be picked by the same movesSliders test as in the search.
    if (reach < (movesSliders(margin.coefficient) ? asked.sliderReach : asked.reach))
        return Message(provenToRangeEnd, {percent});
    return Message(provenTo, {percent});
}

Message mendEffectText(std::size_t designs) {
    // Holds the last two digits, not the tens digit: 112 gives 12, which keeps 111 to 114 out of
    // the forms below.
    const std::size_t tens = designs % 100;
    const std::size_t ones = designs % 10;
    const Message count(QString::number(designs));
    if (designs == 1)
        return Message(mendsOne);
    if (ones == 1 && tens != 11)
        return Message(mendsSingular, {count});
    if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14))
        return Message(mendsFew, {count});
    // Takes 0, 5 to 20 and 111, among others.
    return Message(mendsMany, {count});
}

Message noMendText() {
    return Message(noMend);
}

} // namespace designer
