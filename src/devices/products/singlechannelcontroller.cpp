/*
 * Gives single-channel controllers their common device object, fixed to channel 1 and shut down
 * from its destructors. A product's destructor and the one here both call ShutDownFirst, so the
 * shutdown can run more than once for one object.
 */
#include "devices/products/singlechannelcontroller.h"

#include <optional>
#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

SingleChannelController::SingleChannelController(std::shared_ptr<ZORV_DeviceInfo> deviceInfo,
                                                 std::shared_ptr<Features::IDeviceFeatureGroup> group,
                                                 std::shared_ptr<IUnitProvider> unitProvider,
                                                 ZORV_OperatingMode modes, FirmwareVersion requiredFirmware)
    : QelDevice(std::move(deviceInfo), requiredFirmware, std::move(unitProvider), modes, std::nullopt,
                std::move(group)) {}

// The derived part is already gone here, so virtual calls made during this shutdown no longer
// reach a product's overrides.
SingleChannelController::~SingleChannelController() { ShutDownFirst(); }

void SingleChannelController::ShutDownFirst() noexcept {
    // An exception leaving a noexcept function would end the process through std::terminate.
    try {
        ShutdownDevice(false);
    } catch (...) {
        // Called from destructors, which must not throw; the device base
        // repeats the shutdown.
    }
}

bool SingleChannelController::GetRemoteChannel(std::byte& channel) {
    channel = std::byte{1};
    return true;
}

}  // namespace Corvelin::MotionControl::Devices::Products
