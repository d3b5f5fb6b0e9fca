/*
 * Fetches the digital input word of a rack and keeps the last reply. GetDigitalInputs leaves
 * request, wait and copy to the base class, while ProcessQelMessage checks each reply and hands
 * its states to the base class's store.
 */
#include "devices/features/io/digitalinputsdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

namespace {

// Also the record size given to the base class, so replies, cache and the getter's destination
// agree on the length.
constexpr std::uint16_t StatesLength = sizeof(ZORV_DigitalInput);
constexpr std::size_t InputsHeaderLength = 6;

}  // namespace

DigitalInputsDeviceFeature::DigitalInputsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DigitalStatesDeviceFeature(std::move(requiredFirmwareVersion),
                                 {QelProcessorKey(Ids::HCMSG_RACK_GET_STATUSBITS, 0)}, std::move(command),
                                 StatesLength, ZORV_NotificationId_DigitalInputsChanged) {}

bool DigitalInputsDeviceFeature::ProcessQelMessage(std::uint16_t, const std::vector<std::byte>& packet) {
    // The exact size guarantees that StoreStates finds all its bytes after the header.
    if (packet.size() != InputsHeaderLength + StatesLength) {
        LogUnexpectedSize(Ids::HCMSG_RACK_GET_STATUSBITS, packet.size(), InputsHeaderLength + StatesLength);
        return false;
    }
    // A store fails only when the cache cannot allocate; the reply is then
    // not taken and ends no wait.
    return StoreStates(packet.data() + InputsHeaderLength) == ResultCode::Success;
}

// The destination is passed on as raw bytes; the record size is that of ZORV_DigitalInput, so a
// copy just fills it.
ResultCode DigitalInputsDeviceFeature::GetDigitalInputs(ZORV_DigitalInput* states, std::chrono::milliseconds wait) {
    return GetStates(reinterpret_cast<std::byte*>(states), wait, Ids::HCMSG_RACK_REQ_STATUSBITS, std::byte{0});
}

}  // namespace Corvelin::MotionControl::Devices::Features
