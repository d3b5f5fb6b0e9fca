/*
 * Finds the controller behind a data stream by asking a short list of addresses for hardware
 * information, and turns the answers into available-device records. The serial number, taken from
 * the USB bridge when the controller's own is unset, is divided down to a prefix that selects the
 * device type, first from a table and then from version rules. A controller that answers as a rack
 * motherboard has its bays asked through the same probe device. That device has one current remote
 * address, so each step sets the address it needs before it sends.
 */
#include "discovery/qeldevicediscovery.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "devices/featurelookup.h"
#include "devices/features/framework/ihardwareinfodevicefeature.h"
#include "discovery/availabledevice.h"
#include "discovery/devicetypedefinition.h"
#include "productidentity/ambrelconstants.h"
#include "productidentity/caskeaconstants.h"
#include "productidentity/dadazaconstants.h"
#include "productidentity/feltraconstants.h"
#include "productidentity/gantrbconstants.h"
#include "productidentity/mirreaconstants.h"
#include "productidentity/nesbiaconstants.h"
#include "productidentity/ottreaconstants.h"
#include "productidentity/ottrebconstants.h"
#include "productidentity/preweaconstants.h"
#include "productidentity/quorraconstants.h"
#include "productidentity/quorrav4constants.h"
#include "productidentity/quorrxconstants.h"
#include "productidentity/quorrxlogicalchannelconstants.h"
#include "productidentity/quorrxv4logicalchannelconstants.h"
#include "productidentity/rindeaconstants.h"
#include "productidentity/wendrxconstants.h"
#include "productidentity/wendrxlogicalchannelconstants.h"
#include "productidentity/wybxbrushlesslogicalchannelconstants.h"
#include "productidentity/wybxconstants.h"
#include "productidentity/wybxstepperlogicalchannelconstants.h"
#include "productidentity/yarriaconstants.h"
#include "productidentity/yarrixconstants.h"
#include "productidentity/yarrixlogicalchannelconstants.h"
#include "productidentity/zubraconstants.h"
#include "productidentity/zubrbconstants.h"
#include "protocol/addresses.h"
#include "transport/datastreams/igetftdiserialnumber.h"
#include "transport/packetfilters/packetfiltertype.h"

namespace Corvelin::MotionControl::Discovery {

namespace {

namespace Addresses = Protocol::Qel::HostControllerProtocol::Addresses;
namespace Products = Devices::Products;

// A serial number is its prefix times this block plus a unit number: 40000123 has prefix 40 and
// unit 123.
constexpr std::uint32_t SerialNumberBlock = 1000000;
constexpr ZORV_DeviceFamily QelFamily = 0;

// A prefix that names a device type only together with a version.
struct VersionRule {
    std::uint32_t prefix;
    // A plain function pointer, which the captureless lambdas below convert to, so the whole rule
    // table can be constexpr.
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
     Products::QuorrXLogicalChannelConstants::DeviceType,
     Products::QuorrXLogicalChannelConstants::DeviceTypeDescription},
    {Products::QuorrXv4LogicalChannelConstants::SerialNumberPrefix,
     [](std::uint16_t hardware, std::uint8_t) {
         // Tests the same boundary as the rule above from the other side, so each hardware version
         // passes exactly one of the two tests.
         return hardware >= Products::QuorrXv4LogicalChannelConstants::HardwareVersion_Stm32;
     },
     Products::QuorrXv4LogicalChannelConstants::DeviceType,
     Products::QuorrXv4LogicalChannelConstants::DeviceTypeDescription},
    {Products::QuorrAConstants::SerialNumberPrefix,
     [](std::uint16_t hardware, std::uint8_t) { return hardware < Products::QuorrAv4Constants::HardwareVersion_Stm32; },
     Products::QuorrAConstants::DeviceType,
     Products::QuorrAConstants::DeviceTypeDescription},
    {Products::QuorrAv4Constants::SerialNumberPrefix,
     [](std::uint16_t hardware, std::uint8_t) {
         // The counterpart of the test above: a version equal to the boundary belongs here, and
         // one below it to the previous rule.
         return hardware >= Products::QuorrAv4Constants::HardwareVersion_Stm32;
     },
     Products::QuorrAv4Constants::DeviceType,
     Products::QuorrAv4Constants::DeviceTypeDescription},
    {Products::GantrBConstants::SerialNumberPrefix,
     [](std::uint16_t, std::uint8_t firmware) { return firmware == Products::GantrBConstants::MajorFirmwareVersion; },
     Products::GantrBConstants::DeviceType,
     Products::GantrBConstants::DeviceTypeDescription},
    {Products::AmbrelConstants::SerialNumberPrefix,
     [](std::uint16_t hardware, std::uint8_t) { return hardware >= Products::AmbrelConstants::HardwareRevision3; },
     Products::AmbrelConstants::DeviceType, Products::AmbrelConstants::DeviceTypeDescription},
};

// emplace keeps the entry that is already there, so if two types had the same prefix the one added
// first would win without a word.
template <typename Constants>
void AddEntry(std::map<std::uint32_t, std::shared_ptr<IDeviceTypeDefinition>>& table) {
    table.emplace(Constants::SerialNumberPrefix,
                  std::make_shared<DeviceTypeDefinition>(Constants::DeviceType,
                                                         std::string(Constants::DeviceTypeDescription)));
}

// A null token means that the caller cannot cancel, and the probe then runs to its end.
bool IsCancelled(const Threading::IIsCancelRequested* cancel) {
    return cancel != nullptr && cancel->IsCancelRequested();
}

}  // namespace

