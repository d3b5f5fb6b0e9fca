/*
 * Names 16-bit message numbers as compile-time constants, with no state and no functions. The
 * values rise from 0x0002 to 0xCDDF with gaps, and groups interleave because the number alone sets
 * the order. Where a parameter has SET, REQ and GET ids, the three are consecutive in that order,
 * and every REQ id is followed by its GET id one higher. All share one plain integer type, so a
 * swapped constant still compiles.
 */
#pragma once

#include <cstdint>

// Message ids of the host-controller protocol, one named constant per message:
// HCMSG, a group, a verb and a name. Add new ones in ascending id order, and
// the same constant to the table of commandname.cpp, which names it in logs.
namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol::CommandIds {

// With inline, every translation unit that includes the header shares one definition; with
// constexpr, the ids can serve as case labels, where two equal values would not compile.
inline constexpr std::uint16_t HCMSG_HW_DISCONNECT = 0x0002;
inline constexpr std::uint16_t HCMSG_HW_REQ_INFO = 0x0005;
inline constexpr std::uint16_t HCMSG_HW_GET_INFO = 0x0006;
inline constexpr std::uint16_t HCMSG_HW_START_UPDATEMSGS = 0x0011;
inline constexpr std::uint16_t HCMSG_HW_STOP_UPDATEMSGS = 0x0012;
// This variant has a start id of its own but no matching stop id: HCMSG_HW_STOP_UPDATEMSGS is the
// only STOP constant for update messages.
inline constexpr std::uint16_t HCMSG_HW_START_WYBORN_UPDATEMSGS = 0x0013;
inline constexpr std::uint16_t HCMSG_HW_YES_FLASH_PROGRAMMING = 0x0017;
inline constexpr std::uint16_t HCMSG_HW_NO_FLASH_PROGRAMMING = 0x0018;
// The RACK pair splits the HW ids because 0x0060 lies between 0x0018 and 0x0080; moving it to keep
// the HW group together would break the ascending order.
inline constexpr std::uint16_t HCMSG_RACK_REQ_BAYUSED = 0x0060;
inline constexpr std::uint16_t HCMSG_RACK_GET_BAYUSED = 0x0061;
inline constexpr std::uint16_t HCMSG_HW_RESPONSE = 0x0080;
inline constexpr std::uint16_t HCMSG_HW_RICHRESPONSE = 0x0081;
inline constexpr std::uint16_t HCMSG_MOT_SET_CHANENABLESTATE = 0x0210;
inline constexpr std::uint16_t HCMSG_MOT_REQ_CHANENABLESTATE = 0x0211;
inline constexpr std::uint16_t HCMSG_MOT_GET_CHANENABLESTATE = 0x0212;
inline constexpr std::uint16_t HCMSG_MOD_IDENTIFY = 0x0223;
inline constexpr std::uint16_t HCMSG_MOT_SET_VELPARAMS = 0x0413;
inline constexpr std::uint16_t HCMSG_MOT_REQ_VELPARAMS = 0x0414;
inline constexpr std::uint16_t HCMSG_MOT_GET_VELPARAMS = 0x0415;
// Triples can touch: the GET of the velocity block is 0x0415 and the SET of this one is 0x0416, so
// an offset wrong by one turns a GET into a SET of another block.
inline constexpr std::uint16_t HCMSG_MOT_SET_JOGPARAMS = 0x0416;
inline constexpr std::uint16_t HCMSG_MOT_REQ_JOGPARAMS = 0x0417;
inline constexpr std::uint16_t HCMSG_MOT_GET_JOGPARAMS = 0x0418;
inline constexpr std::uint16_t HCMSG_MOT_SET_LIMSWITCHPARAMS = 0x0423;
inline constexpr std::uint16_t HCMSG_MOT_REQ_LIMSWITCHPARAMS = 0x0424;
inline constexpr std::uint16_t HCMSG_MOT_GET_LIMSWITCHPARAMS = 0x0425;
inline constexpr std::uint16_t HCMSG_MOT_SET_POWERPARAMS = 0x0426;
inline constexpr std::uint16_t HCMSG_MOT_REQ_POWERPARAMS = 0x0427;
inline constexpr std::uint16_t HCMSG_MOT_GET_POWERPARAMS = 0x0428;
// A REQ and GET pair with no SET. The numbers are hexadecimal, so the id after 0x0429 is 0x042A,
// not 0x0430.
inline constexpr std::uint16_t HCMSG_MOT_REQ_USTATUSBITS = 0x0429;
inline constexpr std::uint16_t HCMSG_MOT_GET_USTATUSBITS = 0x042A;
inline constexpr std::uint16_t HCMSG_MOT_SET_GENMOVEPARAMS = 0x043A;
inline constexpr std::uint16_t HCMSG_MOT_REQ_GENMOVEPARAMS = 0x043B;
inline constexpr std::uint16_t HCMSG_MOT_GET_GENMOVEPARAMS = 0x043C;
inline constexpr std::uint16_t HCMSG_MOT_SET_HOMEPARAMS = 0x0440;
inline constexpr std::uint16_t HCMSG_MOT_REQ_HOMEPARAMS = 0x0441;
inline constexpr std::uint16_t HCMSG_MOT_GET_HOMEPARAMS = 0x0442;
// HCMSG_MOT_MOVE_HOME and HCMSG_MOT_MOVE_HOMED differ by one letter and by one in value (0x0443
// and 0x0444); check which one is meant wherever either is used, as the compiler accepts both.
inline constexpr std::uint16_t HCMSG_MOT_MOVE_HOME = 0x0443;
inline constexpr std::uint16_t HCMSG_MOT_MOVE_HOMED = 0x0444;
inline constexpr std::uint16_t HCMSG_MOT_SET_MOVERELPARAMS = 0x0445;
inline constexpr std::uint16_t HCMSG_MOT_REQ_MOVERELPARAMS = 0x0446;
inline constexpr std::uint16_t HCMSG_MOT_GET_MOVERELPARAMS = 0x0447;
inline constexpr std::uint16_t HCMSG_MOT_MOVE_RELATIVE = 0x0448;
inline constexpr std::uint16_t HCMSG_MOT_SET_MOVEABSPARAMS = 0x0450;
inline constexpr std::uint16_t HCMSG_MOT_REQ_MOVEABSPARAMS = 0x0451;
inline constexpr std::uint16_t HCMSG_MOT_GET_MOVEABSPARAMS = 0x0452;
inline constexpr std::uint16_t HCMSG_MOT_MOVE_ABSOLUTE = 0x0453;
inline constexpr std::uint16_t HCMSG_MOT_MOVE_VELOCITY = 0x0457;
inline constexpr std::uint16_t HCMSG_MOT_MOVE_COMPLETED = 0x0464;
inline constexpr std::uint16_t HCMSG_MOT_MOVE_STOP = 0x0465;
inline constexpr std::uint16_t HCMSG_MOT_MOVE_STOPPED = 0x0466;
inline constexpr std::uint16_t HCMSG_MOT_MOVE_JOG = 0x046A;
inline constexpr std::uint16_t HCMSG_MOT_SUSPEND_ENDOFMOVEMSGS = 0x046B;
inline constexpr std::uint16_t HCMSG_MOT_RESUME_ENDOFMOVEMSGS = 0x046C;
inline constexpr std::uint16_t HCMSG_MOT_REQ_STATUSUPDATE = 0x0480;
inline constexpr std::uint16_t HCMSG_MOT_GET_STATUSUPDATE = 0x0481;
// The U in the name is all that separates this family from HCMSG_MOT_REQ_STATUSUPDATE: 0x0490
// here, 0x0480 there. It is also the one family with an ACK id, which follows its GET at 0x0492.
inline constexpr std::uint16_t HCMSG_MOT_REQ_USTATUSUPDATE = 0x0490;
inline constexpr std::uint16_t HCMSG_MOT_GET_USTATUSUPDATE = 0x0491;
inline constexpr std::uint16_t HCMSG_MOT_ACK_USTATUSUPDATE = 0x0492;
inline constexpr std::uint16_t HCMSG_MOT_REQ_WYBORNSTATUSUPDATE = 0x0493;
inline constexpr std::uint16_t HCMSG_MOT_GET_WYBORNSTATUSUPDATE = 0x0494;
inline constexpr std::uint16_t HCMSG_MOT_SET_DCPIDPARAMS = 0x04A0;
inline constexpr std::uint16_t HCMSG_MOT_REQ_DCPIDPARAMS = 0x04A1;
inline constexpr std::uint16_t HCMSG_MOT_GET_DCPIDPARAMS = 0x04A2;
inline constexpr std::uint16_t HCMSG_MOT_SET_POTPARAMS = 0x04B0;
inline constexpr std::uint16_t HCMSG_MOT_REQ_POTPARAMS = 0x04B1;
inline constexpr std::uint16_t HCMSG_MOT_GET_POTPARAMS = 0x04B2;
// The only SET id with no REQ or GET beside it, so the +1 and +2 pattern of the triples must not
// be applied: 0x04BA and 0x04BB have no constant.
inline constexpr std::uint16_t HCMSG_MOT_SET_EEPROMPARAMS = 0x04B9;
inline constexpr std::uint16_t HCMSG_MOT_SET_SOL_OPERATINGMODE = 0x04C0;
inline constexpr std::uint16_t HCMSG_MOT_REQ_SOL_OPERATINGMODE = 0x04C1;
inline constexpr std::uint16_t HCMSG_MOT_GET_SOL_OPERATINGMODE = 0x04C2;
inline constexpr std::uint16_t HCMSG_MOT_SET_SOL_CYCLEPARAMS = 0x04C3;
inline constexpr std::uint16_t HCMSG_MOT_REQ_SOL_CYCLEPARAMS = 0x04C4;
inline constexpr std::uint16_t HCMSG_MOT_GET_SOL_CYCLEPARAMS = 0x04C5;
inline constexpr std::uint16_t HCMSG_MOT_SET_SOL_INTERLOCKMODE = 0x04C6;
inline constexpr std::uint16_t HCMSG_MOT_REQ_SOL_INTERLOCKMODE = 0x04C7;
inline constexpr std::uint16_t HCMSG_MOT_GET_SOL_INTERLOCKMODE = 0x04C8;
// The run of SOL triples breaks here: 0x04C9 and 0x04CA have no constant, so by its contract
// CommandName gives "UNKNOWN" for them.
inline constexpr std::uint16_t HCMSG_MOT_SET_SOL_STATE = 0x04CB;
inline constexpr std::uint16_t HCMSG_MOT_REQ_SOL_STATE = 0x04CC;
inline constexpr std::uint16_t HCMSG_MOT_GET_SOL_STATE = 0x04CD;
inline constexpr std::uint16_t HCMSG_MOT_SET_POSITIONLOOPPARAMS = 0x04D7;
inline constexpr std::uint16_t HCMSG_MOT_REQ_POSITIONLOOPPARAMS = 0x04D8;
inline constexpr std::uint16_t HCMSG_MOT_GET_POSITIONLOOPPARAMS = 0x04D9;
inline constexpr std::uint16_t HCMSG_MOT_SET_TRACKSETTLEPARAMS = 0x04E0;
inline constexpr std::uint16_t HCMSG_MOT_REQ_TRACKSETTLEPARAMS = 0x04E1;
inline constexpr std::uint16_t HCMSG_MOT_GET_TRACKSETTLEPARAMS = 0x04E2;
inline constexpr std::uint16_t HCMSG_MOT_SET_PROFILEMODEPARAMS = 0x04E3;
inline constexpr std::uint16_t HCMSG_MOT_REQ_PROFILEMODEPARAMS = 0x04E4;
inline constexpr std::uint16_t HCMSG_MOT_GET_PROFILEMODEPARAMS = 0x04E5;
inline constexpr std::uint16_t HCMSG_MOT_SET_TRIGGER = 0x0500;
inline constexpr std::uint16_t HCMSG_MOT_REQ_TRIGGER = 0x0501;
inline constexpr std::uint16_t HCMSG_MOT_GET_TRIGGER = 0x0502;
// The sub-message family: one id each to set, request and get a parameter
// block that a 16-bit sub-message id selects.
inline constexpr std::uint16_t HCMSG_PZMOT_SET_PARAMS = 0x08C0;
// The id alone does not tell which parameter block is meant. CommandName sees only the id, so logs
// show the same name for every sub-message.
inline constexpr std::uint16_t HCMSG_PZMOT_REQ_PARAMS = 0x08C1;
inline constexpr std::uint16_t HCMSG_PZMOT_GET_PARAMS = 0x08C2;
// These ids need the unsigned type: 0xCDDD is 52701, above the 32767 that a signed 16-bit integer
// can hold, where it would turn into -12835.
inline constexpr std::uint16_t HCMSG_HW_SET_POWEROPTIONS = 0xCDDD;
inline constexpr std::uint16_t HCMSG_HW_REQ_POWEROPTIONS = 0xCDDE;
inline constexpr std::uint16_t HCMSG_HW_GET_POWEROPTIONS = 0xCDDF;

}  // namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol::CommandIds
