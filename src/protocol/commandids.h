#pragma once

#include <cstdint>

// Message ids of the host-controller protocol, one named constant per message:
// HCMSG, a group, a verb and a name. Add new ones in ascending id order.
namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol::CommandIds {

inline constexpr std::uint16_t HCMSG_HW_DISCONNECT = 0x0002;
inline constexpr std::uint16_t HCMSG_HW_REQ_INFO = 0x0005;
inline constexpr std::uint16_t HCMSG_HW_GET_INFO = 0x0006;
inline constexpr std::uint16_t HCMSG_HW_START_UPDATEMSGS = 0x0011;
inline constexpr std::uint16_t HCMSG_HW_STOP_UPDATEMSGS = 0x0012;
inline constexpr std::uint16_t HCMSG_HW_START_WYBORN_UPDATEMSGS = 0x0013;
inline constexpr std::uint16_t HCMSG_HW_NO_FLASH_PROGRAMMING = 0x0018;
inline constexpr std::uint16_t HCMSG_MOT_SET_CHANENABLESTATE = 0x0210;
inline constexpr std::uint16_t HCMSG_MOT_REQ_CHANENABLESTATE = 0x0211;
inline constexpr std::uint16_t HCMSG_MOT_GET_CHANENABLESTATE = 0x0212;
inline constexpr std::uint16_t HCMSG_MOD_IDENTIFY = 0x0223;
inline constexpr std::uint16_t HCMSG_MOT_MOVE_HOME = 0x0443;
inline constexpr std::uint16_t HCMSG_MOT_MOVE_HOMED = 0x0444;
inline constexpr std::uint16_t HCMSG_MOT_SET_EEPROMPARAMS = 0x04B9;
// The sub-message family: one id each to set, request and get a parameter
// block that a 16-bit sub-message id selects.
inline constexpr std::uint16_t HCMSG_PZMOT_SET_PARAMS = 0x08C0;
inline constexpr std::uint16_t HCMSG_PZMOT_REQ_PARAMS = 0x08C1;
inline constexpr std::uint16_t HCMSG_PZMOT_GET_PARAMS = 0x08C2;

}  // namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol::CommandIds
