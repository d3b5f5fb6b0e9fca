/*
 * Carries parameter records between callers, a per-index cache and the wire. Outgoing records are
 * checked, encoded and sent, then cached; replies are checked for size, decoded and cached the
 * same way, so both directions meet in StoreRecord. Its cache callback raises the notification and
 * pushes changed fields to the settings. Setting writes take the reverse path: UpdateParams edits
 * a copy of the record and sends it through SetRecord. Sets hold sendLock_ from the send to the
 * store, and records cannot be requested or set until the wire is initialized.
 */
#include "devices/features/framework/parameterfeaturecore.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>
#include <utility>

#include "devices/features/framework/parametersettingvalues.h"
#include "logging/logtypes.h"
#include "utilities/lowaddressblock.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

// Both the size test and the payload offset of a reply add this length, so the two stay in
// agreement.
constexpr std::size_t ChannelWordLength = 2;
constexpr std::size_t IndexWordLength = 2;
// The size of the whole packet, not of a payload after a header: in this form the record sits
// among these six bytes.
constexpr std::size_t HeaderValueReplyLength = 6;

// Low byte first on every host: the bytes 34 12 (hex) give 0x1234. Nothing checks the length here,
// so the caller must know that two bytes are there.
std::uint16_t ReadWord(const std::byte* bytes) {
    return static_cast<std::uint16_t>(static_cast<unsigned>(bytes[0]) | (static_cast<unsigned>(bytes[1]) << 8U));
}

// The inverse of ReadWord: 0x1234 is appended as 34 12 (hex).
void AppendWord(std::vector<std::byte>& bytes, std::uint16_t word) {
    bytes.push_back(static_cast<std::byte>(word & 0xFFU));
    bytes.push_back(static_cast<std::byte>(word >> 8U));
}

}  // namespace

// The base class is initialized first and reads the wire and the descriptor for its keys, so both
// are moved into the members only afterwards. From then on the parameters are empty or
// unspecified, and the body must use wire_ and descriptor_.
ParameterFeatureCore::ParameterFeatureCore(FirmwareVersion requiredFirmwareVersion,
                                           std::unique_ptr<ParameterWire> wire,
                                           std::shared_ptr<Protocol::Qel::IInitializeComms> comms,
                                           std::uint16_t recordLength, ParameterFeatureDescriptor descriptor)
    : DeviceFeature(std::move(requiredFirmwareVersion), wire->Keys(descriptor), std::move(comms)),
      wire_(std::move(wire)),
      descriptor_(std::move(descriptor)),
      recordLength_(recordLength),
      cache_(recordLength) {
    wire_->BindIds(descriptor_, *this);
    // Comes before BindSettings, which hands this manager to CreateAll to be filled.
    settingsManager_.Initialize(*this, *this, this);
    BindSettings();
}

ParameterFeatureCore::~ParameterFeatureCore() = default;

// ---- Settings ----

void ParameterFeatureCore::BindSettings() {
    if (!descriptor_.indexed) {
        for (const ParameterSetting& row : descriptor_.settings) {
            // The row pointer refers into descriptor_, a const member, so it stays valid as long
            // as the feature lives.
            bound_.push_back(BoundSetting{row.definition.key, 0, &row});
        }
        // Unpublished rows are already in bound_ at this point, so UpdateParams still finds them
        // by key; they are only kept from being created in the manager.
        if (descriptor_.settingsUnpublished) {
            return;
        }
        ParameterSettingValues::CreateAll(settingsManager_, descriptor_.rootName, descriptor_.rootDisplayName,
                                          descriptor_.settings);
        return;
    }
    for (const IndexedForm::SettingGroup& group : descriptor_.indexed->settingGroups) {
        // A group for an index outside the main list gets no settings, even if that index is one
        // of those also accepted by Get and Set.
        if (!IsListed(group.index)) {
            continue;
        }
        std::vector<ParameterSetting> rows;
        for (const ParameterSetting& row : descriptor_.settings) {
            // Omitted keys are the descriptor's own row keys, compared before the group's key base
            // is added.
            if (std::find(group.omittedKeys.begin(), group.omittedKeys.end(), row.definition.key) ==
                group.omittedKeys.end()) {
                // One row serves several indices under shifted keys: row key 5 in a group with key
                // base 100 is bound as 105. The pointer is to the descriptor's row, not to the
                // copy in rows, which is gone after this pass of the loop.
                bound_.push_back(
                    BoundSetting{static_cast<std::uint16_t>(row.definition.key + group.keyBase), group.index, &row});
                // The copy keeps its unshifted key, because CreateAll is given the key base
                // separately.
                rows.push_back(row);
            }
        }
        ParameterSettingValues::CreateAll(settingsManager_, descriptor_.rootName, descriptor_.rootDisplayName, rows,
                                          group.keyBase, group.namePart, group.displayPart);
    }
}

// A linear search over the shifted keys; if two settings share a key, the one bound first is
// found.
const BoundSetting* ParameterFeatureCore::FindSetting(std::uint16_t key) const {
    for (const BoundSetting& setting : bound_) {
        if (setting.key == key) {
            return &setting;
        }
    }
    return nullptr;
}

ResultCode ParameterFeatureCore::GetSetting(const std::string& name, ZORV_Setting& setting,
                                            std::chrono::milliseconds wait) {
    return settingsManager_.GetSetting(name, setting, wait);
}

void ParameterFeatureCore::GetSettingStores(std::vector<std::shared_ptr<ISettingStore>>& stores) const {
    settingsManager_.GetSettingStores(stores);
}

void ParameterFeatureCore::ReadSettingStoresWhole(const std::function<void()>& read) const { cache_.Locked(read); }

ResultCode ParameterFeatureCore::SetSetting(const std::string& name, const ZORV_Value& value,
                                            std::optional<std::int32_t> batch) {
    return settingsManager_.SetSetting(name, value, batch);
}

ResultCode ParameterFeatureCore::WriteSetting(const BoundSetting& setting, const ZORV_Value& value,
                                              std::span<std::byte> record) {
    return ParameterSettingValues::Write(*setting.row, record.data(), value);
}

ZORV_Value ParameterFeatureCore::ReadSetting(const BoundSetting& setting, std::span<const std::byte> record) const {
    return ParameterSettingValues::Read(*setting.row, record.data());
}

// ---- Batches ----

ResultCode ParameterFeatureCore::UpdateParams(std::uint16_t key, const ZORV_Value& value,
                                              std::optional<std::int32_t> batch) {
    const BoundSetting* setting = FindSetting(key);
    // An unknown key goes on with index 0 only as a placeholder; the callback that changes the
    // record refuses it with InvalidArgument.
    const ParamsIndex index = setting != nullptr ? setting->index : 0;
    bool unchanged = false;
    // From the copy of the cache to the record cached: a set of another
    // field in between would otherwise be sent back as it was.
    const SendLock::Held held(sendLock_);
    const ResultCode updated = paramsManager_.UpdateParams(
        batch, index,
        [this](ParamsIndex seedIndex, std::vector<std::byte>& record) {
            if (!wire_->IsInitialized()) {
                return ResultCode::NotInitialized;
            }
            // Growing an empty vector fills it with zeros, and that is the complete starting
            // record when setting writes start empty.
            record.resize(recordLength_);
            if (descriptor_.settingWritesStartEmpty) {
                return ResultCode::Success;
            }
            // A record never received gives 22 for every index, so the
            // settings path loads and retries.
            return cache_.CopyTo(seedIndex, record.data());
        },
        [this, setting, &value, &unchanged](std::vector<std::byte>& record) {
            if (setting == nullptr) {
                return ResultCode::InvalidArgument;
            }
            if (!ChangesRecord(*setting, value, record)) {
                // Stops the update before anything is written or sent; the
                // caller sees 0.
                unchanged = true;
                return ResultCode::Fail;
            }
            return WriteSetting(*setting, value, record);
        },
        [this](ParamsIndex sendIndex, const std::vector<std::byte>& record) {
            // SetRecord takes sendLock_ again on this same thread, so this path relies on the lock
            // allowing nested holds.
            return SetRecord(sendIndex, record.data());
        });
    // The flag tells the deliberate Fail of an unchanged value from a real failure, which is
    // returned as it came.
    return unchanged ? ResultCode::Success : updated;
}

bool ParameterFeatureCore::ChangesRecord(const BoundSetting&, const ZORV_Value&, std::span<const std::byte>) const {
    return true;
}

void ParameterFeatureCore::AbandonBatchUpdate(std::int32_t batch) { paramsManager_.Abandon(batch); }

ResultCode ParameterFeatureCore::CompleteBatchUpdate(std::int32_t batch) {
    // Held over the whole batch, so no other set can slip in between the records of two indices.
    // SetRecord takes the lock again inside.
    const SendLock::Held held(sendLock_);
    return paramsManager_.CompleteBatchUpdate(batch, [this](ParamsIndex index, const std::vector<std::byte>& record) {
        return SetRecord(index, record.data());
    });
}

// ---- Get, Set, Load ----

bool ParameterFeatureCore::IsListed(ParamsIndex index) const {
    // Without the indexed form there is a single record, and it is kept under index 0.
    if (!descriptor_.indexed) {
        return index == 0;
    }
    for (const ParamsIndex listed : descriptor_.indexed->indices) {
        if (listed == index) {
            return true;
        }
    }
    return false;
}

// Wider than IsListed: the extra indices can be read and set, but LoadParams does not request them
// and BindSettings makes no settings for them.
bool ParameterFeatureCore::IsAccepted(ParamsIndex index) const {
    if (IsListed(index)) {
        return true;
    }
    if (!descriptor_.indexed) {
        return false;
    }
    for (const ParamsIndex accepted : descriptor_.indexed->alsoAccepted) {
        if (accepted == index) {
            return true;
        }
    }
    return false;
}

ResultCode ParameterFeatureCore::GetRecord(ParamsIndex index, std::byte* out, std::chrono::milliseconds wait) {
    if (!wire_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    if (!IsAccepted(index)) {
        return ResultCode::InvalidArgument;
    }
    // With a record and a wait of 0 nothing is sent. A null out sends the request even with a wait
    // of 0, which is how LoadParams uses it, and a record with a wait of 500 ms sends the request
    // and then reads the cache.
    if (out == nullptr || wait != std::chrono::milliseconds{0}) {
        const ParameterMessages messages = MessagesFor(index);
        const ResultCode requested = wire_->Request(messages.requestId, messages.requestParameter, wait, *this);
        if (requested != ResultCode::Success) {
            return requested;
        }
    }
    if (out == nullptr) {
        return ResultCode::Success;
    }
    // The reply reaches the caller by way of the cache, so the copy is the latest record stored,
    // which can be newer than the reply that ended the wait.
    const ResultCode copied = cache_.CopyTo(index, out);
    // An index that never came is an argument the device cannot answer.
    return copied == ResultCode::DataNotLoaded && descriptor_.indexed ? ResultCode::InvalidArgument : copied;
}

ResultCode ParameterFeatureCore::SetRecord(ParamsIndex index, const std::byte* record) {
    // Covers both the send and the store, so with concurrent sets the record left in the cache by
    // them is the one sent last.
    const SendLock::Held held(sendLock_);
    if (!wire_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    if (!IsAccepted(index)) {
        return ResultCode::InvalidArgument;
    }
    const std::span<const std::byte> bytes(record, recordLength_);
    if (const ResultCode checked = CheckBeforeSend(index, bytes); checked != ResultCode::Success) {
        return checked;
    }
    const ParameterMessages messages = MessagesFor(index);
    ResultCode sent = ResultCode::Success;
    // In this form only the first byte of the record travels, inside the message header;
    // EncodePayload is not called.
    if (descriptor_.headerValue) {
        sent = wire_->SendHeaderValue(messages.setId, record[0], descriptor_.headerValue->parameterByte);
    } else {
        std::vector<std::byte> payload;
        try {
            EncodePayload(index, bytes, payload);
        } catch (const std::bad_alloc&) {
            return ResultCode::AllocationError;
        }
        sent = wire_->Send(messages.setId, payload.data(), static_cast<std::uint16_t>(payload.size()),
                           descriptor_.withChannelWord);
    }
    if (sent != ResultCode::Success) {
        return sent;
    }
    // Reached only after a successful send, so a failed one leaves the cache as it was. The cached
    // record is what was sent, not what the controller has confirmed.
    return StoreRecord(index, record);
}

ResultCode ParameterFeatureCore::SetRecordVerified(ParamsIndex index, const std::byte* record,
                                                   std::chrono::milliseconds settle, std::chrono::milliseconds wait) {
    if (const ResultCode sent = SetRecord(index, record); sent != ResultCode::Success) {
        return sent;
    }
    // Must return before the read-back: GetRecord with a wait of 0 would answer from the cache,
    // which SetRecord has just filled, and the comparison would prove nothing about the
    // controller.
    if (wait == std::chrono::milliseconds{0}) {
        return ResultCode::Success;
    }
    // The controller needs this long to switch before it reports the new
    // record: a fixed pause, not a wait for an event.
    if (settle > std::chrono::milliseconds{0}) {
        std::this_thread::sleep_for(settle);
    }
    std::vector<std::byte> readBack;
    try {
        readBack.resize(recordLength_);
    } catch (const std::bad_alloc&) {
        return ResultCode::AllocationError;
    }
    if (GetRecord(index, readBack.data(), wait) != ResultCode::Success) {
        return ResultCode::VerificationFailure;
    }
    // Compares all bytes of the record, so a difference in a reserved or padding byte also counts
    // as another record.
    return std::memcmp(readBack.data(), record, recordLength_) == 0 ? ResultCode::Success : ResultCode::Fail;
}

ResultCode ParameterFeatureCore::LoadParams(std::chrono::milliseconds wait) {
    if (!descriptor_.indexed) {
        return GetRecord(0, nullptr, wait);
    }
    // The first failure ends the loop: with indices 1, 2 and 3 and a failure at 2, record 1 is
    // loaded and 3 is never requested.
    for (const ParamsIndex index : descriptor_.indexed->indices) {
        if (const ResultCode loaded = GetRecord(index, nullptr, wait); loaded != ResultCode::Success) {
            return loaded;
        }
    }
    return ResultCode::Success;
}

ParameterMessages ParameterFeatureCore::MessagesFor(ParamsIndex index) const {
    // The request has room for one byte, so index 0x0102 is requested as 02. Indices of one
    // feature that differ only in the high byte would need an override.
    const auto parameter = descriptor_.indexed ? static_cast<std::byte>(index & 0xFFU) : std::byte{0};
    return ParameterMessages{descriptor_.setId, descriptor_.requestId, parameter};
}

// ---- Wire layout ----

std::uint16_t ParameterFeatureCore::PayloadLength() const {
    // An explicit length wins over the computed one. It governs the size expected of a reply, but
    // not which bytes EncodePayload writes.
    if (descriptor_.payloadLength) {
        return *descriptor_.payloadLength;
    }
    if (descriptor_.indexed) {
        // For a record of 12 bytes with 2 bytes of padding this gives 12 + 2 + 2 = 16.
        return static_cast<std::uint16_t>(recordLength_ + IndexWordLength + descriptor_.indexed->padding);
    }
    return recordLength_;
}

const std::string& ParameterFeatureCore::ReplyName(std::uint16_t messageId) const {
    const std::vector<std::uint16_t>& ids = descriptor_.moreGetIds;
    // The two lists run in parallel and may differ in length; an id without a name of its own
    // falls back to the main reply's name.
    for (std::size_t i = 0; i < ids.size() && i < descriptor_.moreGetMessageNames.size(); ++i) {
        if (ids[i] == messageId) {
            return descriptor_.moreGetMessageNames[i];
        }
    }
    return descriptor_.getMessageName;
}

std::size_t ParameterFeatureCore::ExpectedReplySize() const {
    if (descriptor_.headerValue) {
        return HeaderValueReplyLength;
    }
    // For example, a header of 6 bytes, a channel word and a plain record of 12 bytes make 6 + 2 +
    // 12 = 20.
    return wire_->HeaderLength() + (descriptor_.withChannelWord ? ChannelWordLength : 0) + PayloadLength();
}

// An explicit choice in the descriptor wins either way; otherwise the check follows the channel
// word.
bool ParameterFeatureCore::CheckReplyChannel() const {
    // A header value carries no channel word; only a descriptor that asks
    // tests the channel in its parameter byte 1.
    return descriptor_.checkReplyChannel.value_or(descriptor_.withChannelWord && !descriptor_.headerValue);
}

// Index 2 with the record AA BB gives 02 00 AA BB when the index goes before, and AA BB 02 00 00
// 00 when it goes after with 2 bytes of padding (hex).
void ParameterFeatureCore::EncodePayload(ParamsIndex index, std::span<const std::byte> record,
                                         std::vector<std::byte>& payload) const {
    payload.reserve(PayloadLength());
    const bool before = descriptor_.indexed && descriptor_.indexed->placement == IndexedForm::Placement::BeforeRecord;
    if (before) {
        AppendWord(payload, index);
    }
    payload.insert(payload.end(), record.begin(), record.end());
    if (descriptor_.indexed && !before) {
        AppendWord(payload, index);
        // The bytes added by resize are zero.
        payload.resize(payload.size() + descriptor_.indexed->padding);
    }
}

// Reads at fixed offsets without testing the payload's length. It depends on the exact size check
// in ProcessQelMessage, so a payloadLength set in the descriptor must cover the record and any
// index word.
bool ParameterFeatureCore::DecodeReply(std::uint16_t, std::span<const std::byte> payload, ParamsIndex& index,
                                       std::span<std::byte> record) const {
    std::size_t recordOffset = 0;
    index = 0;
    if (descriptor_.indexed) {
        if (descriptor_.indexed->placement == IndexedForm::Placement::BeforeRecord) {
            index = ReadWord(payload.data());
            recordOffset = IndexWordLength;
        } else {
            index = ReadWord(payload.data() + recordLength_);
        }
    }
    std::memcpy(record.data(), payload.data() + recordOffset, recordLength_);
    return true;
}

bool ParameterFeatureCore::ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) {
    const std::size_t expected = ExpectedReplySize();
    // Has to come first, since every later step reads the packet by offset. Returning false means
    // the reply was not accepted.
    if (packet.size() != expected) {
        LogUnexpectedSize(ReplyName(messageId), packet.size(), expected);
        return false;
    }
    if (CheckReplyChannel() && !wire_->CheckChannel(packet)) {
        return false;
    }
    // Decoding goes into a local record, so a reply refused further down leaves the cache
    // untouched.
    std::vector<std::byte> record;
    try {
        record.resize(recordLength_);
    } catch (const std::bad_alloc&) {
        return false;  // not taken, so it ends no wait
    }
    ParamsIndex index = 0;
    if (descriptor_.headerValue) {
        // With parameterByte 1 the copy starts at packet byte 2. The record must end within the
        // six bytes, and the index stays 0.
        std::memcpy(record.data(), packet.data() + 1U + descriptor_.headerValue->parameterByte, recordLength_);
    } else {
        const std::size_t payloadOffset =
            wire_->HeaderLength() + (descriptor_.withChannelWord ? ChannelWordLength : 0);
        if (!DecodeReply(messageId, std::span<const std::byte>(packet).subspan(payloadOffset), index, record)) {
            return false;
        }
    }
    // Without the indexed form an index that is not accepted is always refused. With it, the
    // descriptor may let such records be stored and announced, though GetRecord still refuses to
    // return them.
    if (!IsAccepted(index) &&
        (!descriptor_.indexed || descriptor_.indexed->unlisted == IndexedForm::Unlisted::Ignore)) {
        return false;
    }
    // A record the cache cannot keep is not accepted (and ends no wait).
    return StoreRecord(index, record.data()) == ResultCode::Success;
}

// ---- Store and announce ----

ResultCode ParameterFeatureCore::StoreRecord(ParamsIndex index, const std::byte* record) {
    // Sent and received records both arrive here, so a reply that repeats the record just set
    // equals the cache and is not announced. AfterStore runs before Announce so that state kept
    // beside the record is up to date when listeners are told.
    return cache_.Store(index, record,
                        [this, index](std::span<const std::byte> before, std::span<const std::byte> after,
                                      bool first) {
                            AfterStore(index, after);
                            Announce(RecordChange{index, before, after, first});
                        });
}

ResultCode ParameterFeatureCore::CheckBeforeSend(ParamsIndex, std::span<const std::byte>) {
    return ResultCode::Success;
}

void ParameterFeatureCore::AfterStore(ParamsIndex, std::span<const std::byte>) {}

void ParameterFeatureCore::Announce(const RecordChange& change) {
    NotifyRecordChanged(change.index);
    UpdateSettings(change);
    AfterSettingsUpdated(change);
}

void ParameterFeatureCore::AfterSettingsUpdated(const RecordChange&) {}

void ParameterFeatureCore::NotifyRecordChanged(ParamsIndex index) {
    if (!descriptor_.indexed) {
        Notify(descriptor_.notificationId, 0, 0);
        return;
    }
    // Notify takes a 32-bit address, so the index is passed through a block that has one. The
    // block is a named local so that it lasts through the call.
    const Utilities::LowAddressBlock block(&index, sizeof(index));
    Notify(descriptor_.notificationId, block.GetAddress32(), sizeof(index));
}

void ParameterFeatureCore::UpdateSettings(const RecordChange& change) {
    // On a first store there is no earlier record to compare with, so every setting of the index
    // counts as changed.
    const bool all = change.first || descriptor_.updateAllSettingsOnChange;
    const auto update = [&](const BoundSetting& setting) {
        // Other indices have their own settings bound to the same rows; their values come from
        // other records.
        if (setting.index != change.index) {
            return;
        }
        const ZORV_Value now = ReadSetting(setting, change.after);
        bool changed = all;
        if (!changed) {
            const ParameterSetting& row = *setting.row;
            // Rows with a read transform and text rows are compared by the value shown, not the
            // stored bytes. If a transform halves an integer, a change from 4 to 5 reads as 2 both
            // times and raises no update.
            if (row.changeRule != SettingChangeRule::FloatValue &&
                (row.transform.read != nullptr || row.field.kind == RecordField::Kind::Text)) {
                const ZORV_Value old = ReadSetting(setting, change.before);
                // A byte comparison of the whole struct, so ReadSetting has to fill it identically
                // for equal values.
                changed = std::memcmp(&old, &now, sizeof(ZORV_Value)) != 0;
            } else {
                // The remaining rows are compared in the two records themselves, by the row's own
                // rule.
                changed = ParameterSettingValues::Changed(row, change.before.data(), change.after.data());
            }
        }
        if (changed) {
            settingsManager_.UpdateSettingValue(setting.key, now);
        }
    };
    if (descriptor_.updateOrder.empty()) {
        for (const BoundSetting& setting : bound_) {
            update(setting);
        }
        return;
    }
    // The order lists unshifted row keys, so entry 5 also matches the setting bound as 105 under
    // key base 100. A non-empty order must name every row: a key left out is not updated here, and
    // a key listed twice is visited twice.
    for (const std::uint16_t offsetKey : descriptor_.updateOrder) {
        for (const BoundSetting& setting : bound_) {
            if (setting.row->definition.key == offsetKey) {
                update(setting);
            }
        }
    }
}

}  // namespace Corvelin::MotionControl::Devices::Features
