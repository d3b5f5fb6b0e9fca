/*
 * Sets up the discovery device with a null device record and an empty firmware version, and lets
 * its bus address be changed afterwards.
 */
#include "devices/products/qeldiscovery.h"

#include <optional>
#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

QelDiscovery::QelDiscovery(std::shared_ptr<QelDiscoveryDeviceFeatureGroup> group,
                           std::shared_ptr<IUnitProvider> unitProvider, ZORV_OperatingMode modes)
    : QelDevice(nullptr, FirmwareVersion(), std::move(unitProvider), modes, std::nullopt, std::move(group)) {}

QelDiscovery::~QelDiscovery() { ShutdownDevice(false); }

bool QelDiscovery::GetRemoteChannel(std::byte& /*channel*/) { return false; }

// The qualified name matters: an unqualified call would call this method again without end.
void QelDiscovery::SetRemoteAddress(std::byte address) { QelDevice::SetRemoteAddress(address); }

}  // namespace Corvelin::MotionControl::Devices::Products
