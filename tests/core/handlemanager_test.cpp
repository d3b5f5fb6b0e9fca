/*
 * Checks how HandleManager numbers handles: it counts upward from a start value, wraps at the top
 * of its range, passes over handles in use and takes released ones back. Each table row builds a
 * new manager and plays its steps in order, so what a step expects depends on the steps before it.
 * A separate test uses the default constructor, where two managers must start at different points.
 */
#include "core/handlemanager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvelin::MotionControl {
namespace {

struct Step {
    enum Kind { Allocate, Deallocate } kind;
    std::uint32_t handle;  // expected handle for Allocate, handle given for Deallocate
    ResultCode result;
};

struct HandleCase {
    std::string name;
    // start counts as the last handle given, not the first to give: with 500 the first Allocate
    // yields 501.
    std::uint32_t lowest, highest, start;
    std::vector<Step> steps;
};

class HandleManagerTable : public testing::TestWithParam<HandleCase> {};

TEST_P(HandleManagerTable, GivesAndTakesBackHandlesInOrder) {
    const auto& test = GetParam();
    HandleManager manager(test.lowest, test.highest, test.start);
    for (std::size_t i = 0; i < test.steps.size(); ++i) {
        const auto& step = test.steps[i];
        if (step.kind == Step::Allocate) {
            // A marker, so that an Allocate which leaves its argument alone is noticed; a refused
            // one must still write InvalidHandle.
            std::uint32_t handle = 12345;
            EXPECT_EQ(manager.Allocate(handle), step.result) << "step " << i;
            EXPECT_EQ(handle, step.handle) << "step " << i;
        } else {
            EXPECT_EQ(manager.Deallocate(step.handle), step.result) << "step " << i;
        }
    }
}

constexpr std::uint32_t Top = HandleManager::HighestHandle;
constexpr auto A = Step::Allocate;
constexpr auto D = Step::Deallocate;
constexpr auto Ok = ResultCode::Success;

// In the last row the range is 1 to 3. With only 3 free, and 3 also the last given out, Allocate
// is refused; once 1 is released, it gives 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandleManagerTable,
    testing::Values(
        HandleCase{"ConsecutiveAfterTheStart", 1, Top, 500, {{A, 501, Ok}, {A, 502, Ok}}},
        HandleCase{"WrapsFromTheTopToOne", 1, Top, Top - 1, {{A, Top, Ok}, {A, 1, Ok}}},
        HandleCase{"ReleasedHandleIsNotGivenAgainAtOnce", 1, Top, 9, {{A, 10, Ok}, {D, 10, Ok}, {A, 11, Ok}}},
        HandleCase{"ReleasingZeroTwiceOrForgedGives11",
                   1,
                   Top,
                   9,
                   {{D, 0, ResultCode::InvalidHandle},
                    {A, 10, Ok},
                    {D, 10, Ok},
                    {D, 10, ResultCode::InvalidHandle},
                    {D, 77, ResultCode::InvalidHandle}}},
        HandleCase{"SkipsHandlesInUseAndFindsTheOneFree",
                   1,
                   4,
                   4,
                   {{A, 1, Ok}, {A, 2, Ok}, {A, 3, Ok}, {D, 2, Ok}, {A, 4, Ok}, {A, 2, Ok}}},
        HandleCase{"OnlyTheLastGivenOutIsFreeGives20",
                   1,
                   3,
                   3,
                   {{A, 1, Ok}, {A, 2, Ok}, {A, 3, Ok}, {D, 3, Ok}, {A, InvalidHandle, ResultCode::NoFreeHandles},
                    {D, 1, Ok}, {A, 1, Ok}}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(HandleManager, StartsAtARandomPointInTheRange) {
    HandleManager first;
    HandleManager second;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    ASSERT_EQ(first.Allocate(a), ResultCode::Success);
    ASSERT_EQ(second.Allocate(b), ResultCode::Success);
    EXPECT_GE(a, 1u);
    EXPECT_LE(a, HandleManager::HighestHandle);
    // Clock-seeded: the same start twice in a row is one chance in 2^28.
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace Corvelin::MotionControl
