#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "zorv_qv_native_base.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/istatusitemprovider.h"
#include "devices/features/framework/istatusitemstore.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// From a controller's response code to the status item that reports it.
using ResponseErrorMap = std::map<std::uint16_t, ZORV_StatusItemId>;

// What the response and rich response features share: they keep the latest
// record a controller sent unasked, notify when it changes in any byte, and
// publish error codes as status items of the device.
//
// At construction every item of the product's error map (boolean, false) and
// UnrecognisedError (integer, 0) is created in the device's status item
// store, unless the store holds the id already. Where the kind moves them, a
// record with the no-error code 0x8000 resets them all (mapped items false,
// UnrecognisedError 0), a mapped code sets its item, and any other code
// becomes the value of UnrecognisedError; each in one item update.
//
// The record lock (recursive) is held while a record is stored, notified
// and turned into item updates, so the item store's locks come after it.
class ResponseRecordDeviceFeature : public DeviceFeature, public IStatusItemProvider {
public:
    ~ResponseRecordDeviceFeature() override = default;

    // Forwarded to the item store: every item of the device. 10 without one.
    ResultCode GetStatusItemCount(std::uint16_t& count) override;
    ResultCode GetStatusItems(std::uint16_t start, std::uint16_t count, ZORV_StatusItem& first,
                              std::uint16_t& returned) override;

protected:
    struct Kind {
        std::uint16_t messageId;
        std::uint16_t recordLength;
        ZORV_NotificationId notificationId;
        // False: the items are created but keep their initial values.
        bool movesErrorItems;
    };

    // The item store may be null.
    ResponseRecordDeviceFeature(FirmwareVersion requiredFirmwareVersion, Kind kind,
                                std::shared_ptr<IStatusItemStore> itemStore, const ResponseErrorMap& errorMap,
                                std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    // Keeps a record of the kind's length; nothing happens when it equals
    // the latest. Always 0.
    ResultCode StoreRecord(const std::byte* record);
    // 19 before the command is bound, 22 before the first record, else 0
    // and a copy of the kind's length.
    ResultCode CopyRecord(std::byte* out);

    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;

private:
    static constexpr std::uint16_t NoErrorCode = 0x8000;
    static constexpr std::int64_t ClearedValue = 0;

    void InitializeStatusItems();
    void UpdateStatusItems();
    void RaiseError(std::uint16_t code);
    void ResetAllErrors();

    const Kind kind_;
    const ResponseErrorMap errorMap_;
    const std::shared_ptr<IStatusItemStore> itemStore_;
    std::recursive_mutex mutex_;
    std::vector<std::byte> record_;
    bool known_ = false;
};

}  // namespace Corvelin::MotionControl::Devices::Features
