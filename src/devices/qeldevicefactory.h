#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "devices/di/deviceproducts.h"
#include "devices/iqeldevicefactory.h"
#include "filesystem/ifilesystem.h"
#include "logging/iaddtexttolog.h"

namespace Corvelin::MotionControl::Devices {

// Builds devices by device type from a table of creation functions (the
// library's own, or one given by the caller). Each call assembles its device
// from a fresh DI::DeviceRootModule; the process-wide parts (unit provider,
// string utilities) are shared by every device.
//
// Create:
//   no device information                  5 (Fail)
//   device type 10, or above 27            3 (DeviceNotSupported)
//   no row for the type, or it gives null  5 (Fail)
//   a creation step throws bad_alloc       9 (AllocationError), logged
//   a creation step throws anything else   5 (Fail), logged
//   otherwise                              0, the device
// It runs no connect step: nothing is sent.
//
// No lock and no changing state: any number of threads may call it at once.
class QelDeviceFactory : public IQelDeviceFactory {
public:
    // The library's products. Either pointer may be null.
    QelDeviceFactory(std::shared_ptr<Logging::IAddTextToLog> logger, std::shared_ptr<FileSystem::IFileSystem> fileSystem);
    // The given products.
    QelDeviceFactory(std::shared_ptr<Logging::IAddTextToLog> logger, std::shared_ptr<FileSystem::IFileSystem> fileSystem,
                     DI::DeviceProducts products);
    ~QelDeviceFactory() override = default;

    std::shared_ptr<IQelDevice> Create(std::shared_ptr<ZORV_DeviceInfo> deviceInfo, std::optional<std::byte> address,
                                       std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer,
                                       std::shared_ptr<Transport::DataStreams::IDataStream> stream,
                                       ZORV_OperatingMode modes, std::shared_ptr<ZORV_HardwareInfo> hardwareInfo,
                                       ResultCode& result) override;

    // Built with the modes 0x3F0004 (Expert), initialised without address,
    // then connected with 0x3D0004: every connect step off, but the
    // disconnect message goes out at its final close. 5 when there is no
    // probe; exceptions as for Create.
    std::shared_ptr<IQelDevice> CreateDiscoveryDevice(
        std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer,
        std::shared_ptr<Transport::DataStreams::IDataStream> stream, ResultCode& result) override;

    // The device identifier of a record: the text of its `device` field up
    // to the first zero byte, at most 64 characters.
    static std::string GetDeviceIdentifier(const ZORV_DeviceInfo& deviceInfo);

private:
    std::shared_ptr<IQelDevice> CreateDevice(const std::shared_ptr<ZORV_DeviceInfo>& deviceInfo,
                                             std::optional<std::byte> address,
                                             const std::shared_ptr<Transport::PacketFilters::IPacketDistributer>& distributer,
                                             const std::shared_ptr<Transport::DataStreams::IDataStream>& stream,
                                             ZORV_OperatingMode modes,
                                             const std::shared_ptr<ZORV_HardwareInfo>& hardwareInfo,
                                             ResultCode& result) const;
    std::shared_ptr<IQelDevice> CreateProbe(const std::shared_ptr<Transport::PacketFilters::IPacketDistributer>& distributer,
                                            const std::shared_ptr<Transport::DataStreams::IDataStream>& stream,
                                            ResultCode& result) const;
    void LogFailure(const std::string& what, const char* reason) const;

    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    const std::shared_ptr<FileSystem::IFileSystem> fileSystem_;
    const DI::DeviceProducts products_;
};

}  // namespace Corvelin::MotionControl::Devices
