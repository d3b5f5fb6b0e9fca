// The parameter, state and status exports of the general features, ADC
// inputs to velocity: one row each on the parameter export frame
// (parameterexport.h), and the C function that runs it.
#include "api/parameterexports.h"

#include <array>

#include "api/parameterexport.h"
#include "zorv_qv_native_exports.h"
#include "devices/features/drive/icurrentloopparamsdevicefeature.h"
#include "devices/features/drive/imotoroutputparamsdevicefeature.h"
#include "devices/features/drive/ipositionloopparamsdevicefeature.h"
#include "devices/features/drive/ipotentiometerparamsdevicefeature.h"
#include "devices/features/drive/ipoweroptionsdevicefeature.h"
#include "devices/features/drive/ipowerparamsdevicefeature.h"
#include "devices/features/drive/iprofilemodeparamsdevicefeature.h"
#include "devices/features/drive/irackbayoccupiedstatedevicefeature.h"
#include "devices/features/drive/istepperloopparamsdevicefeature.h"
#include "devices/features/drive/itracksettleparamsdevicefeature.h"
#include "devices/features/drive/itriggerparamsfordcbrushlessdevicefeature.h"
#include "devices/features/drive/itriggerparamsforstepperdevicefeature.h"
#include "devices/features/framework/ichannelenablestatedevicefeature.h"
#include "devices/features/framework/ihardwareinfodevicefeature.h"
#include "devices/features/framework/istepperstatusdevicefeature.h"
#include "devices/features/framework/iuniversalstatusbitsdevicefeature.h"
#include "devices/features/framework/iuniversalstatusdevicefeature.h"
#include "devices/features/framework/iwybornstatusdevicefeature.h"
#include "devices/features/io/iadcinputsdevicefeature.h"
#include "devices/features/io/ianalogmonitorconfigurationparamsdevicefeature.h"
#include "devices/features/io/iauxioconfigurationparamsdevicefeature.h"
#include "devices/features/io/iavmodesdevicefeature.h"
#include "devices/features/io/ibuttonparamsdevicefeature.h"
#include "devices/features/io/idigitalinputsdevicefeature.h"
#include "devices/features/io/idigitaloutputsdevicefeature.h"
#include "devices/features/io/iencodercounterdevicefeature.h"
#include "devices/features/io/iioconfigurationparamsdevicefeature.h"
#include "devices/features/io/iiopositiontriggerenablestatedevicefeature.h"
#include "devices/features/io/iiotriggerparamsdevicefeature.h"
#include "devices/features/io/ijoystickparamsdevicefeature.h"
#include "devices/features/io/ilcddisplayparamsdevicefeature.h"
#include "devices/features/io/ilcdmoveparamsdevicefeature.h"
#include "devices/features/io/itesseliotriggerparamsdevicefeature.h"
#include "devices/features/io/itesselmmilockdevicefeature.h"
#include "devices/features/io/itesselmmiparamsdevicefeature.h"
#include "devices/features/io/itesselpositiontriggerparamsdevicefeature.h"
#include "devices/features/motion/ibowindexdevicefeature.h"
#include "devices/features/motion/idcpidparamsdevicefeature.h"
#include "devices/features/motion/igeneralmoveparamsdevicefeature.h"
#include "devices/features/motion/ihomeparamsdevicefeature.h"
#include "devices/features/motion/ijogparamsdevicefeature.h"
#include "devices/features/motion/ilimitswitchparamsgetterdevicefeature.h"
#include "devices/features/motion/ilimitswitchparamssetterdevicefeature.h"
#include "devices/features/motion/imoveabsoluteparamsdevicefeature.h"
#include "devices/features/motion/imoverelativeparamsdevicefeature.h"
#include "devices/features/motion/ipositioncounterdevicefeature.h"
#include "devices/features/motion/ivelocityparamsdevicefeature.h"
#include "devices/features/solenoid/isolenoidcycleparamsdevicefeature.h"
#include "devices/features/solenoid/isolenoidinterlockmodedevicefeature.h"
#include "devices/features/solenoid/isolenoidoperatingmodedevicefeature.h"
#include "devices/features/solenoid/isolenoidstatedevicefeature.h"
#include "devices/features/solenoid/isolenoidstatusbitsdevicefeature.h"
#include "devices/features/solenoid/isolenoidstatusdevicefeature.h"
#include "devices/features/stage/istageaxisparamsdevicefeature.h"

using namespace Corvelin::MotionControl;
using namespace Corvelin::MotionControl::Devices::Features;

namespace {

// clang-format off: a table, one row per export (kind, name, keys, operation, formatter)
constexpr ParameterExport getAdcInputs{GetterWithWait, "ZORV_GetAdcInputs", "pStates=",
    &IAdcInputsDeviceFeature::GetAdcInputs};
// Six arguments select the constructor for an indexed row: index key, index formatter, record key,
// operation. All three key slots are used, so monitor 2 with a wait of 500 is logged as
// monitorNumber=2, then pParams= with the address, then maxWaitInMilliseconds=500.
constexpr ParameterExport getAnalogMonitorConfigurationParams{IndexedGetter, "ZORV_GetAnalogMonitorConfigurationParams",
    "monitorNumber=", &NativeApi::GetDisplayText_UnsignedDecimal, "pParams=",
    &IAnalogMonitorConfigurationParamsDeviceFeature::GetAnalogMonitorConfigurationParams};
// A setter without a wait fills two key slots and leaves the third empty. A NULL record shows as
// NULL in the line and returns 12 before the operation is reached; the monitor number gets no such
// test and goes to the feature as it came.
constexpr ParameterExport setAnalogMonitorConfigurationParams{IndexedRecordSetter, "ZORV_SetAnalogMonitorConfigurationParams",
    "monitorNumber=", &NativeApi::GetDisplayText_UnsignedDecimal, "pParams=",
    &IAnalogMonitorConfigurationParamsDeviceFeature::SetAnalogMonitorConfigurationParams};
// The index is one port, shown as a plain decimal. Its writing counterpart takes a set of ports
// and a mode by value, a combination no table kind offers, so ZORV_SetAuxIoPortMode is written out
// by hand below and logs portNumbers= instead of portNumber=.
constexpr ParameterExport getAuxIoPortMode{IndexedGetter, "ZORV_GetAuxIoPortMode",
    "portNumber=", &NativeApi::GetDisplayText_UnsignedDecimal, "pMode=",
    &IAuxIoConfigurationParamsDeviceFeature::GetAuxIoPortMode};
// The line shows the address held in pSoftwareStates, not the states that were read. A getter row
// passes true for the pointer check, so a NULL here does not give the frame's 12; it travels on to
// the operation.
constexpr ParameterExport getAuxIoSoftwareStates{GetterWithWait, "ZORV_GetAuxIoSoftwareStates", "pSoftwareStates=",
    &IAuxIoConfigurationParamsDeviceFeature::GetAuxIoSoftwareStates};
// A value row puts its formatter last, after the operation, while an indexed row puts it before
// the record's key. The formatter takes 32 bits and the states are 16 bits wide, so the value is
// widened unchanged: 0x8001 is logged as 0x8001.
constexpr ParameterExport setAuxIoSoftwareStates{ValueSetter, "ZORV_SetAuxIoSoftwareStates", "newSoftwareStates=",
    &IAuxIoConfigurationParamsDeviceFeature::SetAuxIoSoftwareStates,
    &NativeApi::GetDisplayText_BitSet};
constexpr ParameterExport getAvModes{GetterWithWait, "ZORV_GetAvModes", "pAvModes=",
    &IAvModesDeviceFeature::GetAvModes};
// The trailing formatter is needed on a value row. If it were left out, format_ would be a null
// pointer, and the value setter's call operator hands format_ to the line together with the value.
constexpr ParameterExport setAvModes{ValueSetter, "ZORV_SetAvModes", "newAvModes=",
    &IAvModesDeviceFeature::SetAvModes,
    &NativeApi::GetDisplayText_AvModes};
// No template arguments are written on a row. The tag gives the kind, and the member pointer gives
// both the feature class and the parameter types, so changing the operation here also changes
// which feature is looked up and which arguments the C function must pass.
constexpr ParameterExport getBowIndex{GetterWithWait, "ZORV_GetBowIndex", "pBowIndex=",
    &IBowIndexDeviceFeature::GetBowIndex};
// Value<0> strips const and reference from the operation's parameter, so the row receives the bow
// index by value even where the operation takes a reference. That reference is to the row's local
// copy, which ends with the call, so an operation must not keep it.
constexpr ParameterExport setBowIndex{ValueSetter, "ZORV_SetBowIndex", "newBowIndex=",
    &IBowIndexDeviceFeature::SetBowIndex,
    &NativeApi::GetDisplayText_BowIndex};
constexpr ParameterExport getButtonParams{GetterWithWait, "ZORV_GetButtonParams", "pParams=",
    &IButtonParamsDeviceFeature::GetButtonParams};
// The C side passes an address and the feature interface takes the record itself. The row bridges
// the two: it tests the pointer, then dereferences it inside the call, after the frame has passed
// the test.
constexpr ParameterExport setButtonParams{RecordSetter, "ZORV_SetButtonParams", "pParams=",
    &IButtonParamsDeviceFeature::SetButtonParams};
// The scenario is logged through its own formatter rather than as a bare decimal, so the line can
// carry the scenario's name. The position loop rows further down take a scenario as well but leave
// it out of the line.
constexpr ParameterExport getCurrentLoopParams{IndexedGetter, "ZORV_GetCurrentLoopParams",
    "scenario=", &NativeApi::GetDisplayText_CurrentLoopScenario, "pParams=",
    &ICurrentLoopParamsDeviceFeature::GetCurrentLoopParams};
// The index key and formatter repeat those of the getter. Nothing enforces this; keep the two rows
// alike so that a read and a write of the same scenario can be matched in the log.
constexpr ParameterExport setCurrentLoopParams{IndexedRecordSetter, "ZORV_SetCurrentLoopParams",
    "scenario=", &NativeApi::GetDisplayText_CurrentLoopScenario, "pParams=",
    &ICurrentLoopParamsDeviceFeature::SetCurrentLoopParams};
constexpr ParameterExport getDcPidParams{GetterWithWait, "ZORV_GetDcPidParams", "pParams=",
    &IDcPidParamsDeviceFeature::GetDcPidParams};
constexpr ParameterExport setDcPidParams{RecordSetter, "ZORV_SetDcPidParams", "pParams=",
    &IDcPidParamsDeviceFeature::SetDcPidParams};
// The name string is what the line and Info() report, and nothing ties it to the C function or to
// the operation. Here the export speaks of states and the operation of inputs, so a new row's name
// must be copied from the C function, not from the feature interface.
constexpr ParameterExport getDigitalInputStates{GetterWithWait, "ZORV_GetDigitalInputStates", "pStates=",
    &IDigitalInputsDeviceFeature::GetDigitalInputs};
constexpr ParameterExport getDigitalOutputStates{GetterWithWait, "ZORV_GetDigitalOutputStates", "pStates=",
    &IDigitalOutputsDeviceFeature::GetDigitalOutputs};
// The formatter takes eight bits, the width in which the output set is passed. The whole set is
// one value: the row does not read the present outputs and merge them, it hands newStates to the
// feature as given.
constexpr ParameterExport setDigitalOutputStates{ValueSetter, "ZORV_SetDigitalOutputStates", "newStates=",
    &IDigitalOutputsDeviceFeature::SetDigitalOutputs,
    &NativeApi::GetDisplayText_DigitalOutput};
// The feature operation says channel where the export does not. The feature looked up is the
// channel enable state interface, which also serves the setter in the next row.
constexpr ParameterExport getEnableState{GetterWithWait, "ZORV_GetEnableState", "pEnableState=",
    &IChannelEnableStateDeviceFeature::GetChannelEnableState};
// The verified kind is a value setter with a wait. Its wait is logged under
// verificationMaxWaitInMilliseconds=, a key chosen by the kind and not written in the row, so a
// wait of -1 appears after the state as ZORV_InfiniteWait(-1).
constexpr ParameterExport setEnableState{VerifiedSetter, "ZORV_SetEnableState", "newEnableState=",
    &IChannelEnableStateDeviceFeature::SetChannelEnableState,
    &NativeApi::GetDisplayText_EnableState};
constexpr ParameterExport getEncoderCounter{GetterWithWait, "ZORV_GetEncoderCounter", "pEncoderCounter=",
    &IEncoderCounterDeviceFeature::GetEncoderCounter};
constexpr ParameterExport setEncoderCounter{ValueSetter, "ZORV_SetEncoderCounter", "newEncoderCounter=",
    &IEncoderCounterDeviceFeature::SetEncoderCounter,
    &NativeApi::GetDisplayText_SignedDecimal};
constexpr ParameterExport getGeneralMoveParams{GetterWithWait, "ZORV_GetGeneralMoveParams", "pParams=",
    &IGeneralMoveParamsDeviceFeature::GetGeneralMoveParams};
constexpr ParameterExport setGeneralMoveParams{RecordSetter, "ZORV_SetGeneralMoveParams", "pParams=",
    &IGeneralMoveParamsDeviceFeature::SetGeneralMoveParams};
// This table has no setting counterpart for the hardware record. The key is pInfo= to match the C
// parameter, not the pParams= used by the parameter records around it.
constexpr ParameterExport getHardwareInfo{GetterWithWait, "ZORV_GetHardwareInfo", "pInfo=",
    &IHardwareInfoDeviceFeature::GetHardwareInfo};
constexpr ParameterExport getHomeParams{GetterWithWait, "ZORV_GetHomeParams", "pParams=",
    &IHomeParamsDeviceFeature::GetHomeParams};
constexpr ParameterExport setHomeParams{RecordSetter, "ZORV_SetHomeParams", "pParams=",
    &IHomeParamsDeviceFeature::SetHomeParams};
// The port number is not compared with the number of ports the device has. That count comes from
// the same feature interface, through ZORV_GetIoConfigurationNumberOfPortsSupported, so a caller
// can ask for it first.
constexpr ParameterExport getIoConfigurationParams{IndexedGetter, "ZORV_GetIoConfigurationParams",
    "portNumber=", &NativeApi::GetDisplayText_UnsignedDecimal, "pParams=",
    &IIoConfigurationParamsDeviceFeature::GetIoConfigurationParams};
// The operation must take the port first and the record second, since the row calls it as (index,
// *record). A feature operation with the two swapped would not fit this kind.
constexpr ParameterExport setIoConfigurationParams{IndexedRecordSetter, "ZORV_SetIoConfigurationParams",
    "portNumber=", &NativeApi::GetDisplayText_UnsignedDecimal, "pParams=",
    &IIoConfigurationParamsDeviceFeature::SetIoConfigurationParams};
// Although spread over more lines, this is still a row of four arguments. The deduction guide
// therefore gives it no formatter, which suits a getter, as the pointer and the wait have fixed
// formatters in the class.
constexpr ParameterExport getIoPositionTriggerEnableState{GetterWithWait, "ZORV_GetIoPositionTriggerEnableState",
    "pIoPositionTriggerEnableState=",
    &IIoPositionTriggerEnableStateDeviceFeature::GetIoPositionTriggerEnableState};
// As with the enable state, the new value and the verification wait are passed to one operation.
// The row itself does no reading back; any check of the new state within the wait is up to the
// feature.
constexpr ParameterExport setIoPositionTriggerEnableState{VerifiedSetter, "ZORV_SetIoPositionTriggerEnableState",
    "newIoPositionTriggerEnableState=",
    &IIoPositionTriggerEnableStateDeviceFeature::SetIoPositionTriggerEnableState,
    &NativeApi::GetDisplayText_IoPositionTriggerEnableState};
// This row and the Tessel I/O trigger row below have the same call shape but different interfaces
// and record types. They look up different features, so one cannot stand in for the other.
constexpr ParameterExport getIoTriggerParams{GetterWithWait, "ZORV_GetIoTriggerParams", "pParams=",
    &IIoTriggerParamsDeviceFeature::GetIoTriggerParams};
constexpr ParameterExport setIoTriggerParams{RecordSetter, "ZORV_SetIoTriggerParams", "pParams=",
    &IIoTriggerParamsDeviceFeature::SetIoTriggerParams};
constexpr ParameterExport getJogParams{GetterWithWait, "ZORV_GetJogParams", "pParams=",
    &IJogParamsDeviceFeature::GetJogParams};
// Info() reports a single key for a record setter: key_ goes into slot 0 and, as the kind passes
// no wait, slots 1 and 2 stay empty. The fields of the record do not appear in the line, just its
// address.
constexpr ParameterExport setJogParams{RecordSetter, "ZORV_SetJogParams", "pParams=",
    &IJogParamsDeviceFeature::SetJogParams};
constexpr ParameterExport getJoystickParams{GetterWithWait, "ZORV_GetJoystickParams", "pParams=",
    &IJoystickParamsDeviceFeature::GetJoystickParams};
constexpr ParameterExport setJoystickParams{RecordSetter, "ZORV_SetJoystickParams", "pParams=",
    &IJoystickParamsDeviceFeature::SetJoystickParams};
// The feature is found by the Tessel interface named in the member pointer. Editing the export
// name alone would change the log but still reach the same feature.
constexpr ParameterExport getTesselIoTriggerParams{GetterWithWait, "ZORV_GetTesselIoTriggerParams", "pParams=",
    &ITesselIoTriggerParamsDeviceFeature::GetTesselIoTriggerParams};
constexpr ParameterExport setTesselIoTriggerParams{RecordSetter, "ZORV_SetTesselIoTriggerParams", "pParams=",
    &ITesselIoTriggerParamsDeviceFeature::SetTesselIoTriggerParams};
constexpr ParameterExport getTesselMmiLockState{GetterWithWait, "ZORV_GetTesselMmiLockState", "pLockState=",
    &ITesselMmiLockDeviceFeature::GetTesselMmiLockState};
// The lock state is a plain value setter without a wait, unlike the two enable states above. A
// caller who wants to confirm the change has to read it with ZORV_GetTesselMmiLockState.
constexpr ParameterExport setTesselMmiLockState{ValueSetter, "ZORV_SetTesselMmiLockState", "newLockState=",
    &ITesselMmiLockDeviceFeature::SetTesselMmiLockState,
    &NativeApi::GetDisplayText_TesselMmiLockState};
// The panel's parameters and its lock state belong to separate interfaces, so the two pairs of
// exports depend on separate lookups.
constexpr ParameterExport getTesselMmiParams{GetterWithWait, "ZORV_GetTesselMmiParams", "pParams=",
    &ITesselMmiParamsDeviceFeature::GetTesselMmiParams};
constexpr ParameterExport setTesselMmiParams{RecordSetter, "ZORV_SetTesselMmiParams", "pParams=",
    &ITesselMmiParamsDeviceFeature::SetTesselMmiParams};
constexpr ParameterExport getTesselPositionTriggerParams{GetterWithWait, "ZORV_GetTesselPositionTriggerParams",
    "pParams=",
    &ITesselPositionTriggerParamsDeviceFeature::GetTesselPositionTriggerParams};
// This is the last row of the first group. The two exports of their own shape are also listed with
// that group, although their descriptions are defined after the second one.
constexpr ParameterExport setTesselPositionTriggerParams{RecordSetter, "ZORV_SetTesselPositionTriggerParams",
    "pParams=",
    &ITesselPositionTriggerParamsDeviceFeature::SetTesselPositionTriggerParams};
// clang-format on

// clang-format off: the general features L to V. The position loop's
// scenario and the rack's bay number are passed on but not logged.
constexpr ParameterExport getLcdDisplayParams{GetterWithWait, "ZORV_GetLcdDisplayParams", "pParams=",
    &ILcdDisplayParamsDeviceFeature::GetLcdDisplayParams};
// A row in this group belongs in RowsLToV, and one from the group above in Rows. A row missing
// from both would still compile and its C function would still run, but it would be absent from
// the lists that the two functions below return.
constexpr ParameterExport setLcdDisplayParams{RecordSetter, "ZORV_SetLcdDisplayParams", "pParams=",
    &ILcdDisplayParamsDeviceFeature::SetLcdDisplayParams};
constexpr ParameterExport getLcdMoveParams{GetterWithWait, "ZORV_GetLcdMoveParams", "pParams=",
    &ILcdMoveParamsDeviceFeature::GetLcdMoveParams};
constexpr ParameterExport setLcdMoveParams{RecordSetter, "ZORV_SetLcdMoveParams", "pParams=",
    &ILcdMoveParamsDeviceFeature::SetLcdMoveParams};
// Limit switches are read and written through two interfaces, where the other pairs in this table
// share one. The lookup is made by interface, so reading can be available on a device
// independently of writing.
constexpr ParameterExport getLimitSwitchParams{GetterWithWait, "ZORV_GetLimitSwitchParams", "pParams=",
    &ILimitSwitchParamsGetterDeviceFeature::GetLimitSwitchParams};
// This names the setter interface, not the one used by the getter row. Pointing both rows at one
// interface would change which feature has to be found for the call to go through.
constexpr ParameterExport setLimitSwitchParams{RecordSetter, "ZORV_SetLimitSwitchParams", "pParams=",
    &ILimitSwitchParamsSetterDeviceFeature::SetLimitSwitchParams};
constexpr ParameterExport getMotorOutputParams{GetterWithWait, "ZORV_GetMotorOutputParams", "pParams=",
    &IMotorOutputParamsDeviceFeature::GetMotorOutputParams};
constexpr ParameterExport setMotorOutputParams{RecordSetter, "ZORV_SetMotorOutputParams", "pParams=",
    &IMotorOutputParamsDeviceFeature::SetMotorOutputParams};
// The row reads the stored parameters of an absolute move and hands no move request to the
// feature; it calls the parameter interface alone.
constexpr ParameterExport getMoveAbsoluteParams{GetterWithWait, "ZORV_GetMoveAbsoluteParams", "pParams=",
    &IMoveAbsoluteParamsDeviceFeature::GetMoveAbsoluteParams};
constexpr ParameterExport setMoveAbsoluteParams{RecordSetter, "ZORV_SetMoveAbsoluteParams", "pParams=",
    &IMoveAbsoluteParamsDeviceFeature::SetMoveAbsoluteParams};
constexpr ParameterExport getMoveRelativeParams{GetterWithWait, "ZORV_GetMoveRelativeParams", "pParams=",
    &IMoveRelativeParamsDeviceFeature::GetMoveRelativeParams};
// The relative move record uses an interface separate from the absolute one, even though the two
// pairs of rows look alike. Take care to change the interface along with the operation when
// copying such a row.
constexpr ParameterExport setMoveRelativeParams{RecordSetter, "ZORV_SetMoveRelativeParams", "pParams=",
    &IMoveRelativeParamsDeviceFeature::SetMoveRelativeParams};
constexpr ParameterExport getPositionCounter{GetterWithWait, "ZORV_GetPositionCounter", "pPositionCounter=",
    &IPositionCounterDeviceFeature::GetPositionCounter};
// The position counter has the same type, kind and formatter as the encoder counter, so the
// compiler would accept either operation in either row. The name, the key and the operation have
// to be kept in step by hand.
constexpr ParameterExport setPositionCounter{ValueSetter, "ZORV_SetPositionCounter", "newPositionCounter=",
    &IPositionCounterDeviceFeature::SetPositionCounter,
    &NativeApi::GetDisplayText_SignedDecimal};
// Four arguments with an indexed kind select the constructor that names no index. Format becomes
// std::nullptr_t, so AddIndex adds nothing and Info() skips the index key. For scenario 3 the
// operation still receives 3, but the line holds pParams= and maxWaitInMilliseconds= alone.
constexpr ParameterExport getPositionLoopParams{IndexedGetter, "ZORV_GetPositionLoopParams", "pParams=",
    &IPositionLoopParamsDeviceFeature::GetPositionLoopParams};
// With the index left out and no wait, this row reports one key, the same as a plain record
// setter. Its kind is what tells a reader of the list that the C function takes a selector as
// well.
constexpr ParameterExport setPositionLoopParams{IndexedRecordSetter, "ZORV_SetPositionLoopParams", "pParams=",
    &IPositionLoopParamsDeviceFeature::SetPositionLoopParams};
constexpr ParameterExport getPotentiometerParams{GetterWithWait, "ZORV_GetPotentiometerParams", "pParams=",
    &IPotentiometerParamsDeviceFeature::GetPotentiometerParams};
constexpr ParameterExport setPotentiometerParams{RecordSetter, "ZORV_SetPotentiometerParams", "pParams=",
    &IPotentiometerParamsDeviceFeature::SetPotentiometerParams};
// The power options are a single value written through the pointer, not a record, yet the row is
// the same kind as the record getters. The kind depends on the call shape, not on what the pointer
// leads to.
constexpr ParameterExport getPowerOptions{GetterWithWait, "ZORV_GetPowerOptions", "pPowerOptions=",
    &IPowerOptionsDeviceFeature::GetPowerOptions};
// The key written to the line is newPowerOptionsDisplayText=, which is not the C parameter's name.
// An option value without a name is shown in both number forms, so an unnamed 0x12 appears with
// its decimal 18 in parentheses.
constexpr ParameterExport setPowerOptions{ValueSetter, "ZORV_SetPowerOptions", "newPowerOptionsDisplayText=",
    &IPowerOptionsDeviceFeature::SetPowerOptions,
    &NativeApi::GetDisplayText_PowerOptions};
constexpr ParameterExport getPowerParams{GetterWithWait, "ZORV_GetPowerParams", "pParams=",
    &IPowerParamsDeviceFeature::GetPowerParams};
constexpr ParameterExport setPowerParams{RecordSetter, "ZORV_SetPowerParams", "pParams=",
    &IPowerParamsDeviceFeature::SetPowerParams};
// The key slot order is fixed by Info(): index, then record or value, then wait. For this row that
// gives pParams= in slot 0 and maxWaitInMilliseconds= in slot 1, the order in which the call
// operator writes them.
constexpr ParameterExport getProfileModeParams{GetterWithWait, "ZORV_GetProfileModeParams", "pParams=",
    &IProfileModeParamsDeviceFeature::GetProfileModeParams};
constexpr ParameterExport setProfileModeParams{RecordSetter, "ZORV_SetProfileModeParams", "pParams=",
    &IProfileModeParamsDeviceFeature::SetProfileModeParams};
// The bay number still reaches the operation as its first argument. To show it, the row would need
// an index key and a formatter before "pState=", which moves it from the four-argument constructor
// to the six-argument one and adds a key to Info().
constexpr ParameterExport getRackBayOccupiedState{IndexedGetter, "ZORV_GetRackBayOccupiedState", "pState=",
    &IRackBayOccupiedStateDeviceFeature::GetBayOccupiedState};
constexpr ParameterExport getSolenoidCycleParams{GetterWithWait, "ZORV_GetSolenoidCycleParams", "pSolenoidCycleParams=",
    &ISolenoidCycleParamsDeviceFeature::GetSolenoidCycleParams};
// The solenoid rows use the full parameter name as their key, so the cycle record is logged under
// pSolenoidCycleParams= and not under pParams=.
constexpr ParameterExport setSolenoidCycleParams{RecordSetter, "ZORV_SetSolenoidCycleParams", "pSolenoidCycleParams=",
    &ISolenoidCycleParamsDeviceFeature::SetSolenoidCycleParams};
constexpr ParameterExport getSolenoidInterlockMode{GetterWithWait, "ZORV_GetSolenoidInterlockMode",
    "pSolenoidInterlockMode=",
    &ISolenoidInterlockModeDeviceFeature::GetSolenoidInterlockMode};
// The key has no "new" in front, unlike the other value setters outside the solenoid group. It
// follows the C parameter's name; the kind, not the key, marks the row as a setter.
constexpr ParameterExport setSolenoidInterlockMode{ValueSetter, "ZORV_SetSolenoidInterlockMode",
    "solenoidInterlockMode=",
    &ISolenoidInterlockModeDeviceFeature::SetSolenoidInterlockMode,
    &NativeApi::GetDisplayText_SolenoidInterlockMode};
constexpr ParameterExport getSolenoidOperatingMode{GetterWithWait, "ZORV_GetSolenoidOperatingMode",
    "pSolenoidOperatingMode=",
    &ISolenoidOperatingModeDeviceFeature::GetSolenoidOperatingMode};
// The operating mode and the interlock mode are both shown by formatters that take eight bits, but
// each formatter has its own names. Using the other one would compile and log a misleading name.
constexpr ParameterExport setSolenoidOperatingMode{ValueSetter, "ZORV_SetSolenoidOperatingMode",
    "solenoidOperatingMode=",
    &ISolenoidOperatingModeDeviceFeature::SetSolenoidOperatingMode,
    &NativeApi::GetDisplayText_SolenoidOperatingMode};
constexpr ParameterExport getSolenoidState{GetterWithWait, "ZORV_GetSolenoidState", "pSolenoidState=",
    &ISolenoidStateDeviceFeature::GetSolenoidState};
// The solenoid state is sent without a verification wait, so the returned code is that of the set
// operation. Reading the state afterwards is a separate call through the row above.
constexpr ParameterExport setSolenoidState{ValueSetter, "ZORV_SetSolenoidState", "solenoidState=",
    &ISolenoidStateDeviceFeature::SetSolenoidState,
    &NativeApi::GetDisplayText_SolenoidState};
constexpr ParameterExport getSolenoidStatus{GetterWithWait, "ZORV_GetSolenoidStatus", "pSolenoidStatus=",
    &ISolenoidStatusDeviceFeature::GetSolenoidStatus};
// The status record and the status bits are two features with a row each. A caller who needs the
// bits alone does not depend on the feature that fills the whole record.
constexpr ParameterExport getSolenoidStatusBits{GetterWithWait, "ZORV_GetSolenoidStatusBits", "pSolenoidStatusBits=",
    &ISolenoidStatusBitsDeviceFeature::GetSolenoidStatusBits};
constexpr ParameterExport getStageAxisParams{GetterWithWait, "ZORV_GetStageAxisParams", "pParams=",
    &IStageAxisParamsDeviceFeature::GetStageAxisParams};
// The record goes to the feature as the caller filled it. The row checks that the pointer is set,
// not that the axis values make sense.
constexpr ParameterExport setStageAxisParams{RecordSetter, "ZORV_SetStageAxisParams", "pParams=",
    &IStageAxisParamsDeviceFeature::SetStageAxisParams};
constexpr ParameterExport getStepperLoopParams{GetterWithWait, "ZORV_GetStepperLoopParams", "pParams=",
    &IStepperLoopParamsDeviceFeature::GetStepperLoopParams};
constexpr ParameterExport setStepperLoopParams{RecordSetter, "ZORV_SetStepperLoopParams", "pParams=",
    &IStepperLoopParamsDeviceFeature::SetStepperLoopParams};
// The status rows have no setting counterparts in this table. As with other getters, the wait
// limits are left to the feature, and the row adds no timeout of its own.
constexpr ParameterExport getStepperStatus{GetterWithWait, "ZORV_GetStepperStatus", "pStepperStatus=",
    &IStepperStatusDeviceFeature::GetStepperStatus};
constexpr ParameterExport getTrackSettleParams{GetterWithWait, "ZORV_GetTrackSettleParams", "pParams=",
    &ITrackSettleParamsDeviceFeature::GetTrackSettleParams};
constexpr ParameterExport setTrackSettleParams{RecordSetter, "ZORV_SetTrackSettleParams", "pParams=",
    &ITrackSettleParamsDeviceFeature::SetTrackSettleParams};
// Trigger parameters come in two families with separate interfaces and record types, one here and
// one in the stepper rows below. The caller has to pick the export; the row does not choose by
// device.
constexpr ParameterExport getTriggerParamsForDcBrushless{GetterWithWait, "ZORV_GetTriggerParamsForDcBrushless",
    "pParams=",
    &ITriggerParamsForDcBrushlessDeviceFeature::GetTriggerParamsForDcBrushless};
constexpr ParameterExport setTriggerParamsForDcBrushless{RecordSetter, "ZORV_SetTriggerParamsForDcBrushless",
    "pParams=",
    &ITriggerParamsForDcBrushlessDeviceFeature::SetTriggerParamsForDcBrushless};
constexpr ParameterExport getTriggerParamsForStepper{GetterWithWait, "ZORV_GetTriggerParamsForStepper", "pParams=",
    &ITriggerParamsForStepperDeviceFeature::GetTriggerParamsForStepper};
// The feature, record type and name all have to be the stepper ones. The record type is checked by
// the compiler against the C function, but the name string is not.
constexpr ParameterExport setTriggerParamsForStepper{RecordSetter, "ZORV_SetTriggerParamsForStepper", "pParams=",
    &ITriggerParamsForStepperDeviceFeature::SetTriggerParamsForStepper};
constexpr ParameterExport getWybornStatus{GetterWithWait, "ZORV_GetWybornStatus", "pWybornStatus=",
    &IWybornStatusDeviceFeature::GetWybornStatus};
constexpr ParameterExport getUniversalStatus{GetterWithWait, "ZORV_GetUniversalStatus", "pUniversalStatus=",
    &IUniversalStatusDeviceFeature::GetUniversalStatus};
// The universal status bits have their own interface, apart from the full universal status. The
// pointer type comes from the operation's first parameter, so the C function must pass a matching
// pointer or the build fails.
constexpr ParameterExport getUniversalStatusBits{GetterWithWait, "ZORV_GetUniversalStatusBits", "pUniversalStatusBits=",
    &IUniversalStatusBitsDeviceFeature::GetUniversalStatusBits};
constexpr ParameterExport getVelocityParams{GetterWithWait, "ZORV_GetVelocityParams", "pParams=",
    &IVelocityParamsDeviceFeature::GetVelocityParams};
// This closes the second group of rows. The wait appears on the getter but not here, since a
// record setter calls its operation with the record and nothing else.
constexpr ParameterExport setVelocityParams{RecordSetter, "ZORV_SetVelocityParams", "pParams=",
    &IVelocityParamsDeviceFeature::SetVelocityParams};
// clang-format on

// The two shapes of their own: a port bit set by value and a mode by
// reference to the export's copy; a port count written through a pointer
// that is checked but not logged.
constexpr ParameterExportInfo SetAuxIoPortModeInfo{
    "ZORV_SetAuxIoPortMode", ParameterExportKind::OwnShape, {"portNumbers=", "newMode="}};
// The empty braces leave all three key slots empty, which fits the call below: its line holds the
// device handle alone. The output pointer is tested but has no key, so a call refused for NULL
// shows no pointer in its line.
constexpr ParameterExportInfo GetIoConfigurationNumberOfPortsSupportedInfo{
    "ZORV_GetIoConfigurationNumberOfPortsSupported", ParameterExportKind::OwnShape, {}};

// Rows differ in type, as kind, operation and formatter are template parameters, so they cannot
// share an array themselves. Info() reduces each to the same plain record, and the array takes its
// size from the list. The names and keys are views of string literals, which live as long as the
// program.
constexpr std::array Rows{
    getAdcInputs.Info(),
    getAnalogMonitorConfigurationParams.Info(),
    setAnalogMonitorConfigurationParams.Info(),
    getAuxIoPortMode.Info(),
    getAuxIoSoftwareStates.Info(),
    setAuxIoSoftwareStates.Info(),
    getAvModes.Info(),
    setAvModes.Info(),
    getBowIndex.Info(),
    setBowIndex.Info(),
    getButtonParams.Info(),
    setButtonParams.Info(),
    getCurrentLoopParams.Info(),
    setCurrentLoopParams.Info(),
    getDcPidParams.Info(),
    setDcPidParams.Info(),
    getDigitalInputStates.Info(),
    getDigitalOutputStates.Info(),
    setDigitalOutputStates.Info(),
    getEnableState.Info(),
    setEnableState.Info(),
    getEncoderCounter.Info(),
    setEncoderCounter.Info(),
    getGeneralMoveParams.Info(),
    setGeneralMoveParams.Info(),
    getHardwareInfo.Info(),
    getHomeParams.Info(),
    setHomeParams.Info(),
    getIoConfigurationParams.Info(),
    setIoConfigurationParams.Info(),
    getIoPositionTriggerEnableState.Info(),
    setIoPositionTriggerEnableState.Info(),
    getIoTriggerParams.Info(),
    setIoTriggerParams.Info(),
    getJogParams.Info(),
    setJogParams.Info(),
    getJoystickParams.Info(),
    setJoystickParams.Info(),
    getTesselIoTriggerParams.Info(),
    setTesselIoTriggerParams.Info(),
    getTesselMmiLockState.Info(),
    setTesselMmiLockState.Info(),
    getTesselMmiParams.Info(),
    setTesselMmiParams.Info(),
    getTesselPositionTriggerParams.Info(),
    setTesselPositionTriggerParams.Info(),
    SetAuxIoPortModeInfo,
    GetIoConfigurationNumberOfPortsSupportedInfo,
};

// This holds the second group in the order of its definitions. It is built at compile time like
// the first list, so it needs no start-up code and can be read before other static objects are
// initialised.
constexpr std::array RowsLToV{
    getLcdDisplayParams.Info(),
    setLcdDisplayParams.Info(),
    getLcdMoveParams.Info(),
    setLcdMoveParams.Info(),
    getLimitSwitchParams.Info(),
    setLimitSwitchParams.Info(),
    getMotorOutputParams.Info(),
    setMotorOutputParams.Info(),
    getMoveAbsoluteParams.Info(),
    setMoveAbsoluteParams.Info(),
    getMoveRelativeParams.Info(),
    setMoveRelativeParams.Info(),
    getPositionCounter.Info(),
    setPositionCounter.Info(),
    getPositionLoopParams.Info(),
    setPositionLoopParams.Info(),
    getPotentiometerParams.Info(),
    setPotentiometerParams.Info(),
    getPowerOptions.Info(),
    setPowerOptions.Info(),
    getPowerParams.Info(),
    setPowerParams.Info(),
    getProfileModeParams.Info(),
    setProfileModeParams.Info(),
    getRackBayOccupiedState.Info(),
    getSolenoidCycleParams.Info(),
    setSolenoidCycleParams.Info(),
    getSolenoidInterlockMode.Info(),
    setSolenoidInterlockMode.Info(),
    getSolenoidOperatingMode.Info(),
    setSolenoidOperatingMode.Info(),
    getSolenoidState.Info(),
    setSolenoidState.Info(),
    getSolenoidStatus.Info(),
    getSolenoidStatusBits.Info(),
    getStageAxisParams.Info(),
    setStageAxisParams.Info(),
    getStepperLoopParams.Info(),
    setStepperLoopParams.Info(),
    getStepperStatus.Info(),
    getTrackSettleParams.Info(),
    setTrackSettleParams.Info(),
    getTriggerParamsForDcBrushless.Info(),
    setTriggerParamsForDcBrushless.Info(),
    getTriggerParamsForStepper.Info(),
    setTriggerParamsForStepper.Info(),
    getWybornStatus.Info(),
    getUniversalStatus.Info(),
    getUniversalStatusBits.Info(),
    getVelocityParams.Info(),
    setVelocityParams.Info(),
};

}  // namespace

