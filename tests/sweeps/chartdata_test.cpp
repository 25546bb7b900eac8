// The charts' data: every point is what the window shows after the user's slide to that
// position, checked against the scripted driver's dump after exactly that slide.
#include "script/scriptdriver.h"
#include "support/fixture.h"
#include "sweeps/chartdata.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

namespace designer {
namespace {

struct Design {
    const char* name;
    const char* script;
};

// Several body types; split positions where the speed cap moves the split back; a gun
// with an emptied range coefficient, so that every position where the payload capacity
// falls below the gun's mass pulls the gun down and raises an error.
const Design designs[] = {
    {"WheelCappedSplit", "slide tbBodyMass 150\nslide tbReactor 10\nedit barrelGunCount 2\n"
                         "slide tbGun 5\n"},
    {"Walker4RoundedShareAboveCap", "select 2\nslide tbBodyMass 300\n"},
    {"TrackWithModules", "select 4\nslide tbBodyMass 700\nslide tbZP 20\nslide tbRocket 10\n"
                         "edit koeffBuildRate 0,5\nslide tbSpeedCargo 300\n"},
    {"HelicopterGunWithoutRange", "select 6\nslide tbGun 80\nedit koeffGunRange \n"},
};

class ScriptedDesign {
public:
    explicit ScriptedDesign(const QString& settingsPath) {
        ScriptDriver::Options options;
        options.settingsPath = settingsPath;
        options.separator = u',';
        driver_ = std::make_unique<ScriptDriver>(options);
    }
    void run(const QString& script) {
        std::ostringstream out;
        for (const QString& line : script.split(u'\n'))
            ASSERT_EQ(driver_->runLine(line, out).english(), QString()) << line.toStdString();
    }
    QJsonObject dump() { return QJsonDocument::fromJson(driver_->dump().toUtf8()).object(); }
    TFormDesigner& form() { return driver_->form(); }

private:
    std::unique_ptr<ScriptDriver> driver_;
};

QString field(const QJsonObject& dump, const char* name) {
    return dump[u"fields"].toObject()[QLatin1StringView(name)].toString();
}
int position(const QJsonObject& dump, const char* slider) {
    return dump[u"sliders"].toObject()[QLatin1StringView(slider)].toObject()[u"position"].toInt();
}

class ChartData : public ::testing::TestWithParam<Design> {
protected:
    QString settingsPath() const { return dir.path() + QStringLiteral("/world.ini"); }

    // Each position of the sweep against a fresh run of the design followed by the slide.
    void expectSweepEqualsSlides(const Sweep& sweep, const char* slider, int current) {
        const std::vector<int> positions = samplePositions(sweep.min, sweep.max, current, 15);
        ASSERT_EQ(sweep.points.size() + static_cast<std::size_t>(sweep.failed), positions.size());
        auto point = sweep.points.begin();
        for (const int p : positions) {
            SCOPED_TRACE(std::string(slider) + " at " + std::to_string(p));
            ScriptedDesign replay(settingsPath());
            replay.run(QString::fromUtf8(GetParam().script));
            replay.dump(); // the design's own errors are not the slide's
            replay.run(QStringLiteral("slide %1 %2").arg(QLatin1StringView(slider)).arg(p));
            const QJsonObject dump = replay.dump();
            const bool failed = !dump[u"errors"].toArray().isEmpty();
            if (point == sweep.points.end() || point->position != p) {
                EXPECT_TRUE(failed) << "a point without errors is missing";
                continue;
            }
            EXPECT_FALSE(failed) << "a point with errors is drawn";
            EXPECT_EQ(point->speed.text, field(dump, "bodyMaxVelocity"));
            EXPECT_EQ(point->payload.text, field(dump, "bodyMaxCargo"));
            EXPECT_EQ(point->speed.value, static_cast<double>(readReal(point->speed.text, u',')));
            EXPECT_EQ(point->payload.value, readInt(point->payload.text));
            EXPECT_EQ(point->hullMass, position(dump, "tbBodyMass"));
            EXPECT_EQ(point->split, position(dump, "tbSpeedCargo"));
            EXPECT_EQ(point->cap.value, replay.form().speedCap());
            ++point;
        }
    }

