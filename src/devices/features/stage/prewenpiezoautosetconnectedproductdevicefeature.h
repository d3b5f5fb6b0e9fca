#pragma once

#include <cstdint>

#include "utilities/resultcode.h"
#include "devices/features/drive/iinitializepiezounitconverterdevicefeature.h"
#include "devices/features/framework/ihardwareinfodevicefeature.h"
#include "devices/features/piezo/imaxtraveldevicefeature.h"
#include "devices/features/piezo/ipreweniosettingsparamsdevicefeature.h"
#include "devices/features/stage/iautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/iconnectedproductdevicefeature.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Devices::Features {

// The connect step of the compact strain-gauge piezo controller: names the
// connected product after the text at the start of the hardware
// information's device-dependent area, then sets up the piezo unit converter
// from the reported voltage limit and travel and from the strain-gauge
// reader's fixed scales.
//
// Runs on the thread that opens the device; each read blocks up to
// PiezoAutoSetConnectedProductDeviceFeature::ReadWait (the hardware
// information is read without waiting). The features given to Initialize are
// not owned; they belong to the same product feature group and outlive this
// object.
class PrewenPiezoAutoSetConnectedProductDeviceFeature : public IAutoSetConnectedProductDeviceFeature {
public:
    // The strain-gauge reader's scales: device full scale and the physical
    // value it stands for.
    static constexpr std::int64_t ForceCounts = 6550;
    static constexpr double ForcePhysical = 65.5;
    static constexpr std::int64_t RescaledVoltageCounts = 32767;
    static constexpr double RescaledVoltagePhysical = 10.0;
    static constexpr std::int64_t RescaledDistanceCounts = 65535;
    static constexpr double RescaledDistancePhysical = 6553.5;
    static constexpr std::int64_t NormalizedStrainGaugeCounts = 32767;
    static constexpr double NormalizedStrainGaugePhysical = 100.0;
    // The voltage limit is reported in volts; the converter takes tenths.
    static constexpr std::uint16_t VoltageLimitFactor = 10;

    PrewenPiezoAutoSetConnectedProductDeviceFeature& Initialize(
        IConnectedProductDeviceFeature* connectedProduct, Piezo::IMaxTravelDeviceFeature* maxTravel,
        Piezo::IPrewenIoSettingsParamsDeviceFeature* ioSettings, IHardwareInfoDeviceFeature* hardwareInfo,
        IInitializePiezoUnitConverterDeviceFeature* converter);

    // 19 before Initialize; otherwise the first failure of the I/O settings
    // read, the travel read, the hardware information (22 while none is
    // cached), the connected product and the five converter set-ups, in that
    // order. A converter failure leaves the connected product set.
    ResultCode AutoSetConnectedProduct() override;

private:
    Utilities::StringUtilities strings_;
    IConnectedProductDeviceFeature* connectedProduct_ = nullptr;
    Piezo::IMaxTravelDeviceFeature* maxTravel_ = nullptr;
    Piezo::IPrewenIoSettingsParamsDeviceFeature* ioSettings_ = nullptr;
    IHardwareInfoDeviceFeature* hardwareInfo_ = nullptr;
    IInitializePiezoUnitConverterDeviceFeature* converter_ = nullptr;
    bool initialized_ = false;
};

}  // namespace Corvelin::MotionControl::Devices::Features
