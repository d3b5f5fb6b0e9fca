#pragma once

#include <cstdint>
#include <memory>

#include "devices/converters/iunitconverter.h"
#include "devices/converters/unit.h"

namespace Corvelin::MotionControl::Devices::Converters {

// Maps a phase counted in steps of one cycle to degrees and back.
// To degrees: (360 / countsPerCycle) * counts, wrapped into [0, 360).
// To counts: the degrees wrapped into [0, 360), then
// nearest(degrees / 360 * countsPerCycle); a value just below a full cycle
// can give countsPerCycle itself, which is not wrapped to 0.
// With 0 counts per cycle there is no scale; both directions then give 0.
class OrbisensePhaseUnitConverter : public IUnitConverter {
public:
    OrbisensePhaseUnitConverter(std::shared_ptr<const Unit> unit, std::uint16_t countsPerCycle);
    ~OrbisensePhaseUnitConverter() override = default;

    double ConvertToPhysicalUnits(const std::int64_t& deviceValue) const override;
    std::int64_t ConvertToDeviceUnits(const double& physicalValue) const override;
    std::shared_ptr<const Unit> GetUnit() const override { return unit_; }

private:
    static constexpr double cycle_ = 360.0;

    const std::shared_ptr<const Unit> unit_;
    const std::uint16_t countsPerCycle_;
};

}  // namespace Corvelin::MotionControl::Devices::Converters
