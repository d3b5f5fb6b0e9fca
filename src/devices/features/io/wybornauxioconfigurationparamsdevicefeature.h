#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/io/auxioconfigurationparamspacket.h"
#include "devices/features/io/iauxioconfigurationparamsdevicefeature.h"
#include "devices/features/io/igetnumberofauxiouseroutputs.h"
#include "devices/products/igetnumberoflogicalchannels.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The universal controller's auxiliary I/O: one 6-byte record without
// channel word, published as "auxIo.encoderOutput" (the motors the
// controller has) and one Boolean "auxIo.userOutput<i>" per user output (a
// bit of the software states). A change announces its settings, then
// notifications 2 and 76. There are no per-port modes: the port-mode
// operations answer 1. The counts are read once, in the constructor.
class WybornAuxIoConfigurationParamsDeviceFeature
    : public ParameterFeature<AuxIoConfigurationParamsPacket, IAuxIoConfigurationParamsDeviceFeature> {
public:
    WybornAuxIoConfigurationParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                const IGetNumberOfAuxIoUserOutputs& outputs,
                                                const Products::IGetNumberOfLogicalChannels& channels,
                                                std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetAuxIoPortMode(ZORV_AuxIoPortNumber port, ZORV_AuxIoPortMode* mode,
                                std::chrono::milliseconds wait) override;
    ResultCode SetAuxIoPortMode(ZORV_AuxIoPortNumber ports, const ZORV_AuxIoPortMode& mode) override;
    // Null `states`: asks for the record (a load).
    ResultCode GetAuxIoSoftwareStates(std::uint16_t* states, std::chrono::milliseconds wait) override;
    // The cached record with the new states word (22 while none is cached,
    // nothing sent).
    ResultCode SetAuxIoSoftwareStates(const std::uint16_t& states) override;

    static ParameterFeatureDescriptor Descriptor(std::uint8_t userOutputs, std::uint8_t logicalChannels);

protected:
    void Announce(const RecordChange& change) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features
