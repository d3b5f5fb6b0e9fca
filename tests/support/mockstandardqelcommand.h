/*
 * Stands in for the command object a feature sends through, so a test decides what each send
 * returns and no device or stream is involved. Every override is a gMock method: calls go through
 * the expectations set on the object, and without an action a bool method gives false and a
 * ResultCode method a value-initialised ResultCode. A sequence of results is scripted per method
 * with actions such as WillOnce, used up in the order they were given.
 */
#pragma once

#include <gmock/gmock.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "protocol/igetlastmessageprocessedat.h"
#include "protocol/istandardqelcommand.h"
#include "transport/datastreams/idatastream.h"

namespace Corvelin::MotionControl::Testing {

// A command object whose sends a test scripts, for features whose behaviour
// depends on a sequence of send results.
class MockStandardQelCommand : public Protocol::Qel::IStandardQelCommand {
public:
    // The address leaves through the reference, so an action has to assign it as well as return
    // true; returning true alone leaves the caller's byte as it was.
    MOCK_METHOD(bool, GetRemoteAddress, (std::byte & address), (override));
    MOCK_METHOD(bool, GetRemoteChannel, (std::byte & channel), (override));
    MOCK_METHOD(void, InitializeComms,
                (Devices::IGetRemoteAddress * address, Devices::IGetRemoteChannel* channel,
                 std::shared_ptr<Transport::DataStreams::IDataStream> stream),
                (override));
    MOCK_METHOD(bool, IsInitialized, (), (override));
    MOCK_METHOD(bool, CheckChannel, (const std::vector<std::byte>& packet), (override));
    // A plain matcher on data compares the pointer, not the bytes behind it; matching the contents
    // needs data and length taken together.
    MOCK_METHOD(ResultCode, SendExtendedMessage,
                (std::uint16_t messageId, const std::byte* data, std::uint16_t length, bool withChannel), (override));
    // No waiting happens here: maxWait and processor are just arguments to match, and the call
    // returns as soon as its action does.
    MOCK_METHOD(ResultCode, SendExtendedMessageAndWaitForResponse,
                (std::uint16_t messageId, const std::byte* data, std::uint16_t length, bool withChannel,
                 std::chrono::milliseconds maxWait, const Devices::Features::IGetLastMessageProcessedAt& processor),
                (override));
    MOCK_METHOD(ResultCode, SendHeaderMessage, (std::uint16_t messageId, std::byte param1, std::byte param2),
                (override));
    // Overload without param1. An expectation has to spell out its argument list, because the
    // number of matchers is what picks the overload.
    MOCK_METHOD(ResultCode, SendHeaderMessage, (std::uint16_t messageId, std::byte param2), (override));
    MOCK_METHOD(ResultCode, SendHeaderMessageAndWaitForResponse,
                (std::uint16_t messageId, std::byte param1, std::byte param2, std::chrono::milliseconds maxWait,
                 const Devices::Features::IGetLastMessageProcessedAt& processor),
                (override));
    MOCK_METHOD(ResultCode, SendHeaderMessageAndWaitForResponse,
                (std::uint16_t messageId, std::byte param2, std::chrono::milliseconds maxWait,
                 const Devices::Features::IGetLastMessageProcessedAt& processor),
                (override));
};

}  // namespace Corvelin::MotionControl::Testing
