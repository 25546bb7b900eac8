// The list of world.ini's coefficients: each once, in the order start-up reads them, and
// their texts as the world holds them and on a grid of decimal digits.
#include "settings/coefficients.h"

#include <gtest/gtest.h>

namespace designer {
namespace {

TEST(Coefficients, EveryCoefficientOfWorldIniOnce) {
    const std::vector<Coefficient>& all = worldCoefficients();
    ASSERT_EQ(all.size(), 54u);
    EXPECT_EQ(all.front().key, QStringLiteral("koeffReactorEnergy"));
    EXPECT_EQ(all.back().section, QStringLiteral("helicopter"));
    EXPECT_EQ(all.back().key, QStringLiteral("maxSpeed"));
    EXPECT_TRUE(all.back().integer);
    EXPECT_EQ(coefficientText({}, all[2], u','), QStringLiteral("-0,1"));
    EXPECT_EQ(coefficientText({}, all[19], u'.'), QStringLiteral("-0.1"));
    EXPECT_EQ(gridText(all[0], 2037, -2, u','), QStringLiteral("20,37"));
    EXPECT_EQ(gridText(all[2], -15, -4, u','), QStringLiteral("-0,0015"));
    EXPECT_EQ(gridText(all[2], 20, -4, u','), QStringLiteral("0,002"));
    EXPECT_EQ(gridText(all.back(), 12, 1, u','), QStringLiteral("120"));
}

} // namespace
} // namespace designer
