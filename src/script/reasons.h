// The reasons a line of a script or a design can't be understood: the driver prints them in
// its English, the window shows them in its language (translation context ScriptReasons).
// The driver quotes the user's words, so that no reason reads as the end of another.
#pragma once

#include "numbers/message.h"

#include <QCoreApplication>

namespace designer::reasons {

// The strings are the translation context, the Russian source text and the driver's English.
// QT_TRANSLATE_NOOP only marks its text for Qt's lupdate and yields it unchanged, so the context
// is written twice and both must agree. Changing the Russian text detaches its translations until
// they are updated. %1 has to stand in both languages.
inline constexpr MessageCode unknownCommand{
    "ScriptReasons", QT_TRANSLATE_NOOP("ScriptReasons", "неизвестная команда %1"),
    "unknown command %1"};
inline constexpr MessageCode windowClosed{"ScriptReasons",
                                          QT_TRANSLATE_NOOP("ScriptReasons", "окно уже закрыто"),
                                          "the window has closed"};
// Kept apart from windowClosed: here the command itself is refused in a design, there the window
// is already gone.
inline constexpr MessageCode designCloses{
    "ScriptReasons", QT_TRANSLATE_NOOP("ScriptReasons", "проект не может закрывать окно"),
    "a design does not close the window"};
inline constexpr MessageCode needsField{
    "ScriptReasons", QT_TRANSLATE_NOOP("ScriptReasons", "команде %1 нужно имя поля"),
    "%1 needs a field name"};
inline constexpr MessageCode unknownField{
    "ScriptReasons", QT_TRANSLATE_NOOP("ScriptReasons", "неизвестное поле %1"), "unknown field %1"};
// The name exists, unlike in unknownField, but belongs to a result, so the user learns that the
// spelling is not at fault.
inline constexpr MessageCode outputField{"ScriptReasons",
                                         QT_TRANSLATE_NOOP("ScriptReasons", "%1 — поле результата"),
                                         "%1 is an output field"};
inline constexpr MessageCode dumpArguments{
    "ScriptReasons", QT_TRANSLATE_NOOP("ScriptReasons", "у команды dump нет аргументов"),
    "dump takes no arguments"};
inline constexpr MessageCode badCount{
    "ScriptReasons", QT_TRANSLATE_NOOP("ScriptReasons", "неверное число нажатий %1"),
    "bad count %1"};
// %1 is the limit here, not the user's words as in badCount, so the text stays true if the limit
// changes.
inline constexpr MessageCode manyPresses{"ScriptReasons",
                                         QT_TRANSLATE_NOOP("ScriptReasons", "больше %1 нажатий"),
                                         "more than %1 presses"};
inline constexpr MessageCode slideUsage{
    "ScriptReasons",
    QT_TRANSLATE_NOOP("ScriptReasons", "команде slide нужны имя ползунка и положение"),
    "slide needs a slider name and a position"};
inline constexpr MessageCode unknownSlider{
    "ScriptReasons", QT_TRANSLATE_NOOP("ScriptReasons", "неизвестный ползунок %1"),
    "unknown slider %1"};
inline constexpr MessageCode badPosition{
    "ScriptReasons", QT_TRANSLATE_NOOP("ScriptReasons", "неверное положение %1"),
    "bad position %1"};
inline constexpr MessageCode badBodyType{
    "ScriptReasons", QT_TRANSLATE_NOOP("ScriptReasons", "неверный тип кузова %1"),
    "bad body type %1"};
inline constexpr MessageCode closeUsage{
    "ScriptReasons", QT_TRANSLATE_NOOP("ScriptReasons", "команде close нужно yes или no"),
    "close takes yes or no"};
// FROM, TO and STEP stay in Latin letters in the Russian text too, so that both languages name the
// same arguments.
inline constexpr MessageCode sweepUsage{
    "ScriptReasons",
    QT_TRANSLATE_NOOP("ScriptReasons", "команде sweep нужны имя ползунка, FROM, TO и STEP"),
    "sweep needs a slider name, FROM, TO and STEP"};
// requirement.cpp has the same wording under the context GoalErrors; the two are translated
// separately, so a change to one does not reach the other.
inline constexpr MessageCode badNumber{
    "ScriptReasons", QT_TRANSLATE_NOOP("ScriptReasons", "неверное число %1"), "bad number %1"};
// A step of 0 has no direction and would never get from one end of a range to the other, so it has
// its own reason beside stepAway.
inline constexpr MessageCode zeroStep{"ScriptReasons",
                                      QT_TRANSLATE_NOOP("ScriptReasons", "шаг не может быть 0"),
                                      "the step must not be 0"};
// The order of the arguments matters: the step comes first, then the value it moves away from.
// With -1 and 20 it reads "step -1 leads away from 20". A translation may swap the places but must
// keep both numbers.
inline constexpr MessageCode stepAway{"ScriptReasons",
                                      QT_TRANSLATE_NOOP("ScriptReasons", "шаг %1 уводит от %2"),
                                      "step %1 leads away from %2"};
inline constexpr MessageCode manyPositions{
    "ScriptReasons", QT_TRANSLATE_NOOP("ScriptReasons", "больше %1 положений"),
    "more than %1 positions"};

} // namespace designer::reasons
