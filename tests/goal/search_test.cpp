// The search against brute force: every candidate of a reduced space replayed from start-up
// line by line, as a design file runs, with no snapshot of a prefix and no property of the
// rules; the search must give the same best design (value and positions) or the same
// front, with the properties and without, on one worker and on two.
#include "goal/search.h"

#include "designer/scratch.h"
#include "script/scriptdriver.h"
#include "support/printing.h"
#include "workers/workerpool.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

namespace designer {
namespace {

struct BruteForce {
    std::vector<Candidate> found;
    std::size_t candidates = 0;
};

// Every tuple of the vary lines' FROM..TO, each replayed from start-up.
BruteForce bruteForce(const GoalSpace& space) {
    const Goal& goal = space.goal;
    SilentReporter silent;
    TFormDesigner f(silent, silent, space.separator);
    BruteForce result;
    std::set<std::vector<qlonglong>> seen;
    std::vector<qlonglong> raw(goal.varies.size());
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = *goal.varies[i].from;
    for (const int body : space.bodies) {
        for (;;) {
            f.restore(space.startup);
            silent.errors.clear();
            f.userSelectBody(body);
            std::vector<qlonglong> key(1 + goal.varies.size(), 0);
            key[0] = body;
            for (std::size_t c = 0; c < goalControls().size(); ++c) {
                const QLatin1StringView name(goalControls()[c].name);
                int vary = -1;
                for (std::size_t v = 0; v < goal.varies.size(); ++v)
                    if (goal.varies[v].control == static_cast<int>(c))
                        vary = static_cast<int>(v);
                if (goalControls()[c].typed) {
                    TextField& field = *f.findTextField(name);
                    const QString text = vary >= 0 ? QString::number(raw[vary]) : space.texts[c];
                    if (vary >= 0)
                        key[1 + vary] = raw[vary];
                    if (field.text() != text)
                        f.userEdit(field, text);
                    continue;
                }
                Slider& slider = *f.findSlider(name);
                qlonglong position = space.positions[c];
                if (vary >= 0) {
                    position = std::clamp<qlonglong>(raw[vary], slider.min(),
                                                     std::max(slider.min(), slider.max()));
                    key[1 + vary] = position;
                }
                f.userSlide(slider, static_cast<int>(position));
            }
            if (seen.insert(key).second) {
                ++result.candidates;
                bool ok = silent.errors.isEmpty();
                // Where each varied control stands once every line has run.
                std::vector<qlonglong> standing(goal.varies.size());
                for (std::size_t v = 0; v < goal.varies.size(); ++v) {
                    const GoalControl& control = goalControls()[goal.varies[v].control];
                    standing[v] = control.typed
                                      ? key[1 + v]
                                      : f.findSlider(QLatin1StringView(control.name))->position();
                }
                Candidate cand{key, standing, {}};
                const auto read = [&](const QString& name) -> std::optional<Real> {
                    try {
                        return readReal(f.findTextField(name)->text(), space.separator);
                    } catch (const DesignerError&) {
                        return std::nullopt;
                    }
                };
                for (const Requirement& r : goal.requirements) {
                    const auto v = read(r.field);
                    ok = ok && v && r.met(*v);
                }
                for (const Objective& o : goal.objectives) {
                    const auto v = read(o.field);
                    ok = ok && v;
                    cand.values.push_back(v.value_or(0));
                }
                if (ok) {
                    ChunkResult one;
                    one.found.push_back(cand);
                    ChunkResult all;
                    all.found = std::move(result.found);
                    combine(goal, all, std::move(one));
                    result.found = std::move(all.found);
                }
            }
            // The next tuple, the last vary line fastest; after the last, the first again.
            std::size_t i = raw.size();
            bool advanced = false;
            while (!advanced && i-- > 0) {
                advanced = raw[i] < *goal.varies[i].to;
                raw[i] = advanced ? raw[i] + 1 : *goal.varies[i].from;
            }
            if (!advanced)
                break;
        }
    }
    return result;
}

std::vector<Candidate> sorted(std::vector<Candidate> front) {
    std::sort(front.begin(), front.end(),
              [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
    return front;
}

std::string shown(const std::vector<Candidate>& list) {
    std::ostringstream text;
    text.precision(20);
    for (const Candidate& c : list) {
        text << '(';
        for (const qlonglong k : c.key)
            text << k << ' ';
        text << "standing";
        for (const qlonglong k : c.standing)
            text << ' ' << k;
        text << ':';
        for (const Real v : c.values)
            text << ' ' << v;
        text << ") ";
    }
    return text.str();
}

const Deadline never = std::chrono::steady_clock::now() + std::chrono::hours(24);

// The guide's example: the lightest tracked unit that reaches 10 m/s with 200 t of payload.
const char* const example = "body 4\nvary tbBodyMass\nvary tbSpeedCargo\nvary tbReactor 0 200\n"
                            "require bodyMaxVelocity >= 10\nrequire bodyMaxCargo >= 200\n"
                            "require enerTotal >= 0\nminimise massTotal\n";

class GoalSearch : public ::testing::Test {
protected:
    // The goal under the built-in world, or under a world.ini of the given text.
    GoalSpace space(const char* text, const char* ini = nullptr) {
        const ParsedGoal parsed = parseGoal(QString::fromUtf8(text));
        EXPECT_FALSE(parsed.error) << parsed.error->reason.toStdString();
        QString path = folder.filePath(QStringLiteral("world.ini"));
        if (ini) {
            path = world.filePath(QStringLiteral("world.ini"));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(ini);
        }
        return makeGoalSpace(*parsed.goal, path, u'.');
    }

    // The search gives brute force's best design or front, with the properties and without,
    // on one worker and on two; a front comes best of its first objective first. Returns
    // the number of candidates.
    std::size_t expectBruteForce(GoalSpace s) {
        const BruteForce expected = bruteForce(s);
        const SearchResult one = searchGoal(s, 1, never);
        const SearchResult two = searchGoal(s, 2, never);
        s.useProperties = false;
        const SearchResult plain = searchGoal(s, 2, never);
        EXPECT_TRUE(one.proven && two.proven && plain.proven);
        const std::string want = shown(sorted(expected.found));
        EXPECT_EQ(shown(sorted(one.found)), want);
        EXPECT_EQ(shown(sorted(two.found)), want);
        EXPECT_EQ(shown(sorted(plain.found)), want);
        // Two workers give the same answer in the same order, and as the waves and so the
        // bounds do not depend on the workers, the same runs of the handlers.
        EXPECT_EQ(shown(one.found), shown(two.found));
        EXPECT_EQ(one.evaluated, two.evaluated);
        if (s.goal.pareto()) {
            const bool maximise = s.goal.objectives[0].maximise;
            for (std::size_t i = 1; i < one.found.size(); ++i) {
                const Real before = one.found[i - 1].values[0];
                const Real after = one.found[i].values[0];
                EXPECT_TRUE(maximise ? before > after : before < after)
                    << "design " << i << " of " << shown(one.found);
            }
        }
        return expected.candidates;
    }

    QTemporaryDir folder; // no world.ini: the built-in world
    QTemporaryDir world;  // a world.ini of a test's own
};

TEST_F(GoalSearch, AgreesWithBruteForceOnReducedSpaces) {
    const char* const goals[] = {
        // The example of the guide on a part of its space: every requirement binds.
        "body 4\nvary tbBodyMass 235 262\nvary tbSpeedCargo 380 460\nvary tbReactor 0 12\n"
        "require bodyMaxVelocity >= 10\nrequire bodyMaxCargo >= 200\nrequire enerTotal >= 0\n"
        "minimise massTotal\n",
        // Three body types, the whole split (past the speed cap too), a requirement that
        // does not bind, a maximised capacity with ties between hulls.
        "body 0 3 5\nvary tbBodyMass 165 195\nvary tbSpeedCargo 0 1000\n"
        "require bodyMaxVelocity >= 2\nrequire enerTotal >= -1000\nmaximise bodyMaxCargo\n",
        // An objective that the split does not move: the smallest positions win the tie, in
        // the order of the vary lines (the split before the hull).
        "body 1\nvary tbSpeedCargo 0 1000\nvary tbBodyMass 80 165\n"
        "require bodyMaxVelocity <= 3\nminimise massBody\n",
        // Two support modules and an equality, then a maximised balance.
        "body 2\nvary tbSpeedCargo 240 300\nvary tbRadar 0 25\nvary tbAkk 0 25\n"
        "require radarRange >= 600\nrequire akkCapacity = 3000\nmaximise enerTotal\n",
        // Barrel counts, negative ones too, with the gun's mass and a share.
        "body 4\nvary barrelGunCount -2 3\nvary tbGun 0 60\nvary tbGunRangeVsETC 450 550 \n"
        "require enerTotal >= -80\nrequire gunRange >= 100\nmaximise gunPower\n",
        // A reactor moved past the capacity, minimising the balance's surplus.
        "body 6\nvary tbReactor 0 120\nvary tbKuzov 0 120\nrequire enerTotal >= 0\n"
        "require kuzovMaxCargo >= 100\nminimise enerTotal\n",
        // Support modules that only raise the objective below a node bound it there; the
        // accumulator's requirement is settled before the reactor moves.
        "body 2\nvary tbSpeedCargo 250 300\nvary tbAkk 0 30\nvary tbReactor 0 30\n"
        "require akkCapacity >= 6000\nrequire enerTotal >= 0\nminimise buildTime\n",
        // No candidate meets it.
        "body 4 5\nvary tbBodyMass 140 190\nvary tbSpeedCargo 0 1000\n"
        "require bodyMaxVelocity >= 100\nminimise massTotal\n",
        // A front of speed against payload capacity.
        "body 4\nvary tbBodyMass 150 200\nvary tbSpeedCargo 0 1000\n"
        "pareto max bodyMaxVelocity max bodyMaxCargo\n",
        // A front with a requirement and a module, where equal pairs keep the smaller key.
        "body 3\nvary tbSpeedCargo 0 1000\nvary tbReactor 0 30\nrequire enerTotal >= 0\n"
        "pareto min massTotal max bodyMaxVelocity\n",
    };
    std::size_t all = 0;
    for (const char* text : goals) {
        SCOPED_TRACE(text);
        all += expectBruteForce(space(text));
    }
    // Hundreds of thousands of candidates in all.
    EXPECT_GT(all, 200000u);
}

// Worlds that break the conditions of a property, and negative barrel counts, where a
// property used anyway would print a wrong design as proven best.
TEST_F(GoalSearch, AgreesWithBruteForceWhereThePropertiesDoNotHold) {
    struct Case {
        const char* ini;
        const char* goal;
    };
    const Case cases[] = {
        // A negative cargo coefficient: the capacity rises with the split. The best is 7,88
        // m/s at split 438.
        {"[track]\nkoeffBodyCargo=-2\n", "body 4\nvary tbSpeedCargo 0 1000\nrequire bodyMaxCargo "
                                         ">= -40\nminimise bodyMaxVelocity\n"},
        // A negative speed coefficient: the speed falls as the split rises.
        {"[track]\nkoeffBodySpeed=-0.5\n",
         "body 4\nvary tbBodyMass 150 160\nvary tbSpeedCargo 0 1000\nrequire bodyMaxCargo >= 100\n"
         "maximise bodyMaxVelocity\n"},
        // A hull that gives energy: speed and capacity both turn negative.
        {"[track]\nkoeffBodyEnergy=0.2\n",
         "body 4\nvary tbBodyMass 150 160\nvary tbSpeedCargo 0 1000\nmaximise bodyMaxCargo\n"},
        {"[track]\nkoeffBodyEnergy=0.2\n",
         "body 4\nvary tbSpeedCargo 0 200\nvary tbReactor 0 20\nmaximise enerTotal\n"},
        // Negative barrel counts take mass off the total, so the hull's mass is no floor of
        // it: the lightest design is at hull 241 (-659 t), heavier than designs found
        // before it.
        {nullptr, "body 4\nvary tbBodyMass 235 245\nvary barrelGunCount -3 0\nvary tbGun 0 300\n"
                  "minimise massTotal\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        SCOPED_TRACE(c.ini ? c.ini : "built-in world");
        expectBruteForce(space(c.goal, c.ini));
    }
}

// A front is brute force's, best of its first objective first, minimised or maximised;
// the parts of the split it skips rest on the split's trends, which a negative cargo
// coefficient turns around.
TEST_F(GoalSearch, AFrontComesBestOfItsFirstObjectiveFirst) {
    struct Case {
        const char* ini;
        const char* goal;
    };
    const Case cases[] = {
        {nullptr, "body 4\nvary tbBodyMass 150 160\nvary tbSpeedCargo 0 1000\n"
                  "pareto max bodyMaxVelocity max bodyMaxCargo\n"},
        {nullptr, "body 3\nvary tbSpeedCargo 300 400\nvary tbReactor 0 30\n"
                  "pareto min massTotal max enerTotal\n"},
        {"[track]\nkoeffBodyCargo=-2\n", "body 4\nvary tbBodyMass 150 160\n"
                                         "vary tbSpeedCargo 0 1000\n"
                                         "pareto max bodyMaxCargo min bodyMaxVelocity\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        const GoalSpace s = space(c.goal, c.ini);
        expectBruteForce(s);
        EXPECT_GT(searchGoal(s, 1, never).found.size(), 3u);
    }
}

// Every candidate shows the same hull's mass. The reactor, fixed at 15 t, comes first in
// the payload; the accumulator asked 10 t stands at what the capacity leaves (3 t from split
// 912 on), so the tie goes to split 912, the first where it stands lowest. Compared by the
// asked positions, split 880 would win (asked 10 there too, where it fits).
TEST_F(GoalSearch, TiesGoToThePositionsTheSlidersStandAt) {
    const ParsedGoal parsed = parseGoal(
        QStringLiteral("body 4\nvary tbAkk 10 20\nvary tbSpeedCargo 880 915\nminimise massBody\n"));
    ASSERT_FALSE(parsed.error);
    const GoalSpace s =
        makeGoalSpace(*parsed.goal, folder.filePath(QStringLiteral("world.ini")), u'.',
                      QStringLiteral("select 4\nslide tbBodyMass 150\nslide tbReactor 15\n"));
    expectBruteForce(s);
    const SearchResult r = searchGoal(s, 2, never);
    ASSERT_EQ(r.found.size(), 1u);
    EXPECT_EQ(r.found[0].key, (std::vector<qlonglong>{4, 10, 912}));
    EXPECT_EQ(r.found[0].standing, (std::vector<qlonglong>{3, 912}));
}

// Hull and reactor add up to the least total mass allowed in eleven ways; the tie goes to
// the smallest reactor, 0 on hull 160. The search meets the heavier hulls last, and there the
// hull's mass alone already equals the best found: the bound must keep hull 160, which holds
// a smaller reactor than any design found before it.
TEST_F(GoalSearch, ABoundEqualToTheBestKeepsASubtreeThatCanWinTheTie) {
    const GoalSpace s = space("body 4\nvary tbReactor 0 20\nvary tbBodyMass 150 170\n"
                              "require massTotal >= 160\nminimise massTotal\n");
    expectBruteForce(s);
    for (const int workers : {1, 2}) {
        const SearchResult r = searchGoal(s, workers, never);
        ASSERT_EQ(r.found.size(), 1u);
        EXPECT_EQ(r.found[0].key, (std::vector<qlonglong>{4, 0, 160})) << workers;
    }
}

// The most payload within 160 t is 224 t, on the 160 t hull with the whole split on cargo:
// the answer's total mass equals the bound. A bound judged strictly would give 223 t on the
// 159 t hull, brute force agreeing, as the proven best.
TEST_F(GoalSearch, AnAnswerExactlyOnAnAtMostBoundIsTheBest) {
    const GoalSpace s = space("body 4\nvary tbBodyMass 150 170\nvary tbSpeedCargo\n"
                              "require massTotal <= 160\nmaximise bodyMaxCargo\n");
    const SearchResult r = searchGoal(s, 2, never);
    EXPECT_TRUE(r.proven);
    ASSERT_EQ(r.found.size(), 1u);
    EXPECT_EQ(r.found[0].key, (std::vector<qlonglong>{4, 160, 0}));
    EXPECT_EQ(r.found[0].values, (std::vector<Real>{224}));
}

// Each state the search reaches through the snapshots of prefixes is the state the design's
// lines leave from start-up: here from a design whose fixed lines follow the varied ones.
TEST_F(GoalSearch, PrefixSnapshotsGiveTheStateOfTheWholeReplay) {
    const ParsedGoal parsed =
        parseGoal(QStringLiteral("vary tbBodyMass 170 200\nvary tbSpeedCargo 0 1000\nvary tbAkk 0 "
                                 "25\nmaximise massTotal\n"));
    ASSERT_FALSE(parsed.error);
    const GoalSpace s = makeGoalSpace(
        *parsed.goal, folder.filePath(QStringLiteral("world.ini")), u'.',
        QStringLiteral("select 2\nslide tbBodyMass 190\nslide tbReactor 12\nslide tbRadar 9\n"
                       "edit barrelGunCount 2\nslide tbGun 7\nslide tbGunPowerVsRate 300\ndump\n"));
    GoalWorker chain(s);
    GoalWorker whole(s);
    TFormDesigner& f = chain.form();
    int compared = 0;
    for (const qlonglong hull : {170, 184, 200}) {
        for (qlonglong split = 0; split <= 1000; split += 37) {
            for (const qlonglong akk : {0, 3, 25}) {
                // The chain: start-up, the body's and hull's lines, a snapshot; from it the
                // split, a snapshot; from it the accumulator and the fixed lines after it.
                f.restore(s.startup);
                f.userSelectBody(2);
                f.userSlide(f.tbBodyMass, static_cast<int>(hull));
                const TFormDesigner::Snapshot afterHull = f.snapshot();
                f.restore(afterHull);
                f.userSlide(f.tbSpeedCargo, static_cast<int>(split));
                f.userSlide(f.tbReactor, 12);
                const TFormDesigner::Snapshot afterSplit = f.snapshot();
                f.restore(afterSplit);
                f.userSlide(f.tbAkk, static_cast<int>(akk));
                f.userSlide(f.tbRadar, 9);
                f.userEdit(f.barrelGunCount, QStringLiteral("2"));
                f.userSlide(f.tbGun, 7);
                f.userSlide(f.tbGunPowerVsRate, 300);
                const TFormDesigner::Snapshot chained = f.snapshot();
                EXPECT_TRUE(chained == whole.replay({2, hull, split, akk}))
                    << hull << " " << split << " " << akk;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 200);
}

// A candidate's key is in the goal's order of the vary lines, its lines in canonical order:
// the driver's lines of a key (candidateLines) and the worker's replay of it leave one
// state, for vary lines in another order than the lines, a barrel count among them.
TEST_F(GoalSearch, TheLinesOfACandidateLeaveTheStateOfItsReplay) {
    const GoalSpace s = space("body 2 4\nvary barrelGunCount 0 3\nvary tbAkk 0 25\n"
                              "vary tbBodyMass 170 200\nmaximise massTotal\n");
    GoalWorker worker(s);
    ScriptDriver::Options options;
    options.settingsPath = folder.filePath(QStringLiteral("world.ini"));
    options.separator = u'.';
    for (const std::vector<qlonglong>& key :
         std::vector<std::vector<qlonglong>>{{2, 2, 7, 184}, {4, 0, 25, 170}, {2, 3, 0, 200}}) {
        SCOPED_TRACE(::testing::PrintToString(key));
        const QStringList lines = candidateLines(s, key);
        EXPECT_EQ(lines.front(), QStringLiteral("select %1").arg(key[0]));
        EXPECT_TRUE(lines.contains(QStringLiteral("edit barrelGunCount %1").arg(key[1])));
        EXPECT_TRUE(lines.contains(QStringLiteral("slide tbAkk %1").arg(key[2])));
        EXPECT_TRUE(lines.contains(QStringLiteral("slide tbBodyMass %1").arg(key[3])));
        ScriptDriver driver(options);
        std::ostringstream discarded;
        for (const QString& line : lines)
            driver.runLine(line, discarded);
        EXPECT_TRUE(driver.form().snapshot() == worker.replay(key));
    }
}

TEST_F(GoalSearch, TheExampleIsProvenWithFewRunsOfTheHandlers) {
    const GoalSpace s = space(example);
    const SearchResult r = searchGoal(s, 2, never);
    ASSERT_TRUE(r.proven);
    ASSERT_EQ(r.found.size(), 1u);
    EXPECT_EQ(r.found[0].values[0], 246);
    EXPECT_EQ(r.found[0].key, (std::vector<qlonglong>{4, 243, 412, 3}));
}

// A task of the pool gets a scratch designer that the task before left anywhere (another
// body, a coefficient that is no number, the other separator): the search starts from the
// space's start-up all the same.
TEST_F(GoalSearch, AScratchDesignerLeftAnywhereSearchesAsAFreshOne) {
    const GoalSpace s = space("body 2 4\nvary tbBodyMass 235 262\nvary tbSpeedCargo 380 460\n"
                              "vary tbReactor 0 12\nrequire enerTotal >= 0\nminimise massTotal\n");
    ScratchDesigner scratch(u',');
    TFormDesigner& f = scratch.start(QString());
    f.userSelectBody(6);
    f.userSlide(f.tbReactor, 40);
    f.userEdit(f.koeffGunPower, QStringLiteral("x"));
    ASSERT_FALSE(scratch.reporter().errors.isEmpty());
    GoalWorker fresh(s);
    GoalWorker reused(s, scratch);
    const ChunkPlan chunks = *fresh.plan(5);
    ASSERT_EQ(chunks.size(), reused.plan(5)->size());
    std::size_t found = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const Chunk chunk = chunks[i];
        SCOPED_TRACE(chunk.from);
        const ChunkResult a = fresh.search(chunk, {}, never);
        const ChunkResult b = reused.search(chunk, {}, never);
        EXPECT_EQ(shown(b.found), shown(a.found));
        EXPECT_EQ(b.evaluated, a.evaluated);
        found += a.found.size();
    }
    EXPECT_GT(found, 0u);
}

// A cancel drops the wave in flight and the search ends unproven; one set before the start
// plans nothing. The pool takes the next search as if nothing had happened, and the progress
// then counts every chunk.
TEST_F(GoalSearch, ACancelEndsTheSearchAndThePoolRunsTheNext) {
    WorkerPool pool(2);
    {
        SearchControl control;
        control.cancel = true;
        const SearchResult r = searchGoal(space(example), pool, never, &control);
        EXPECT_FALSE(r.proven);
        EXPECT_TRUE(r.found.empty());
    }
    {
        // Seconds of work: every body type's front over the hull and the split.
        const GoalSpace large = space("body 0 1 2 3 4 5 6\nvary tbBodyMass\nvary tbSpeedCargo\n"
                                      "pareto max bodyMaxVelocity max bodyMaxCargo\n");
        SearchControl control;
        std::atomic<bool> ended{false};
        std::thread user([&] {
            while (control.chunksDone == 0 && !ended)
                std::this_thread::yield();
            control.cancel = true;
        });
        const SearchResult r = searchGoal(large, pool, never, &control);
        ended = true;
        user.join();
        EXPECT_FALSE(r.proven);
        EXPECT_GT(r.chunksTotal, 100u);
        EXPECT_LT(r.chunksDone, r.chunksTotal);
        EXPECT_EQ(control.chunksDone, r.chunksDone);
    }
    SearchControl control;
    const SearchResult r = searchGoal(space(example), pool, never, &control);
    const SearchResult alone = searchGoal(space(example), 1, never);
    ASSERT_TRUE(r.proven);
    EXPECT_EQ(shown(r.found), shown(alone.found));
    EXPECT_EQ(r.evaluated, alone.evaluated);
    EXPECT_EQ(control.chunksDone, r.chunksTotal);
    EXPECT_EQ(control.chunksTotal, r.chunksTotal);
}

// Planning works the chunks out by index arithmetic from each body type's range: a hull
// range of 140 million positions (a speed cap that hardly falls) gives its 17.5 million
// chunks at once, and a budget of runs ends the search after a few waves of them.
TEST_F(GoalSearch, PlansAHugeSpaceByIndexArithmetic) {
    const GoalSpace huge = space("body 4\nvary tbBodyMass\nminimise massTotal\n",
                                 "[track]\nkoeffMaxSpeedRegress=0.0000001\n");
    GoalWorker worker(huge);
    TFormDesigner& f = worker.form();
    f.restore(huge.startup);
    f.userSelectBody(4);
    const qlonglong lo = f.tbBodyMass.min();
    const qlonglong hi = f.tbBodyMass.max();
    const std::optional<ChunkPlan> plan = worker.plan(8);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->size(), static_cast<std::size_t>((hi - lo) / 8 + 1));
    EXPECT_GT(plan->size(), 17000000u);
    const Chunk first = (*plan)[0];
    const Chunk last = (*plan)[plan->size() - 1];
    EXPECT_EQ(std::make_tuple(first.body, first.from, first.to), std::make_tuple(4, lo, lo + 7));
    EXPECT_EQ(std::make_tuple(last.body, last.to), std::make_tuple(4, hi));
    EXPECT_LE(last.to - last.from, 7);

    SearchControl control;
    control.runBudget = 2000;
    const SearchResult r = searchGoal(huge, 2, never, &control);
    EXPECT_FALSE(r.proven);
    EXPECT_EQ(r.chunksTotal, plan->size());
    ASSERT_EQ(r.found.size(), 1u);
    EXPECT_EQ(r.found[0].key, (std::vector<qlonglong>{4, lo}));
    // The chunks done are a share of the space, neither none nor the whole.
    EXPECT_GT(control.covered, 0u);
    EXPECT_LT(control.covered, SearchControl::wholeSpace / 1000);
    EXPECT_EQ(plan->positionsBefore(plan->size()), hi - lo + 1);
    EXPECT_EQ(plan->positionsBefore(1), 8);

    // Several body types: each one's chunks follow each other over its whole range.
    const GoalSpace bodies = space("body 0 3 5\nvary tbBodyMass\nminimise massTotal\n");
    GoalWorker three(bodies);
    const std::optional<ChunkPlan> parts = three.plan(7);
    ASSERT_TRUE(parts);
    TFormDesigner& g = three.form();
    std::size_t i = 0;
    qlonglong positions = 0; // of the chunks before i
    for (const int body : {0, 3, 5}) {
        g.restore(huge.startup);
        g.userSelectBody(body);
        qlonglong next = g.tbBodyMass.min();
        for (; i < parts->size() && (*parts)[i].body == body; ++i) {
            EXPECT_EQ((*parts)[i].from, next) << body;
            EXPECT_EQ(parts->positionsBefore(i), positions) << body;
            positions += (*parts)[i].to - (*parts)[i].from + 1;
            next = (*parts)[i].to + 1;
        }
        EXPECT_EQ(next, g.tbBodyMass.max() + 1) << body;
    }
    EXPECT_EQ(i, parts->size());
    EXPECT_EQ(parts->positionsBefore(i), positions);

    // The deadline or a cancel before a body type ends the planning.
    std::atomic<bool> cancel{true};
    EXPECT_FALSE(three.plan(7, Deadline::max(), &cancel));
    EXPECT_FALSE(three.plan(7, std::chrono::steady_clock::now()));
}

// The walk of a chunk tells the share of it covered as it goes: rising through values
// between none and the whole, never down, and at its end the whole, the shares of what it
// searched and of what it left out as unable to win adding up; the search's share of the
// space is the whole exactly once every chunk is searched.
TEST_F(GoalSearch, TheShareCoveredRisesToTheWhole) {
    const char* const lightest =
        "body 4\nvary tbBodyMass 235 262\nvary tbSpeedCargo 380 460\nvary tbReactor 0 12\n"
        "require enerTotal >= 0\nminimise massTotal\n";
    const char* const front = "body 4\nvary tbBodyMass 200 260\nvary tbSpeedCargo\n"
                              "pareto max bodyMaxVelocity min massTotal\n";
    const std::tuple<const char*, bool> cases[] = {
        {lightest, true}, {lightest, false}, {front, true}};
    for (const auto& [goal, properties] : cases) {
        SCOPED_TRACE(goal);
        SCOPED_TRACE(properties);
        GoalSpace s = space(goal);
        s.useProperties = properties;
        GoalWorker worker(s);
        const ChunkPlan whole = *worker.plan(1000);
        ASSERT_EQ(whole.size(), 1u);
        std::vector<double> told;
        const ChunkResult r = worker.search(whole[0], {}, never, nullptr,
                                            [&](double covered) { told.push_back(covered); });
        ASSERT_TRUE(r.complete);
        ASSERT_GE(told.size(), 3u) << r.evaluated;
        const std::string shares = ::testing::PrintToString(told);
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end())) << shares;
        EXPECT_GE(told.front(), 0) << shares;
        EXPECT_NEAR(told.back(), 1, 1e-9) << shares;
        const auto between =
            std::count_if(told.begin(), told.end(), [](double c) { return c > 0.01 && c < 0.99; });
        EXPECT_GE(between, 2) << shares;

        SearchControl control;
        const SearchResult all = searchGoal(s, 2, never, &control);
        ASSERT_TRUE(all.proven);
        EXPECT_EQ(control.covered, SearchControl::wholeSpace);
    }
}

TEST_F(GoalSearch, ADeadlineInThePastEndsTheSearchUnproven) {
    const GoalSpace s =
        space("body 4\nvary tbBodyMass\nvary tbSpeedCargo\nmaximise bodyMaxCargo\n");
    const SearchResult r = searchGoal(s, 2, std::chrono::steady_clock::now());
    EXPECT_FALSE(r.proven);
    EXPECT_EQ(r.chunksDone, 0u);
    EXPECT_TRUE(r.found.empty());
}

} // namespace
} // namespace designer
