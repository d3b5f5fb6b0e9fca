#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/iloadparams.h"
#include "devices/features/framework/isettingsprovider.h"
#include "devices/features/framework/iupdateparams.h"
#include "devices/features/framework/parameterfeaturedescriptor.h"
#include "devices/features/framework/parameterrecordcache.h"
#include "devices/features/framework/parameterwire.h"
#include "devices/features/framework/sendlock.h"
#include "devices/features/framework/paramsmanager.h"
#include "devices/features/framework/settingsmanager.h"
#include "protocol/iinitializecomms.h"

namespace Corvelin::MotionControl::Devices::Features {

// One setting of a feature as it is bound: its key, the index whose record
// holds it (0 unless indexed) and its row in the descriptor.
struct BoundSetting {
    std::uint16_t key = 0;
    ParamsIndex index = 0;
    const ParameterSetting* row = nullptr;
};

// A stored record that differs from the cache (or is the index's first).
struct RecordChange {
    ParamsIndex index = 0;
    std::span<const std::byte> before;
    std::span<const std::byte> after;
    bool first = false;
};

// The ids of the messages for one index.
struct ParameterMessages {
    std::uint16_t setId = 0;
    std::uint16_t requestId = 0;
    std::byte requestParameter{0};
};

// The work of every parameter feature, over records of bytes: a record that
// the feature requests (REQ), receives (GET) and writes (SET), caches per
// index, announces when it changes, and shows field by field as settings
// written one at a time or in batches. ParameterFeature<T> puts the typed
// record on top; a feature is a descriptor plus the hooks below.
//
// Get with a record and no wait answers from the cache (22 while it is
// empty; 12 for an index never received) and sends nothing; otherwise Get
// sends REQ and waits for an accepted reply. Set sends SET without waiting
// and caches the record. A stored record that equals the cache changes
// nothing; otherwise Announce runs (by default the feature's notification,
// then 51 per changed setting in update order).
//
// Threads: application threads call Get, Set, settings and batches and may
// block in Get for its wait; the stream's reader thread calls
// ProcessQelMessage. Hooks run on the calling thread; Announce and
// AfterStore run under the cache lock. Every set (a record set, a setting
// written without a batch with its read-modify-write, a batch completed)
// holds the feature's SendLock.
class ParameterFeatureCore : public DeviceFeature,
                             public ILoadParams,
                             public ISettingsProvider,
                             public IUpdateParams {
public:
    ~ParameterFeatureCore() override;

    // A reply of the exact size (and, where checked, of this channel) is
    // cached; another size is logged and ignored, another channel or an
    // unlisted index (unless the descriptor stores those) ignored silently,
    // and a record the cache cannot keep is not accepted.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    // Requests the record (each index in list order, stopping at the first
    // failure) and waits up to `wait` for each.
    ResultCode LoadParams(std::chrono::milliseconds wait) override;

    void AbandonBatchUpdate(std::int32_t batch) override;
    // One SET per index the batch touched, in ascending index order.
    ResultCode CompleteBatchUpdate(std::int32_t batch) override;
    ResultCode GetSetting(const std::string& name, ZORV_Setting& setting, std::chrono::milliseconds wait) override;
    void GetSettingStores(std::vector<std::shared_ptr<ISettingStore>>& stores) const override;
    // Under the cache lock, which a stored record holds while it updates the
    // settings (and state kept beside the record).
    void ReadSettingStoresWhole(const std::function<void()>& read) const override;
    ResultCode SetSetting(const std::string& name, const ZORV_Value& value,
                          std::optional<std::int32_t> batch) override;

    // A read-modify-write of the setting's record: the batch's copy, or a
    // copy of the cache (22 while nothing is cached, also for an index; a
    // zero-filled record where the descriptor says settingWritesStartEmpty),
    // changed in the key's field and sent at once without a batch.
    ResultCode UpdateParams(std::uint16_t key, const ZORV_Value& value, std::optional<std::int32_t> batch) override;

    // The byte faces of every record getter and record setter (which
    // ParameterFeature<T> types).
    //
    // Get: 19 before the command is bound; 12 for an index the feature does
    // not accept; with `out` and no wait the cache alone (22 when empty, 12
    // for an index never stored); otherwise REQ and the wait (0 returns at
    // once), then the cache when a record is asked for.
    ResultCode GetRecord(ParamsIndex index, std::byte* out, std::chrono::milliseconds wait);
    // Set: 19 before the command is bound, 12 for an index not accepted, the
    // refusal of CheckBeforeSend, or the send's failure, each leaving the
    // cache as it was; otherwise the record is cached as sent. The record
    // goes out as given: its fields are not held to the ranges its settings
    // publish (the controller judges them), only a feature's CheckBeforeSend
    // refuses.
    ResultCode SetRecord(ParamsIndex index, const std::byte* record);

    // The settings as bound: one per published or unpublished row (per index
    // where indexed).
    const std::vector<BoundSetting>& GetBoundSettings() const { return bound_; }
    const ParameterFeatureDescriptor& GetDescriptor() const { return descriptor_; }
    std::uint16_t GetRecordLength() const { return recordLength_; }
    // The pending batch copies, one per batch and index.
    ParamsManager<std::vector<std::byte>>& GetParamsManager() { return paramsManager_; }

protected:
    // Binds the wire's ids, creates the settings (per index where indexed).
    ParameterFeatureCore(FirmwareVersion requiredFirmwareVersion, std::unique_ptr<ParameterWire> wire,
                         std::shared_ptr<Protocol::Qel::IInitializeComms> comms, std::uint16_t recordLength,
                         ParameterFeatureDescriptor descriptor);

    // Caches `record` and announces a change. 9 when the cache cannot be
    // allocated.
    ResultCode StoreRecord(ParamsIndex index, const std::byte* record);
    // A set the controller confirms: SetRecord, then (unless `wait` is 0)
    // a pause of `settle` and a read-back within `wait` that must return
    // the record sent. 21 (VerificationFailure) when the read-back fails,
    // the record sent staying cached; 5 (Fail) when the controller reports
    // another record, which is then the cached one. A refused or failed set
    // returns its own code and reads nothing back. Blocks for the pause and
    // the read-back, holding no lock.
    ResultCode SetRecordVerified(ParamsIndex index, const std::byte* record, std::chrono::milliseconds settle,
                                 std::chrono::milliseconds wait);

    // ---- Hooks, for the features that differ from the descriptor ----

    // A setting write into `record`; by default the setting's transform or
    // plain rule.
    virtual ResultCode WriteSetting(const BoundSetting& setting, const ZORV_Value& value, std::span<std::byte> record);
    // Whether writing `value` changes what `record` means; false makes
    // UpdateParams return 0 without writing or sending (a batch's copy stays
    // as it is). By default every write counts.
    virtual bool ChangesRecord(const BoundSetting& setting, const ZORV_Value& value,
                               std::span<const std::byte> record) const;
    // A setting's value in `record`, for its store and the change test.
    virtual ZORV_Value ReadSetting(const BoundSetting& setting, std::span<const std::byte> record) const;
    // Refuses a record before it is sent (nothing is sent).
    virtual ResultCode CheckBeforeSend(ParamsIndex index, std::span<const std::byte> record);
    // Side effects of a new cached record, before it is announced.
    virtual void AfterStore(ParamsIndex index, std::span<const std::byte> record);
    // What a stored change raises and in which order. The default is
    // NotifyRecordChanged, UpdateSettings, AfterSettingsUpdated.
    virtual void Announce(const RecordChange& change);
    // Side effects that follow the setting updates of the default Announce.
    virtual void AfterSettingsUpdated(const RecordChange& change);
    // The ids of `index`'s messages; by default the descriptor's, with the
    // index's low byte as the request parameter when indexed.
    virtual ParameterMessages MessagesFor(ParamsIndex index) const;
    // The SET payload of `record`; by default the record with the index word
    // before or after it.
    virtual void EncodePayload(ParamsIndex index, std::span<const std::byte> record,
                               std::vector<std::byte>& payload) const;
    // The record and index of a reply's payload; false refuses the reply
    // (it then ends no wait).
    virtual bool DecodeReply(std::uint16_t messageId, std::span<const std::byte> payload, ParamsIndex& index,
                             std::span<std::byte> record) const;

    // ---- Building blocks for hooks ----

    // The feature's notification: (id, 0, 0), or for indexed features
    // (id, low address of a 16-bit copy of the index, 2).
    void NotifyRecordChanged(ParamsIndex index);
    // Updates the change's settings in update order: all of them on a first
    // store or with updateAllSettingsOnChange, else the changed ones.
    void UpdateSettings(const RecordChange& change);
    const BoundSetting* FindSetting(std::uint16_t key) const;
    bool IsListed(ParamsIndex index) const;
    // Listed, or one of the indices Get and Set also take.
    bool IsAccepted(ParamsIndex index) const;
    std::uint16_t PayloadLength() const;
    SettingsManager& GetSettingsManager() { return settingsManager_; }
    // Runs `read` under the cache lock, which AfterStore and Announce hold:
    // for state a feature keeps beside its cached record.
    template <typename Read>
    decltype(auto) UnderCacheLock(Read&& read) const {
        return cache_.Locked(std::forward<Read>(read));
    }
    // The lock every set of the engine holds, for a feature's own set that
    // reads the cache, sends and stores.
    SendLock& GetSendLock() { return sendLock_; }

private:
    void BindSettings();
    const std::string& ReplyName(std::uint16_t messageId) const;
    std::size_t ExpectedReplySize() const;
    bool CheckReplyChannel() const;

    const std::unique_ptr<ParameterWire> wire_;
    const ParameterFeatureDescriptor descriptor_;
    const std::uint16_t recordLength_;
    std::vector<BoundSetting> bound_;
    ParamsManager<std::vector<std::byte>> paramsManager_;
    SettingsManager settingsManager_;
    ParameterRecordCache cache_;
    SendLock sendLock_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
