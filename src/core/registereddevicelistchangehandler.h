#pragma once

#include <cstdint>
#include <memory>

#include "zorv_qv_native_base.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl {

// One application device-list callback with its user data.
class RegisteredDeviceListChangeHandler {
public:
    RegisteredDeviceListChangeHandler(ZORV_DeviceListChangeCallback callback, std::uint32_t userData,
                                      std::shared_ptr<Utilities::IStringUtilities> stringUtilities);
    virtual ~RegisteredDeviceListChangeHandler() = default;

    RegisteredDeviceListChangeHandler(const RegisteredDeviceListChangeHandler&) = delete;
    RegisteredDeviceListChangeHandler& operator=(const RegisteredDeviceListChangeHandler&) = delete;

    // Calls the callback with the change, the address of this call's own
    // copy of the record and the user data, on the calling thread.
    void Notify(ZORV_DeviceListChange change, ZORV_DeviceInfo info) const;

    ZORV_DeviceListChangeCallback Callback() const { return callback_; }
    std::uint32_t UserData() const { return userData_; }

private:
    const ZORV_DeviceListChangeCallback callback_;
    const std::uint32_t userData_;
    const std::shared_ptr<Utilities::IStringUtilities> stringUtilities_;
};

}  // namespace Corvelin::MotionControl
