// "sweep NAME FROM TO STEP" is exactly the slide and dump lines it stands for, in JSON
// and in CSV, and a sweep that can't be understood runs nothing.
#include "script/scriptdriver.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

namespace designer {
namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

class Sweep : public ::testing::Test {
protected:
    Outcome run(const std::string& script, ScriptDriver::Options::Format format) {
        ScriptDriver::Options options;
        options.settingsPath = dir.path() + QStringLiteral("/world.ini");
        options.separator = u',';
        options.format = format;
        ScriptDriver driver(options);
        std::istringstream in(script);
        std::ostringstream out, err;
        const int code = driver.run(in, out, err);
        return {code, out.str(), err.str()};
    }
    QTemporaryDir dir;
};

// The slide and dump lines that a sweep stands for, written out.
std::string expand(const std::string& name, long from, long to, long step) {
    std::string lines;
    for (long p = from; step > 0 ? p <= to : p >= to; p += step)
        lines += "slide " + name + " " + std::to_string(p) + "\ndump\n";
    return lines;
}

TEST_F(Sweep, IsItsSlidesAndDumps) {
    // A tracked unit with modules, and a gun whose range coefficient is empty, so that
    // the positions where the payload falls below the gun report errors.
    const std::string design = "select 4\nslide tbReactor 20\nedit barrelGunCount 2\n"
                               "slide tbGun 30\nedit koeffGunRange \n";
    struct Row {
        const char* name;
        long from, to, step;
    };
    const Row rows[] = {
        {"tbBodyMass", 150, 1083, 47},  // across the hull range
        {"tbSpeedCargo", 1000, 0, -90}, // down, the speed cap moving the split back
        {"tbGun", -10, 400, 25},        // beyond both ends: each slide is clamped
        {"tbReactor", 7, 7, 3},         // a single position
        {"tbSpeedCargo", 0, 10, 3},     // TO off the grid: the last position is 9
    };
    for (const auto format :
         {ScriptDriver::Options::Format::Json, ScriptDriver::Options::Format::Csv}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.from) + " " +
                         std::to_string(r.to) + " " + std::to_string(r.step));
            const std::string sweep = "sweep " + std::string(r.name) + " " +
                                      std::to_string(r.from) + " " + std::to_string(r.to) + " " +
                                      std::to_string(r.step) + "\n";
            const Outcome swept = run(design + "dump\n" + sweep + "dump\n", format);
            const Outcome slid =
                run(design + "dump\n" + expand(r.name, r.from, r.to, r.step) + "dump\n", format);
            EXPECT_EQ(swept.code, 0);
            EXPECT_EQ(swept.code, slid.code);
            EXPECT_EQ(swept.out, slid.out);
            EXPECT_EQ(swept.err, slid.err);
        }
    }
    // The sample really holds errors.
    const Outcome errors =
        run(design + "sweep tbBodyMass 150 1083 47\n", ScriptDriver::Options::Format::Csv);
    EXPECT_NE(errors.err.find("error: '' is not a valid floating point value."), std::string::npos);
}

TEST_F(Sweep, CsvIsOneRowPerPosition) {
    const Outcome r = run("sweep tbSpeedCargo 0 1000 250\n", ScriptDriver::Options::Format::Csv);
    ASSERT_EQ(r.code, 0);
    std::istringstream lines(r.out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 6u); // the header and five positions
    EXPECT_EQ(rows[0].rfind("body;bodyName;", 0), 0u);
}

TEST_F(Sweep, BadArgumentsRunNothing) {
    struct Row {
        const char* line;
        const char* reason;
    };
    const Row rows[] = {
        {"sweep", "sweep needs a slider name, FROM, TO and STEP"},
        {"sweep tbBodyMass 100 180", "sweep needs a slider name, FROM, TO and STEP"},
        {"sweep tbBodyMass 100 180 1 2", "sweep needs a slider name, FROM, TO and STEP"},
        {"sweep tbBodyMass  100 180 1", "sweep needs a slider name, FROM, TO and STEP"},
        {"sweep massBody 100 180 1", "unknown slider 'massBody'"},
        {"sweep tbBodyMass 100 1,5e2 1", "bad number '1,5e2'"},
        {"sweep tbBodyMass 100 180 +1", "bad number '+1'"},
        {"sweep tbBodyMass 0 3000000000 1", "bad number '3000000000'"},
        {"sweep tbBodyMass 100 180 0", "the step must not be 0"},
        {"sweep tbBodyMass 180 100 5", "step 5 leads away from 100"},
        {"sweep tbBodyMass 100 180 -5", "step -5 leads away from 180"},
        {"sweep tbBodyMass -2000000000 2000000000 1", "more than 100000 positions"},
    };
    for (const Row& r : rows) {
        const Outcome outcome =
            run(std::string("dump\n") + r.line + "\ndump\n", ScriptDriver::Options::Format::Json);
        EXPECT_EQ(outcome.code, 2) << r.line;
        EXPECT_EQ(outcome.err, std::string("line 2: ") + r.reason + "\n") << r.line;
        // Only the first dump: the sweep moved nothing and printed nothing.
        EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 1) << r.line;
    }
}

} // namespace
} // namespace designer
