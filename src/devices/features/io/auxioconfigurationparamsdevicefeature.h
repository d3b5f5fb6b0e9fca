#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/iloadparams.h"
#include "devices/features/framework/isettingsprovider.h"
#include "devices/features/framework/iupdateparams.h"
#include "devices/features/framework/parameterrecordcache.h"
#include "devices/features/framework/paramsmanager.h"
#include "devices/features/framework/sendlock.h"
#include "devices/features/framework/settingsmanager.h"
#include "devices/features/io/auxioconfigurationparamsbatchedupdate.h"
#include "devices/features/io/iauxioconfigurationparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The auxiliary I/O ports of a rack main unit. A reply reports one port's
// mode and the software states; a set names a set of ports, one mode for all
// of them and the states (no channel word either way). Port modes and states
// are cached apart, each under its own lock: a changed mode raises
// notification 1 with the port, changed states notification 2. Settings
// "auxIo.motor<n>EncoderOutput" (Booleans, ports 1, 2 and 4) and
// "auxIo.softwareStates"; a batch gathers modes and states and is sent as
// one or two set messages naming every listed port that is to be in each
// mode (SendCommands).
//
// Threads: application threads call the operations and may block in a get
// for its wait; the stream's reader thread calls ProcessQelMessage, and the
// notifications and setting updates run on it under the cache's lock. The
// modes and states of one reply or set are stored together under the port
// modes' lock, which a settings export holds while it reads the settings.
// Every set, and every batch from the caches it reads to the ones it
// stores, holds the feature's SendLock.
class AuxIoConfigurationParamsDeviceFeature : public DeviceFeature,
                                              public IAuxIoConfigurationParamsDeviceFeature,
                                              public ILoadParams,
                                              public ISettingsProvider,
                                              public IUpdateParams {
public:
    // Ports 1 to `portCount` (at most 3) are loaded and sent by batches; the
    // four settings exist whatever the count.
    AuxIoConfigurationParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::int32_t portCount,
                                          std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~AuxIoConfigurationParamsDeviceFeature() override;

    // A 12-byte reply stores its port's mode, then the states; any other size
    // is logged and ignored.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    ResultCode GetAuxIoPortMode(ZORV_AuxIoPortNumber port, ZORV_AuxIoPortMode* mode,
                                std::chrono::milliseconds wait) override;
    ResultCode SetAuxIoPortMode(ZORV_AuxIoPortNumber ports, const ZORV_AuxIoPortMode& mode) override;
    ResultCode GetAuxIoSoftwareStates(std::uint16_t* states, std::chrono::milliseconds wait) override;
    // Sends no ports, software control and the states.
    ResultCode SetAuxIoSoftwareStates(const std::uint16_t& states) override;

    // One request per listed port, stopping at the first failure.
    ResultCode LoadParams(std::chrono::milliseconds wait) override;

    void AbandonBatchUpdate(std::int32_t batch) override;
    ResultCode CompleteBatchUpdate(std::int32_t batch) override;
    ResultCode GetSetting(const std::string& name, ZORV_Setting& setting, std::chrono::milliseconds wait) override;
    void GetSettingStores(std::vector<std::shared_ptr<ISettingStore>>& stores) const override;
    void ReadSettingStoresWhole(const std::function<void()>& read) const override;
    ResultCode SetSetting(const std::string& name, const ZORV_Value& value,
                          std::optional<std::int32_t> batch) override;
    // Keys 0-2: port 1, 2, 4 to encoder output (true) or software control;
    // key 3: the states. Without a batch the change is sent at once.
    ResultCode UpdateParams(std::uint16_t key, const ZORV_Value& value, std::optional<std::int32_t> batch) override;

private:
    ResultCode Request(ZORV_AuxIoPortNumber port, bool hasDestination, std::chrono::milliseconds wait);
    ResultCode SetAuxIoConfigurationParams(ZORV_AuxIoPortNumber ports, ZORV_AuxIoPortMode mode,
                                           std::uint16_t states);
    ResultCode StoreAuxIoPortMode(ZORV_AuxIoPortNumber port, ZORV_AuxIoPortMode mode);
    ResultCode StoreAuxIoSoftwareStates(std::uint16_t states);
    ResultCode SendCommands(const AuxIoConfigurationParamsBatchedUpdate& update);

    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    const std::vector<ZORV_AuxIoPortNumber> ports_;
    ParameterRecordCache portModes_;
    ParameterRecordCache softwareStates_;
    ParamsManager<AuxIoConfigurationParamsBatchedUpdate> paramsManager_;
    SettingsManager settingsManager_;
    SendLock sendLock_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
