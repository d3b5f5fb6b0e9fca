#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// The stage kinds the compact DC servo stage factory makes. The factory's own
// numbering: not the stage numbers the controller reports.
enum class SimulatedDadazAConnectedProductId : std::uint32_t {
    GWAQ3 = 0,
    GWAQ4 = 1,
    BRESAQ5 = 2,
    BRESBQ5 = 3,
    BRESSCQ5 = 4,
    HYNAQ5 = 5,
    HYNBQ5 = 6,
    Q5KC = 7,
    Q5KB = 8,
    Q5KA = 9,
    Q3KA = 10,
    Q3KB = 11,
    Q3KC = 12,
    Q7KA = 13,
    Q7KB = 14,
    Q7KC = 15,
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
