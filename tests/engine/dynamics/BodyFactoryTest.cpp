// The body factory: moments of inertia of the common shapes, the errors of degenerate shapes,
// polygon placement and registration with a simulator.
#include "engine/dynamics/TBodyFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/simulator/TPhysicsSimulator.h"
#include "../support/TestObjects.h"

namespace velmoor {
namespace {

using test::ExpectEngineError;

// The body is built by calling make inside the test, so a case holds a recipe plus the expected
// numbers and no live body.
struct InertiaCase {
    const char* name;
    std::function<std::shared_ptr<TBody>()> make;
    float mass;
    float momentOfInertia;
    friend void PrintTo(const InertiaCase& c, std::ostream* os) { *os << c.name; }
};

class BodyFactoryInertia : public ::testing::TestWithParam<InertiaCase> {};

// Mass is passed through unchanged and compared exactly. The moments of inertia come out of float
// arithmetic, so they and their inverse are compared within a few units in the last place.
TEST_P(BodyFactoryInertia, SetsMassThenTheShapesMomentOfInertia)
{
    const InertiaCase& c = GetParam();
    auto body = c.make();
    EXPECT_EQ(body->GetMass(), c.mass);
    EXPECT_FLOAT_EQ(body->GetMomentOfInertia(), c.momentOfInertia);
    EXPECT_FLOAT_EQ(body->GetInverseMomentOfInertia(), 1 / c.momentOfInertia);
    EXPECT_EQ(body->GetInverseMass(), 1 / c.mass);
}

// The expected values follow m(w² + h²)/12 for a rectangle and m·r²/2 for a circle. Square128
// gives 32768 / 12 = 2730.6667, Rectangle 3 · 500 / 12 = 125, Circle25 625 / 2 = 312.5 and
// HeavyCircle 4 · 9 / 2 = 18. Given takes its inertia straight from the caller.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BodyFactoryInertia,
    ::testing::Values(
        InertiaCase{"Square128", [] { return TBodyFactory::CreateRectangleBody(nullptr, 128, 128, 1); }, 1,
                    2730.6667f},
        InertiaCase{"Rectangle", [] { return TBodyFactory::CreateRectangleBody(nullptr, 10, 20, 3); }, 3, 125},
        InertiaCase{"Circle25", [] { return TBodyFactory::CreateCircleBody(nullptr, 25, 1); }, 1, 312.5f},
        InertiaCase{"HeavyCircle", [] { return TBodyFactory::CreateCircleBody(nullptr, 3, 4); }, 4, 18},
        InertiaCase{"Given", [] { return TBodyFactory::CreateBody(nullptr, 2, 7); }, 2, 7},
        // The 20 x 20 square's polygon inertia per unit mass is (20^2 + 20^2) / 12.
        InertiaCase{"Polygon",
                    [] {
                        // The vertex list lives just until the lambda returns, while the body is
                        // checked afterwards. With mass 3 the expected inertia is 3 · 800 / 12 =
                        // 200.
                        auto square = TVertices::CreateRectangle(20, 20);
                        return TBodyFactory::CreatePolygonBody(nullptr, *square, 3);
                    },
                    3, 3 * 800.0f / 12}),
    [](const ::testing::TestParamInfo<InertiaCase>& info) { return std::string(info.param.name); });

// MOIForRectangle takes the same width, height and mass order as CreateRectangleBody but returns a
// plain number: 3 · (100 + 400) / 12 = 125.
TEST(BodyFactoryTest, MomentOfInertiaForARectangleCreatesNothing)
{
    EXPECT_EQ(TBodyFactory::MOIForRectangle(10, 20, 3), 125.0f);
    EXPECT_FLOAT_EQ(TBodyFactory::MOIForRectangle(128, 128, 1), 2730.6667f);
}

// Unlike the inertia cases, make receives a simulator, because the point is what the failed call
// leaves behind in it.
struct FailureCase {
    const char* name;
    std::function<void(TPhysicsSimulator*)> make;
    const char* message;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class BodyFactoryFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BodyFactoryFailure, DegenerateShapesAreRefusedAndNothingIsRegistered)
{
    const FailureCase& c = GetParam();
    auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
    ExpectEngineError([&] { c.make(sim.get()); }, c.message);
    // New bodies join the simulator's list at a step, so without this update the count below would
    // be 0 even if the failed call had queued a body.
    sim->Update(0.01f);
    EXPECT_EQ(sim->GetBodyList().Count(), 0);
}

// A rectangle or circle of no mass also has zero inertia, yet the mass message is expected, which
// pins that mass is set first. No size or no radius with mass 1 passes the mass check and fails on
// inertia. An empty polygon stops earlier, in the inertia calculation, with its own message.
INSTANTIATE_TEST_SUITE_P(
    Cases, BodyFactoryFailure,
    ::testing::Values(
        FailureCase{"RectangleOfNoMass", [](TPhysicsSimulator* s) { TBodyFactory::CreateRectangleBody(s, 5, 5, 0); },
                    "Mass cannot be 0"},
        FailureCase{"RectangleOfNoSize", [](TPhysicsSimulator* s) { TBodyFactory::CreateRectangleBody(s, 0, 0, 1); },
                    "Moment of Inertia cannot be 0"},
        FailureCase{"CircleOfNoRadius", [](TPhysicsSimulator* s) { TBodyFactory::CreateCircleBody(s, 0, 1); },
                    "Moment of Inertia cannot be 0"},
        FailureCase{"CircleOfNoMass", [](TPhysicsSimulator* s) { TBodyFactory::CreateCircleBody(s, 5, 0); },
                    "Mass cannot be 0"},
        FailureCase{"GivenZeroInertia", [](TPhysicsSimulator* s) { TBodyFactory::CreateBody(s, 1, 0); },
                    "Moment of Inertia cannot be 0"},
        FailureCase{"EmptyPolygon",
                    [](TPhysicsSimulator* s) {
                        TVertices empty;
                        TBodyFactory::CreatePolygonBody(s, empty, 1);
                    },
                    "vertexes invalid to calculate moment of inertia"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The corners span 100 to 160 in X and 100 to 140 in Y, so the centroid is (130, 120). Inertia is
// taken about that centroid, not the origin: 2 · (3600 + 1600) / 12 = 866.67.
TEST(BodyFactoryTest, PolygonBodyStartsAtTheCentroidAndLeavesTheListAlone)
{
    auto list = TVertices::Create({{100, 100}, {100, 140}, {160, 140}, {160, 100}});
    // A copy by value, so that a shift of the caller's vertices to the centroid would show up in
    // the comparison after the call.
    const std::vector<Vector2> before = list->GetVertices();
    auto body = TBodyFactory::CreatePolygonBody(nullptr, *list, 2);
    EXPECT_FLOAT_EQ(body->GetPosition().X, 130);
    EXPECT_FLOAT_EQ(body->GetPosition().Y, 120);
    EXPECT_EQ(list->GetVertices(), before);
    EXPECT_FLOAT_EQ(body->GetMomentOfInertia(), 2 * (60.0f * 60 + 40 * 40) / 12);
}

TEST(BodyFactoryTest, BodiesMadeWithASimulatorJoinItAtItsNextStepOnly)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
    auto list = TVertices::CreateRectangle(4, 4);
    auto template_ = TBodyFactory::CreateBody(nullptr, 3, 4);
    template_->SetLinearDragCoefficient(0.5f);
    // The vector keeps the bodies in creation order, which the loop after the update compares with
    // the simulator's own order.
    const std::vector<std::shared_ptr<TBody>> made = {
        TBodyFactory::CreateRectangleBody(sim.get(), 2, 2, 1),
        TBodyFactory::CreateCircleBody(sim.get(), 2, 1),
        TBodyFactory::CreatePolygonBody(sim.get(), *list, 1),
        TBodyFactory::CreateBody(sim.get(), 1, 1),
        TBodyFactory::CloneBody(sim.get(), *template_),
    };
    // A null simulator means the body is built but registered nowhere, as with template_ above.
    auto loose = TBodyFactory::CreateRectangleBody(nullptr, 128, 128, 1);
    EXPECT_EQ(sim->GetBodyList().Count(), 0);

    sim->Update(0.01f);
    // A fatal assertion, because the loop below indexes the list up to made.size().
    ASSERT_EQ(sim->GetBodyList().Count(), static_cast<int>(made.size()));
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(sim->GetBodyList()[static_cast<int>(i)], made[i]) << "body " << i;
    }
    EXPECT_FALSE(sim->GetBodyList().Contains(loose));
    EXPECT_FALSE(sim->GetBodyList().Contains(template_));
    // The clone copies mass, inertia and drag through TBody's own clone.
    EXPECT_EQ(made[4]->GetMass(), 3.0f);
    EXPECT_EQ(made[4]->GetMomentOfInertia(), 4.0f);
    EXPECT_EQ(made[4]->GetLinearDragCoefficient(), 0.5f);
}

}  // namespace
}  // namespace velmoor
