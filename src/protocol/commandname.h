#pragma once

#include <cstdint>
#include <string_view>

namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol {

// The name of a message id as logs spell it (the constant's name in
// commandids.h, e.g. "HCMSG_MOT_MOVE_HOMED"). An id that has no constant
// gives "UNKNOWN". Any thread; never blocks; the text is static.
std::string_view CommandName(std::uint16_t id);

}  // namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol
