/*
 * Passes the optional hardware-information record to the group base by move, keeping no reference
 * of its own.
 */
#include "devices/products/qeldiscoverydevicefeaturegroup.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

QelDiscoveryDeviceFeatureGroup::QelDiscoveryDeviceFeatureGroup(std::shared_ptr<ZORV_HardwareInfo> hardwareInfo)
    : DeviceFeatureGroupOf(std::move(hardwareInfo)) {}

}  // namespace Corvelin::MotionControl::Devices::Products
