/*
 * Checks how packets are built, sent and read back, byte for byte, against stub address and
 * channel providers and a stream that records writes. A packet starts with six bytes: a
 * little-endian command id, two bytes that hold either parameters or a data length, then
 * destination and source. Data packets set the top bit of the destination and may put a
 * sub-message id word and a channel word before the payload. Build and send calls get the same
 * input and must agree, and a refused packet must never reach the stream. The reader tests take
 * received packets apart again, including truncated ones.
 */
#include <gmock/gmock.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/qelmessageutilities.h"
#include "support/stubdatastream.h"
#include "support/stubremoteprovider.h"

namespace Corvelin::MotionControl::Utilities {
namespace {

// Takes ints so that packets can be written as plain hex lists; the cast keeps only the low eight
// bits, so values belong in 0 to 255.
std::vector<std::byte> Bytes(std::initializer_list<int> values) {
    std::vector<std::byte> bytes;
    for (int value : values) {
        bytes.push_back(static_cast<std::byte>(value));
    }
    return bytes;
}

// The module's side: answers with an address and channel, or has none.
class FakeRemote : public Testing::StubRemoteProvider {
public:
    FakeRemote(std::optional<int> address, std::optional<int> channel)
        : StubRemoteProvider(ToByte(address), ToByte(channel)) {}

private:
    // Static because it runs while the base class is still being constructed, before this object
    // can be used.
    static std::optional<std::byte> ToByte(std::optional<int> value) {
        return value ? std::optional<std::byte>(static_cast<std::byte>(*value)) : std::nullopt;
    }
};

enum class Form { Extended, Submessage };

// One input for both the builder and the sender. The sub-message id matters only for the
// Submessage form, and the expected bytes stay empty where a failure is expected.
struct BuildCase {
    // Becomes part of the test's name, so it must be unique and made of characters GoogleTest
    // accepts there.
    std::string name;
    Form form;
    std::uint16_t id;
    std::uint16_t subMessageId;
    std::vector<std::byte> payload;
    bool withChannel;
    std::optional<int> address;
    std::optional<int> channel;
    ResultCode expectedResult;
    std::vector<std::byte> expectedBytes;
};

// GoogleTest finds this by argument type and prints the case name in place of a raw dump of the
// struct.
void PrintTo(const BuildCase& c, std::ostream* out) { *out << c.name; }

class QelMessageBuildTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(QelMessageBuildTest, BuildsTheExactBytesOrNothing) {
    const BuildCase& c = GetParam();
    FakeRemote remote(c.address, c.channel);
    // The same object serves as both providers, so a case can withhold the address and the channel
    // independently.
    const QelMessageUtilities utilities(&remote, &remote);
    auto stream = std::make_shared<Testing::StubDataStream>();

    // Starts as Success so that a failing case proves the builder wrote its own result.
    ResultCode result = ResultCode::Success;
    std::vector<std::byte> packet;
    ResultCode sent = ResultCode::Success;
    const auto length = static_cast<std::uint16_t>(c.payload.size());
    if (c.form == Form::Extended) {
        packet = utilities.GetExtendedMessage(c.id, c.payload.data(), length, c.withChannel, std::byte{0x01}, result);
        sent = utilities.SendExtendedMessage(c.id, c.payload.data(), length, c.withChannel, std::byte{0x01}, stream);
    } else {
        packet = utilities.GetExtendedSubmessage(c.id, c.subMessageId, c.payload.data(), length, std::byte{0x01},
                                                 result, c.withChannel);
        sent = utilities.SendExtendedSubmessage(c.id, c.subMessageId, c.payload.data(), length, std::byte{0x01},
                                                stream, c.withChannel);
    }