namespace Corvelin::MotionControl {

// The span refers to the constant array above and copies nothing. It stays valid after the call
// and may be read from several threads, as the array never changes.
std::span<const ParameterExportInfo> GeneralParameterExportsAToK() { return Rows; }

// The two lists are disjoint, so a reader who wants every general export has to walk both. The
// handwritten exports of this source are both in the first list.
std::span<const ParameterExportInfo> GeneralParameterExportsLToV() { return RowsLToV; }

}  // namespace Corvelin::MotionControl

extern "C" {

// The wait passes through as a count of milliseconds without clamping. A wait of 0 is logged as
// ZORV_NoWait(0) and -1 as ZORV_InfiniteWait(-1); what the feature does with other negative counts
// is its own matter.
ZORV_API ZORV_ResultCode ZORV_GetAdcInputs(uint32_t hDevice, ZORV_AdcInputs* pStates, int64_t maxWaitInMilliseconds) {
    // The row's call operators are constrained by kind, so just the one for a getter with a wait
    // is available here. The row is a constant and holds no per-call state, so concurrent calls
    // share nothing through it.
    return getAdcInputs(hDevice, pStates, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetAnalogMonitorConfigurationParams(uint32_t hDevice,
                                                                  ZORV_AnalogMonitorNumber monitorNumber,
                                                                  ZORV_AnalogMonitorConfigurationParams* pParams,
                                                                  int64_t maxWaitInMilliseconds) {
    // The index comes before the pointer, both here and in the operation. For monitor 1 and a wait
    // of 500, the feature is called with 1, pParams and 500 ms.
    return getAnalogMonitorConfigurationParams(hDevice, monitorNumber, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetAnalogMonitorConfigurationParams(
    uint32_t hDevice, ZORV_AnalogMonitorNumber monitorNumber, const ZORV_AnalogMonitorConfigurationParams* pParams) {
    // The row dereferences pParams within the call and does not store the pointer. The caller has
    // to keep the record unchanged until this returns.
    return setAnalogMonitorConfigurationParams(hDevice, monitorNumber, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetAuxIoPortMode(uint32_t hDevice, ZORV_AuxIoPortNumber portNumber,
                                               ZORV_AuxIoPortMode* pMode, int64_t maxWaitInMilliseconds) {
    // One port is asked about per call. To learn the modes of several ports, a caller makes one
    // call for each, while the setter can address several at once.
    return getAuxIoPortMode(hDevice, portNumber, pMode, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetAuxIoSoftwareStates(uint32_t hDevice, uint16_t* pSoftwareStates,
                                                     int64_t maxWaitInMilliseconds) {
    // The result is one 16-bit word, so the pointer must lead to a uint16_t. The returned code,
    // not the word, tells whether the read succeeded.
    return getAuxIoSoftwareStates(hDevice, pSoftwareStates, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetAuxIoSoftwareStates(uint32_t hDevice, uint16_t newSoftwareStates) {
    // All 16 states are passed together, with no mask to say which ones to change. A caller who
    // wants to change one bit reads the present word first and sends it back with that bit
    // altered.
    return setAuxIoSoftwareStates(hDevice, newSoftwareStates);
}

ZORV_API ZORV_ResultCode ZORV_GetAvModes(uint32_t hDevice, ZORV_AvMode* pAvModes, int64_t maxWaitInMilliseconds) {
    return getAvModes(hDevice, pAvModes, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetAvModes(uint32_t hDevice, ZORV_AvMode newAvModes) {
    // The enumeration is passed as a set of modes in one value. No bit is filtered out here, so a
    // combination without a name also reaches the feature.
    return setAvModes(hDevice, newAvModes);
}

ZORV_API ZORV_ResultCode ZORV_GetBowIndex(uint32_t hDevice, ZORV_BowIndex* pBowIndex, int64_t maxWaitInMilliseconds) {
    return getBowIndex(hDevice, pBowIndex, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetBowIndex(uint32_t hDevice, ZORV_BowIndex newBowIndex) {
    // The index value is not compared with a range here. An unsupported value is for the feature
    // to answer, and its code is returned as it is.
    return setBowIndex(hDevice, newBowIndex);
}

ZORV_API ZORV_ResultCode ZORV_GetButtonParams(uint32_t hDevice, ZORV_ButtonParams* pParams,
                                              int64_t maxWaitInMilliseconds) {
    return getButtonParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetButtonParams(uint32_t hDevice, const ZORV_ButtonParams* pParams) {
    // No wait is involved, yet the call can still block, because it lasts as long as the feature's
    // set operation.
    return setButtonParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetCurrentLoopParams(uint32_t hDevice, ZORV_CurrentLoopScenario scenario,
                                                   ZORV_CurrentLoopParams* pParams, int64_t maxWaitInMilliseconds) {
    // The scenario selects which set of loop parameters is read into pParams. It is passed on
    // unchanged and is also shown in the line.
    return getCurrentLoopParams(hDevice, scenario, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetCurrentLoopParams(uint32_t hDevice, ZORV_CurrentLoopScenario scenario,
                                                   const ZORV_CurrentLoopParams* pParams) {
    // The same scenario must be given as in the read when a caller reads, edits and writes back a
    // record, since the row takes the scenario from this argument and not from the record.
    return setCurrentLoopParams(hDevice, scenario, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetDcPidParams(uint32_t hDevice, ZORV_DcPidParams* pParams,
                                             int64_t maxWaitInMilliseconds) {
    return getDcPidParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetDcPidParams(uint32_t hDevice, const ZORV_DcPidParams* pParams) {
    // Every field of the record is handed over, because the row passes the whole structure. To
    // change one gain, a caller reads the record, edits it and sends it back.
    return setDcPidParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetDigitalInputStates(uint32_t hDevice, ZORV_DigitalInput* pStates,
                                                    int64_t maxWaitInMilliseconds) {
    // The C function's name differs from the operation reached, which is GetDigitalInputs on the
    // inputs interface.
    return getDigitalInputStates(hDevice, pStates, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetDigitalOutputStates(uint32_t hDevice, ZORV_DigitalOutput* pStates,
                                                     int64_t maxWaitInMilliseconds) {
    return getDigitalOutputStates(hDevice, pStates, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetDigitalOutputStates(uint32_t hDevice, ZORV_DigitalOutput newStates) {
    // This replaces the whole output set in one value, so outputs left out of newStates are sent
    // as off bits rather than as unchanged.
    return setDigitalOutputStates(hDevice, newStates);
}

ZORV_API ZORV_ResultCode ZORV_GetEnableState(uint32_t hDevice, ZORV_EnableState* pEnableState,
                                             int64_t maxWaitInMilliseconds) {
    // The state is written through the pointer and the result code is returned separately. On
    // failure, do not rely on what pEnableState leads to.
    return getEnableState(hDevice, pEnableState, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetEnableState(uint32_t hDevice, ZORV_EnableState newEnableState,
                                             int64_t verificationMaxWaitInMilliseconds) {
    // The third argument is the wait for verification, which the getter's wait is not. Both arrive
    // at the feature as milliseconds, but the log keeps them apart by their keys.
    return setEnableState(hDevice, newEnableState, verificationMaxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetEncoderCounter(uint32_t hDevice, int32_t* pEncoderCounter,
                                                int64_t maxWaitInMilliseconds) {
    return getEncoderCounter(hDevice, pEncoderCounter, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetEncoderCounter(uint32_t hDevice, int32_t newEncoderCounter) {
    // Setting a counter passes a new count to the feature; the value is signed, so negative counts
    // are accepted by this function.
    return setEncoderCounter(hDevice, newEncoderCounter);
}

ZORV_API ZORV_ResultCode ZORV_GetGeneralMoveParams(uint32_t hDevice, ZORV_GeneralMoveParams* pParams,
                                                   int64_t maxWaitInMilliseconds) {
    return getGeneralMoveParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetGeneralMoveParams(uint32_t hDevice, const ZORV_GeneralMoveParams* pParams) {
    return setGeneralMoveParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetHardwareInfo(uint32_t hDevice, ZORV_HardwareInfo* pInfo,
                                              int64_t maxWaitInMilliseconds) {
    // The caller owns the record and provides its storage. The row hands the address to the
    // feature and allocates nothing for the result.
    return getHardwareInfo(hDevice, pInfo, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetHomeParams(uint32_t hDevice, ZORV_HomeParams* pParams, int64_t maxWaitInMilliseconds) {
    return getHomeParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetHomeParams(uint32_t hDevice, const ZORV_HomeParams* pParams) {
    return setHomeParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetIoConfigurationParams(uint32_t hDevice, ZORV_IoPortNumber portNumber,
                                                       ZORV_IoConfigurationParams* pParams,
                                                       int64_t maxWaitInMilliseconds) {
    // Arguments go to the row in the order of the C function. Swapping the port and the pointer
    // would not compile, as the row takes its types from the operation's parameters.
    return getIoConfigurationParams(hDevice, portNumber, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetIoConfigurationParams(uint32_t hDevice, ZORV_IoPortNumber portNumber,
                                                       const ZORV_IoConfigurationParams* pParams) {
    // A NULL record is refused with 12 whatever the port number, since the pointer test comes
    // before the feature is looked up.
    return setIoConfigurationParams(hDevice, portNumber, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetIoPositionTriggerEnableState(
    uint32_t hDevice, ZORV_IoPositionTriggerEnableState* pIoPositionTriggerEnableState, int64_t maxWaitInMilliseconds) {
    // This reads the trigger's enable state, while the trigger's settings are read by other
    // exports through other interfaces.
    return getIoPositionTriggerEnableState(hDevice, pIoPositionTriggerEnableState, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetIoPositionTriggerEnableState(
    uint32_t hDevice, ZORV_IoPositionTriggerEnableState newIoPositionTriggerEnableState,
    int64_t verificationMaxWaitInMilliseconds) {
    // The code returned is the feature's, so a failed verification is reported in whatever way the
    // feature reports it; the row does not turn it into a code of its own.
    return setIoPositionTriggerEnableState(hDevice, newIoPositionTriggerEnableState, verificationMaxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetIoTriggerParams(uint32_t hDevice, ZORV_IoTriggerParams* pParams,
                                                 int64_t maxWaitInMilliseconds) {
    return getIoTriggerParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetIoTriggerParams(uint32_t hDevice, const ZORV_IoTriggerParams* pParams) {
    return setIoTriggerParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetJogParams(uint32_t hDevice, ZORV_JogParams* pParams, int64_t maxWaitInMilliseconds) {
    return getJogParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetJogParams(uint32_t hDevice, const ZORV_JogParams* pParams) {
    // A jog record is stored by this call through the jog parameter interface; no jog is started
    // by the row itself.
    return setJogParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetJoystickParams(uint32_t hDevice, ZORV_JoystickParams* pParams,
                                                int64_t maxWaitInMilliseconds) {
    return getJoystickParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetJoystickParams(uint32_t hDevice, const ZORV_JoystickParams* pParams) {
    return setJoystickParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetTesselIoTriggerParams(uint32_t hDevice, ZORV_TesselIoTriggerParams* pParams,
                                                       int64_t maxWaitInMilliseconds) {
    return getTesselIoTriggerParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetTesselIoTriggerParams(uint32_t hDevice, const ZORV_TesselIoTriggerParams* pParams) {
    // The call shape equals that of ZORV_SetIoTriggerParams, but the record types differ. The
    // typed pointer keeps a caller from sending one record through the other export without a
    // cast.
    return setTesselIoTriggerParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetTesselMmiLockState(uint32_t hDevice, ZORV_TesselMmiLockState* pLockState,
                                                    int64_t maxWaitInMilliseconds) {
    return getTesselMmiLockState(hDevice, pLockState, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetTesselMmiLockState(uint32_t hDevice, ZORV_TesselMmiLockState newLockState) {
    // The lock state is passed as a single value, so there is no pointer to test and the frame's
    // 12 for a missing pointer cannot arise here.
    return setTesselMmiLockState(hDevice, newLockState);
}

ZORV_API ZORV_ResultCode ZORV_GetTesselMmiParams(uint32_t hDevice, ZORV_TesselMmiParams* pParams,
                                                 int64_t maxWaitInMilliseconds) {
    return getTesselMmiParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetTesselMmiParams(uint32_t hDevice, const ZORV_TesselMmiParams* pParams) {
    return setTesselMmiParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetTesselPositionTriggerParams(uint32_t hDevice,
                                                             ZORV_TesselPositionTriggerParams* pParams,
                                                             int64_t maxWaitInMilliseconds) {
    return getTesselPositionTriggerParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetTesselPositionTriggerParams(uint32_t hDevice,
                                                             const ZORV_TesselPositionTriggerParams* pParams) {
    // Like every record setter row, this gives the feature the caller's record by dereferencing
    // the pointer, so the size and layout must be those of the Tessel position trigger structure.
    return setTesselPositionTriggerParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_SetAuxIoPortMode(uint32_t hDevice, ZORV_AuxIoPortNumber portNumbers,
                                               ZORV_AuxIoPortMode newMode) {
    // There is no member pointer to deduce from, so the feature interface is named as a template
    // argument. The name is taken from the description, which keeps the log and the list in
    // agreement; data() is usable as a C string because the view covers a whole string literal.
    return RunParameterExport<IAuxIoConfigurationParamsDeviceFeature>(
        SetAuxIoPortModeInfo.name.data(), hDevice,
        [&](CallArguments& line) {
            // The keys come from the same description, by position: slot 0 is the ports and slot 1
            // the mode. Reordering the keys in the description without changing these calls would
            // label each value with the other's key.
            line.Add(SetAuxIoPortModeInfo.keys[0], NativeApi::GetDisplayText_AuxIoPortNumbers, portNumbers)
                .Add(SetAuxIoPortModeInfo.keys[1], NativeApi::GetDisplayText_AuxIoPortMode, newMode);
        },
        true, [&](IAuxIoConfigurationParamsDeviceFeature& feature) {
            // Both arguments are captured by reference and belong to this function's frame. That
            // holds because the frame runs the call before it returns. One mode is applied to the
            // whole set of ports, and the feature's code becomes the result.
            return feature.SetAuxIoPortMode(portNumbers, newMode);
        });
}

ZORV_API ZORV_ResultCode ZORV_GetIoConfigurationNumberOfPortsSupported(uint32_t hDevice, uint8_t* pNumberOfPorts) {
    // The pointer test is handed to the frame, so NULL gives 12 and the lambda that writes through
    // the pointer does not run. There is no wait argument, because the operation used here takes
    // none.
    return RunParameterExport<IIoConfigurationParamsDeviceFeature>(
        GetIoConfigurationNumberOfPortsSupportedInfo.name.data(), hDevice, NativeApi::NoArguments,
        pNumberOfPorts != nullptr, [&](IIoConfigurationParamsDeviceFeature& feature) {
            *pNumberOfPorts = feature.GetNumberOfIoPorts();
            // The port count is returned directly and brings no result code with it, so success is
            // supplied here. Failures before this point, such as a missing pointer, are reported
            // by the frame, and the caller's byte is then left unwritten.
            return ResultCode::Success;
        });
}

ZORV_API ZORV_ResultCode ZORV_GetLcdDisplayParams(uint32_t hDevice, ZORV_LcdDisplayParams* pParams,
                                                  int64_t maxWaitInMilliseconds) {
    return getLcdDisplayParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetLcdDisplayParams(uint32_t hDevice, const ZORV_LcdDisplayParams* pParams) {
    return setLcdDisplayParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetLcdMoveParams(uint32_t hDevice, ZORV_LcdMoveParams* pParams,
                                               int64_t maxWaitInMilliseconds) {
    return getLcdMoveParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetLcdMoveParams(uint32_t hDevice, const ZORV_LcdMoveParams* pParams) {
    // The move settings of the display are separate from its display settings, so a caller who
    // changes both makes two calls, and one can succeed while the other fails.
    return setLcdMoveParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetLimitSwitchParams(uint32_t hDevice, ZORV_LimitSwitchParams* pParams,
                                                   int64_t maxWaitInMilliseconds) {
    // This goes through the getter interface. Success here does not show that
    // ZORV_SetLimitSwitchParams will find its feature on the same device.
    return getLimitSwitchParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetLimitSwitchParams(uint32_t hDevice, const ZORV_LimitSwitchParams* pParams) {
    // The setter interface is looked up afresh for this call, so a device can answer the read and
    // still refuse the write.
    return setLimitSwitchParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetMotorOutputParams(uint32_t hDevice, ZORV_MotorOutputParams* pParams,
                                                   int64_t maxWaitInMilliseconds) {
    return getMotorOutputParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetMotorOutputParams(uint32_t hDevice, const ZORV_MotorOutputParams* pParams) {
    return setMotorOutputParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetMoveAbsoluteParams(uint32_t hDevice, ZORV_MoveAbsoluteParams* pParams,
                                                    int64_t maxWaitInMilliseconds) {
    return getMoveAbsoluteParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetMoveAbsoluteParams(uint32_t hDevice, const ZORV_MoveAbsoluteParams* pParams) {
    // The record's target is kept for the feature to use; this function sends the parameters and
    // does not itself request the move.
    return setMoveAbsoluteParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetMoveRelativeParams(uint32_t hDevice, ZORV_MoveRelativeParams* pParams,
                                                    int64_t maxWaitInMilliseconds) {
    return getMoveRelativeParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetMoveRelativeParams(uint32_t hDevice, const ZORV_MoveRelativeParams* pParams) {
    return setMoveRelativeParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetPositionCounter(uint32_t hDevice, int32_t* pPositionCounter,
                                                 int64_t maxWaitInMilliseconds) {
    return getPositionCounter(hDevice, pPositionCounter, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetPositionCounter(uint32_t hDevice, int32_t newPositionCounter) {
    // This hands a new count to the position counter feature. It takes a number and not a pointer,
    // so 0 is an ordinary value here.
    return setPositionCounter(hDevice, newPositionCounter);
}

ZORV_API ZORV_ResultCode ZORV_GetPositionLoopParams(uint32_t hDevice, ZORV_PositionLoopScenario scenario,
                                                    ZORV_PositionLoopParams* pParams, int64_t maxWaitInMilliseconds) {
    // The scenario is passed on although the line omits it. When two reads differ in the scenario
    // alone, their log lines do not show which was which.
    return getPositionLoopParams(hDevice, scenario, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetPositionLoopParams(uint32_t hDevice, ZORV_PositionLoopScenario scenario,
                                                    const ZORV_PositionLoopParams* pParams) {
    // As with the read, the log does not reveal which scenario was written. The feature still
    // receives it as the first argument, ahead of the record.
    return setPositionLoopParams(hDevice, scenario, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetPotentiometerParams(uint32_t hDevice, ZORV_PotentiometerParams* pParams,
                                                     int64_t maxWaitInMilliseconds) {
    return getPotentiometerParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetPotentiometerParams(uint32_t hDevice, const ZORV_PotentiometerParams* pParams) {
    return setPotentiometerParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetPowerOptions(uint32_t hDevice, ZORV_PowerOptions* pPowerOptions,
                                              int64_t maxWaitInMilliseconds) {
    return getPowerOptions(hDevice, pPowerOptions, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetPowerOptions(uint32_t hDevice, ZORV_PowerOptions newPowerOptions) {
    // The options are passed as one value and replace the earlier ones as a whole; the row does
    // not merge them with what the device holds.
    return setPowerOptions(hDevice, newPowerOptions);
}

ZORV_API ZORV_ResultCode ZORV_GetPowerParams(uint32_t hDevice, ZORV_PowerParams* pParams,
                                             int64_t maxWaitInMilliseconds) {
    return getPowerParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetPowerParams(uint32_t hDevice, const ZORV_PowerParams* pParams) {
    return setPowerParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetProfileModeParams(uint32_t hDevice, ZORV_ProfileModeParams* pParams,
                                                   int64_t maxWaitInMilliseconds) {
    return getProfileModeParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetProfileModeParams(uint32_t hDevice, const ZORV_ProfileModeParams* pParams) {
    // The typed pointer fixes which structure is sent, while the key in the log is the general
    // pParams=. The export's name in the line is what identifies the record.
    return setProfileModeParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetRackBayOccupiedState(uint32_t hDevice, ZORV_RackBayNumber bayNumber,
                                                      ZORV_RackBayOccupiedState* pState,
                                                      int64_t maxWaitInMilliseconds) {
    // The bay number is unlogged and unchecked here. A number beyond the rack's bays reaches the
    // feature, which decides on the code to return.
    return getRackBayOccupiedState(hDevice, bayNumber, pState, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetSolenoidCycleParams(uint32_t hDevice, ZORV_SolenoidCycleParams* pSolenoidCycleParams,
                                                     int64_t maxWaitInMilliseconds) {
    return getSolenoidCycleParams(hDevice, pSolenoidCycleParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetSolenoidCycleParams(uint32_t hDevice,
                                                     const ZORV_SolenoidCycleParams* pSolenoidCycleParams) {
    // The cycle settings, operating mode and state are three separate features. This call changes
    // the cycle settings alone, and the row imposes no order among the three.
    return setSolenoidCycleParams(hDevice, pSolenoidCycleParams);
}

ZORV_API ZORV_ResultCode ZORV_GetSolenoidInterlockMode(uint32_t hDevice,
                                                       ZORV_SolenoidInterlockMode* pSolenoidInterlockMode,
                                                       int64_t maxWaitInMilliseconds) {
    return getSolenoidInterlockMode(hDevice, pSolenoidInterlockMode, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetSolenoidInterlockMode(uint32_t hDevice,
                                                       ZORV_SolenoidInterlockMode solenoidInterlockMode) {
    // The mode arrives by value, and the feature gets a reference to the row's copy, so nothing of
    // the caller's memory is touched.
    return setSolenoidInterlockMode(hDevice, solenoidInterlockMode);
}

ZORV_API ZORV_ResultCode ZORV_GetSolenoidOperatingMode(uint32_t hDevice,
                                                       ZORV_SolenoidOperatingMode* pSolenoidOperatingMode,
                                                       int64_t maxWaitInMilliseconds) {
    return getSolenoidOperatingMode(hDevice, pSolenoidOperatingMode, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetSolenoidOperatingMode(uint32_t hDevice,
                                                       ZORV_SolenoidOperatingMode solenoidOperatingMode) {
    // The mode is logged by name where it has one and as a bare number otherwise, and in both
    // cases the same value is sent on.
    return setSolenoidOperatingMode(hDevice, solenoidOperatingMode);
}

ZORV_API ZORV_ResultCode ZORV_GetSolenoidState(uint32_t hDevice, ZORV_SolenoidState* pSolenoidState,
                                               int64_t maxWaitInMilliseconds) {
    return getSolenoidState(hDevice, pSolenoidState, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetSolenoidState(uint32_t hDevice, ZORV_SolenoidState solenoidState) {
    // The returned code covers the request to change the state. This export offers no wait in
    // which a change could be verified.
    return setSolenoidState(hDevice, solenoidState);
}

ZORV_API ZORV_ResultCode ZORV_GetSolenoidStatus(uint32_t hDevice, ZORV_SolenoidStatus* pSolenoidStatus,
                                                int64_t maxWaitInMilliseconds) {
    // The whole status record is filled in one call, so its fields come from a single feature
    // operation, unlike separate reads of state and bits.
    return getSolenoidStatus(hDevice, pSolenoidStatus, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetSolenoidStatusBits(uint32_t hDevice, ZORV_SolenoidStatusBit* pSolenoidStatusBits,
                                                    int64_t maxWaitInMilliseconds) {
    // The bits are written as one enumeration value, and several may be set at once, so test them
    // with a mask and not by equality.
    return getSolenoidStatusBits(hDevice, pSolenoidStatusBits, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetStageAxisParams(uint32_t hDevice, ZORV_StageAxisParams* pParams,
                                                 int64_t maxWaitInMilliseconds) {
    return getStageAxisParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetStageAxisParams(uint32_t hDevice, const ZORV_StageAxisParams* pParams) {
    // Read the present record before changing one axis value, because the feature receives the
    // complete structure and not a list of changed fields.
    return setStageAxisParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetStepperLoopParams(uint32_t hDevice, ZORV_StepperLoopParams* pParams,
                                                   int64_t maxWaitInMilliseconds) {
    return getStepperLoopParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetStepperLoopParams(uint32_t hDevice, const ZORV_StepperLoopParams* pParams) {
    return setStepperLoopParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetStepperStatus(uint32_t hDevice, ZORV_StepperStatus* pStepperStatus,
                                               int64_t maxWaitInMilliseconds) {
    // The status record is the caller's and is filled by the feature. The wait is that of the
    // read, not of any movement.
    return getStepperStatus(hDevice, pStepperStatus, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetTrackSettleParams(uint32_t hDevice, ZORV_TrackSettleParams* pParams,
                                                   int64_t maxWaitInMilliseconds) {
    return getTrackSettleParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetTrackSettleParams(uint32_t hDevice, const ZORV_TrackSettleParams* pParams) {
    return setTrackSettleParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetTriggerParamsForDcBrushless(uint32_t hDevice,
                                                             ZORV_TriggerParamsForDcBrushless* pParams,
                                                             int64_t maxWaitInMilliseconds) {
    return getTriggerParamsForDcBrushless(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetTriggerParamsForDcBrushless(uint32_t hDevice,
                                                             const ZORV_TriggerParamsForDcBrushless* pParams) {
    // This export is for the DC brushless record. A stepper's trigger record has a different type
    // and needs ZORV_SetTriggerParamsForStepper.
    return setTriggerParamsForDcBrushless(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetTriggerParamsForStepper(uint32_t hDevice, ZORV_TriggerParamsForStepper* pParams,
                                                         int64_t maxWaitInMilliseconds) {
    return getTriggerParamsForStepper(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetTriggerParamsForStepper(uint32_t hDevice,
                                                         const ZORV_TriggerParamsForStepper* pParams) {
    // The lookup asks for the stepper trigger interface, so the choice of export, not a check of
    // the device type in this function, decides which feature is used.
    return setTriggerParamsForStepper(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetWybornStatus(uint32_t hDevice, ZORV_WybornStatus* pWybornStatus,
                                              int64_t maxWaitInMilliseconds) {
    // This status has an interface and record of its own; it is not a view of the universal status
    // read by the next function.
    return getWybornStatus(hDevice, pWybornStatus, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetUniversalStatus(uint32_t hDevice, ZORV_UniversalStatus* pUniversalStatus,
                                                 int64_t maxWaitInMilliseconds) {
    // The full record and the bits in the next function come from two separate calls, so values
    // read with both need not belong to the same moment.
    return getUniversalStatus(hDevice, pUniversalStatus, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetUniversalStatusBits(uint32_t hDevice, ZORV_UniversalStatusBit* pUniversalStatusBits,
                                                     int64_t maxWaitInMilliseconds) {
    return getUniversalStatusBits(hDevice, pUniversalStatusBits, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetVelocityParams(uint32_t hDevice, ZORV_VelocityParams* pParams,
                                                int64_t maxWaitInMilliseconds) {
    // Passing NULL is not answered with 12 by the row, in contrast to the setter below; the
    // pointer goes to the feature as given.
    return getVelocityParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetVelocityParams(uint32_t hDevice, const ZORV_VelocityParams* pParams) {
    // A NULL record is answered with 12 and the velocity feature is not called. Otherwise the
    // feature's own code is returned unchanged as the C result.
    return setVelocityParams(hDevice, pParams);
}

}  // extern "C"
