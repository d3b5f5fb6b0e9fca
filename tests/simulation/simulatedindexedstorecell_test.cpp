/*
 * Checks how an indexed store cell treats an index it does not hold: a read gives zeros and adds
 * nothing, and a write is dropped unless the cell was built with AddedOnWrite.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "zorv_qv_native.h"
#include "simulation/simulatedindexedstorecell.h"

namespace Corvelin::MotionControl::Simulation::Features {
namespace {

TEST(SimulatedParameterValuesTest, AnIndexTheStoreLacksReadsZerosAndTakesNoWrite) {
    std::recursive_mutex mutex;
    SimulatedIndexedStoreCell<std::uint16_t, ZORV_IoConfigurationParams> ports(mutex, {{1, {}}});
    ZORV_IoConfigurationParams value;
    // Every byte is nonzero, so the comparison below catches any field that was not stored or not
    // read back.
    std::memset(&value, 0x5A, sizeof(value));
    ports.Write(1, value);
    ports.Write(0, value);
    const ZORV_IoConfigurationParams stored = ports.Read(1);
    EXPECT_EQ(std::memcmp(&value, &stored, sizeof(value)), 0);
    const ZORV_IoConfigurationParams missing = ports.Read(0);
    const ZORV_IoConfigurationParams zero{};
    EXPECT_EQ(std::memcmp(&missing, &zero, sizeof(zero)), 0);
    EXPECT_FALSE(ports.Holds(0));
}

TEST(SimulatedParameterValuesTest, AGrowingCellAddsAnIndexOnWriteButNotOnRead) {
    std::recursive_mutex mutex;
    SimulatedIndexedStoreCell<std::uint16_t, ZORV_IoConfigurationParams> ports(mutex, {{1, {}}},
                                                                                SimulatedIndexedKeys::AddedOnWrite);
    // Reading comes before the first write to 3, so the Holds check shows that a read alone adds
    // no index.
    const ZORV_IoConfigurationParams missing = ports.Read(3);
    EXPECT_EQ(+missing.mode, 0u);
    EXPECT_FALSE(ports.Holds(3));
    ports.Write(3, {.mode = 2, .triggerOutSource = 1});
    ASSERT_TRUE(ports.Holds(3));
    EXPECT_EQ(+ports.Read(3).mode, 2u);
    EXPECT_EQ(+ports.Read(3).triggerOutSource, 1u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Features