    EXPECT_EQ(result, c.expectedResult);
    EXPECT_EQ(packet, c.expectedBytes);
    EXPECT_EQ(sent, c.expectedResult);
    // On success there must be exactly one write holding the whole packet; on failure, none at
    // all, not even a partial header.
    if (c.expectedResult == ResultCode::Success) {
        EXPECT_THAT(stream->GetWrittenPackets(), ::testing::ElementsAre(c.expectedBytes));
    } else {
        EXPECT_EQ(stream->GetWriteCount(), 0u);
    }
}

const std::vector<std::byte> FourBytes = Bytes({0xAA, 0xBB, 0xCC, 0xDD});
const std::vector<std::byte> ThreeBytes = Bytes({0x11, 0x22, 0x33});

// In the first case 0x0413 goes out as 13 04, the length 06 00 counts four payload bytes plus the
// two-byte channel word, and destination 0x50 becomes 0xD0 with the top bit set. A sub-message
// puts its id word ahead of the channel word: three payload bytes with both words give length 7.
// The sub-message form fails without a channel even when no channel word is requested, whereas the
// plain data form needs the channel only for that word.
INSTANTIATE_TEST_SUITE_P(
    Builders, QelMessageBuildTest,
    ::testing::Values(
        BuildCase{"DataWithChannelWord", Form::Extended, 0x0413, 0, FourBytes, true, 0x50, 0x01, ResultCode::Success,
                  Bytes({0x13, 0x04, 0x06, 0x00, 0xD0, 0x01, 0x01, 0x00, 0xAA, 0xBB, 0xCC, 0xDD})},
        BuildCase{"DataWithoutChannelWord", Form::Extended, 0x0413, 0, FourBytes, false, 0x50, std::nullopt,
                  ResultCode::Success, Bytes({0x13, 0x04, 0x04, 0x00, 0xD0, 0x01, 0xAA, 0xBB, 0xCC, 0xDD})},
        BuildCase{"DataToRackBayChannel2", Form::Extended, 0x0413, 0, ThreeBytes, true, 0x22, 0x02,
                  ResultCode::Success, Bytes({0x13, 0x04, 0x05, 0x00, 0xA2, 0x01, 0x02, 0x00, 0x11, 0x22, 0x33})},
        BuildCase{"DataWithoutPayload", Form::Extended, 0x0413, 0, {}, false, 0x50, std::nullopt, ResultCode::Success,
                  Bytes({0x13, 0x04, 0x00, 0x00, 0xD0, 0x01})},
        BuildCase{"DataWithoutAddress", Form::Extended, 0x0413, 0, FourBytes, false, std::nullopt, 0x01,
                  ResultCode::Fail, {}},
        BuildCase{"DataWithChannelWordWithoutChannel", Form::Extended, 0x0413, 0, FourBytes, true, 0x50,
                  std::nullopt, ResultCode::Fail, {}},
        BuildCase{"SubmessageSetWithoutChannelWord", Form::Submessage, 0x08C0, 0x40, ThreeBytes, false, 0x50, 0x01,
                  ResultCode::Success, Bytes({0xC0, 0x08, 0x05, 0x00, 0xD0, 0x01, 0x40, 0x00, 0x11, 0x22, 0x33})},
        BuildCase{"SubmessageSetWithChannelWord", Form::Submessage, 0x08C0, 0x40, ThreeBytes, true, 0x50, 0x01,
                  ResultCode::Success,
                  Bytes({0xC0, 0x08, 0x07, 0x00, 0xD0, 0x01, 0x40, 0x00, 0x01, 0x00, 0x11, 0x22, 0x33})},
        BuildCase{"SubmessageIdAbove0xFFIsSentWhole", Form::Submessage, 0x08C2, 0x0123, {}, false, 0x50, 0x04,
                  ResultCode::Success, Bytes({0xC2, 0x08, 0x02, 0x00, 0xD0, 0x01, 0x23, 0x01})},
        BuildCase{"SubmessageNeedsTheChannelEvenWithoutChannelWord", Form::Submessage, 0x08C0, 0x40, ThreeBytes,
                  false, 0x50, std::nullopt, ResultCode::Fail, {}},
        BuildCase{"SubmessageWithoutAddress", Form::Submessage, 0x08C0, 0x40, ThreeBytes, true, std::nullopt, 0x01,
                  ResultCode::Fail, {}}),
    [](const auto& testInfo) { return testInfo.param.name; });

class QelMessageUtilitiesTest : public ::testing::Test {
protected:
    // Must be declared before the utilities object, which is given its address: members are built
    // in this order and destroyed in reverse.
    FakeRemote singleUnit_{0x50, 0x01};
    QelMessageUtilities utilities_{&singleUnit_, &singleUnit_};
    std::shared_ptr<Testing::StubDataStream> stream_ = std::make_shared<Testing::StubDataStream>();
};

// In a header-only packet bytes 2 and 3 carry the two parameters, not a length, and destination
// 0x50 goes out without the top bit. The static builder is told the destination, while the sender
// gets it from the address provider; both must give the same six bytes.
TEST_F(QelMessageUtilitiesTest, HeaderOnlyHomeOnASingleUnitController) {
    ResultCode result = ResultCode::Fail;
    EXPECT_EQ(QelMessageUtilities::GetHeaderMessage(0x0443, std::byte{0x01}, std::byte{0x00}, std::byte{0x50},
                                                    std::byte{0x01}, result),
              Bytes({0x43, 0x04, 0x01, 0x00, 0x50, 0x01}));
    EXPECT_EQ(result, ResultCode::Success);

    EXPECT_EQ(utilities_.SendHeaderMessage(0x0443, std::byte{0x01}, std::byte{0x00}, std::byte{0x01}, stream_),
              ResultCode::Success);
    EXPECT_THAT(stream_->GetWrittenPackets(), ::testing::ElementsAre(Bytes({0x43, 0x04, 0x01, 0x00, 0x50, 0x01})));
}

TEST_F(QelMessageUtilitiesTest, HeaderOnlySendWithoutAnAddressWritesNothing) {
    // Has a channel but no address, so the failure can only come from the missing address.
    FakeRemote noAddress(std::nullopt, 0x01);
    EXPECT_EQ(QelMessageUtilities(&noAddress, &noAddress)
                  .SendHeaderMessage(0x0443, std::byte{1}, std::byte{0}, std::byte{1}, stream_),
              ResultCode::Fail);
    // Utilities constructed without providers must fail in the same way as a provider with no
    // answer.
    EXPECT_EQ(QelMessageUtilities().SendHeaderMessage(0x0443, std::byte{1}, std::byte{0}, std::byte{1}, stream_),
              ResultCode::Fail);
    EXPECT_EQ(stream_->GetWriteCount(), 0u);
}

// A stream that is down or recovering refuses the write with 15 or 16: every
// send form passes that on, so the caller sees the transport's failure. Only
// a missing stream is the library's own fault.
TEST_F(QelMessageUtilitiesTest, EverySendGivesTheStreamsOwnResultAndTenOnlyWithoutAStream) {
    struct Send {
        const char* name;
        // Takes the stream as an argument, so each send form can run against both the refusing
        // stub and a null pointer.
        std::function<ResultCode(const std::shared_ptr<Transport::DataStreams::IDataStream>&)> send;
    };
    const std::vector<Send> sends{
        {"header-only",
         [this](const auto& stream) {
             return utilities_.SendHeaderMessage(0x0005, std::byte{0}, std::byte{0}, std::byte{1}, stream);
         }},
        {"data",
         [this](const auto& stream) {
             return utilities_.SendExtendedMessage(0x0413, FourBytes.data(), 4, true, std::byte{1}, stream);
         }},
        {"sub-message",
         [this](const auto& stream) {
             return utilities_.SendExtendedSubmessage(0x08C0, 0x40, FourBytes.data(), 4, std::byte{1}, stream, true);
         }},
    };
    for (const Send& each : sends) {
        SCOPED_TRACE(each.name);
        // Two different refusals, so a sender that mapped every write failure to one fixed code
        // would be caught.
        for (const ResultCode refused : {ResultCode::TransportError, ResultCode::TransportClosed}) {
            stream_->SetWriteResult(refused);
            EXPECT_EQ(each.send(stream_), refused);
        }
        // Address and channel are both available here, which leaves the null stream as the only
        // cause.
        EXPECT_EQ(each.send(nullptr), ResultCode::InternalError);
    }
}

// A null pointer with a nonzero length is refused by builders and senders alike, before anything
// is written. One claimed byte is enough, as the sub-message call shows.
TEST_F(QelMessageUtilitiesTest, RefusesANullPayloadWithALengthAndWritesNothing) {
    ResultCode result = ResultCode::Success;
    EXPECT_TRUE(utilities_.GetExtendedMessage(0x0413, nullptr, 4, false, std::byte{1}, result).empty());
    EXPECT_EQ(result, ResultCode::InvalidArgument);
    EXPECT_TRUE(utilities_.GetExtendedSubmessage(0x08C0, 0x40, nullptr, 1, std::byte{1}, result, false).empty());
    EXPECT_EQ(result, ResultCode::InvalidArgument);
    EXPECT_EQ(utilities_.SendExtendedMessage(0x0413, nullptr, 4, true, std::byte{1}, stream_),
              ResultCode::InvalidArgument);
    EXPECT_EQ(utilities_.SendExtendedSubmessage(0x08C0, 0x40, nullptr, 4, std::byte{1}, stream_, true),
              ResultCode::InvalidArgument);
    EXPECT_EQ(stream_->GetWriteCount(), 0u);

    // No payload at all is fine.
    EXPECT_EQ(utilities_.GetExtendedMessage(0x0413, nullptr, 0, true, std::byte{1}, result).size(), 8u);
    EXPECT_EQ(result, ResultCode::Success);
}

// The 16-bit data length counts the id and channel words as well as the payload, so each word
// lowers the largest payload by two: 65535 with neither, 65533 with one, 65531 with both. A
// payload of 65534 plus one word makes 65536, which would wrap to 0 in the length field.
TEST_F(QelMessageUtilitiesTest, RefusesAPayloadThatOverflowsTheDataLength) {
    // As long as the largest length tried, so no case reads past the buffer.
    const std::vector<std::byte> payload(65535, std::byte{0x5A});
    struct Case {
        Form form;
        std::uint16_t length;
        bool withChannel;
        ResultCode expected;
    };
    const std::vector<Case> cases{
        {Form::Extended, 65535, false, ResultCode::Success},
        {Form::Extended, 65533, true, ResultCode::Success},
        {Form::Extended, 65534, true, ResultCode::InvalidArgument},
        {Form::Submessage, 65533, false, ResultCode::Success},
        {Form::Submessage, 65534, false, ResultCode::InvalidArgument},
        {Form::Submessage, 65531, true, ResultCode::Success},
        {Form::Submessage, 65532, true, ResultCode::InvalidArgument},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " channel " << c.withChannel);
        // A fresh stream for each case, so the write counts below do not add up across the loop.
        stream_ = std::make_shared<Testing::StubDataStream>();
        ResultCode result = ResultCode::Fail;
        std::vector<std::byte> packet;
        ResultCode sent = ResultCode::Fail;
        if (c.form == Form::Extended) {
            packet = utilities_.GetExtendedMessage(0x0413, payload.data(), c.length, c.withChannel, std::byte{1},
                                                   result);
            sent = utilities_.SendExtendedMessage(0x0413, payload.data(), c.length, c.withChannel, std::byte{1},
                                                  stream_);
        } else {
            packet = utilities_.GetExtendedSubmessage(0x08C0, 0x40, payload.data(), c.length, std::byte{1}, result,
                                                      c.withChannel);
            sent = utilities_.SendExtendedSubmessage(0x08C0, 0x40, payload.data(), c.length, std::byte{1}, stream_,
                                                     c.withChannel);
        }
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(sent, c.expected);
        if (c.expected == ResultCode::Success) {
            // An assertion that stops the test, because the next line reads the length from bytes
            // 2 and 3 and needs them to exist.
            ASSERT_GE(packet.size(), 6u);
            // Ties the declared length to the real size; a wrapped length would leave the two far
            // apart.
            EXPECT_EQ(packet.size(), 6u + ByteUtilities::ReadLittleEndianUInt16(2, packet));
            EXPECT_EQ(stream_->GetWriteCount(), 1u);
        } else {
            EXPECT_TRUE(packet.empty());
            EXPECT_EQ(stream_->GetWriteCount(), 0u);
        }
    }
}

// The key pairs the command id with a sub-message id, which is 0 for other commands and for
// packets too short to hold one.
TEST(QelMessageReadersTest, ProcessorKeyOfReceivedPackets) {
    struct Case {
        std::vector<std::byte> packet;
        std::uint16_t id;
        std::uint16_t subMessageId;
    };
    // The six-byte 0x08C1 packet has its sub-message id in byte 2, giving 0x40. Longer packets
    // have it as a little-endian word at bytes 6 and 7, so 40 01 reads as 0x0140; with seven bytes
    // that word is incomplete and the id is 0. Command 0x0491 has 40 01 at the same place but is
    // not a sub-message command, so its id stays 0. A lone C2 byte still gives 0x00C2, and an
    // empty packet gives 0 for both.
    const std::vector<Case> cases{
        {Bytes({0xC1, 0x08, 0x40, 0x01, 0x50, 0x01}), 0x08C1, 0x40},
        {Bytes({0xC2, 0x08, 0x40, 0x01, 0x50, 0x01, 0x99}), 0x08C2, 0},
        {Bytes({0xC2, 0x08, 0x02, 0x00, 0x81, 0x50, 0x40, 0x01}), 0x08C2, 0x0140},
        {Bytes({0xC0, 0x08, 0x04, 0x00, 0x81, 0x50, 0x40, 0x00, 0x01, 0x00}), 0x08C0, 0x40},
        {Bytes({0x44, 0x04, 0x40, 0x01, 0x01, 0x50}), 0x0444, 0},
        {Bytes({0x91, 0x04, 0x04, 0x00, 0x81, 0x50, 0x40, 0x01, 0x00, 0x00}), 0x0491, 0},
        {Bytes({0xC2}), 0x00C2, 0},
        {{}, 0, 0},
    };
    for (const auto& c : cases) {
        const Devices::QelProcessorKey key = QelMessageUtilities::GetQelProcessorKey(c.packet);
        EXPECT_EQ(key, Devices::QelProcessorKey(c.id, c.subMessageId)) << "packet of " << c.packet.size();
    }
}

// Where the channel sits depends on the kind of packet, and 0 is the answer when the packet ends
// too early to hold it.
TEST(QelMessageReadersTest, ChannelIdentOfReceivedPackets) {
    struct Case {
        std::vector<std::byte> packet;
        int expected;
    };
    // A six-byte packet has the channel in byte 2, except that 0x08C1 uses byte 2 for the
    // sub-message id and moves the channel to byte 3. With data, the channel is the word at byte
    // 6, or at byte 8 behind a sub-message id. The 0x08C2 rows with one, two and three data bytes
    // therefore all give 0, and only the fourth byte completes the channel word.
    const std::vector<Case> cases{
        {Bytes({0x44, 0x04, 0x02, 0x00, 0x01, 0x50}), 0x02},
        {Bytes({0x44, 0x04, 0x01, 0x00, 0x81, 0x50, 0x04}), 0},
        {Bytes({0x91, 0x04, 0x02, 0x00, 0x81, 0x50, 0x04, 0x00}), 0x04},
        {Bytes({0x91, 0x04, 0x06, 0x00, 0x81, 0x50, 0x08, 0x00, 0, 0, 0, 0}), 0x08},
        {Bytes({0xC1, 0x08, 0x40, 0x02, 0x50, 0x01}), 0x02},
        {Bytes({0xC2, 0x08, 0x01, 0x00, 0x81, 0x50, 0x40}), 0},
        {Bytes({0xC2, 0x08, 0x02, 0x00, 0x81, 0x50, 0x40, 0x00}), 0},
        {Bytes({0xC2, 0x08, 0x03, 0x00, 0x81, 0x50, 0x40, 0x00, 0x01}), 0},
        {Bytes({0xC2, 0x08, 0x04, 0x00, 0x81, 0x50, 0x40, 0x00, 0x04, 0x00}), 0x04},
        {Bytes({0x44, 0x04, 0x02}), 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::to_integer<int>(QelMessageUtilities::ExtractChannelIdent(c.packet)), c.expected)
            << "packet of " << c.packet.size();
    }
}

// The ids on either side, 0x08BF and 0x08C3, fix both edges of the range.
TEST(QelMessageReadersTest, OnlyTheThreeSubmessageIdsCarryASubmessageId) {
    EXPECT_FALSE(QelMessageUtilities::IsSubmessageCommandId(0x08BF));
    EXPECT_TRUE(QelMessageUtilities::IsSubmessageCommandId(0x08C0));
    EXPECT_TRUE(QelMessageUtilities::IsSubmessageCommandId(0x08C1));
    EXPECT_TRUE(QelMessageUtilities::IsSubmessageCommandId(0x08C2));
    EXPECT_FALSE(QelMessageUtilities::IsSubmessageCommandId(0x08C3));
}

TEST(QelMessageConversionsTest, BayAddressesAndNumbers) {
    // Bay numbers count from 1 here and are added to 0x20, so bay 12 gives 0x2C.
    EXPECT_EQ(QelMessageUtilities::CalculateBayAddress(1), std::byte{0x21});
    EXPECT_EQ(QelMessageUtilities::CalculateBayAddress(12), std::byte{0x2C});

    // 99 lies outside the valid results 0 to 11, so it reveals whether a refused address changed
    // the output.
    ZORV_RackBayNumber bay = 99;
    // This direction counts from 0, so it is not the exact inverse of the call above: bay 1
    // becomes 0x21, and 0x21 comes back as 0.
    EXPECT_TRUE(QelMessageUtilities::CalculateRackBayNumber(std::byte{0x21}, bay));
    EXPECT_EQ(bay, 0);
    EXPECT_TRUE(QelMessageUtilities::CalculateRackBayNumber(std::byte{0x2C}, bay));
    EXPECT_EQ(bay, 11);
    // Reset because the calls above stored 11; the two refused addresses lie just below and just
    // above the twelve bays.
    bay = 99;
    EXPECT_FALSE(QelMessageUtilities::CalculateRackBayNumber(std::byte{0x20}, bay));
    EXPECT_FALSE(QelMessageUtilities::CalculateRackBayNumber(std::byte{0x2D}, bay));
    EXPECT_EQ(bay, 99);
}

TEST(QelMessageConversionsTest, LogicalChannelNumbers) {
    struct Case {
        std::optional<int> value;
        std::optional<int> expected;
    };
    // The number comes from the address: 0x21 to 0x23 map to 1 to 3, and 0x24 is already refused.
    for (const auto& c : std::vector<Case>{{0x21, 1}, {0x22, 2}, {0x23, 3}, {0x24, {}}, {0x50, {}}, {{}, {}}}) {
        // Only the address is set, so a lookup that used the channel instead would find nothing.
        FakeRemote remote(c.value, std::nullopt);
        // A marker that no mapping yields, so a refused lookup can be seen to leave the output
        // alone.
        std::byte channel{0x77};
        EXPECT_EQ(QelMessageUtilities(&remote, &remote).GetBenchtopLogicalChannelNumber(channel),
                  c.expected.has_value());
        EXPECT_EQ(std::to_integer<int>(channel), c.expected.value_or(0x77));
    }
    // Here the channel ident is a single set bit and the result is its position counted from 1, so
    // 0x04 gives 3. Two bits at once (0x03) and a fifth bit (0x10) are refused.
    for (const auto& c :
         std::vector<Case>{{0x01, 1}, {0x02, 2}, {0x04, 3}, {0x08, 4}, {0x03, {}}, {0x10, {}}, {{}, {}}}) {
        FakeRemote remote(std::nullopt, c.value);
        std::byte channel{0x77};
        EXPECT_EQ(QelMessageUtilities(&remote, &remote).GetChannelIdentAddressedLogicalChannelNumber(channel),
                  c.expected.has_value());
        EXPECT_EQ(std::to_integer<int>(channel), c.expected.value_or(0x77));
    }
    std::byte channel{};
    // With no providers at all, both lookups report false, as they do for a provider without an
    // answer.
    EXPECT_FALSE(QelMessageUtilities().GetBenchtopLogicalChannelNumber(channel));
    EXPECT_FALSE(QelMessageUtilities().GetChannelIdentAddressedLogicalChannelNumber(channel));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Utilities
