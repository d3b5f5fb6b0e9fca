#pragma once

#include <memory>

#include "simulation/features/piezo/isimulatedtrackingstores.h"
#include "simulation/isimulatedqeldevicefeature.h"

// The responders of a simulated tracking controller's head, one builder
// each. Tracking messages carry no channel word: a record starts right after
// the header and a data reply is the header and the record. Every one is a
// row of the parameter responder engine (SimulatedParameterDeviceFeature):
// a set shorter than its record is ignored, a request is answered from the
// address the host wrote to, other ids do nothing. Replies composed field by
// field (reserved bytes always zero) are the rows' answer hooks.
//
// Each builder runs on the constructing thread and may throw std::bad_alloc;
// the store is the controller's and outlives the responder.
namespace Corvelin::MotionControl::Simulation::Features::Piezo::SimulatedTrackingResponders {

using Made = std::unique_ptr<ISimulatedQelDeviceFeature>;

// 0x0603 (mode in header byte 2, no reply) / 0x0604 → 0x0605 (mode, sub-mode).
Made Mode(IOrbisenseModeStore& store);
// 0x0664 → 0x0665, the 26-byte status.
Made Status(IOrbisenseStatusReadOnlyStore& store);
// 0x063E → 0x063F, the status bits and six zero bytes.
Made StatusBits(IOrbisenseStatusReadOnlyStore& store);
// The plain records: set, request → reply.
Made CircleParams(IOrbisenseCircleParamsStore& store);                    // 0x0618, 0x0619 → 0x0620
Made CircleHomePositionParams(IOrbisenseCircleHomePositionParamsStore& store);  // 0x0609, 0x0610 → 0x0611
Made CircleDiameterLookupTable(IOrbisenseCircleDiameterLookupTableStore& store);  // 0x0621, 0x0622 → 0x0623
Made GainParams(IOrbisenseGainParamsStore& store);                        // 0x0633, 0x0634 → 0x0635
Made PhaseCompensationParams(IOrbisensePhaseCompensationParamsStore& store);  // 0x0626, 0x0627 → 0x0628
Made TiaRangeParams(IOrbisenseRangeParamsStore& store);                   // 0x0630, 0x0631 → 0x0632
Made TrackThreshold(IOrbisenseTrackThresholdStore& store);                // 0x0606, 0x0607 → 0x0608
// 0x068D / 0x068E → 0x068F: the four words as stored, reserved bytes zero.
Made NesbinIoTriggerParams(INesbinIoTriggerParamsStore& store);
// 0x068A / 0x068B → 0x068C: step size and intensity, twelve zero bytes.
Made NesbinMmiParams(INesbinMmiParamsStore& store);
// 0x07EB / 0x07EC → 0x07ED: two selector bytes and five flags packed into
// eight wire bytes (see the source for the layout).
Made UlvaroIoSettings(IOrbisenseUlvaroIoSettingsStore& store);
// 0x063B (source in header byte 2) / 0x063C → 0x063D (source, channel); no
// channel, no reply.
Made FeedbackSource(IOrbisenseFeedbackSourceStore& store);
// 0x061A, the diameter in header bytes 2 (low) and 3 (high); no reply.
Made CircleDiameter(IOrbisenseCircleDiameterStore& store);
// 0x0612 and 0x07E7: taken without reply or effect.
Made CircleToHomePosition();
Made EepromParams();

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo::SimulatedTrackingResponders
