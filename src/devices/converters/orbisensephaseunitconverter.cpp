/*
 * Scales between counts and degrees and folds the angle into one cycle with fmod in both
 * directions, so whole turns are lost in a round trip.
 */
#include "devices/converters/orbisensephaseunitconverter.h"

#include <cmath>
#include <utility>

#include "devices/converters/roundtodeviceunits.h"

namespace Corvelin::MotionControl::Devices::Converters {

OrbisensePhaseUnitConverter::OrbisensePhaseUnitConverter(std::shared_ptr<const Unit> unit,
                                                         std::uint16_t countsPerCycle)
    : unit_(std::move(unit)), countsPerCycle_(countsPerCycle) {}

double OrbisensePhaseUnitConverter::ConvertToPhysicalUnits(const std::int64_t& deviceValue) const {
    // 360 / 0 would make every result NaN or infinite.
    if (countsPerCycle_ == 0) {
        return 0.0;
    }
    double phase = std::fmod((cycle_ / countsPerCycle_) * static_cast<double>(deviceValue), cycle_);
    // fmod keeps the sign of its first operand: at 4 counts per cycle, -1 count gives -90, which
    // becomes 270.
    if (phase < 0.0) {
        phase += cycle_;
    }
    return phase;
}

std::int64_t OrbisensePhaseUnitConverter::ConvertToDeviceUnits(const double& physicalValue) const {
    double phase = std::fmod(physicalValue, cycle_);
    // Lifting before scaling keeps the count from going negative: at 4 counts per cycle, -90
    // becomes 270 and then 3.
    if (phase < 0.0) {
        phase += cycle_;
    }
    // NaN and infinities leave fmod as NaN, which rounds to 0.
    return RoundToDeviceUnits((phase / cycle_) * countsPerCycle_);
}

}  // namespace Corvelin::MotionControl::Devices::Converters