QelDeviceDiscovery::QelDeviceDiscovery(std::shared_ptr<Logging::IAddTextToLog> logger,
                                       std::shared_ptr<Devices::IQelDeviceFactory> factory,
                                       std::chrono::milliseconds hardwareInfoWait)
    : hardwareInfoWait_(hardwareInfoWait), logger_(std::move(logger)), factory_(std::move(factory)) {
    // A prefix entered here is matched whatever the hardware or firmware version, and it hides any
    // version rule for the same prefix. A type that needs its version to be told apart therefore
    // belongs in VersionRules and not in this list.
    AddEntry<Products::WendrXConstants>(prefixTable_);
    AddEntry<Products::WendrXLogicalChannelConstants>(prefixTable_);
    AddEntry<Products::YarriAConstants>(prefixTable_);
    AddEntry<Products::YarriXConstants>(prefixTable_);
    AddEntry<Products::YarriXLogicalChannelConstants>(prefixTable_);
    AddEntry<Products::QuorrXConstants>(prefixTable_);
    AddEntry<Products::FeltrAConstants>(prefixTable_);
    AddEntry<Products::DadazAConstants>(prefixTable_);
    AddEntry<Products::CaskeAConstants>(prefixTable_);
    AddEntry<Products::RindeAConstants>(prefixTable_);
    AddEntry<Products::PreweAConstants>(prefixTable_);
    AddEntry<Products::ZubrAConstants>(prefixTable_);
    AddEntry<Products::ZubrBConstants>(prefixTable_);
    AddEntry<Products::WybXConstants>(prefixTable_);
    AddEntry<Products::WybXBrushlessLogicalChannelConstants>(prefixTable_);
    AddEntry<Products::WybXStepperLogicalChannelConstants>(prefixTable_);
    AddEntry<Products::OttreAConstants>(prefixTable_);
    AddEntry<Products::MirreAConstants>(prefixTable_);
    AddEntry<Products::OttreBConstants>(prefixTable_);
    AddEntry<Products::NesbiAConstants>(prefixTable_);
}

// A unit number of zero counts as unset: 40000000 and 0 both leave no remainder, while 40000001
// leaves 1. The all-ones marker needs its own test because 4294967295 leaves 967295.
bool QelDeviceDiscovery::IsQelControllerSerialNumberUninitialized(std::uint32_t serialNumber) {
    return serialNumber % SerialNumberBlock == 0 || serialNumber == UninitializedSerialNumber;
}

// Within this class the answer only decides which address is asked first. Whether bays are probed
// depends on the address that answered.
bool QelDeviceDiscovery::IsBayController(ZORV_DeviceType type) {
    return type == 0 || type == 3 || type == 5 || type == 20;
}

