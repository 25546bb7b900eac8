// Fuzzes the user's actions over the whole designer: the input decodes into edits of any
// field with any text, typing, erasing, slider moves, body-type picks and closes. After
// every action the designer must hold its invariants:
// - every slider keeps Min <= Position <= Max;
// - handlers nest no deeper than nestingBound (see below);
// - bodyMaxCargo shows maxCargo, and a budget check that fitted wrote a total mass that is
//   the hull mass plus an allocation within maxCargo;
// - after an action without an error, in a design that has had none: each module slider's
//   maximum is a non-negative maxCargo, enerTotal is the sum of the flow fields, and the
//   hull-mass text shows the hull-mass slider;
// - after an action with an error, the user may put back what the action changed (the
//   field's previous text, the previous body type, the sliders' previous positions); the
//   invariants hold throughout, and when the next action runs without an error, all the
//   relations above hold again.
#include "designer/formdesigner.h"
#include "support/recorder.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>

using namespace designer;
using designer::testing::Recorder;

namespace {

// The deepest nesting of change handlers that any action may reach. The longest chain the
// handlers can build: a hull-mass edit (1) writes the hull-mass slider (2), whose handler
// writes the hull-mass text (3), whose handler moves the slider again (4) and runs the split
// (the split moves itself once more through its speed cap, 5); a split sets each module
// slider's maximum, and a clamped module slider (6) runs its budget check, which moves the
// slider back by the excess (7); each write of a coefficient text and each module run adds
// at most one more level. Twenty leaves room for every such combination while any cascade
// that feeds itself runs past it at once.
constexpr int nestingBound = 20;

// Texts at the edges of what the fields read, written with a decimal comma.
const char* const edgeTexts[] = {
    "",
    "0",
    "-0",
    "-",
    "+",
    ",",
    "1e",
    "1E4932",
    "1,18973149535723E4932",
    "-1,18973149535723E4932",
    "1E-4950",
    "3,36210314311209E-4932",
    "1e4999",
    "1e-4999",
    "1e5000",
    "2147483647",
    "-2147483648",
    "2147483648",
    "-2147483649",
    "$7FFFFFFF",
    "$80000000",
    "$FFFFFFFF",
    "0x10",
    "999999999999999",
    "1E15",
    "9223372036854775807",
    "9223372036854775808",
    "-9,3E18",
    "1E308",
    "1,8E308",
    "-1,8E308",
    "4,9E-324",
    "2,2250738585072E-308",
    " 5",
    "5 ",
    "1 000",
    "NAN",
    "INF",
    "\t1",
    "1\r",
    "1\n2",
    "\xd0\xb0",
    "\xef\xbc\x91",
    "\xf0\x9f\x98\x80",
    "\xff\xfe",
    "0,5",
    "0.5",
    "1e-5",
    "1000",
    "100000",
    "1000000000",
    "-1000000000",
    "5E9",
    "65536",
    "46341",
    "-1",
    "-0,1",
    "0,05",
};

[[noreturn]] void fault(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "actions fuzzer: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

// With UD_FUZZ_TRACE set, each action is shown, to read what an input does.
void trace(const QString& line) {
    static const bool on = qEnvironmentVariableIsSet("UD_FUZZ_TRACE");
    if (on)
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

QString settingsFolder() {
    static QTemporaryDir dir;
    return dir.path();
}

class Harness : public Recorder, public ControlObserver {
public:
    explicit Harness(QChar separator) {
        path_ = settingsFolder() + QStringLiteral("/world.ini");
        QFile::remove(path_);
        form_ = std::make_unique<TFormDesigner>(*this, *this, separator);
        form_->setSettingsPath(path_);
        form_->setObserver(this);
        form_->create();
        if (!errors.isEmpty())
            fault("start-up with the built-in values showed an error", errors.front());
    }

    // A budget check that fitted writes the total mass last, from the allocation it checked;
    // nothing has moved since.
    void textChanged(const TextField& field) override {
        if (&field != &form_->massTotal || userWritesTotal_)
            return;
        const TFormDesigner& f = *form_;
        const std::int64_t allocation =
            std::int64_t{readInt(f.barrelGunCount.text())} * f.tbGun.position() +
            f.tbReactor.position() + f.tbAkk.position() + f.tbRadar.position() +
            f.tbKuzov.position() + f.tbDob.position() + f.tbZP.position() +
            std::int64_t{readInt(f.barrelRocketCount.text())} * f.tbRocket.position();
        if (allocation > f.maxCargo)
            fault("a fitted budget check allocated more than maxCargo");
        const std::int64_t total = std::int64_t{readInt(f.massBody.text())} + allocation;
        if (field.text() != QString::number(total))
            fault("total mass is not the hull mass plus the allocation", field.text());
    }

    void run(FuzzedDataProvider& in);

private:
    QString makeText(FuzzedDataProvider& in, const TextField& field, bool extend = true);
    void edit(TextField& field, const QString& text);
    void checkInvariants();
    void checkRelations();

    void slide(Slider& slider, int position);
    void select(int index);

    QString path_;
    std::unique_ptr<TFormDesigner> form_;
    bool userWritesTotal_ = false;
    // No error has been shown since start-up: the relations must hold.
    bool trusted_ = true;
};

void Harness::slide(Slider& slider, int position) {
    trace(QStringLiteral("slide %1 %2").arg(QLatin1StringView(slider.name())).arg(position));
    form_->userSlide(slider, position);
}

void Harness::select(int index) {
    trace(QStringLiteral("select %1").arg(index));
    form_->userSelectBody(index);
}

void Harness::edit(TextField& field, const QString& text) {
    trace(QStringLiteral("edit %1 '%2'").arg(QLatin1StringView(field.name()), text.left(80)));
    userWritesTotal_ = &field == &form_->massTotal;
    form_->userEdit(field, text);
    userWritesTotal_ = false;
}

QString Harness::makeText(FuzzedDataProvider& in, const TextField& field, bool extend) {
    const QChar separator = form_->decimalSeparator();
    switch (in.ConsumeIntegralInRange(0, extend ? 7 : 6)) {
    case 0: { // any bytes: non-ASCII, control characters, invalid UTF-8
        const std::string bytes = in.ConsumeRandomLengthString(64);
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    case 1: {
        QString text = QString::fromUtf8(
            edgeTexts[in.ConsumeIntegralInRange<std::size_t>(0, std::size(edgeTexts) - 1)]);
        if (in.ConsumeBool())
            text.replace(u',', separator);
        return text;
    }
    case 2:
        return QString::number(in.ConsumeIntegral<std::int32_t>());
    case 3: {
        // Any finite 80-bit value, by its text.
        unsigned char raw[sizeof(Real)] = {};
        const std::vector<std::uint8_t> bytes = in.ConsumeBytes<std::uint8_t>(10);
        if (!bytes.empty())
            std::memcpy(raw, bytes.data(), bytes.size());
        if ((raw[9] & 0x7f) != 0 || raw[8] != 0)
            raw[7] |= 0x80; // the explicit integer bit of a normal value
        Real x;
        std::memcpy(&x, raw, sizeof x);
        return std::isfinite(x) ? realText(x, separator) : QStringLiteral("1");
    }
    case 4:
        return realText(in.ConsumeFloatingPoint<double>(), separator);
    case 5:
        return QString::number(in.ConsumeIntegralInRange(-1000, 5000));
    case 6: { // a long text of one repeated character
        const char c = static_cast<char>(in.ConsumeIntegralInRange(0x20, 0x7e));
        return QString(in.ConsumeIntegralInRange(100, 5000), QChar(c));
    }
    default: // the field's text with more after it (once: repeating it grew the texts
             // quadratically and timed the fuzzer out on its own string building)
        return field.text() + makeText(in, field, false);
    }
}

void Harness::checkInvariants() {
    const TFormDesigner& f = *form_;
    for (const Slider* slider : f.sliders()) {
        if (!(slider->min() <= slider->position() && slider->position() <= slider->max()))
            fault("slider out of its range:", QString::fromLatin1(slider->name()));
    }
    if (f.deepestNesting() > nestingBound)
        fault("handlers nested too deep:", QString::number(f.deepestNesting()));
    // With UD_FUZZ_NESTING set, each new deepest nesting is shown.
    static const bool showNesting = qEnvironmentVariableIsSet("UD_FUZZ_NESTING");
    static int deepestSeen = 0;
    if (showNesting && f.deepestNesting() > deepestSeen) {
        deepestSeen = f.deepestNesting();
        std::fprintf(stderr, "deepest nesting %d\n", deepestSeen);
    }
    if (f.bodyMaxCargo.text() != QString::number(f.maxCargo))
        fault("bodyMaxCargo does not show maxCargo", f.bodyMaxCargo.text());
}

void Harness::checkRelations() {
    const TFormDesigner& f = *form_;
    if (f.maxCargo >= 0) {
        for (const Slider* module : {&f.tbReactor, &f.tbAkk, &f.tbRadar, &f.tbDob, &f.tbKuzov,
                                     &f.tbZP, &f.tbGun, &f.tbRocket}) {
            if (module->max() != f.maxCargo)
                fault("module slider maximum is not maxCargo:",
                      QString::fromLatin1(module->name()));
        }
    }
    // The balance as calcEnergy sums it.
    const QChar sep = f.decimalSeparator();
    Real sum = readReal(f.enerBody.text(), sep);
    for (const TextField* flow : {&f.enerCargo, &f.enerReactor, &f.enerRadar, &f.enerKuzov,
                                  &f.enerDob, &f.enerZP, &f.enerGunAll, &f.enerRocketAll})
        sum = add(sum, readReal(flow->text(), sep));
    const double total = toDouble(sum);
    if (f.enerTotal.text() != realText(total, sep))
        fault("enerTotal is not the sum of the flows", f.enerTotal.text());
    if ((f.enerTotal.color() == Color::clRed) != (total < 0))
        fault("enerTotal colour does not follow its sign");
    if (f.massBody.text() != QString::number(f.tbBodyMass.position()))
        fault("massBody does not show the hull-mass slider", f.massBody.text());
}

void Harness::run(FuzzedDataProvider& in) {
    TFormDesigner& f = *form_;
    std::vector<TextField*> inputs;
    for (TextField* field : f.textFields()) {
        if (field->enabled())
            inputs.push_back(field);
    }

    for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
        errors.clear();
        // What the action changes, to put it back after an error.
        TextField* edited = nullptr;
        QString previousText;
        Slider* moved = nullptr;
        int previousPosition = 0;
        int previousBody = f.BodyType();
        std::vector<int> previousPositions;
        for (const Slider* slider : f.sliders())
            previousPositions.push_back(slider->position());

        const int op = in.ConsumeIntegralInRange(0, 15);
        if (op <= 10) {
            edited = inputs[in.ConsumeIntegralInRange<std::size_t>(0, inputs.size() - 1)];
            previousText = edited->text();
        }
        if (op <= 5) {
            edit(*edited, makeText(in, *edited));
        } else if (op <= 8) {
            // Typing, one change a character, surrogate pairs kept together.
            const QString chars = makeText(in, *edited).left(16);
            for (qsizetype i = 0; i < chars.size();) {
                const qsizetype n = chars[i].isHighSurrogate() && i + 1 < chars.size() ? 2 : 1;
                edit(*edited, edited->text() + chars.mid(i, n));
                i += n;
            }
        } else if (op <= 10) {
            for (int n = in.ConsumeIntegralInRange(1, 8); n > 0 && !edited->text().isEmpty(); --n) {
                QString text = edited->text();
                text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1);
                edit(*edited, text);
            }
        } else if (op <= 13) {
            moved = f.sliders()[in.ConsumeIntegralInRange<std::size_t>(0, f.sliders().size() - 1)];
            previousPosition = moved->position();
            int position = 0;
            switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0:
                position = in.ConsumeIntegral<int>();
                break;
            case 1:
                position = in.ConsumeIntegralInRange(moved->min(), moved->max());
                break;
            case 2:
                position = in.ConsumeBool() ? moved->min() : moved->max();
                break;
            default:
                position = moved->position() + in.ConsumeIntegralInRange(-3, 3);
            }
            trace(
                QStringLiteral("slide %1 %2").arg(QLatin1StringView(moved->name())).arg(position));
            slide(*moved, position);
        } else if (op == 14) {
            const int index = in.ConsumeIntegralInRange(-1, bodyTypeCount);
            select(index);
        } else {
            answer = in.ConsumeBool();
            trace(QStringLiteral("close %1").arg(answer ? u"yes" : u"no"));
            if (f.userClose())
                return; // the window has gone
            if (errors.isEmpty())
                fault("a close that failed showed no error");
            checkInvariants();
            continue; // a failed save changes nothing in the window
        }
        checkInvariants();
        if (!errors.isEmpty())
            trace(QStringLiteral("  errors: ") + errors.join(u" | "));

        if (errors.isEmpty()) {
            if (trusted_)
                checkRelations();
            continue;
        }
        // Either go on from the state the error left, or put back what the action changed.
        if (!in.ConsumeBool()) {
            trusted_ = false;
            continue;
        }
        // Putting back may itself show an error once more (a balance computed from an output
        // that the same run rewrites a moment later).
        trace(QStringLiteral("  put back"));
        if (edited)
            edit(*edited, previousText);
        if (moved)
            slide(*moved, previousPosition);
        select(previousBody);
        // The sliders that the failed cascade moved (a hull-mass range that a huge maximum
        // speed stretched keeps its stretched end when the speed is put back).
        for (std::size_t i = 0; i < f.sliders().size(); ++i) {
            if (f.sliders()[i]->position() != previousPositions[i])
                slide(*f.sliders()[i], previousPositions[i]);
        }
        checkInvariants();
        errors.clear();
        // The next action: the hull recomputed from the slider where it stands.
        slide(f.tbBodyMass, f.tbBodyMass.position());
        checkInvariants();
        if (!trusted_)
            continue;
        // That action can still fail for a reason older than the failed one: the hull-mass
        // range follows a new maximum speed lazily (a minimum above the maximum is ignored
        // until the next run), so a put-back can leave the slider at a bound an earlier
        // change set. Such a design is checked no further.
        if (errors.isEmpty())
            checkRelations();
        else
            trusted_ = false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    Harness harness(in.ConsumeBool() ? QChar(u',') : QChar(u'.'));
    harness.run(in);
    return 0;
}
