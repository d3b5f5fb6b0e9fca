#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "api/zorv_qv_native_base.h"
#include "core/resultcode.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/iloadparams.h"
#include "devices/features/framework/isettingsprovider.h"
#include "devices/features/framework/iupdateparams.h"
#include "devices/features/framework/parameterfeaturedescriptor.h"
#include "devices/features/framework/parameterrecordcache.h"
#include "devices/features/framework/parameterwire.h"
#include "devices/features/framework/paramsmanager.h"
#include "devices/features/framework/settingsmanager.h"
#include "logging/logtypes.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The one engine of every parameter feature: a record T that the feature
// requests (REQ), receives (GET) and writes (SET), caches, announces with its
// notification id when it changes, and shows field by field as settings
// that can be written one at a time or in batches.
//
// A feature is a thin class over this template: it passes its descriptor
// (ids, notification, settings table) and forwards its published Get and Set
// (Interface, e.g. IHomeParamsDeviceFeature) to GetParams and SetParams.
// Features that differ override the hooks:
//   WriteSetting   how a setting write changes the record (extra bits);
//   CheckBeforeSend  refuse a record before it is sent;
//   AfterStore     side effects of a new cached record, before it is
//                  announced.
// Command is the command interface the record travels with (plain or
// sub-message messages, ParameterWire).
//
// Get with a record and no wait answers from the cache (22 while it is
// empty) and sends nothing; otherwise Get sends REQ and waits for an
// accepted reply. Set sends SET without waiting and caches the record. A
// stored record that equals the cache changes nothing; otherwise the
// feature's notification goes out and then notification 51 for each setting
// whose field changed, in the descriptor's update order.
template <typename T, typename Interface, typename Command = Protocol::Qel::IStandardQelCommand>
class ParameterFeature : public DeviceFeature,
                         public Interface,
                         public ILoadParams,
                         public ISettingsProvider,
                         public IUpdateParams {
    static_assert(std::is_trivially_copyable_v<T>, "records are copied byte for byte");

public:
    using Record = T;
    static constexpr std::uint16_t RecordLength = sizeof(T);

    ~ParameterFeature() override = default;

    // The reply of the exact size for this feature's channel is cached;
    // another size is logged and ignored, another channel ignored silently,
    // and a record that cannot be cached is not accepted.
    bool ProcessQelMessage(std::uint16_t /*messageId*/, const std::vector<std::byte>& packet) override {
        const std::size_t expected = RecordOffset() + RecordLength;
        if (packet.size() != expected) {
            this->LogUnexpectedSize(descriptor_.getMessageName, packet.size(), expected);
            return false;
        }
        if (descriptor_.withChannelWord && !command_->CheckChannel(packet)) {
            return false;
        }
        T record;
        std::memcpy(&record, packet.data() + RecordOffset(), RecordLength);
        return StoreParams(record) == ResultCode::Success;
    }

    ResultCode LoadParams(std::chrono::milliseconds wait) override { return GetParams(nullptr, wait); }

    void AbandonBatchUpdate(std::int32_t batch) override { paramsManager_.Abandon(batch); }
    ResultCode CompleteBatchUpdate(std::int32_t batch) override {
        return paramsManager_.CompleteBatchUpdate(batch,
                                                  [this](ParamsIndex, const T& record) { return SetParams(record); });
    }
    ResultCode GetSetting(const std::string& name, ZORV_Setting& setting, std::chrono::milliseconds wait) override {
        return settingsManager_.GetSetting(name, setting, wait);
    }
    void GetSettingStores(std::vector<std::shared_ptr<ISettingStore>>& stores) const override {
        settingsManager_.GetSettingStores(stores);
    }
    ResultCode SetSetting(const std::string& name, const ZORV_Value& value,
                          std::optional<std::int32_t> batch) override {
        return settingsManager_.SetSetting(name, value, batch);
    }

    // A read-modify-write of the whole record: the batch's copy, or a copy
    // of the cache (22 while nothing is cached), changed in the key's field
    // and sent at once without a batch.
    ResultCode UpdateParams(std::uint16_t key, const ZORV_Value& value, std::optional<std::int32_t> batch) override {
        return paramsManager_.UpdateParams(
            batch, 0, [this](ParamsIndex, T& record) { return GetParams(&record, std::chrono::milliseconds{0}); },
            [this, key, &value](T& record) { return WriteSetting(key, value, record); },
            [this](ParamsIndex, const T& record) { return SetParams(record); });
    }

    // Caches `record` and announces what changed (see the class comment).
    // 9 when the cache cannot be allocated.
    ResultCode StoreParams(const T& record) {
        return cache_.Store(record, [this](const T& old, const T& now, bool first) {
            AfterStore(now);
            Notify(descriptor_.notificationId, 0, 0);
            UpdateChangedSettings(old, now, first);
        });
    }

    const ParameterFeatureDescriptor& GetDescriptor() const { return descriptor_; }

    // Get of the published interface: 19 before the command is bound; with
    // a record and no wait the cache alone (22 when empty); otherwise REQ
    // and the wait (0 returns at once), then the cache when a record is
    // asked for.
    ResultCode GetParams(T* out, std::chrono::milliseconds wait) {
        if (!command_->IsInitialized()) {
            return ResultCode::NotInitialized;
        }
        if (out == nullptr || wait != std::chrono::milliseconds{0}) {
            const ResultCode requested = ParameterWire<Command>::Request(*command_, descriptor_, wait, *this);
            if (requested != ResultCode::Success) {
                return requested;
            }
        }
        return out != nullptr ? cache_.CopyTo(*out) : ResultCode::Success;
    }

    // Set of the published interface: 19 before the command is bound, the
    // hook's refusal, or the send's failure, each leaving the cache as it
    // was; otherwise the record is cached as sent (no read-back).
    ResultCode SetParams(const T& record) {
        if (!command_->IsInitialized()) {
            return ResultCode::NotInitialized;
        }
        if (const ResultCode checked = CheckBeforeSend(record); checked != ResultCode::Success) {
            return checked;
        }
        const ResultCode sent = ParameterWire<Command>::Send(
            *command_, descriptor_, reinterpret_cast<const std::byte*>(&record), RecordLength);
        if (sent != ResultCode::Success) {
            return sent;
        }
        return StoreParams(record);
    }

protected:
    ParameterFeature(FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Command> command,
                     ParameterFeatureDescriptor descriptor)
        : DeviceFeature(std::move(requiredFirmwareVersion), ParameterWire<Command>::Keys(descriptor), command),
          command_(std::move(command)),
          descriptor_(std::move(descriptor)) {
        ParameterWire<Command>::BindIds(*command_, descriptor_, *this);
        settingsManager_.Initialize(*this, *this, this);
        ParameterSettingValues::CreateAll(settingsManager_, descriptor_.rootName, descriptor_.rootDisplayName,
                                          descriptor_.settings);
    }

    // Writes one setting's value into `record` through the descriptor; 12
    // for a key the feature does not have.
    virtual ResultCode WriteSetting(std::uint16_t key, const ZORV_Value& value, T& record) {
        const ParameterSetting* setting = FindSetting(key);
        if (setting == nullptr) {
            return ResultCode::InvalidArgument;
        }
        return ParameterSettingValues::Write(*setting, reinterpret_cast<std::byte*>(&record), value);
    }
    virtual ResultCode CheckBeforeSend(const T& /*record*/) { return ResultCode::Success; }
    virtual void AfterStore(const T& /*record*/) {}

    const ParameterSetting* FindSetting(std::uint16_t key) const {
        for (const ParameterSetting& setting : descriptor_.settings) {
            if (setting.definition.key == key) {
                return &setting;
            }
        }
        return nullptr;
    }

    Command& GetCommand() const { return *command_; }
    SettingsManager& GetSettingsManager() { return settingsManager_; }
    ParamsManager<T>& GetParamsManager() { return paramsManager_; }

private:
    std::size_t RecordOffset() const {
        return ParameterWire<Command>::HeaderLength + (descriptor_.withChannelWord ? 2 : 0);
    }

    void UpdateChangedSettings(const T& old, const T& now, bool first) {
        ParameterSettingValues::UpdateChanged(settingsManager_, descriptor_.settings, descriptor_.updateOrder,
                                              reinterpret_cast<const std::byte*>(&old),
                                              reinterpret_cast<const std::byte*>(&now), first);
    }

    const std::shared_ptr<Command> command_;
    const ParameterFeatureDescriptor descriptor_;
    ParamsManager<T> paramsManager_;
    SettingsManager settingsManager_;
    ParameterRecordCache<T> cache_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
