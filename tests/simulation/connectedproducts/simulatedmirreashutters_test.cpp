/*
 * Checks that the shutter lookup takes a part number only as an exact match: PYB and PYXOA return
 * themselves, while another case, a trailing space, the prefix PYXO or an empty text gives the
 * shutter named Unknown.
 */
#include "simulation/connectedproducts/simulatedmirreashutters.h"

#include <gtest/gtest.h>

#include <string_view>

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {
namespace {

TEST(SimulatedMirreAShuttersTest, APartNumberNamesItsShutterAndAnythingElseTheUnknownOne) {
    struct Case {
        std::string_view asked;
        std::string_view partNumber;
    };
    const Case cases[] = {
        {"PYB", "PYB"},         {"PYXOA", "PYXOA"},     {"pyb", "Unknown"},
        {"", "Unknown"},        {"PYB ", "Unknown"},    {"PYXO", "Unknown"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(SimulatedMirreAShutters::Create(each.asked).partNumber, each.partNumber) << '"' << each.asked << '"';
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
