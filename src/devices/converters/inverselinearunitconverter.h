#pragma once

#include <cstdint>
#include <memory>

#include "devices/converters/iunitconverter.h"
#include "devices/converters/unit.h"

namespace Corvelin::MotionControl::Devices::Converters {

// For quantities the controller holds as a reciprocal (a period for a
// frequency, say): physical = factor / device, device = nearest(factor /
// physical). A zero on either side converts to zero rather than dividing.
class InverseLinearUnitConverter : public IUnitConverter {
public:
    InverseLinearUnitConverter(std::shared_ptr<const Unit> unit, double factor);
    ~InverseLinearUnitConverter() override = default;

    double ConvertToPhysicalUnits(const std::int64_t& deviceValue) const override;
    std::int64_t ConvertToDeviceUnits(const double& physicalValue) const override;
    std::shared_ptr<const Unit> GetUnit() const override { return unit_; }

private:
    const std::shared_ptr<const Unit> unit_;
    const double factor_;
};

}  // namespace Corvelin::MotionControl::Devices::Converters
