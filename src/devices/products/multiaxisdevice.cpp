/*
 * Takes ownership of a controller's axes, ties each one's channel bit to its place in the list,
 * and releases them in reverse on destruction. The position fixed in the constructor serves both
 * the bit and the one-based lookup, so the two agree.
 */
#include "devices/products/multiaxisdevice.h"

#include <stdexcept>
#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// Axis n (from 0) answers to channel bit 1 << n.
std::byte MultiAxisChannelBit(std::size_t index) { return static_cast<std::byte>(1u << index); }

}  // namespace

MultiAxisDevice::MultiAxisDevice(std::shared_ptr<ZORV_DeviceInfo> deviceInfo, FirmwareVersion requiredFirmware,
                                 std::shared_ptr<IUnitProvider> unitProvider, ZORV_OperatingMode modes,
                                 std::optional<std::byte> extraAddress,
                                 std::shared_ptr<Features::IDeviceFeatureGroup> group,
                                 std::vector<std::shared_ptr<QelSubchannel>> axes)
    : QelDevice(std::move(deviceInfo), requiredFirmware, std::move(unitProvider), modes, extraAddress,
                std::move(group)) {
    // Dropping nulls closes the gaps: {a, null, b} gives a bit 0x01 and b bit 0x02.
    for (auto& axis : axes) {
        if (axis) {
            axes_.push_back(std::move(axis));
        }
    }
    // Counted after the nulls are gone, and before any axis has been given a bit.
    if (axes_.size() > MaximumAxes) {
        throw std::invalid_argument("a multi-axis device has at most four axes");
    }
    for (std::size_t index = 0; index < axes_.size(); ++index) {
        axes_[index]->SetRemoteChannel(MultiAxisChannelBit(index));
    }
}

MultiAxisDevice::~MultiAxisDevice() {
    try {
        ShutdownDevice(false);
    } catch (...) {
        // Destructors must not throw; the device base repeats the shutdown.
    }
    // Before the device's group goes with the module base, last axis first.
    while (!axes_.empty()) {
        // Popped one by one because the vector's own destructor promises no order.
        axes_.pop_back();
    }
}

std::vector<std::shared_ptr<IQelSubchannel>> MultiAxisDevice::GetSubchannelObjects() {
    return {axes_.begin(), axes_.end()};
}

std::shared_ptr<QelSubchannel> MultiAxisDevice::GetQelSubchannel(std::size_t number) const {
    // With two axes, 1 and 2 give axes_[0] and axes_[1]; 0 and 3 give null.
    return number >= 1 && number <= axes_.size() ? axes_[number - 1] : nullptr;
}

}  // namespace Corvelin::MotionControl::Devices::Products
