#include "discovery/qeldevicediscovery.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "devices/featurelookup.h"
#include "devices/features/framework/ihardwareinfodevicefeature.h"
#include "devices/products/ambrelconstants.h"
#include "devices/products/caskeaconstants.h"
#include "devices/products/dadazaconstants.h"
#include "devices/products/feltraconstants.h"
#include "devices/products/gantrbconstants.h"
#include "devices/products/mirreaconstants.h"
#include "devices/products/nesbiaconstants.h"
#include "devices/products/ottreaconstants.h"
#include "devices/products/ottrebconstants.h"
#include "devices/products/preweaconstants.h"
#include "devices/products/quorraconstants.h"
#include "devices/products/quorrav4constants.h"
#include "devices/products/quorrxconstants.h"
#include "devices/products/quorrxlogicalchannelconstants.h"
#include "devices/products/quorrxv4logicalchannelconstants.h"
#include "devices/products/rindeaconstants.h"
#include "devices/products/wendrxconstants.h"
#include "devices/products/wendrxlogicalchannelconstants.h"
#include "devices/products/wybxbrushlesslogicalchannelconstants.h"
#include "devices/products/wybxconstants.h"
#include "devices/products/wybxstepperlogicalchannelconstants.h"
#include "devices/products/yarriaconstants.h"
#include "devices/products/yarrixconstants.h"
#include "devices/products/yarrixlogicalchannelconstants.h"
#include "devices/products/zubraconstants.h"
#include "devices/products/zubrbconstants.h"
#include "discovery/availabledevice.h"
#include "discovery/devicetypedefinition.h"
#include "protocol/addresses.h"
#include "transport/datastreams/igetftdiserialnumber.h"
#include "transport/packetfilters/packetfiltertype.h"

