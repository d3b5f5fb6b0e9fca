/*
 * Holds the text of setting names in one place, as constants without logic. Two namespaces declare
 * the same identifiers in the same order, so one identifier gives the setting-name part in the
 * first and the label part in the second. An identifier added, renamed or dropped in one list
 * needs the same change in the other, and nothing here checks that they match. As inline constexpr
 * arrays they are one object each across the program and live until it ends, so pointers to them
 * stay valid.
 */
#pragma once

// Name parts shared by the settings of several features: group, subgroup and
// field names. CommonNames holds the setting-name parts (lower camel case),
// CommonDisplayNames the display-name parts, under the same identifiers. Some
// texts are irregular and are used as they stand (the trigger-out fields drop
// their group prefix, VoltageLimit and VoltageRange display as "Limit" and
// "Range", the channel subgroups display without a blank).
//
// Where this header is included, code inside Devices::Features that means the
// system settings must write MotionControl::Settings: a plain Settings there
// names this namespace.

namespace Corvelin::MotionControl::Devices::Features::Settings::CommonNames {

// These are char arrays, not strings: == between two of them compares addresses, so compare the
// text instead. sizeof counts the closing zero, which makes it 7 for circle.
inline constexpr char Group_Circle[] = "circle";
inline constexpr char Group_ControlLoops[] = "controlLoops";
// Has the same text as the field Display further down, so only its place in a full name tells the
// group from the field.
inline constexpr char Group_Display[] = "display";
inline constexpr char Group_Joystick[] = "joystick";
// Shares its text with SubGroup_Monitor; a lookup by the text alone can't tell the group from the
// subgroup.
inline constexpr char Group_Monitor[] = "monitor";
inline constexpr char Group_Device[] = "device";
inline constexpr char Group_InputSignal[] = "inputSignal";
inline constexpr char Group_Io[] = "io";
inline constexpr char Group_Misc[] = "misc";
inline constexpr char Group_Move[] = "move";
inline constexpr char Group_OutputVoltage[] = "outputVoltage";
inline constexpr char Group_StrainGauge[] = "strainGauge";
inline constexpr char Group_PhaseCompensation[] = "phaseCompensation";
inline constexpr char Group_TriggerIn[] = "triggerIn";
inline constexpr char Group_TriggerOut[] = "triggerOut";
inline constexpr char Group_Triggers[] = "triggers";
inline constexpr char SubGroup_AuxIo[] = "auxIo";
// The channel number in the text counts from 1, so code with a zero-based index has to add 1:
// index 0 goes with channel1.
inline constexpr char SubGroup_Channel1[] = "channel1";
inline constexpr char SubGroup_Channel2[] = "channel2";
inline constexpr char SubGroup_Channel3[] = "channel3";
inline constexpr char SubGroup_Channel4[] = "channel4";
// There are three I/O subgroups against four channel subgroups, so a loop over the channels can't
// be reused here: no io4 exists.
inline constexpr char SubGroup_Io1[] = "io1";
inline constexpr char SubGroup_Io2[] = "io2";
inline constexpr char SubGroup_Io3[] = "io3";
inline constexpr char SubGroup_Monitor[] = "monitor";
inline constexpr char SubGroup_Position[] = "position";
inline constexpr char Acceleration[] = "acceleration";
inline constexpr char AutoRangingMode[] = "autoRangingMode";
// The channel number sits inside the field name, so the two ranges stay distinct even under the
// same group and subgroup.
inline constexpr char Channel1SignalRange[] = "channel1SignalRange";
inline constexpr char Channel2SignalRange[] = "channel2SignalRange";
inline constexpr char Brightness[] = "brightness";
inline constexpr char ControlSource[] = "controlSource";
inline constexpr char Controls[] = "controls";
inline constexpr char DiameterMode[] = "diameterMode";
inline constexpr char Derivative[] = "derivative";
inline constexpr char Differential[] = "differential";
inline constexpr char DimLevel[] = "dimLevel";
inline constexpr char Disabled[] = "disabled";
inline constexpr char DirectionSense[] = "directionSense";
inline constexpr char Display[] = "display";
inline constexpr char Enabled[] = "enabled";
inline constexpr char FilterCutOffFrequency[] = "filterCutOffFrequency";
inline constexpr char Gear[] = "gear";
inline constexpr char Frequency[] = "frequency";
inline constexpr char Horizontal[] = "horizontal";
inline constexpr char Intensity[] = "intensity";
inline constexpr char Integral[] = "integral";
inline constexpr char IntegralLimit[] = "integralLimit";
inline constexpr char Jog[] = "jog";
inline constexpr char LoopGain[] = "loopGain";
inline constexpr char LoopMode[] = "loopMode";
// Shortened in the text as well as in the identifier, unlike MaximumVoltage below; a name built on
// the longer pattern, maximumVelocity, would not match.
inline constexpr char MaxVelocity[] = "maxVelocity";
inline constexpr char MaximumVoltage[] = "maximumVoltage";
inline constexpr char LowerRangeChangeLimit[] = "lowerRangeChangeLimit";
inline constexpr char Mode[] = "mode";
inline constexpr char OutputSignal[] = "outputSignal";
inline constexpr char Polarity[] = "polarity";
inline constexpr char PresetPosition1[] = "presetPosition1";
inline constexpr char PresetPosition2[] = "presetPosition2";
inline constexpr char PresetPosition3[] = "presetPosition3";
inline constexpr char Proportional[] = "proportional";
inline constexpr char Timeout[] = "timeout";
inline constexpr char SettleSamples[] = "settleSamples";
inline constexpr char SignalSource[] = "signalSource";
inline constexpr char SignalSourceBoost[] = "signalSourceBoost";
inline constexpr char TrackThreshold[] = "trackThreshold";
// Only the group text triggerOut says that this and the next seven fields belong to the trigger
// output, so the group part must not be left out when a name is put together.
inline constexpr char TriggerOutForwardInterval[] = "forwardInterval";
inline constexpr char TriggerOutForwardNumberOfPulses[] = "forwardNumberOfPulses";
inline constexpr char TriggerOutForwardStartPosition[] = "forwardStartPosition";
inline constexpr char TriggerOutReverseInterval[] = "reverseInterval";
inline constexpr char TriggerOutReverseNumberOfPulses[] = "reverseNumberOfPulses";
inline constexpr char TriggerOutReverseStartPosition[] = "reverseStartPosition";
// This and the pulse width have one text for both directions, while interval, pulse count and
// start position have one for forward and one for reverse.
inline constexpr char TriggerOutNumberOfCycles[] = "numberOfCycles";
inline constexpr char TriggerOutPulseWidth[] = "pulseWidth";
inline constexpr char UpperRangeChangeLimit[] = "upperRangeChangeLimit";
inline constexpr char UserDiameter[] = "userDiameter";
inline constexpr char Vertical[] = "vertical";
// The voltage prefix stays in the setting name although the label is only Limit, so neither text
// can be derived from the other.
inline constexpr char VoltageLimit[] = "voltageLimit";
inline constexpr char VoltageRange[] = "voltageRange";
inline constexpr char WheelStepSize[] = "wheelStepSize";

}  // namespace Corvelin::MotionControl::Devices::Features::Settings::CommonNames

