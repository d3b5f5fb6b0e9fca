#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "zorv_qv_native_base.h"
#include "devices/features/framework/irichresponsedevicefeature.h"
#include "devices/features/framework/responserecorddevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// The rich responses a controller sends unasked (HCMSG_HW_RICHRESPONSE, the
// header and a 68-byte record: channel word, code, 64 further bytes). Keeps
// the latest record of its channel, raises RichResponseChanged (42) when it
// changes, and moves the device's error status items: the no-error code
// 0x8000 resets them all, a mapped code sets its item, any other code
// becomes the value of UnrecognisedError.
class RichResponseDeviceFeature : public ResponseRecordDeviceFeature, public IRichResponseDeviceFeature {
public:
    // The item store may be null.
    RichResponseDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::shared_ptr<IStatusItemStore> itemStore,
                              const ResponseErrorMap& errorMap,
                              std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~RichResponseDeviceFeature() override = default;

    // Any other size than 74 is logged at Error and ignored; another
    // channel's record is ignored silently.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    ResultCode GetRichResponse(ZORV_RichResponse& response) override;

    // Keeps the record; always 0.
    ResultCode ProcessRichResponse(const ZORV_RichResponse& response);
};

}  // namespace Corvelin::MotionControl::Devices::Features
