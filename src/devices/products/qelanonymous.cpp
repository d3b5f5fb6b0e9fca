/*
 * Sets up the device without a named controller, passing an empty firmware version and no extra
 * address to QelDevice.
 */
#include "devices/products/qelanonymous.h"

#include <optional>
#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

QelAnonymous::QelAnonymous(std::shared_ptr<ZORV_DeviceInfo> deviceInfo,
                           std::shared_ptr<QelAnonymousDeviceFeatureGroup> group,
                           std::shared_ptr<IUnitProvider> unitProvider, ZORV_OperatingMode modes)
    : QelDevice(std::move(deviceInfo), FirmwareVersion(), std::move(unitProvider), modes, std::nullopt,
                std::move(group)) {}

// Called here because virtual calls made from a base destructor would no longer reach this class's
// overrides.
QelAnonymous::~QelAnonymous() { ShutdownDevice(false); }

// Leaves the argument unwritten, so callers must check the result before reading it.
bool QelAnonymous::GetRemoteChannel(std::byte& /*channel*/) { return false; }

}  // namespace Corvelin::MotionControl::Devices::Products