namespace Corvelin::MotionControl::Devices::Features::Settings::CommonDisplayNames {

// The identifiers repeat those above, so using directives for both namespaces in one scope make an
// unqualified Group_Circle ambiguous; qualify it with its namespace.
inline constexpr char Group_Circle[] = "Circle";
inline constexpr char Group_ControlLoops[] = "Control Loops";
inline constexpr char Group_Display[] = "Display";
inline constexpr char Group_Joystick[] = "Joystick";
inline constexpr char Group_Monitor[] = "Monitor";
inline constexpr char Group_Device[] = "Device";
inline constexpr char Group_InputSignal[] = "Input Signal";
// Contains a slash, so a label path joined with slashes could not be split back into its parts:
// I/O would come out as two.
inline constexpr char Group_Io[] = "I/O";
inline constexpr char Group_Misc[] = "Misc";
inline constexpr char Group_Move[] = "Move";
inline constexpr char Group_OutputVoltage[] = "Output Voltage";
inline constexpr char Group_StrainGauge[] = "Strain Gauge";
inline constexpr char Group_PhaseCompensation[] = "Phase Compensation";
inline constexpr char Group_TriggerIn[] = "Trigger In";
inline constexpr char Group_TriggerOut[] = "Trigger Out";
inline constexpr char Group_Triggers[] = "Triggers";
inline constexpr char SubGroup_AuxIo[] = "AUX I/O";
// The field labels below write Channel 1 with a blank, so a search for one spelling misses the
// other.
inline constexpr char SubGroup_Channel1[] = "Channel1";
inline constexpr char SubGroup_Channel2[] = "Channel2";
inline constexpr char SubGroup_Channel3[] = "Channel3";
inline constexpr char SubGroup_Channel4[] = "Channel4";
// These do have a blank before the number, unlike the channel subgroups, so one rule can't build
// both kinds of label.
inline constexpr char SubGroup_Io1[] = "I/O 1";
inline constexpr char SubGroup_Io2[] = "I/O 2";
inline constexpr char SubGroup_Io3[] = "I/O 3";
inline constexpr char SubGroup_Monitor[] = "Monitor";
inline constexpr char SubGroup_Position[] = "Position";
inline constexpr char Acceleration[] = "Acceleration";
inline constexpr char AutoRangingMode[] = "Auto Ranging Mode";
inline constexpr char Channel1SignalRange[] = "Channel 1 Signal Range";
inline constexpr char Channel2SignalRange[] = "Channel 2 Signal Range";
inline constexpr char Brightness[] = "Brightness";
inline constexpr char ControlSource[] = "Control Source";
inline constexpr char Controls[] = "Controls";
inline constexpr char DiameterMode[] = "Diameter Mode";
inline constexpr char Derivative[] = "Derivative";
inline constexpr char Differential[] = "Differential";
inline constexpr char DimLevel[] = "Dim Level";
inline constexpr char Disabled[] = "Disabled";
inline constexpr char DirectionSense[] = "Direction Sense";
inline constexpr char Display[] = "Display";
inline constexpr char Enabled[] = "Enabled";
inline constexpr char FilterCutOffFrequency[] = "Filter Cut-Off Frequency";
inline constexpr char Gear[] = "Gear";
inline constexpr char Frequency[] = "Frequency";
inline constexpr char Horizontal[] = "Horizontal";
inline constexpr char Intensity[] = "Intensity";
inline constexpr char Integral[] = "Integral";
inline constexpr char IntegralLimit[] = "Integral Limit";
inline constexpr char Jog[] = "Jog";
inline constexpr char LoopGain[] = "Loop Gain";
inline constexpr char LoopMode[] = "Loop Mode";
// Spelled out here while the setting name says maxVelocity; splitting the camel case name would
// give Max Velocity and not this label.
inline constexpr char MaxVelocity[] = "Maximum Velocity";
inline constexpr char MaximumVoltage[] = "Maximum Voltage";
inline constexpr char LowerRangeChangeLimit[] = "Lower Range Change Limit";
inline constexpr char Mode[] = "Mode";
inline constexpr char OutputSignal[] = "Output Signal";
inline constexpr char Polarity[] = "Polarity";
inline constexpr char PresetPosition1[] = "Preset Position 1";
inline constexpr char PresetPosition2[] = "Preset Position 2";
inline constexpr char PresetPosition3[] = "Preset Position 3";
inline constexpr char Proportional[] = "Proportional";
inline constexpr char Timeout[] = "Timeout";
inline constexpr char SettleSamples[] = "Settle Samples";
inline constexpr char SignalSource[] = "Signal Source";
inline constexpr char SignalSourceBoost[] = "Signal Source Boost";
inline constexpr char TrackThreshold[] = "Track Threshold";
inline constexpr char TriggerOutForwardInterval[] = "Forward Interval";
// The lower-case "of" is part of the label; capitalising each word of forwardNumberOfPulses would
// give Forward Number Of Pulses instead.
inline constexpr char TriggerOutForwardNumberOfPulses[] = "Forward Number of Pulses";
inline constexpr char TriggerOutForwardStartPosition[] = "Forward Start Position";
inline constexpr char TriggerOutReverseInterval[] = "Reverse Interval";
inline constexpr char TriggerOutReverseNumberOfPulses[] = "Reverse Number of Pulses";
inline constexpr char TriggerOutReverseStartPosition[] = "Reverse Start Position";
inline constexpr char TriggerOutNumberOfCycles[] = "Number of Cycles";
inline constexpr char TriggerOutPulseWidth[] = "Pulse Width";
inline constexpr char UpperRangeChangeLimit[] = "Upper Range Change Limit";
inline constexpr char UserDiameter[] = "User Diameter";
inline constexpr char Vertical[] = "Vertical";
// Names no quantity by itself, whereas Integral Limit does, so it needs a group or subgroup label
// beside it to be understood.
inline constexpr char VoltageLimit[] = "Limit";
inline constexpr char VoltageRange[] = "Range";
// Only the first word is capitalised, unlike in the other labels of several words, so a comparison
// that respects case has to use this exact spelling.
inline constexpr char WheelStepSize[] = "Wheel step size";

}  // namespace Corvelin::MotionControl::Devices::Features::Settings::CommonDisplayNames
