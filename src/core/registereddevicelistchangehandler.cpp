/*
 * Ties one application callback to its user data and calls it synchronously, skipping a null
 * callback.
 */
#include "core/registereddevicelistchangehandler.h"

#include <utility>

#include "threading/applicationcallback.h"

namespace Corvelin::MotionControl {

RegisteredDeviceListChangeHandler::RegisteredDeviceListChangeHandler(
    ZORV_DeviceListChangeCallback callback, std::uint32_t userData,
    std::shared_ptr<Utilities::IStringUtilities> stringUtilities)
    : callback_(callback), userData_(userData), stringUtilities_(std::move(stringUtilities)) {}

void RegisteredDeviceListChangeHandler::Notify(ZORV_DeviceListChange change, ZORV_DeviceInfo info) const {
    if (callback_ != nullptr) {
        // Scoped to span the whole callback, ending even if it throws.
        const Threading::ApplicationCallback running;
        // The record dies with this call, so a callback must copy what it keeps.
        callback_(change, &info, userData_);
    }
}

}  // namespace Corvelin::MotionControl
