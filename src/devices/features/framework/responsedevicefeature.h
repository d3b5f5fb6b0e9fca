#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "zorv_qv_native_base.h"
#include "devices/features/framework/iresponsedevicefeature.h"
#include "devices/features/framework/responserecorddevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// The short responses a controller sends unasked (HCMSG_HW_RESPONSE, a
// 6-byte header whose parameter bytes are the channel ident and the code).
// Keeps the latest and raises ResponseChanged (56) when it changes. Its
// codes are single bytes, so it creates the status items of the error map
// but leaves them at their initial values.
class ResponseDeviceFeature : public ResponseRecordDeviceFeature, public IResponseDeviceFeature {
public:
    // The item store may be null.
    ResponseDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::shared_ptr<IStatusItemStore> itemStore,
                          const ResponseErrorMap& errorMap,
                          std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~ResponseDeviceFeature() override = default;

    // Any other size than 6 is logged at Error and ignored.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    ResultCode GetResponse(ZORV_Response& response) override;

    // Keeps the record; always 0.
    ResultCode ProcessResponse(const ZORV_Response& response);
};

}  // namespace Corvelin::MotionControl::Devices::Features
