// The designer fixture as a GoogleTest fixture.
#pragma once

#include "support/designer.h"
#include "support/printing.h"

#include <gtest/gtest.h>

namespace designer::testing {

// The designer as it opens after a start without a settings file, with the decimal
// comma: the wheeled body, hull 180 in 100 to 180, split at 111, payload capacity 80,
// every module at 0.
class Started : public ::testing::Test, public Designer {
protected:
    void SetUp() override {
        start();
        ASSERT_EQ(errors(), Errors{}) << "start-up showed an error";
    }
};

} // namespace designer::testing