namespace Corvelin::MotionControl::Discovery {

namespace {

namespace Addresses = Protocol::Qel::HostControllerProtocol::Addresses;
namespace Products = Devices::Products;

constexpr std::uint32_t SerialNumberBlock = 1000000;
constexpr ZORV_DeviceFamily QelFamily = 0;

// A prefix that names a device type only together with a version.
struct VersionRule {
    std::uint32_t prefix;
    bool (*applies)(std::uint16_t hardwareVersion, std::uint8_t firmwareMajor);
    ZORV_DeviceType type;
    std::string_view description;
};

// Tried in this order, only for prefixes the table does not have.
constexpr VersionRule VersionRules[] = {
    {Products::QuorrXLogicalChannelConstants::SerialNumberPrefix,
     [](std::uint16_t hardware, std::uint8_t) {
         return hardware < Products::QuorrXv4LogicalChannelConstants::HardwareVersion_Stm32;
     },
     6, Products::QuorrXLogicalChannelConstants::DeviceTypeDescription},
    {Products::QuorrXv4LogicalChannelConstants::SerialNumberPrefix,
     [](std::uint16_t hardware, std::uint8_t) {
         return hardware >= Products::QuorrXv4LogicalChannelConstants::HardwareVersion_Stm32;
     },
     14, Products::QuorrXv4LogicalChannelConstants::DeviceTypeDescription},
    {Products::QuorrAConstants::SerialNumberPrefix,
     [](std::uint16_t hardware, std::uint8_t) { return hardware < Products::QuorrAv4Constants::HardwareVersion_Stm32; },
     15, Products::QuorrAConstants::DeviceTypeDescription},
    {Products::QuorrAv4Constants::SerialNumberPrefix,
     [](std::uint16_t hardware, std::uint8_t) {
         return hardware >= Products::QuorrAv4Constants::HardwareVersion_Stm32;
     },
     16, Products::QuorrAv4Constants::DeviceTypeDescription},
    {Products::GantrBConstants::SerialNumberPrefix,
     [](std::uint16_t, std::uint8_t firmware) { return firmware == Products::GantrBConstants::MajorFirmwareVersion; },
     11, Products::GantrBConstants::DeviceTypeDescription},
    {Products::AmbrelConstants::SerialNumberPrefix,
     [](std::uint16_t hardware, std::uint8_t) { return hardware >= Products::AmbrelConstants::HardwareRevision3; }, 13,
     Products::AmbrelConstants::DeviceTypeDescription},
};

template <typename Constants>
void AddEntry(std::map<std::uint32_t, std::shared_ptr<IDeviceTypeDefinition>>& table, ZORV_DeviceType type) {
    table.emplace(Constants::SerialNumberPrefix,
                  std::make_shared<DeviceTypeDefinition>(type, std::string(Constants::DeviceTypeDescription)));
}

bool IsCancelled(const Threading::IIsCancelRequested* cancel) {
    return cancel != nullptr && cancel->IsCancelRequested();
}

}  // namespace

QelDeviceDiscovery::QelDeviceDiscovery(std::shared_ptr<Logging::IAddTextToLog> logger,
                                       std::shared_ptr<Devices::IQelDeviceFactory> factory,
                                       std::chrono::milliseconds hardwareInfoWait)
    : hardwareInfoWait_(hardwareInfoWait), logger_(std::move(logger)), factory_(std::move(factory)) {
    AddEntry<Products::WendrXConstants>(prefixTable_, 0);
    AddEntry<Products::WendrXLogicalChannelConstants>(prefixTable_, 1);
    AddEntry<Products::YarriAConstants>(prefixTable_, 2);
    AddEntry<Products::YarriXConstants>(prefixTable_, 3);
    AddEntry<Products::YarriXLogicalChannelConstants>(prefixTable_, 4);
    AddEntry<Products::QuorrXConstants>(prefixTable_, 5);
    AddEntry<Products::FeltrAConstants>(prefixTable_, 7);
    AddEntry<Products::DadazAConstants>(prefixTable_, 8);
    AddEntry<Products::CaskeAConstants>(prefixTable_, 9);
    AddEntry<Products::RindeAConstants>(prefixTable_, 12);
    AddEntry<Products::PreweAConstants>(prefixTable_, 17);
    AddEntry<Products::ZubrAConstants>(prefixTable_, 18);
    AddEntry<Products::ZubrBConstants>(prefixTable_, 19);
    AddEntry<Products::WybXConstants>(prefixTable_, 20);
    AddEntry<Products::WybXBrushlessLogicalChannelConstants>(prefixTable_, 21);
    AddEntry<Products::WybXStepperLogicalChannelConstants>(prefixTable_, 22);
    AddEntry<Products::OttreAConstants>(prefixTable_, 24);
    AddEntry<Products::MirreAConstants>(prefixTable_, 25);
    AddEntry<Products::OttreBConstants>(prefixTable_, 26);
    AddEntry<Products::NesbiAConstants>(prefixTable_, 27);
}

bool QelDeviceDiscovery::IsQelControllerSerialNumberUninitialized(std::uint32_t serialNumber) {
    return serialNumber % SerialNumberBlock == 0 || serialNumber == UninitializedSerialNumber;
}

bool QelDeviceDiscovery::IsBayController(ZORV_DeviceType type) {
    return type == 0 || type == 3 || type == 5 || type == 20;
}

std::optional<std::pair<ZORV_DeviceType, std::string>> QelDeviceDiscovery::GetQelDeviceType(
    std::uint32_t serialNumber, std::uint16_t hardwareVersion, std::uint8_t firmwareMajor) const {
    const std::uint32_t prefix = GetQelSerialNumberPrefix(serialNumber);
    const auto entry = prefixTable_.find(prefix);
    if (entry != prefixTable_.end()) {
        return std::make_pair(entry->second->GetDeviceType(), entry->second->GetDeviceTypeDescription());
    }
    for (const VersionRule& rule : VersionRules) {
        if (rule.prefix == prefix && rule.applies(hardwareVersion, firmwareMajor)) {
            return std::make_pair(rule.type, std::string(rule.description));
        }
    }
    return std::nullopt;
}

void QelDeviceDiscovery::DiscoverDevices(const std::shared_ptr<Transport::DataStreams::IDataStream>& stream,
                                         std::vector<std::shared_ptr<IAvailableDevice>>& devices, bool suppressBays,
                                         const Threading::IIsCancelRequested* cancel) {
    if (!stream || !factory_ || !stream->SupportsDiscoveryWithFilterType(Transport::PacketFilters::PacketFilterType::HostController)) {
        return;
    }
    ResultCode created = ResultCode::Fail;
    Probe probe;
    probe.device = factory_->CreateDiscoveryDevice(stream, stream, created);
    if (created != ResultCode::Success || !probe.device) {
        return;
    }
    probe.addressSetter = dynamic_cast<Devices::ISetRemoteAddress*>(probe.device.get());
    if (probe.addressSetter == nullptr ||
        Devices::FindFeature<Devices::Features::IHardwareInfoDeviceFeature>(*probe.device, probe.hardwareInfo) != ResultCode::Success) {
        return;
    }

    for (std::byte address : GetAddressesToProbe(*stream)) {
        if (IsCancelled(cancel)) {
            break;
        }
        ZORV_HardwareInfo info;
        std::memset(&info, 0, sizeof(info));
        if (!ProbeQelAddress(probe, address, info)) {
            continue;
        }
        const std::uint32_t serialNumber = GetQelControllerSerialNumber(info.serialNumber, *stream);
        // A benchtop piezo bay answering at the single-unit address is not
        // the controller to record.
        if (address == Addresses::SingleUnitController &&
            GetQelSerialNumberPrefix(serialNumber) == Products::YarriXLogicalChannelConstants::SerialNumberPrefix) {
            continue;
        }
        // The plinth controller answers at the single-unit address but is
        // driven at the first bay's.
        if (address == Addresses::SingleUnitController &&
            GetQelSerialNumberPrefix(serialNumber) == Products::RindeAConstants::SerialNumberPrefix) {
            address = Addresses::FirstRackBay;
        }
        const std::string deviceString = std::to_string(serialNumber);
        const std::uint16_t channelCount = info.numberOfChannels;
        DeviceAvailable(devices, address, deviceString, *stream, std::nullopt, info);
        if (address == Addresses::RackMotherboard && !suppressBays) {
            ProbeQelControllerBays(devices, probe, *stream, deviceString, channelCount, info, cancel);
        }
        probe.addressSetter->SetRemoteAddress(address);
        probe.device->ShutdownDevice(true);
        return;
    }
    // Nobody answered: the probe goes without a word to anyone.
}

std::vector<std::byte> QelDeviceDiscovery::GetAddressesToProbe(Transport::DataStreams::IDataStream& stream) const {
    std::uint32_t bridgeSerial = 0;
    if (GetUsbFtdiSerialNumber(stream, bridgeSerial)) {
        const auto type = GetQelDeviceType(bridgeSerial, 0, 0);
        if (type && IsBayController(type->first)) {
            return {Addresses::RackMotherboard, Addresses::SingleUnitController};
        }
    }
    return {Addresses::SingleUnitController, Addresses::RackMotherboard};
}

bool QelDeviceDiscovery::ProbeQelAddress(const Probe& probe, std::byte address, ZORV_HardwareInfo& info) const {
    probe.addressSetter->SetRemoteAddress(address);
    return probe.hardwareInfo->GetHardwareInfo(&info, hardwareInfoWait_) == ResultCode::Success;
}

std::uint32_t QelDeviceDiscovery::GetQelControllerSerialNumber(std::uint32_t serialNumber,
                                                               Transport::DataStreams::IDataStream& stream) const {
    if (!IsQelControllerSerialNumberUninitialized(serialNumber)) {
        return serialNumber;
    }
    std::string text = "A device containing an uninitialized or generic serial number has been discovered";
    std::uint32_t bridgeSerial = 0;
    if (GetUsbFtdiSerialNumber(stream, bridgeSerial)) {
        Log(Logging::LogLevel::Information, text + ". The FTDI-held serial number (" + std::to_string(bridgeSerial) +
                                                ") will be used instead.");
        return bridgeSerial;
    }
    Log(Logging::LogLevel::Warning, text + " (" + std::to_string(serialNumber) + ")");
    return serialNumber;
}

bool QelDeviceDiscovery::GetUsbFtdiSerialNumber(Transport::DataStreams::IDataStream& stream,
                                                std::uint32_t& serialNumber) const {
    auto* bridge = dynamic_cast<Transport::DataStreams::IGetFtdiSerialNumber*>(&stream);
    if (bridge == nullptr) {
        return false;
    }
    std::int32_t value = 0;
    if (!strings_.ConvertToLong(bridge->GetFtdiSerialNumber(), value)) {
        return false;
    }
    serialNumber = static_cast<std::uint32_t>(value);
    return true;
}

void QelDeviceDiscovery::DeviceAvailable(std::vector<std::shared_ptr<IAvailableDevice>>& devices, std::byte address,
                                         const std::string& deviceString, Transport::DataStreams::IDataStream& stream,
                                         const std::optional<std::string>& parentDeviceString,
                                         const ZORV_HardwareInfo& info) const {
    std::int32_t parsed = 0;
    const std::uint32_t lookup =
        strings_.ConvertToLong(deviceString, parsed) ? static_cast<std::uint32_t>(parsed) : info.serialNumber;
    const auto type = GetQelDeviceType(lookup, info.hardwareVersion, info.firmwareVersion.majorVersion);
    if (!type) {
        return;
    }
    // The model field holds eight characters and needs no terminator.
    const std::string partNumber(info.partNumber, strnlen(info.partNumber, sizeof(info.partNumber)));
    devices.push_back(std::make_shared<AvailableDevice>(QelFamily, type->first, partNumber, address, false, deviceString,
                                                        stream.GetMinimalTransportString(deviceString),
                                                        parentDeviceString, info, type->second));
}

void QelDeviceDiscovery::ProbeQelControllerBays(std::vector<std::shared_ptr<IAvailableDevice>>& devices,
                                                const Probe& probe, Transport::DataStreams::IDataStream& stream,
                                                const std::string& rackDeviceString, std::uint16_t channelCount,
                                                ZORV_HardwareInfo& info,
                                                const Threading::IIsCancelRequested* cancel) const {
    const unsigned first = std::to_integer<unsigned>(Addresses::FirstRackBay);
    const unsigned last = std::min(std::to_integer<unsigned>(Addresses::RackBayBase) + channelCount,
                                   std::to_integer<unsigned>(LastProbedBay));
    for (unsigned bay = first; bay <= last; ++bay) {
        if (IsCancelled(cancel)) {
            return;
        }
        const auto address = static_cast<std::byte>(bay);
        // The record keeps what the rack (or an earlier bay) left in it
        // until this bay answers.
        if (!ProbeQelAddress(probe, address, info)) {
            continue;
        }
        DeviceAvailable(devices, address, std::to_string(info.serialNumber), stream, rackDeviceString, info);
    }
}

void QelDeviceDiscovery::Log(Logging::LogLevel level, const std::string& text) const {
    if (logger_) {
        logger_->LogLine(level, Logging::LogCategory::Internal, text);
    }
}

}  // namespace Corvelin::MotionControl::Discovery
