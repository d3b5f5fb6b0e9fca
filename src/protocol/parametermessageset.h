/*
 * Gathers message ids from CommandIds into named compile-time constants, so that two sides reading
 * the same constant cannot disagree on ids or layout. A user picks a constant, stores the record
 * under setId, asks for it with requestId and recognises the answer by getId, while
 * withChannelWord decides where the record begins in the data. Entries are filled by position, and
 * a trailing value that is left out takes the member's default. There is no run-time state and no
 * order of calls to keep.
 */
#pragma once

#include <cstdint>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol {

// The wire facts of one parameter record that the host's parameter features
// and the simulated controllers' responders must agree on: the message ids
// and whether the data messages carry the channel word ahead of the record.
// An id of 0 means the message does not exist. Any thread; plain constants.
struct ParameterMessageSet {
    // Written as 0 in the read-only sets, DigitalInputs for one, so code that stores a record must
    // test it before sending.
    std::uint16_t setId = 0;
    // In the sets below this is 0 exactly where getId is written as 0 too: a record that cannot be
    // asked for has no answer either.
    std::uint16_t requestId = 0;
    std::uint16_t getId = 0;
    // Sender and receiver must use the same value, since a mismatch shifts every field of the
    // record by the width of the channel word. The default covers entries that give only three
    // ids: JogParams ends up with true, while LcdDisplayParams passes false as its fourth value.
    bool withChannelWord = true;
};

namespace ParameterMessageSets {

using namespace CommandIds;

// The order is set, request, get, as the members are declared. All three members have the same
// 16-bit type, so two swapped ids would still compile and show up only as wrong messages on the
// wire. Being inline, each constant is one object shared by all source files that include the
// header.
inline constexpr ParameterMessageSet AvModes{HCMSG_MOT_SET_AVMODES, HCMSG_MOT_REQ_AVMODES, HCMSG_MOT_GET_AVMODES};
inline constexpr ParameterMessageSet BowIndex{HCMSG_MOT_SET_BOWINDEX, HCMSG_MOT_REQ_BOWINDEX, HCMSG_MOT_GET_BOWINDEX};
inline constexpr ParameterMessageSet ButtonParams{HCMSG_MOT_SET_BUTTONPARAMS, HCMSG_MOT_REQ_BUTTONPARAMS,
                                                  HCMSG_MOT_GET_BUTTONPARAMS};
inline constexpr ParameterMessageSet DcPidParams{HCMSG_MOT_SET_DCPIDPARAMS, HCMSG_MOT_REQ_DCPIDPARAMS,
                                                 HCMSG_MOT_GET_DCPIDPARAMS};
inline constexpr ParameterMessageSet EncoderCounter{HCMSG_MOT_SET_ENCCOUNTER, HCMSG_MOT_REQ_ENCCOUNTER,
                                                    HCMSG_MOT_GET_ENCCOUNTER};
inline constexpr ParameterMessageSet GeneralMoveParams{HCMSG_MOT_SET_GENMOVEPARAMS, HCMSG_MOT_REQ_GENMOVEPARAMS,
                                                       HCMSG_MOT_GET_GENMOVEPARAMS};
inline constexpr ParameterMessageSet HomeParams{HCMSG_MOT_SET_HOMEPARAMS, HCMSG_MOT_REQ_HOMEPARAMS,
                                                HCMSG_MOT_GET_HOMEPARAMS};
// Built from the MOTTRIGIOCONFIG ids. TesselIoTriggerParams names a triple of its own, so one set
// cannot stand in for the other.
inline constexpr ParameterMessageSet IoTriggerParams{HCMSG_MOT_SET_MOTTRIGIOCONFIG, HCMSG_MOT_REQ_MOTTRIGIOCONFIG,
                                                     HCMSG_MOT_GET_MOTTRIGIOCONFIG};
inline constexpr ParameterMessageSet JogParams{HCMSG_MOT_SET_JOGPARAMS, HCMSG_MOT_REQ_JOGPARAMS,
                                               HCMSG_MOT_GET_JOGPARAMS};
inline constexpr ParameterMessageSet JoystickParams{HCMSG_MOT_SET_JOYSTICKPARAMS, HCMSG_MOT_REQ_JOYSTICKPARAMS,
                                                    HCMSG_MOT_GET_JOYSTICKPARAMS};
inline constexpr ParameterMessageSet TesselIoTriggerParams{
    HCMSG_MOT_SET_TESSELTRIGIOCONFIG, HCMSG_MOT_REQ_TESSELTRIGIOCONFIG, HCMSG_MOT_GET_TESSELTRIGIOCONFIG};
inline constexpr ParameterMessageSet TesselMmiParams{HCMSG_MOT_SET_TESSELMMIPARAMS, HCMSG_MOT_REQ_TESSELMMIPARAMS,
                                                     HCMSG_MOT_GET_TESSELMMIPARAMS};
inline constexpr ParameterMessageSet TesselPositionTriggerParams{
    HCMSG_MOT_SET_TESSELPOSTRIGPARAMS, HCMSG_MOT_REQ_TESSELPOSTRIGPARAMS, HCMSG_MOT_GET_TESSELPOSTRIGPARAMS};
// The display record follows the header directly.
inline constexpr ParameterMessageSet LcdDisplayParams{
    HCMSG_MOT_SET_LCDDISPLAYPARAMS, HCMSG_MOT_REQ_LCDDISPLAYPARAMS, HCMSG_MOT_GET_LCDDISPLAYPARAMS, false};
// Unlike LcdDisplayParams, this record keeps the channel word, so the two display sets need
// different data offsets.
inline constexpr ParameterMessageSet LcdMoveParams{HCMSG_MOT_SET_LCDMOVEPARAMS, HCMSG_MOT_REQ_LCDMOVEPARAMS,
                                                   HCMSG_MOT_GET_LCDMOVEPARAMS};
inline constexpr ParameterMessageSet MotorOutputParams{HCMSG_MOT_SET_MOTOROUTPUTPARAMS, HCMSG_MOT_REQ_MOTOROUTPUTPARAMS,
                                                       HCMSG_MOT_GET_MOTOROUTPUTPARAMS};
inline constexpr ParameterMessageSet MoveAbsoluteParams{HCMSG_MOT_SET_MOVEABSPARAMS, HCMSG_MOT_REQ_MOVEABSPARAMS,
                                                        HCMSG_MOT_GET_MOVEABSPARAMS};
inline constexpr ParameterMessageSet MoveRelativeParams{HCMSG_MOT_SET_MOVERELPARAMS, HCMSG_MOT_REQ_MOVERELPARAMS,
                                                        HCMSG_MOT_GET_MOVERELPARAMS};
inline constexpr ParameterMessageSet PositionCounter{HCMSG_MOT_SET_POSCOUNTER, HCMSG_MOT_REQ_POSCOUNTER,
                                                     HCMSG_MOT_GET_POSCOUNTER};
inline constexpr ParameterMessageSet PotentiometerParams{HCMSG_MOT_SET_POTPARAMS, HCMSG_MOT_REQ_POTPARAMS,
                                                         HCMSG_MOT_GET_POTPARAMS};
inline constexpr ParameterMessageSet ProfileModeParams{HCMSG_MOT_SET_PROFILEMODEPARAMS, HCMSG_MOT_REQ_PROFILEMODEPARAMS,
                                                       HCMSG_MOT_GET_PROFILEMODEPARAMS};
// Keeps the channel word, whereas PowerOptions further down is sent without it; the similar names
// do not mean a shared layout.
inline constexpr ParameterMessageSet PowerParams{HCMSG_MOT_SET_POWERPARAMS, HCMSG_MOT_REQ_POWERPARAMS,
                                                 HCMSG_MOT_GET_POWERPARAMS};
inline constexpr ParameterMessageSet StageAxisParams{HCMSG_MOT_SET_STAGEAXISPARAMS, HCMSG_MOT_REQ_STAGEAXISPARAMS,
                                                     HCMSG_MOT_GET_STAGEAXISPARAMS};
// The ids carry a different name from the constant: look for TESSELGANTRELLOOPPARAMS when tracing
// these messages.
inline constexpr ParameterMessageSet StepperLoopParams{HCMSG_MOT_SET_TESSELGANTRELLOOPPARAMS,
                                                       HCMSG_MOT_REQ_TESSELGANTRELLOOPPARAMS,
                                                       HCMSG_MOT_GET_TESSELGANTRELLOOPPARAMS};
inline constexpr ParameterMessageSet TrackSettleParams{HCMSG_MOT_SET_TRACKSETTLEPARAMS, HCMSG_MOT_REQ_TRACKSETTLEPARAMS,
                                                       HCMSG_MOT_GET_TRACKSETTLEPARAMS};
inline constexpr ParameterMessageSet VelocityParams{HCMSG_MOT_SET_VELPARAMS, HCMSG_MOT_REQ_VELPARAMS,
                                                    HCMSG_MOT_GET_VELPARAMS};
// The position loop, the current loop and the settled current loop each name their own triple, so
// each is stored and requested by its own messages.
inline constexpr ParameterMessageSet PositionLoopParams{HCMSG_MOT_SET_POSITIONLOOPPARAMS, HCMSG_MOT_REQ_POSITIONLOOPPARAMS,
                                                        HCMSG_MOT_GET_POSITIONLOOPPARAMS};
inline constexpr ParameterMessageSet CurrentLoopParams{HCMSG_MOT_SET_CURRENTLOOPPARAMS, HCMSG_MOT_REQ_CURRENTLOOPPARAMS,
                                                       HCMSG_MOT_GET_CURRENTLOOPPARAMS};
inline constexpr ParameterMessageSet SettledCurrentLoopParams{HCMSG_MOT_SET_SETTLEDCURRENTLOOPPARAMS,
                                                              HCMSG_MOT_REQ_SETTLEDCURRENTLOOPPARAMS,
                                                              HCMSG_MOT_GET_SETTLEDCURRENTLOOPPARAMS};
// Indexed records: the index word leads the data; no channel word.
inline constexpr ParameterMessageSet AnalogMonitorConfigurationParams{
    HCMSG_MOT_SET_ANALOGMONITORCONFIG, HCMSG_MOT_REQ_ANALOGMONITORCONFIG, HCMSG_MOT_GET_ANALOGMONITORCONFIG, false};
// The explicit false is needed: without it the default would put a channel word where the receiver
// expects the index word.
inline constexpr ParameterMessageSet IoConfigurationParams{HCMSG_MOT_SET_IOCONFIG, HCMSG_MOT_REQ_IOCONFIG,
                                                           HCMSG_MOT_GET_IOCONFIG, false};
// Takes its ids from the MOD group rather than the MOT group of the two sets above, but has the
// same layout.
inline constexpr ParameterMessageSet AuxIoConfigurationParams{HCMSG_MOD_SET_AUXIOCONFIG, HCMSG_MOD_REQ_AUXIOCONFIG,
                                                              HCMSG_MOD_GET_AUXIOCONFIG, false};
// Values carried in the header.
inline constexpr ParameterMessageSet ChannelEnableState{HCMSG_MOT_SET_CHANENABLESTATE, HCMSG_MOT_REQ_CHANENABLESTATE,
                                                        HCMSG_MOT_GET_CHANENABLESTATE, false};
inline constexpr ParameterMessageSet IoPositionTriggerEnableState{
    HCMSG_MOT_SET_POSTRIGENSTATE, HCMSG_MOT_REQ_POSTRIGENSTATE, HCMSG_MOT_GET_POSTRIGENSTATE, false};
inline constexpr ParameterMessageSet TesselMmiLockState{HCMSG_MOT_SET_TESSELMMILOCK, HCMSG_MOT_REQ_TESSELMMILOCK,
                                                        HCMSG_MOT_GET_TESSELMMILOCK};
// The module and the rack have separate output messages, so the set must be chosen to match the
// unit addressed.
inline constexpr ParameterMessageSet ModuleDigitalOutputs{HCMSG_MOD_SET_DIGOUTPUTS, HCMSG_MOD_REQ_DIGOUTPUTS,
                                                          HCMSG_MOD_GET_DIGOUTPUTS, false};
inline constexpr ParameterMessageSet RackDigitalOutputs{HCMSG_RACK_SET_DIGOUTPUTS, HCMSG_RACK_REQ_DIGOUTPUTS,
                                                        HCMSG_RACK_GET_DIGOUTPUTS, false};
inline constexpr ParameterMessageSet PowerOptions{HCMSG_HW_SET_POWEROPTIONS, HCMSG_HW_REQ_POWEROPTIONS,
                                                  HCMSG_HW_GET_POWEROPTIONS, false};
// Answer-only or store-only.
inline constexpr ParameterMessageSet DigitalInputs{0, HCMSG_RACK_REQ_STATUSBITS, HCMSG_RACK_GET_STATUSBITS, false};
// The limit switch record is split into two one-way sets: this one names only the request and its
// answer, LimitSwitchParamsSetter only the store message. Code handed one of them cannot go the
// other way with it.
inline constexpr ParameterMessageSet LimitSwitchParamsGetter{0, HCMSG_MOT_REQ_LIMSWITCHPARAMS,
                                                             HCMSG_MOT_GET_LIMSWITCHPARAMS};
inline constexpr ParameterMessageSet LimitSwitchParamsSetter{HCMSG_MOT_SET_LIMSWITCHPARAMS, 0, 0};
inline constexpr ParameterMessageSet RackBayOccupiedState{0, HCMSG_RACK_REQ_BAYUSED, HCMSG_RACK_GET_BAYUSED, false};
// A command placed in the set slot. With both other ids 0, the set offers no message to ask with
// and no answer to wait for.
inline constexpr ParameterMessageSet RestoreFactoryDefaults{HCMSG_MOT_RESTORE_FACTORYDEFAULTS, 0, 0};
// Read-only like DigitalInputs and RackBayOccupiedState, but it leaves the flag at true, so the
// channel word comes ahead of the status bits in the answer.
inline constexpr ParameterMessageSet UniversalStatusBits{0, HCMSG_MOT_REQ_USTATUSBITS, HCMSG_MOT_GET_USTATUSBITS};

}  // namespace ParameterMessageSets

}  // namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol
