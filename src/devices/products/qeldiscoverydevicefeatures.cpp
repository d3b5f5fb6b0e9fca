/*
 * Builds the discovery probe's feature set: the seed record moves into the hardware-information
 * feature, and loadParams, absent from the initializer list, is default-constructed.
 */
#include "devices/products/qeldiscoverydevicefeatures.h"

#include <utility>

#include "protocol/standardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Products {

QelDiscoveryDeviceFeatures::QelDiscoveryDeviceFeatures(std::shared_ptr<ZORV_HardwareInfo> seed)
    : hardwareInfo(FirmwareVersion(), std::move(seed),
                   std::make_shared<Protocol::Qel::StandardQelCommand>()),
      disconnect(FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
