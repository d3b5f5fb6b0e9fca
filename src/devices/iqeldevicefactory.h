#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"
#include "devices/iqeldevice.h"
#include "transport/datastreams/idatastream.h"
#include "transport/packetfilters/ipacketdistributer.h"

namespace Corvelin::MotionControl::Devices {

// Turns a discovered controller into an initialised device object.
class IQelDeviceFactory {
public:
    virtual ~IQelDeviceFactory() = default;

    // The product for the record's device type, given its identifier and
    // initialised at `address` on the transport; the operating modes are
    // stored, and applied when the caller runs SetOperatingModes. Empty on
    // failure, with the reason in `result`.
    virtual std::shared_ptr<IQelDevice> Create(std::shared_ptr<ZORV_DeviceInfo> deviceInfo,
                                               std::optional<std::byte> address,
                                               std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer,
                                               std::shared_ptr<Transport::DataStreams::IDataStream> stream,
                                               ZORV_OperatingMode modes, std::shared_ptr<ZORV_HardwareInfo> hardwareInfo,
                                               ResultCode& result) = 0;

    // The probe that discovery questions controllers with, before their type
    // is known: no identifier, no address (discovery sets one before each
    // request). Empty on failure, with the reason in `result`.
    virtual std::shared_ptr<IQelDevice> CreateDiscoveryDevice(
        std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer,
        std::shared_ptr<Transport::DataStreams::IDataStream> stream, ResultCode& result) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
