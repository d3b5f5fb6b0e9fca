#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "utilities/resultcode.h"
#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/converters/iunitprovider.h"
#include "devices/converters/unit.h"

namespace Corvelin::MotionControl::Devices::Converters {

// The unit table shared by every device. The constructor registers the
// standard units, in this order:
//
//    "mm"         Distance               Millimetres
//    "mm/s"       Velocity               Millimetres
//    "mm/s²"      Acceleration           Millimetres
//    "degrees"    Distance               Degrees
//    "degrees/s"  Velocity               Degrees
//    "degrees/s²" Acceleration           Degrees
//    "μm"         Distance               Micrometres
//    "V"          Voltage                Volts
//    "N"          Force                  Newtons
//    "%"          NormalizedStrainGauge  Percentage
//    "V"          RescaledVoltage        Volts
//    "μm"         RescaledDistance       Micrometres
//    "°"          Phase                  Degrees
//    "Hz"         Frequency              Hertz
//    "mA"         Current                Milliamps
//    "OB Unit"    TrackingSignal         Orbisense
//
// Units can be added later but never removed. Every operation is safe from
// any thread.
class UnitProvider : public IUnitProvider {
public:
    UnitProvider();
    ~UnitProvider() override = default;

    UnitProvider(const UnitProvider&) = delete;
    UnitProvider& operator=(const UnitProvider&) = delete;

    // The one provider of the process, made on the first call from any
    // thread and never destroyed, so devices made after a shutdown and
    // start-up, or still alive during static destruction, keep a valid
    // table. Throws std::bad_alloc only if the first construction cannot
    // allocate (a later call then tries again).
    static std::shared_ptr<UnitProvider> GetSharedInstance();

    // Also 9 (AllocationError) when the unit cannot be stored.
    ResultCode RegisterUnit(const std::string& name, ConversionMeasure measure, ConverterUnit unit) override;
    ResultCode GetUnit(ConverterUnit unit, ConversionMeasure measure, std::shared_ptr<Unit>& out) override;

    // True when a unit of exactly this name and this measure is registered.
    bool IsUnitRegistered(const std::string& name, ConversionMeasure measure);

private:
    std::recursive_mutex mutex_;
    std::vector<std::shared_ptr<Unit>> units_;
};

}  // namespace Corvelin::MotionControl::Devices::Converters
