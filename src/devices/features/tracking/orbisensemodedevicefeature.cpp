/*
 * Requests a mode and caches the state the controller will report for it, because the requested
 * number and the reported (state, mode) pair are different things. Descriptor covers the engine's
 * side, while SetOrbisenseMode sends its own message and stores the translated pair through
 * StoreParams.
 */
#include "devices/features/tracking/orbisensemodedevicefeature.h"

#include <array>
#include <cstddef>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace {

namespace OrbisenseModeIds = Protocol::Qel::HostControllerProtocol::CommandIds;

// The (state, mode) the controller reports for each requested mode, 1-5.
constexpr std::array<ZORV_PZ_OrbisenseMode, 5> ReportedOrbisenseModes{{
    {1, 1},  // piezo
    {2, 1},  // latch
    {3, 1},  // track, both axes
    {3, 2},  // track, horizontal
    {3, 3},  // track, vertical
}};

}  // namespace

ParameterFeatureDescriptor OrbisenseModeDeviceFeature::Descriptor() {
    return ParameterFeatureDescriptor{
        .setId = OrbisenseModeIds::HCMSG_PZ_SET_OBMODE,
        .requestId = OrbisenseModeIds::HCMSG_PZ_REQ_OBMODE,
        .getId = OrbisenseModeIds::HCMSG_PZ_GET_OBMODE,
        .getMessageName = "HCMSG_PZ_GET_OBMODE",
        .notificationId = ZORV_NotificationId_OrbisenseModeChanged,
        .withChannelWord = false,
        .headerValue = HeaderValueForm{.parameterByte = 1},
    };
}

// Mode 4, for example, is sent as the number 4 and cached from index 3 as {3, 2}.
ResultCode OrbisenseModeDeviceFeature::SetOrbisenseMode(ZORV_PZ_SetOrbisenseModeType mode) {
    if (!GetCommand().IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // The mode cached is the one of the last mode sent.
    const SendLock::Held held(GetSendLock());
    const ResultCode sent = GetCommand().SendHeaderMessage(OrbisenseModeIds::HCMSG_PZ_SET_OBMODE,
                                                           static_cast<std::byte>(mode), std::byte{0});
    // A failed send returns before the store, so the cache keeps its earlier mode.
    if (sent != ResultCode::Success) {
        return sent;
    }
    // The number has already been sent unchecked; one outside 1 to 5 has no known pair, so the
    // cache is left alone. The test also keeps the index below in bounds.
    if (mode < 1 || mode > ReportedOrbisenseModes.size()) {
        return ResultCode::Success;
    }
    return StoreParams(ReportedOrbisenseModes[mode - 1U]);
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
