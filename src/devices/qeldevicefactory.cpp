/*
 * Builds devices through creation functions looked up by device type, and reports failures as
 * result codes. Both public entry points wrap a private builder in Guarded, which runs it and
 * turns an exception into a code and a log line. A builder first assembles a root module, passes
 * it to the creation function, then binds the new device to the logger, distributer and stream.
 * Success is stored only after all of that, so a null device comes with a failure code.
 */
#include "devices/qeldevicefactory.h"

#include <cstring>
#include <exception>
#include <functional>
#include <new>
#include <string>
#include <system_error>
#include <utility>

namespace Corvelin::MotionControl::Devices {

namespace {

// Lies below the upper bound, so the range test alone would let it through to the table; it needs
// a test of its own.
constexpr ZORV_DeviceType UnsupportedDeviceType = 10;
// Inclusive: 27 is still looked up, 28 is answered with DeviceNotSupported.
constexpr ZORV_DeviceType HighestDeviceType = 27;

// Every connect step off, but the final close still says goodbye.
constexpr ZORV_OperatingMode DiscoveryDeviceModes =
    ZORV_OperatingMode_Expert & ~static_cast<ZORV_OperatingMode>(ZORV_OperatingMode_DoNotSendDisconnectOnFinalClose);
// Expert is 0x3F0004, and clearing the bit 0x020000 leaves 0x3D0004. The build stops if a change
// to either constant alters this.
static_assert(DiscoveryDeviceModes == 0x3D0004);

// Runs `create`, turning anything it throws into a result code and a log
// line, so that no exception leaves the factory.
template <typename Create>
std::shared_ptr<IQelDevice> Guarded(ResultCode& result, Create&& create,
                                    const std::function<void(const char*)>& logFailure) {
    // The device factory is one of the places that catch everything (the
    // policy is in core/resultcode.h). Logged inside the handler, while the
    // exception's text still exists; a log line that cannot be built is
    // dropped, the result code still tells.
    const auto log = [&logFailure](const char* reason) {
        try {
            logFailure(reason);
        } catch (...) {
        }
    };
    try {
        // On a normal return the code is the one the builder stored through its own reference to
        // the same result.
        return create();
    } catch (const std::bad_alloc& error) {
        // The handlers go from special to general: bad_alloc and system_error both derive from
        // std::exception, whose handler would otherwise take them and report Fail.
        result = ResultCode::AllocationError;
        log(error.what());
    } catch (const std::system_error& error) {
        // A thread the system refused is an allocation that failed too.
        result = error.code() == std::errc::resource_unavailable_try_again ? ResultCode::AllocationError
                                                                          : ResultCode::Fail;
        log(error.what());
    } catch (const std::exception& error) {
        result = ResultCode::Fail;
        log(error.what());
    } catch (...) {
        result = ResultCode::Fail;
        log("unknown exception");
    }
    return nullptr;
}

}  // namespace

QelDeviceFactory::QelDeviceFactory(std::shared_ptr<Logging::IAddTextToLog> logger,
                                   std::shared_ptr<FileSystem::IFileSystem> fileSystem)
    : QelDeviceFactory(std::move(logger), std::move(fileSystem), DI::GetDeviceProducts()) {}

QelDeviceFactory::QelDeviceFactory(std::shared_ptr<Logging::IAddTextToLog> logger,
                                   std::shared_ptr<FileSystem::IFileSystem> fileSystem, DI::DeviceProducts products)
    : logger_(std::move(logger)), fileSystem_(std::move(fileSystem)), products_(std::move(products)) {}

std::shared_ptr<IQelDevice> QelDeviceFactory::Create(
    std::shared_ptr<ZORV_DeviceInfo> deviceInfo, std::optional<std::byte> address,
    std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer,
    std::shared_ptr<Transport::DataStreams::IDataStream> stream, ZORV_OperatingMode modes,
    std::shared_ptr<ZORV_HardwareInfo> hardwareInfo, ResultCode& result) {
    // This runs before CreateDevice has refused a missing record, so it needs its own null check.
    const ZORV_DeviceType deviceType = deviceInfo ? deviceInfo->deviceType : 0;
    return Guarded(
        result,
        [&] { return CreateDevice(deviceInfo, address, distributer, stream, modes, hardwareInfo, result); },
        [&](const char* reason) { LogFailure("device of type " + std::to_string(deviceType), reason); });
}

std::shared_ptr<IQelDevice> QelDeviceFactory::CreateDiscoveryDevice(
    std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer,
    std::shared_ptr<Transport::DataStreams::IDataStream> stream, ResultCode& result) {
    return Guarded(
        result, [&] { return CreateProbe(distributer, stream, result); },
        [&](const char* reason) { LogFailure("discovery device", reason); });
}

std::shared_ptr<IQelDevice> QelDeviceFactory::CreateDevice(
    const std::shared_ptr<ZORV_DeviceInfo>& deviceInfo, std::optional<std::byte> address,
    const std::shared_ptr<Transport::PacketFilters::IPacketDistributer>& distributer,
    const std::shared_ptr<Transport::DataStreams::IDataStream>& stream, ZORV_OperatingMode modes,
    const std::shared_ptr<ZORV_HardwareInfo>& hardwareInfo, ResultCode& result) const {
    if (!deviceInfo) {
        result = ResultCode::Fail;
        return nullptr;
    }
    const DI::DeviceRootModule module({hardwareInfo, modes, deviceInfo, fileSystem_, logger_});

    const ZORV_DeviceType deviceType = deviceInfo->deviceType;
    if (deviceType == UnsupportedDeviceType || deviceType > HighestDeviceType) {
        result = ResultCode::DeviceNotSupported;
        return nullptr;
    }
    const auto row = products_.byDeviceType.find(deviceType);
    std::shared_ptr<IQelDevice> device;
    // A missing row and an empty creation function both leave the device null and end as Fail
    // below, not as DeviceNotSupported.
    if (row != products_.byDeviceType.end() && row->second) {
        device = row->second(module);
    }
    if (!device) {
        result = ResultCode::Fail;
        return nullptr;
    }

    // Named before the distributer and stream are handed over, so whatever the initialisation
    // starts already finds the identifier.
    device->SetUniqueId(GetDeviceIdentifier(*deviceInfo));
    device->InitializeDevice(address, logger_, distributer, stream);
    result = ResultCode::Success;
    return device;
}

std::shared_ptr<IQelDevice> QelDeviceFactory::CreateProbe(
    const std::shared_ptr<Transport::PacketFilters::IPacketDistributer>& distributer,
    const std::shared_ptr<Transport::DataStreams::IDataStream>& stream, ResultCode& result) const {
    // The nulls stand for hardware information, device record, file system and logger. The probe
    // gets its logger only through InitializeDevice below.
    const DI::DeviceRootModule module({nullptr, ZORV_OperatingMode_Expert, nullptr, nullptr, nullptr});
    std::shared_ptr<IQelDevice> probe;
    if (products_.discoveryDevice) {
        probe = products_.discoveryDevice(module);
    }
    if (!probe) {
        result = ResultCode::Fail;
        return nullptr;
    }
    probe->InitializeDevice(std::nullopt, logger_, distributer, stream);
    // The modes change only once the probe is initialised. The returned code is dropped and has no
    // say in the result.
    static_cast<void>(probe->SetOperatingModes(DiscoveryDeviceModes));
    result = ResultCode::Success;
    return probe;
}

std::string QelDeviceFactory::GetDeviceIdentifier(const ZORV_DeviceInfo& deviceInfo) {
    // A completely filled field has no terminator, so the field size bounds the search: 64
    // characters without a zero give all 64, a leading zero byte gives an empty string.
    return std::string(deviceInfo.device, strnlen(deviceInfo.device, sizeof(deviceInfo.device)));
}

void QelDeviceFactory::LogFailure(const std::string& what, const char* reason) const {
    if (!logger_) {
        return;
    }
    logger_->LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal,
                     "Unable to create " + what + ": " + reason);
}

}  // namespace Corvelin::MotionControl::Devices
