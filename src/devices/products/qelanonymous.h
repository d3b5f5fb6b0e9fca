#pragma once

#include <cstddef>
#include <memory>

#include "api/zorv_qv_native_base.h"
#include "devices/converters/iunitprovider.h"
#include "devices/products/qelanonymousdevicefeaturegroup.h"
#include "devices/qeldevice.h"

namespace Corvelin::MotionControl::Devices::Products {

// The device opened on a transport without naming a controller (device type
// 23). It has no features and no bus address: every packet on its stream
// reaches its packet and packets-transceived handlers, whatever its source,
// and nothing is dispatched. Applications talk to the controller in raw
// messages (WritePacket).
//
// Built by the device factory; the system manager shuts it down without a
// final close, so no disconnect message is sent. Its destructor shuts it
// down too.
class QelAnonymous : public QelDevice {
public:
    // No firmware requirement, no extra address.
    QelAnonymous(std::shared_ptr<ZORV_DeviceInfo> deviceInfo, std::shared_ptr<QelAnonymousDeviceFeatureGroup> group,
                 std::shared_ptr<IUnitProvider> unitProvider, ZORV_OperatingMode modes);
    ~QelAnonymous() override;

    // The device has no channel.
    bool GetRemoteChannel(std::byte& channel) override;
};

}  // namespace Corvelin::MotionControl::Devices::Products
