#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "zorv_qv_native_base.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/framework/parameterfeaturedescriptor.h"
#include "protocol/commandids.h"
#include "protocol/isubmessageqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// An inertial motor parameter block: a record that travels behind a
// sub-message id in the three shared messages (set 0x08C0, request 0x08C1,
// reply 0x08C2), found by the key (0x08C2, sub-message id). The engine is
// ParameterFeature; a block is its descriptor (SubmessageDescriptor plus its
// settings, in key order), a record in zorv_qv_native_inertial.h and a thin
// class that forwards Get and Set:
//
//   class XParamsDeviceFeature : public SubmessageParameterFeature<ZORV_PZIM_XParams, IXParamsDeviceFeature> {
//       ... Descriptor() { auto d = SubmessageDescriptor(0x39, "Get_...", 84); d.settings = {...}; return d; }
//   };
//
// Blocks without settings leave the table empty; a block whose replies and
// sets carry no channel word passes withChannelWord = false (its replies are
// then not tested for the channel); a block that refuses values its product
// does not support overrides CheckBeforeSend, which refuses before anything
// is sent. A failed seed of a batch's first write keeps no batch copy, so
// the settings layer's reload and retry start from the loaded record.
template <typename T, typename Interface>
using SubmessageParameterFeature = ParameterFeature<T, Interface, Protocol::Qel::ISubmessageQelCommand>;

// The descriptor of a sub-message block: its id, the reply's name as the
// size complaint spells it, its notification and whether the channel word
// travels before the record.
inline ParameterFeatureDescriptor SubmessageDescriptor(std::uint16_t subMessageId, std::string replyName,
                                                       ZORV_NotificationId notificationId,
                                                       bool withChannelWord = true) {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    ParameterFeatureDescriptor descriptor;
    descriptor.setId = Ids::HCMSG_PZMOT_SET_PARAMS;
    descriptor.requestId = Ids::HCMSG_PZMOT_REQ_PARAMS;
    descriptor.getId = Ids::HCMSG_PZMOT_GET_PARAMS;
    descriptor.subMessageId = subMessageId;
    descriptor.getMessageName = std::move(replyName);
    descriptor.notificationId = notificationId;
    descriptor.withChannelWord = withChannelWord;
    return descriptor;
}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
