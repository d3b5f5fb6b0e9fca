#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "api/zorv_qv_native.h"
#include "simulation/simulatedindexedstorecell.h"

namespace Corvelin::MotionControl::Simulation::Features {
namespace {

TEST(SimulatedParameterValuesTest, AnIndexTheStoreLacksReadsZerosAndTakesNoWrite) {
    std::recursive_mutex mutex;
    SimulatedIndexedStoreCell<std::uint16_t, ZORV_IoConfigurationParams> ports(mutex, {{1, {}}});
    ZORV_IoConfigurationParams value;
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

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Features
