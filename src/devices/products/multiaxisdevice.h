#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "zorv_qv_native_base.h"
#include "devices/firmwareversion.h"
#include "devices/igetsubchannelobjects.h"
#include "devices/qeldevice.h"
#include "devices/qelsubchannel.h"

namespace Corvelin::MotionControl::Devices::Products {

// The frame of a controller that owns axes: one unit at one bus address
// whose messages name the axis by a channel bit (0x01, 0x02, 0x04, 0x08 for
// the first to fourth axis). The device itself answers for the unit as a
// whole (hardware information, disconnect, channel enable and the like);
// each axis is a QelAxis with its own feature group, published list and,
// where the product has one, its own status store.
//
// The frame owns its axes and gives each its channel bit here, in the order
// it was handed them (null entries dropped): they are listed in that order
// (GetSubchannelObjects), so QelDevice binds, connects and shuts them down
// in channel order after the device's own steps, and the system manager
// hands out their handles by it.
//
// A product is QelProduct<Traits, MultiAxisDevice> (qelproduct.h): its
// creation row builds the axes first, each with its group, then the device
// with its group and the axes. Nothing else differs from a single-channel
// product.
//
// Teardown: the most-derived destructor shuts the device down (axes
// included, so none takes a packet or writes once it returns), then this
// frame drops its axes before the device's group is freed. An axis still
// held elsewhere (a handle in use) keeps its own features and stream, and
// writes nothing after its shutdown (QelAxis).
//
// Threads are those of QelDevice; the axis list never changes after the
// constructor, so it is read without a lock.
class MultiAxisDevice : public QelDevice, public IGetSubchannelObjects {
public:
    // The largest number of axes a channel bit can name.
    static constexpr std::size_t MaximumAxes = 4;

    // Nothing is sent. `axes` are the product's axes in channel order; null
    // entries are dropped. Throws std::invalid_argument for more than
    // MaximumAxes (the device factory turns that into a failed creation).
    // The other arguments are QelDevice's.
    MultiAxisDevice(std::shared_ptr<ZORV_DeviceInfo> deviceInfo, FirmwareVersion requiredFirmware,
                    std::shared_ptr<IUnitProvider> unitProvider, ZORV_OperatingMode modes,
                    std::optional<std::byte> extraAddress, std::shared_ptr<Features::IDeviceFeatureGroup> group,
                    std::vector<std::shared_ptr<QelSubchannel>> axes);
    // Shuts the device down if the product has not, then drops the axes,
    // the last first.
    ~MultiAxisDevice() override;

    MultiAxisDevice(const MultiAxisDevice&) = delete;
    MultiAxisDevice& operator=(const MultiAxisDevice&) = delete;

    // The axes in channel order; a copy, so a caller may keep it.
    std::vector<std::shared_ptr<IQelSubchannel>> GetSubchannelObjects() override;

    // The axis of logical channel `number` (1 to the axis count), or null.
    std::shared_ptr<QelSubchannel> GetQelSubchannel(std::size_t number) const;
    std::size_t GetAxisCount() const { return axes_.size(); }

private:
    // Set once in the constructor.
    std::vector<std::shared_ptr<QelSubchannel>> axes_;
};

}  // namespace Corvelin::MotionControl::Devices::Products
