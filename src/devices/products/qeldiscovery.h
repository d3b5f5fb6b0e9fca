#pragma once

#include <cstddef>
#include <memory>

#include "api/zorv_qv_native_base.h"
#include "devices/converters/iunitprovider.h"
#include "devices/isetremoteaddress.h"
#include "devices/products/qeldiscoverydevicefeaturegroup.h"
#include "devices/qeldevice.h"

namespace Corvelin::MotionControl::Devices::Products {

// The short-lived device through which discovery questions a data stream
// before it knows what answers there: no identity, no channel, no connect
// step; it is pointed at one bus address after another (SetRemoteAddress)
// and asked for the hardware information there. Its features are those of
// QelDiscoveryDeviceFeatureGroup, published through the group.
//
// Used by one discovering thread at a time; replies arrive on the stream's
// reader thread. Its destructor shuts it down without a disconnect message.
class QelDiscovery : public QelDevice, public ISetRemoteAddress {
public:
    // No device information, no firmware requirement, no extra address.
    QelDiscovery(std::shared_ptr<QelDiscoveryDeviceFeatureGroup> group, std::shared_ptr<IUnitProvider> unitProvider,
                 ZORV_OperatingMode modes);
    ~QelDiscovery() override;

    // The probe speaks to whole controllers: it has no channel.
    bool GetRemoteChannel(std::byte& channel) override;
    void SetRemoteAddress(std::byte address) override;
};

}  // namespace Corvelin::MotionControl::Devices::Products
