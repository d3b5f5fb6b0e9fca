#pragma once

#include <cstdint>
#include <memory>

#include "devices/converters/iunitconverter.h"
#include "devices/converters/unit.h"

namespace Corvelin::MotionControl::Devices::Converters {

// Scales by a factor of device units per physical unit:
// physical = device / factor, device = nearest(physical * factor).
// A factor of 0 describes no scale; both directions then give 0.
class LinearUnitConverter : public IUnitConverter {
public:
    LinearUnitConverter(std::shared_ptr<const Unit> unit, double factor);
    ~LinearUnitConverter() override = default;

    double ConvertToPhysicalUnits(const std::int64_t& deviceValue) const override;
    std::int64_t ConvertToDeviceUnits(const double& physicalValue) const override;
    std::shared_ptr<const Unit> GetUnit() const override { return unit_; }

private:
    const std::shared_ptr<const Unit> unit_;
    const double factor_;
};

}  // namespace Corvelin::MotionControl::Devices::Converters
