/*
 * Turns the text of a goal file into a Goal, or into the first error with its line number.
 * parseGoal cuts each line into words and hands them to statement, which checks them and appends
 * to the one Goal being built; two variables kept across lines catch a second body or objective
 * line. A refusal is thrown as a MessageError and caught in parseGoal, which adds the line number.
 * The control table here also fixes the indices by which varied controls are known to the rest of
 * the search.
 */
#include "goal/goal.h"

#include "designer/formdesigner.h"
#include "numbers/message.h"
#include "script/escape.h"
#include "script/reasons.h"
#include "script/scriptdriver.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <memory>

namespace designer {

const std::vector<GoalControl>& goalControls() {
    // The order is part of the contract: Vary::control, settledFrom and the arrays in Bounds all
    // use indices into this list, so moving an entry changes what they mean. An entry marked true
    // must be given FROM and TO in a vary line. The list is built on the first call and lives
    // until the program ends, so the returned reference stays valid.
    static const std::vector<GoalControl> list{
        {"tbBodyMass", false},
        {"tbSpeedCargo", false},
        {"tbReactor", false},
        {"tbAkk", false},
        {"tbRadar", false},
        {"tbKuzov", false},
        {"tbDob", false},
        {"tbZP", false},
        {"tbZPBalance", false},
        {"barrelGunCount", true},
        {"tbGun", false},
        {"tbGunRangeVsETC", false},
        {"tbGunPowerVsRate", false},
        {"barrelRocketCount", true},
        {"tbRocket", false},
        {"tbRocketBalance1", false},
    };
    return list;
}

// A linear search for an exact, case-sensitive match. Bounds::noNegativeBarrels uses the result
// for the two barrel counts as an index without testing for -1, so those names must stay in the
// list.
int goalControlIndex(QStringView name) {
    const std::vector<GoalControl>& list = goalControls();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (name == QLatin1StringView(list[i].name))
            return static_cast<int>(i);
    return -1;
}

namespace {

// Why a goal file can't be used: the driver prints the English, the goal dialog shows the
// window's language (translation context GoalErrors). The user's words are quoted. A slider,
// a field, a position or a body type that is not one is refused with the script's own
// reason (script/reasons.h), which a design's lines give for the same word.
namespace why {
constexpr MessageCode secondBody{
    "GoalErrors", QT_TRANSLATE_NOOP("GoalErrors", "вторая строка body"), "a second body line"};
constexpr MessageCode bodyUsage{
    "GoalErrors",
    QT_TRANSLATE_NOOP("GoalErrors", "строке body нужен хотя бы один номер типа кузова"),
    "body needs one or more body type indices"};
constexpr MessageCode bodyTwice{"GoalErrors",
                                QT_TRANSLATE_NOOP("GoalErrors", "тип кузова %1 указан дважды"),
                                "body type %1 given twice"};
constexpr MessageCode varyName{"GoalErrors",
                               QT_TRANSLATE_NOOP("GoalErrors", "строке vary нужно имя ползунка"),
                               "vary needs a slider name"};
constexpr MessageCode variedAlready{"GoalErrors",
                                    QT_TRANSLATE_NOOP("GoalErrors", "%1 уже меняется в строке %2"),
                                    "%1 is varied already on line %2"};
constexpr MessageCode varyRange{"GoalErrors",
                                QT_TRANSLATE_NOOP("GoalErrors", "строке vary %1 нужны FROM и TO"),
                                "vary %1 needs FROM and TO"};
constexpr MessageCode varyUsage{
    "GoalErrors",
    QT_TRANSLATE_NOOP("GoalErrors", "строке vary нужно имя ползунка или имя ползунка, FROM и TO"),
    "vary takes a slider name, or a slider name, FROM and TO"};
constexpr MessageCode fromAboveTo{"GoalErrors",
                                  QT_TRANSLATE_NOOP("GoalErrors", "FROM %1 больше TO %2"),
                                  "FROM %1 is above TO %2"};
// The limit is written out in both texts and again in the check in statement; all three have to
// change together.
constexpr MessageCode manyCounts{
    "GoalErrors", QT_TRANSLATE_NOOP("GoalErrors", "больше 100000 значений числа стволов"),
    "more than 100000 barrel counts"};
constexpr MessageCode secondObjective{
    "GoalErrors", QT_TRANSLATE_NOOP("GoalErrors", "вторая цель (цель уже есть в строке %1)"),
    "a second objective (line %1 has one)"};
// %1 is the command itself, minimise or maximise, since both share this reason.
constexpr MessageCode objectiveUsage{
    "GoalErrors", QT_TRANSLATE_NOOP("GoalErrors", "строке %1 нужно одно имя поля"),
    "%1 needs one field name"};
constexpr MessageCode paretoUsage{
    "GoalErrors",
    QT_TRANSLATE_NOOP("GoalErrors", "строке pareto нужны max|min FIELD max|min FIELD"),
    "pareto needs max|min FIELD max|min FIELD"};
constexpr MessageCode paretoSense{
    "GoalErrors", QT_TRANSLATE_NOOP("GoalErrors", "строке pareto нужно max или min, а не %1"),
    "pareto takes max or min, not %1"};
constexpr MessageCode paretoSame{
    "GoalErrors", QT_TRANSLATE_NOOP("GoalErrors", "строке pareto нужны два разных поля"),
    "pareto needs two different fields"};
constexpr MessageCode unknownStatement{
    "GoalErrors", QT_TRANSLATE_NOOP("GoalErrors", "неизвестная строка %1"), "unknown statement %1"};
constexpr MessageCode noObjective{
    "GoalErrors", QT_TRANSLATE_NOOP("GoalErrors", "нет строки minimise, maximise или pareto"),
    "no minimise, maximise or pareto line"};
} // namespace why

// Stops the reading of the goal file at this line.
[[noreturn]] void refuse(const MessageCode& code, std::vector<Message> arguments = {}) {
    // The exception carries only the reason; parseGoal knows the line and adds it.
    throw MessageError(Message(code, std::move(arguments)));
}

// A whole number in plain decimal that fits 32 bits, as slider positions and barrel
// counts do; nullopt otherwise.
std::optional<qlonglong> position(const QString& text) {
    const std::optional<qlonglong> value = wholeNumber(text);
    // Values outside 32 bits are turned down like words that are no number, so callers can narrow
    // or subtract the result without overflow.
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return value;
}

// Used where a word of the user's goes into a reason in quotes; numbers and the command word are
// passed as they are.
Message q(const QString& text) {
    return quotedWord(text);
}

// Reads one statement into the goal; throws MessageError with the reason it can't be used.
void statement(const QStringList& words, Goal& goal, bool& bodySeen,
               std::optional<long>& objectiveLine, long line) {
    // Safe because parseGoal skips lines without words.
    const QString& command = words[0];
    // The words after the command: "vary tbGun 0 10" gives 3.
    const qsizetype count = words.size() - 1;
    if (command == u"body") {
        if (bodySeen)
            refuse(why::secondBody);
        bodySeen = true;
        if (count == 0)
            refuse(why::bodyUsage);
        for (qsizetype i = 1; i < words.size(); ++i) {
            const auto index = position(words[i]);
            // Checked before the cast to int below, so a stored body type is in
            // 0..bodyTypeCount-1.
            if (!index || *index < 0 || *index >= bodyTypeCount)
                refuse(reasons::badBodyType, {q(words[i])});
            if (std::find(goal.bodies.begin(), goal.bodies.end(), *index) != goal.bodies.end())
                refuse(why::bodyTwice, {QString::number(*index)});
            goal.bodies.push_back(static_cast<int>(*index));
        }
        return;
    }
    if (command == u"vary") {
        if (count == 0)
            refuse(why::varyName);
        const int control = goalControlIndex(words[1]);
        if (control < 0)
            refuse(reasons::unknownSlider, {q(words[1])});
        for (const Vary& earlier : goal.varies)
            if (earlier.control == control)
                refuse(why::variedAlready, {q(words[1]), QString::number(earlier.line)});
        const bool typed = goalControls()[control].typed;
        // A bare "vary barrelGunCount" ends here, while a bare slider name is accepted and leaves
        // from and to unset.
        if (typed && count != 3)
            refuse(why::varyRange, {words[1]});
        if (count != 1 && count != 3)
            refuse(why::varyUsage);
        Vary vary{control, std::nullopt, std::nullopt, line};
        if (count == 3) {
            vary.from = position(words[2]);
            if (!vary.from)
                refuse(reasons::badPosition, {q(words[2])});
            vary.to = position(words[3]);
            if (!vary.to)
                refuse(reasons::badPosition, {q(words[3])});
            // Equal ends are allowed and leave one position. For a barrel count the difference is
            // tested below: 1 to 100000 differs by 99999 and passes, 0 to 100000 is refused.
            if (*vary.from > *vary.to)
                refuse(why::fromAboveTo, {QString::number(*vary.from), QString::number(*vary.to)});
            // A barrel count has no range of its own to clamp into; as many counts as an
            // erase has presses is plenty, and a typo beyond would keep the search busy.
            if (typed && *vary.to - *vary.from >= 100000)
                refuse(why::manyCounts);
        }
        goal.varies.push_back(vary);
        return;
    }
    if (command == u"require") {
        // The command word is dropped, so a bare "require" passes an empty list. Nothing here
        // stops several requirements from naming the same field; they are kept in file order.
        goal.requirements.push_back(parseRequirement(words.mid(1), line));
        return;
    }
    const bool single = command == u"minimise" || command == u"maximise";
    if (single || command == u"pareto") {
        // minimise, maximise and pareto share this one variable, so any two of them in a file
        // clash. It also means goal.objectives is still empty below.
        if (objectiveLine)
            refuse(why::secondObjective, {QString::number(*objectiveLine)});
        objectiveLine = line;
        if (single) {
            if (count != 1)
                refuse(why::objectiveUsage, {command});
            if (!isDumpField(words[1]))
                refuse(reasons::unknownField, {q(words[1])});
            goal.objectives.push_back({words[1], command == u"maximise"});
            return;
        }
        if (count != 4)
            refuse(why::paretoUsage);
        // The first pass reads words 1 and 2, the second words 3 and 4.
        for (int i = 0; i < 2; ++i) {
            const QString& sense = words[1 + 2 * i];
            const QString& field = words[2 + 2 * i];
            if (sense != u"max" && sense != u"min")
                refuse(why::paretoSense, {q(sense)});
            if (!isDumpField(field))
                refuse(reasons::unknownField, {q(field)});
            goal.objectives.push_back({field, sense == u"max"});
        }
        // Both entries exist by now, as the loop either appended two or threw.
        if (goal.objectives[0].field == goal.objectives[1].field)
            refuse(why::paretoSame);
        return;
    }
    // Commands are compared with case, so "Body" ends up here too.
    refuse(why::unknownStatement, {q(command)});
}

} // namespace

ParsedGoal parseGoal(const QString& text) {
    Goal goal;
    bool bodySeen = false;
    std::optional<long> objectiveLine;
    // Split as a design's lines are, a byte-order mark at the start dropped.
    QStringList lines = scriptLines(text);
    // A final line end does not start another line.
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // The cut is made at the first "#" wherever it stands, even inside a word: "vary tbGun#x"
        // reads as "vary tbGun".
        const qsizetype comment = line.indexOf(u'#');
        if (comment >= 0)
            line.truncate(comment);
        static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
        const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        // Blank and comment lines are counted too, so the number matches the line in the user's
        // file.
        const long number = static_cast<long>(i + 1);
        try {
            statement(words, goal, bodySeen, objectiveLine, number);
        } catch (const MessageError& e) {
            // The first refusal ends the reading, and the partly filled goal is dropped.
            return {std::nullopt, GoalError{number, e.message()}};
        }
    }
    // No single line is at fault here, so the last one is reported.
    if (!objectiveLine)
        return {std::nullopt,
                GoalError{static_cast<long>(lines.size()), Message(why::noObjective)}};
    return {std::move(goal), std::nullopt};
}

} // namespace designer
