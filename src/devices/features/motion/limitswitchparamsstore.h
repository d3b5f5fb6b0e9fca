#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zorv_qv_native_motion.h"
#include "devices/features/motion/ilimitswitchparamssetterdevicefeature.h"
#include "devices/features/motion/ilimitswitchparamsstore.h"
#include "devices/features/framework/iloadparams.h"
#include "utilities/inotificationprovider.h"
#include "devices/features/framework/isettingsprovider.h"
#include "devices/features/framework/iupdateparams.h"
#include "devices/features/motion/limitswitchparams.h"
#include "utilities/notificationprovider.h"
#include "devices/features/framework/parameterfeaturedescriptor.h"
#include "devices/features/framework/parameterrecordcache.h"
#include "devices/features/framework/paramsmanager.h"
#include "devices/features/framework/settingsmanager.h"

namespace Corvelin::MotionControl::Devices::Features {

// The limit-switch record of one channel, shared by its getter (which fills
// it from the controller's replies) and its setter (which writes it), and
// shown as the "limits" settings. It speaks no protocol.
//
// The settings are read-only on products without a setter; the three
// software-limit settings and the stage-connected setting exist only where
// the product has them. A changed record raises notification 23, then the
// changed settings in key order. Batches end here: the setter sends the
// batch's copy kept in the shared batch manager.
//
// The getter and the setter need the store and the store needs them: a
// feature group builds the store first (without them), then the getter and
// setter, then links them to the store with Link before the device is used.
// The store only keeps the pointers it is given (each may be null).
class LimitSwitchParamsStore : public ILimitSwitchParamsStore, public INotificationProvider, public ISettingsProvider {
public:
    LimitSwitchParamsStore(ILoadParams& getter, IUpdateParams* updateParams,
                           ILimitSwitchParamsSetterDeviceFeature* setter,
                           ParamsManager<ZORV_LimitSwitchParams>* batches, bool readOnly, bool softwareLimits,
                           const std::vector<ZORV_SoftLimitOperatingMode>& softLimitModes,
                           LimitSwitchParams::StageConnected stageConnected);
    // Without getter and setter: Link them once they exist.
    LimitSwitchParamsStore(ParamsManager<ZORV_LimitSwitchParams>* batches, bool readOnly, bool softwareLimits,
                           const std::vector<ZORV_SoftLimitOperatingMode>& softLimitModes,
                           LimitSwitchParams::StageConnected stageConnected);
    LimitSwitchParamsStore(const LimitSwitchParamsStore&) = delete;
    LimitSwitchParamsStore& operator=(const LimitSwitchParamsStore&) = delete;
    ~LimitSwitchParamsStore() override = default;

    // Gives the settings their loader (the getter) and writer (the setter's
    // update interface, null for read-only settings) and the batches their
    // setter (may be null). On the thread that builds the group, before the
    // store is used.
    void Link(ILoadParams& getter, IUpdateParams* updateParams, ILimitSwitchParamsSetterDeviceFeature* setter);

    ResultCode GetStoredParams(ZORV_LimitSwitchParams* params) override;
    ResultCode SetStoredParams(const ZORV_LimitSwitchParams& params) override;

    void Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;
    void RegisterNotificationConsumer(INotificationConsumer* consumer) override;
    void UnregisterNotificationConsumer(INotificationConsumer* consumer) override;

    void AbandonBatchUpdate(std::int32_t batch) override;
    // 10 without a setter or batch manager; 0 when the batch has no copy.
    ResultCode CompleteBatchUpdate(std::int32_t batch) override;
    ResultCode GetSetting(const std::string& name, ZORV_Setting& setting, std::chrono::milliseconds wait) override;
    void GetSettingStores(std::vector<std::shared_ptr<ISettingStore>>& stores) const override;
    // Under the cache's lock, which a stored record holds while it updates
    // the settings.
    void ReadSettingStoresWhole(const std::function<void()>& read) const override;
    ResultCode SetSetting(const std::string& name, const ZORV_Value& value,
                          std::optional<std::int32_t> batch) override;

    // The settings the store shows for these product options, in key order.
    static std::vector<ParameterSetting> Settings(bool readOnly, bool softwareLimits,
                                                  const std::vector<ZORV_SoftLimitOperatingMode>& softLimitModes,
                                                  LimitSwitchParams::StageConnected stageConnected);

private:
    ILimitSwitchParamsSetterDeviceFeature* setter_ = nullptr;
    ParamsManager<ZORV_LimitSwitchParams>* const batches_;
    const std::vector<ParameterSetting> settings_;
    NotificationProvider notificationProvider_;
    SettingsManager settingsManager_;
    ParameterRecordCache cache_{sizeof(ZORV_LimitSwitchParams)};
};

}  // namespace Corvelin::MotionControl::Devices::Features
