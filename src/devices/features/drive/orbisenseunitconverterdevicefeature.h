#pragma once

#include <cstdint>
#include <memory>

#include "utilities/resultcode.h"
#include "devices/converters/iunitprovider.h"
#include "devices/features/drive/iinitializeorbisenseunitconverterdevicefeature.h"
#include "devices/features/drive/iupdateorbisenseunitconverterfrequency.h"
#include "devices/features/drive/unitconverterdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// The beam-tracking controller's conversions: phase in degrees (15), which
// follows the circle frequency value the controller reports, circle
// frequency in hertz (16, 7000 / device value), circle size in tracking
// units (19) and a percentage (12). Empty until Initialize.
class OrbisenseUnitConverterDeviceFeature : public UnitConverterDeviceFeature,
                                            public IInitializeOrbisenseUnitConverterDeviceFeature,
                                            public IUpdateOrbisenseUnitConverterFrequency {
public:
    // `units` is the device's unit provider, shared; not null.
    explicit OrbisenseUnitConverterDeviceFeature(std::shared_ptr<IUnitProvider> units);
    ~OrbisenseUnitConverterDeviceFeature() override = default;

    ResultCode Initialize(std::uint16_t frequency) override;
    ResultCode UpdateFrequency(std::uint16_t frequency) override;

    static constexpr double FullScaleCounts = 65535.0;
    static constexpr double UnitsAtFullScale = 10.0;
    static constexpr double FrequencyNumerator = 7000.0;
    static constexpr std::uint8_t PercentageFactor = 10;
};

}  // namespace Corvelin::MotionControl::Devices::Features
