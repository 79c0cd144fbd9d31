// A short random-input soak of the demo program, every screen of the catalogue in turn (the
// sanitizer build runs it too, where a stray read or leak stops it). scripts/soak.sh runs a long one.
#include <gtest/gtest.h>

#include <vector>

#include "demo/scenes/ScreenCatalogue.h"
#include "tools/soak/SoakRun.h"

namespace velmoor::soak {
namespace {

TEST(SoakTest, EveryScreenSurvivesRandomInputWithFiniteBodies)
{
    std::vector<int32_t> catalogue;
    for (const demo::TCatalogueEntry& entry : demo::GetScreenCatalogue()) {
        catalogue.push_back(entry.number);
    }
    SoakOptions options;
    options.seed = 16;
    options.stepsPerVisit = 150;
    const SoakReport report = RunSoak(options);

    EXPECT_FALSE(report.quitEarly);
    EXPECT_EQ(report.screensVisited, catalogue);
    EXPECT_EQ(report.nonFiniteBodies, 0);
    EXPECT_GT(report.steps, static_cast<int64_t>(catalogue.size()) * options.stepsPerVisit);
}

}  // namespace
}  // namespace velmoor::soak