std::optional<std::pair<ZORV_DeviceType, std::string>> QelDeviceDiscovery::GetQelDeviceType(
    std::uint32_t serialNumber, std::uint16_t hardwareVersion, std::uint8_t firmwareMajor) const {
    const std::uint32_t prefix = GetQelSerialNumberPrefix(serialNumber);
    const auto entry = prefixTable_.find(prefix);
    // A table hit settles the type, and the versions are not looked at.
    if (entry != prefixTable_.end()) {
        return std::make_pair(entry->second->GetDeviceType(), entry->second->GetDeviceTypeDescription());
    }
    // Both the prefix and the version test must hold. A known prefix with a version that no rule
    // accepts ends as nullopt, just like an unknown prefix.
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
    // This pointer and the feature pointer found next are borrowed from the probe device. They are
    // good only while the Probe holds that device, which is why the three travel together.
    probe.addressSetter = dynamic_cast<Devices::ISetRemoteAddress*>(probe.device.get());
    if (probe.addressSetter == nullptr ||
        Devices::FindFeature<Devices::Features::IHardwareInfoDeviceFeature>(*probe.device, probe.hardwareInfo) != ResultCode::Success) {
        return;
    }

    // The address is a copy, so it can be changed below without touching the list.
    for (std::byte address : GetAddressesToProbe(*stream)) {
        // The token is looked at between addresses and is not handed to the hardware request, so a
        // cancel that arrives during a request takes effect once that request returns.
        if (IsCancelled(cancel)) {
            break;
        }
        ZORV_HardwareInfo info;
        // Cleared for each address, so that nothing from an earlier answer can be read as part of
        // this one.
        std::memset(&info, 0, sizeof(info));
        if (!ProbeQelAddress(probe, address, info)) {
            continue;
        }
        // The unset serial number is replaced before the prefix checks, since those and the record
        // must work with the number the controller will be known by.
        const std::uint32_t serialNumber = GetQelControllerSerialNumber(info.serialNumber, *stream);
        // A benchtop piezo bay answering at the single-unit address is not
        // the controller to record.
        if (address == Addresses::SingleUnitController &&
            GetQelSerialNumberPrefix(serialNumber) == Products::YarriXLogicalChannelConstants::SerialNumberPrefix) {
            // Passing over this answer leaves the search open. In the usual order the rack
            // motherboard is asked next; when the rack was asked first, this was the last address
            // and nothing is recorded.
            continue;
        }
        // The plinth controller answers at the single-unit address but is
        // driven at the first bay's.
        if (address == Addresses::SingleUnitController &&
            GetQelSerialNumberPrefix(serialNumber) == Products::RindeAConstants::SerialNumberPrefix) {
            // From here on the record and the disconnect message both use the bay address. It
            // differs from the motherboard address, so no bays are probed for this controller.
            address = Addresses::FirstRackBay;
        }
        const std::string deviceString = std::to_string(serialNumber);
        // Taken from the rack's own answer, because the bay probes write their answers into the
        // same info.
        const std::uint16_t channelCount = info.numberOfChannels;
        // A controller whose type is not identified gets no record, but the steps below still run:
        // its bays are asked and it is still disconnected.
        DeviceAvailable(devices, address, deviceString, *stream, std::nullopt, info);
        if (address == Addresses::RackMotherboard && !suppressBays) {
            ProbeQelControllerBays(devices, probe, *stream, deviceString, channelCount, info, cancel);
        }
        // Probing bays leaves the device pointed at the last bay asked, so the controller's
        // address is set again before the shutdown. Without this the disconnect message would go
        // to that bay.
        probe.addressSetter->SetRemoteAddress(address);
        probe.device->ShutdownDevice(true);
        return;
    }
    // Nobody answered: the probe goes without a word to anyone.
}

// Only the order depends on the bridge; both addresses are in either list. A good first guess
// matters because silence at the wrong address costs the full wait, 2000 ms by default.
std::vector<std::byte> QelDeviceDiscovery::GetAddressesToProbe(Transport::DataStreams::IDataStream& stream) const {
    std::uint32_t bridgeSerial = 0;
    if (GetUsbFtdiSerialNumber(stream, bridgeSerial)) {
        // The bridge tells a serial number but no versions, so zeros stand in for them. Table
        // prefixes ignore them, and a version rule is judged as if for hardware version 0 and
        // firmware 0.
        const auto type = GetQelDeviceType(bridgeSerial, 0, 0);
        if (type && IsBayController(type->first)) {
            return {Addresses::RackMotherboard, Addresses::SingleUnitController};
        }
    }
    return {Addresses::SingleUnitController, Addresses::RackMotherboard};
}

