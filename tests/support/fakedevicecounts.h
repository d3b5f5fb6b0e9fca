/*
 * Answers four count queries from plain public fields, so one object can serve wherever one of
 * these interfaces is wanted. Each getter reads its field when called, so a new value shows in the
 * next query.
 */
#pragma once

#include <cstdint>

#include "devices/features/io/igetnumberofauxiouserinputs.h"
#include "devices/features/io/igetnumberofauxiouseroutputs.h"
#include "devices/features/io/igetnumberofioports.h"
#include "devices/products/igetnumberoflogicalchannels.h"

namespace Corvelin::MotionControl::Testing {

// The counts a controller's device information would answer, set by the
// test: I/O ports, auxiliary user inputs and outputs, logical channels.
struct FakeDeviceCounts final : Devices::Features::IGetNumberOfIoPorts,
                                Devices::Features::IGetNumberOfAuxIoUserInputs,
                                Devices::Features::IGetNumberOfAuxIoUserOutputs,
                                Devices::Products::IGetNumberOfLogicalChannels {
    // Zero until a test sets it, and limited to 0 to 255. The fields have no lock, so set them
    // before other threads start to query.
    std::uint8_t ioPorts = 0;
    std::uint8_t auxIoUserInputs = 0;
    std::uint8_t auxIoUserOutputs = 0;
    std::uint8_t logicalChannels = 0;

    std::uint8_t GetNumberOfIoPorts() const override { return ioPorts; }
    std::uint8_t GetNumberOfAuxIoUserInputs() const override { return auxIoUserInputs; }
    std::uint8_t GetNumberOfAuxIoUserOutputs() const override { return auxIoUserOutputs; }
    std::uint8_t GetNumberOfLogicalChannels() const override { return logicalChannels; }
};

}  // namespace Corvelin::MotionControl::Testing