    QTemporaryDir dir;
};

TEST_P(ChartData, EveryPointIsTheDumpAfterTheSlide) {
    ScriptedDesign live(settingsPath());
    live.run(QString::fromUtf8(GetParam().script));
    ChartCalculator calculator;
    const designer::ChartData data = calculator.compute(live.form(), 15);

    expectSweepEqualsSlides(data.split, "tbSpeedCargo", live.form().tbSpeedCargo.position());
    expectSweepEqualsSlides(data.hull, "tbBodyMass", live.form().tbBodyMass.position());
    EXPECT_EQ(data.split.min, 0);
    EXPECT_EQ(data.split.max, 1000);
    EXPECT_EQ(data.hull.min, live.form().tbBodyMass.min());
    EXPECT_EQ(data.hull.max, live.form().tbBodyMass.max());
    // The marks are what the window shows now.
    ASSERT_TRUE(data.split.current);
    EXPECT_EQ(data.split.current->position, live.form().tbSpeedCargo.position());
    EXPECT_EQ(data.split.current->speed.text, live.form().bodyMaxVelocity.text());
    EXPECT_EQ(data.split.current->payload.text, live.form().bodyMaxCargo.text());
    ASSERT_TRUE(data.hull.current);
    EXPECT_EQ(data.hull.current->position, live.form().tbBodyMass.position());
}

INSTANTIATE_TEST_SUITE_P(Designs, ChartData, ::testing::ValuesIn(designs),
                         [](const auto& row) { return std::string(row.param.name); });

// The sample holds the cases the charts exist for: the cap moving the split back, and
// points left out for their errors beside points drawn.
TEST(ChartSamples, CoverTheSpeedCapAndErrors) {
    QTemporaryDir dir;
    ChartCalculator calculator;
    ScriptedDesign wheel(dir.path() + QStringLiteral("/world.ini"));
    wheel.run(QString::fromUtf8(designs[0].script));
    const Sweep split = calculator.sweep(wheel.form(), u"tbSpeedCargo", 15);
    EXPECT_EQ(split.failed, 0);
    int movedBack = 0;
    for (const ChartPoint& p : split.points)
        movedBack += p.split < p.position;
    EXPECT_GT(movedBack, 0);

    ScriptedDesign gun(dir.path() + QStringLiteral("/world.ini"));
    gun.run(QString::fromUtf8(designs[3].script));
    for (const char* slider : {"tbSpeedCargo", "tbBodyMass"}) {
        const Sweep sweep = calculator.sweep(gun.form(), QLatin1StringView(slider), 15);
        EXPECT_GT(sweep.failed, 0) << slider;
        EXPECT_FALSE(sweep.points.empty()) << slider;
        EXPECT_EQ(sweep.firstError, QStringLiteral("'' is not a valid floating point value."));
    }
}

// The wheeled defaults at a hull of 150: the cap is 2,5 m/s; the split asks for more
// above 333, so every position above it shows the capped speed at 333.
TEST(ChartSamples, SpeedCapOfTheWheeledDefaults) {
    testing::Designer d;
    TFormDesigner& form = d.start();
    form.userSlide(form.tbBodyMass, 150);
    ChartCalculator calculator;
    const designer::ChartData data = calculator.compute(form, 1001);
    ASSERT_EQ(data.split.points.size(), 1001u);
    for (const ChartPoint& p : data.split.points) {
        EXPECT_EQ(p.cap.text, QStringLiteral("2,5"));
        if (p.position > 333) {
            EXPECT_EQ(p.split, 333);
            EXPECT_EQ(p.speed.text, QStringLiteral("2,5"));
            EXPECT_EQ(p.payload.text, QStringLiteral("50"));
        }
    }
    // Along the hull: 5 m/s at the lightest hull, 1 m/s at the heaviest.
    ASSERT_EQ(data.hull.points.size(), 81u);
    EXPECT_EQ(data.hull.points.front().cap.text, QStringLiteral("5"));
    EXPECT_EQ(data.hull.points.back().cap.text, QStringLiteral("1"));
    EXPECT_EQ(data.hull.points.back().split, 111);
}

// The scratch copy shows no error box, touches no file and leaves the live window as it was.
TEST(ChartScratch, IsSilentAndLeavesTheWindowAlone) {
    testing::Designer d;
    TFormDesigner& form = d.start();
    form.userSelectBody(6);
    form.userSlide(form.tbGun, 80);
    form.userEdit(form.koeffGunRange, QString());
    const std::size_t shown = d.rec.errors.size();
    const TFormDesigner::Snapshot before = form.snapshot();
    ChartCalculator calculator;
    const designer::ChartData data = calculator.compute(form, 50);
    EXPECT_GT(data.split.failed, 0);
    EXPECT_EQ(d.rec.errors.size(), shown);
    EXPECT_FALSE(d.fileExists());
    const TFormDesigner::Snapshot after = form.snapshot();
    EXPECT_EQ(after.texts, before.texts);
    for (std::size_t i = 0; i < after.sliders.size(); ++i)
        EXPECT_EQ(after.sliders[i].position, before.sliders[i].position);
    EXPECT_EQ(form.modified, before.modified);
}

// A design whose every position fails: no curve, and the reason to show instead.
TEST(ChartScratch, AllPointsFailOnABadCoefficient) {
    testing::Designer d;
    TFormDesigner& form = d.start();
    form.userEdit(form.koeffMaxSpeedRegress, QString());
    ChartCalculator calculator;
    const designer::ChartData data = calculator.compute(form, 20);
    EXPECT_TRUE(data.split.points.empty());
    EXPECT_EQ(static_cast<std::size_t>(data.split.failed),
              samplePositions(0, 1000, form.tbSpeedCargo.position(), 20).size());
    EXPECT_EQ(data.split.firstError, QStringLiteral("'' is not a valid floating point value."));
    EXPECT_FALSE(data.split.current);
}

// Producers and consumers apart, only fitted modules, the weapons with all their barrels,
// the total with the window's colour rule.
TEST(EnergyBars, FollowTheWindowsBalance) {
    using Source = EnergyFlow::Source;
    testing::Designer d;
    TFormDesigner& form = d.start();
    form.userSlide(form.tbBodyMass, 150);
    form.userSlide(form.tbReactor, 10);
    form.userEdit(form.barrelGunCount, QStringLiteral("3"));
    form.userSlide(form.tbGun, 4);
    EnergyBalance balance = ChartCalculator::energy(form);
    ASSERT_EQ(balance.producers.size(), 1u);
    EXPECT_EQ(balance.producers[0].source, Source::Reactor);
    EXPECT_EQ(balance.producers[0].flow.text, form.enerReactor.text());
    std::vector<Source> consumers;
    for (const EnergyFlow& f : balance.consumers)
        consumers.push_back(f.source);
    EXPECT_EQ(consumers, (std::vector<Source>{Source::Hull, Source::Payload, Source::Gun}));
    EXPECT_EQ(balance.consumers[2].flow.text, form.enerGunAll.text());
    ASSERT_TRUE(balance.total);
    EXPECT_EQ(balance.total->text, form.enerTotal.text());
    EXPECT_EQ(balance.deficit, form.enerTotal.color() == Color::clRed);

    // More reactor: the balance turns to a surplus.
    form.userSlide(form.tbReactor, 30);
    balance = ChartCalculator::energy(form);
    EXPECT_EQ(balance.total->text, form.enerTotal.text());
    EXPECT_EQ(balance.deficit, form.enerTotal.color() == Color::clRed);
    EXPECT_NE(balance.deficit, balance.total->value >= 0);
}

TEST(ChartSamples, Positions) {
    struct Row {
        int min, max, current, count;
        std::size_t size;
    };
    for (const Row& r :
         {Row{100, 180, 150, 200, 81u}, Row{0, 1000, 500, 200, 201u}, Row{0, 1000, 3, 200, 201u},
          Row{0, 1000, 2000, 200, 200u}, Row{5, 5, 5, 200, 1u}, Row{0, 10, 4, 1, 3u}}) {
        const std::vector<int> p = samplePositions(r.min, r.max, r.current, r.count);
        EXPECT_EQ(p.size(), r.size) << r.min << ".." << r.max << " at " << r.current;
        EXPECT_EQ(p.front(), r.min);
        EXPECT_EQ(p.back(), r.max);
        EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
        if (r.current >= r.min && r.current <= r.max) {
            EXPECT_NE(std::find(p.begin(), p.end(), r.current), p.end());
        }
    }
}

} // namespace
} // namespace designer