// The address stays set after the call, whether or not anything answered. Any result other than
// Success counts as silence.
bool QelDeviceDiscovery::ProbeQelAddress(const Probe& probe, std::byte address, ZORV_HardwareInfo& info) const {
    probe.addressSetter->SetRemoteAddress(address);
    return probe.hardwareInfo->GetHardwareInfo(&info, hardwareInfoWait_) == ResultCode::Success;
}

// For example, a controller reporting 40000000 behind a bridge that holds 40000123 becomes
// 40000123 and is logged as information. With no readable bridge number it stays 40000000 and a
// warning is logged.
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

// The stream is asked at run time whether it also offers an FTDI serial number; one that does not
// simply yields false. The output is written only on success, so callers must check the result
// before using it.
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
    // The device string is looked up rather than info.serialNumber because the two can differ. If
    // the controller reports 0 and the bridge supplied 40000123, the string gives prefix 40 where
    // the raw number would give 0. The raw number serves only when the string does not convert.
    const std::uint32_t lookup =
        strings_.ConvertToLong(deviceString, parsed) ? static_cast<std::uint32_t>(parsed) : info.serialNumber;
    const auto type = GetQelDeviceType(lookup, info.hardwareVersion, info.firmwareVersion.majorVersion);
    // An unidentified device is left out of the list without a log line.
    if (!type) {
        return;
    }
    // The model field holds eight characters and needs no terminator.
    const std::string partNumber(info.partNumber, strnlen(info.partNumber, sizeof(info.partNumber)));
    // The info goes in as the device reported it, so its serial number may still be the unset one
    // while the device string holds the replacement.
    devices.push_back(std::make_shared<AvailableDevice>(QelFamily, type->first, partNumber, address, false, deviceString,
                                                        stream.GetMinimalTransportString(deviceString),
                                                        parentDeviceString, info, type->second));
}

void QelDeviceDiscovery::ProbeQelControllerBays(std::vector<std::shared_ptr<IAvailableDevice>>& devices,
                                                const Probe& probe, Transport::DataStreams::IDataStream& stream,
                                                const std::string& rackDeviceString, std::uint16_t channelCount,
                                                ZORV_HardwareInfo& info,
                                                const Threading::IIsCancelRequested* cancel) const {
    // Bays sit one after another from 0x21, so a count of 3 asks 0x21 to 0x23. A count of 12 would
    // reach 0x2C and is cut to 0x2A, and a count of 0 puts the last bay below the first, so none
    // is asked.
    const unsigned first = std::to_integer<unsigned>(Addresses::FirstRackBay);
    const unsigned last = std::min(std::to_integer<unsigned>(Addresses::RackBayBase) + channelCount,
                                   std::to_integer<unsigned>(LastProbedBay));
    // Counted as unsigned because std::byte has no arithmetic, and turned back into a byte for
    // each request.
    for (unsigned bay = first; bay <= last; ++bay) {
        // Bays recorded so far stay in the list, and the caller still sends the rack its
        // disconnect message.
        if (IsCancelled(cancel)) {
            return;
        }
        const auto address = static_cast<std::byte>(bay);
        // The record keeps what the rack (or an earlier bay) left in it
        // until this bay answers.
        if (!ProbeQelAddress(probe, address, info)) {
            continue;
        }
        // A bay goes by the serial number it reports itself, without the bridge fallback used for
        // the controller. The rack's device string ties it to its parent. A silent bay is skipped,
        // and later ones are still asked.
        DeviceAvailable(devices, address, std::to_string(info.serialNumber), stream, rackDeviceString, info);
    }
}

void QelDeviceDiscovery::Log(Logging::LogLevel level, const std::string& text) const {
    if (logger_) {
        logger_->LogLine(level, Logging::LogCategory::Internal, text);
    }
}

}  // namespace Corvelin::MotionControl::Discovery
