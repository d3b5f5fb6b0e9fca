#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "zorv_qv_native_base.h"
#include "devices/converters/iunitprovider.h"
#include "devices/firmwareversion.h"
#include "devices/isetremoteaddress.h"
#include "devices/products/qeldiscoverydevicefeatures.h"
#include "devices/products/qelproduct.h"

namespace Corvelin::MotionControl::Devices::Products {

// The discovery probe as a product: no identity, no firmware requirement,
// no channel (it speaks to whole controllers), no extra address.
struct QelDiscoveryTraits {
    using Features = QelDiscoveryDeviceFeatures;
    static FirmwareVersion RequiredFirmware() { return FirmwareVersion(); }
    static constexpr std::optional<std::byte> RemoteChannel{};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

using QelDiscoveryDeviceFeatureGroup = QelProduct<QelDiscoveryTraits>::Group;

// The short-lived device through which discovery questions a data stream
// before it knows what answers there: no connect step; it is pointed at one
// bus address after another (SetRemoteAddress) and asked for the hardware
// information there. Its features are those of QelDiscoveryDeviceFeatures.
//
// Used by one discovering thread at a time; replies arrive on the stream's
// reader thread. Its destructor shuts it down without a disconnect message.
class QelDiscovery final : public QelProduct<QelDiscoveryTraits>, public ISetRemoteAddress {
public:
    QelDiscovery(std::shared_ptr<QelDiscoveryDeviceFeatureGroup> group, std::shared_ptr<IUnitProvider> unitProvider,
                 ZORV_OperatingMode modes)
        : QelProduct(nullptr, std::move(group), std::move(unitProvider), modes) {}
    ~QelDiscovery() override { ShutDownFirst(); }

    void SetRemoteAddress(std::byte address) override { QelDevice::SetRemoteAddress(address); }
};

}  // namespace Corvelin::MotionControl::Devices::Products
