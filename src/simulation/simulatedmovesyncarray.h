#pragma once

#include <cstdint>
#include <vector>

namespace Corvelin::MotionControl::Simulation {

// A synchronised-move trajectory as a simulated store keeps it: the four
// head words and its own copy of the points (pointCount x (axes + 1) words,
// per point a time word and one position per selected axis).
struct SimulatedMoveSyncArray {
    std::uint16_t headWord0 = 0;
    std::uint16_t axisSelection = 0;
    std::uint16_t pointCount = 0;
    std::uint16_t headWord3 = 0;
    std::vector<std::uint32_t> points;

    // The axes selected by bits 0-3.
    static unsigned AxisCount(std::uint16_t axisSelection) {
        unsigned count = 0;
        for (unsigned bit = 0; bit < 4; ++bit) {
            count += (static_cast<unsigned>(axisSelection) >> bit) & 1U;
        }
        return count;
    }
};

}  // namespace Corvelin::MotionControl::Simulation
