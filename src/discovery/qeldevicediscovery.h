#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zorv_qv_native_base.h"
#include "devices/features/framework/ihardwareinfodevicefeature.h"
#include "devices/iqeldevicefactory.h"
#include "devices/isetremoteaddress.h"
#include "discovery/idevicetypedefinition.h"
#include "discovery/idiscoverdevices.h"
#include "logging/iaddtexttolog.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Discovery {

// Probes a data stream for controllers and identifies each by its serial
// number.
//
// A probe device (the factory's discovery device) is pointed at the
// single-unit address 0x50, then at the rack motherboard 0x11 (the other way
// round when the stream's USB bridge names a rack), and asked for its
// hardware information at each. The first address whose answer is not
// passed over ends the search: the controller is recorded (when its serial
// number's prefix names a device type), a rack's bays 0x21 upward are asked
// in turn and recorded with the rack as their parent, and the controller is
// sent the disconnect message. Silence at an address costs the
// hardware-information wait.
//
// The prefix table is built by the constructor and never changes, so any
// number of threads may probe different streams at once; no lock is taken.
class QelDeviceDiscovery final : public IDiscoverDevices {
public:
    static constexpr std::chrono::milliseconds DefaultHardwareInfoWait{2000};
    // Marks a controller whose serial number was never set.
    static constexpr std::uint32_t UninitializedSerialNumber = 0xFFFFFFFF;
    // Bays are asked up to the tenth at most, whatever channel count the
    // rack reports.
    static constexpr std::byte LastProbedBay{0x2A};

    // Either pointer may be null: without a factory nothing is probed,
    // without a logger nothing is logged. `hardwareInfoWait` is how long each
    // address may take to answer.
    QelDeviceDiscovery(std::shared_ptr<Logging::IAddTextToLog> logger,
                       std::shared_ptr<Devices::IQelDeviceFactory> factory,
                       std::chrono::milliseconds hardwareInfoWait = DefaultHardwareInfoWait);

    void DiscoverDevices(const std::shared_ptr<Transport::DataStreams::IDataStream>& stream,
                         std::vector<std::shared_ptr<IAvailableDevice>>& devices, bool suppressBays,
                         const Threading::IIsCancelRequested* cancel) override;

    // The device type and description of a serial number (the prefix table,
    // then the rules for the prefixes shared or split by version); nullopt
    // when the controller is not identified.
    std::optional<std::pair<ZORV_DeviceType, std::string>> GetQelDeviceType(std::uint32_t serialNumber,
                                                                              std::uint16_t hardwareVersion,
                                                                              std::uint8_t firmwareMajor) const;

    static std::uint32_t GetQelSerialNumberPrefix(std::uint32_t serialNumber) { return serialNumber / 1000000; }
    static bool IsQelControllerSerialNumberUninitialized(std::uint32_t serialNumber);
    // The rack controllers: their bays are probed.
    static bool IsBayController(ZORV_DeviceType type);

private:
    struct Probe {
        std::shared_ptr<Devices::IQelDevice> device;
        Devices::ISetRemoteAddress* addressSetter = nullptr;
        Devices::Features::IHardwareInfoDeviceFeature* hardwareInfo = nullptr;
    };

    std::vector<std::byte> GetAddressesToProbe(Transport::DataStreams::IDataStream& stream) const;
    bool ProbeQelAddress(const Probe& probe, std::byte address, ZORV_HardwareInfo& info) const;
    std::uint32_t GetQelControllerSerialNumber(std::uint32_t serialNumber,
                                               Transport::DataStreams::IDataStream& stream) const;
    bool GetUsbFtdiSerialNumber(Transport::DataStreams::IDataStream& stream, std::uint32_t& serialNumber) const;
    void DeviceAvailable(std::vector<std::shared_ptr<IAvailableDevice>>& devices, std::byte address,
                         const std::string& deviceString, Transport::DataStreams::IDataStream& stream,
                         const std::optional<std::string>& parentDeviceString, const ZORV_HardwareInfo& info) const;
    void ProbeQelControllerBays(std::vector<std::shared_ptr<IAvailableDevice>>& devices, const Probe& probe,
                                Transport::DataStreams::IDataStream& stream, const std::string& rackDeviceString,
                                std::uint16_t channelCount, ZORV_HardwareInfo& info,
                                const Threading::IIsCancelRequested* cancel) const;
    void Log(Logging::LogLevel level, const std::string& text) const;

    std::map<std::uint32_t, std::shared_ptr<IDeviceTypeDefinition>> prefixTable_;
    const std::chrono::milliseconds hardwareInfoWait_;
    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    const std::shared_ptr<Devices::IQelDeviceFactory> factory_;
    const Utilities::StringUtilities strings_;
};

}  // namespace Corvelin::MotionControl::Discovery
