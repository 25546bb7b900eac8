#include "armywindow/armyevaluator.h"

#include "script/design.h"

#include <QCoreApplication>
#include <memory>
#include <optional>

namespace designer {

namespace {

// The error box of the designer nobody sees keeps the messages of a replay; its close
// question is never asked, as a design never closes the window.
class Recorder : public ErrorReporter, public CloseConfirmation {
public:
    void showError(const QString& text) override { errors << text; }
    bool askSave() override { return false; }

    QStringList errors;
};

// The position each slider's last slide line asks for, in the order of form.sliders().
std::vector<std::optional<qlonglong>> askedPositions(const TFormDesigner& form,
                                                     const QString& text) {
    const std::vector<Slider*>& sliders = form.sliders();
    std::vector<std::optional<qlonglong>> asked(sliders.size());
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.startsWith(QStringLiteral("slide ")))
            continue;
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        bool number = false;
        const qlonglong position = words.value(2).toLongLong(&number);
        if (!number)
            continue;
        for (std::size_t i = 0; i < sliders.size(); ++i)
            if (words.value(1) == QLatin1StringView(sliders[i]->name()))
                asked[i] = position;
    }
    return asked;
}

} // namespace

ArmyStart armyStartUnder(const TFormDesigner::Snapshot& window, QChar separator) {
    Recorder recorder;
    TFormDesigner held(recorder, recorder, separator);
    held.restore(window);
    std::optional<TFormDesigner::Snapshot> start = startupUnder(held);
    // Without a start-up under the window's coefficients the built-in world stands in; the
    // values then differ from world.ini wherever that differs from the built-in one.
    if (!start) {
        TFormDesigner builtIn(recorder, recorder, separator);
        builtIn.setSettingsPath(QString());
        builtIn.create();
        start = builtIn.snapshot();
    }
    return {std::move(*start), separator};
}

std::vector<ArmyOutcome> evaluateArmy(const ArmyStart& start, const QStringList& texts,
                                      const std::function<bool()>& stale) {
    std::vector<ArmyOutcome> outcomes;
    outcomes.reserve(static_cast<std::size_t>(texts.size()));
    Recorder recorder;
    TFormDesigner scratch(recorder, recorder, start.separator);
    for (const QString& text : texts) {
        if (stale && stale())
            break;
        recorder.errors.clear();
        scratch.restore(start.snapshot);
        runDesign(scratch, text);
        ArmyOutcome outcome;
        outcome.characteristics = characteristics(scratch);
        outcome.problems = recorder.errors;
        const std::vector<std::optional<qlonglong>> asked = askedPositions(scratch, text);
        const std::vector<Slider*>& sliders = scratch.sliders();
        for (std::size_t i = 0; i < sliders.size(); ++i) {
            const int position = sliders[i]->position();
            if (asked[i] && *asked[i] != position)
                outcome.problems << QCoreApplication::translate("ArmyWindow",
                                                                "%1: строка просит %2, стоит %3")
                                        .arg(controlName(sliders[i]->name()),
                                             QString::number(*asked[i]), QString::number(position));
        }
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

} // namespace designer
