#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/io/itesseliotriggerparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and writes the two trigger I/O connectors of a compact
// single-channel controller: "io1.mode", "io1.polarity", "io2.mode",
// "io2.polarity" (notification 17). A product may restrict the modes: the
// feature then refuses records with other modes before sending (12), and the
// mode settings offer only the allowed modes. Replies are stored whatever
// their modes.
class TesselIoTriggerParamsDeviceFeature
    : public ParameterFeature<ZORV_TesselIoTriggerParams, ITesselIoTriggerParamsDeviceFeature> {
public:
    // Every mode allowed.
    TesselIoTriggerParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    // Only the listed modes allowed (an empty list allows every mode). A
    // listed value that names no mode is allowed but has no setting text.
    TesselIoTriggerParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                       std::vector<ZORV_TesselIoTriggerMode> allowedModes);

    ResultCode GetTesselIoTriggerParams(ZORV_TesselIoTriggerParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetTesselIoTriggerParams(const ZORV_TesselIoTriggerParams& params) override {
        return SetParams(params);
    }

    // True when the list is empty or holds `mode`.
    bool ValidateTriggerMode(ZORV_TesselIoTriggerMode mode) const;

    static ParameterFeatureDescriptor Descriptor(const std::vector<ZORV_TesselIoTriggerMode>& allowedModes);

protected:
    // 12 when either connector's mode is not allowed.
    ResultCode CheckBeforeSend(ParamsIndex index, std::span<const std::byte> record) override;

private:
    const std::vector<ZORV_TesselIoTriggerMode> allowedModes_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
