#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Devices::Features {

// Which message starts a controller's pushed status updates.
enum class StartUpdateMessagesCommand : std::uint32_t {
    // HCMSG_HW_START_UPDATEMSGS; also chosen by any value other than 1.
    StartUpdateMessages = 0,
    // HCMSG_HW_START_WYBORN_UPDATEMSGS.
    StartWybornUpdateMessages = 1,
};

enum class AutomaticStatusUpdateMode : std::uint32_t {
    Start = 0,
    Stop = 1,
};

}  // namespace Corvelin::MotionControl::Devices::Features
