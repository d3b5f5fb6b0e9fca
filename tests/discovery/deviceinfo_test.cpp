/*
 * Checks how DeviceInfo lays its values out in the ZORV_DeviceInfo record, and that
 * AvailableDevice hands out one DeviceInfo built from its arguments. The layout tests read the
 * record as raw bytes at fixed offsets, so a moved field or added padding fails them even if the
 * member names stay the same.
 */
#include "discovery/deviceinfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "discovery/availabledevice.h"

namespace Corvelin::MotionControl::Discovery {
namespace {

// Stops at the field's size, so a text without a terminator is not read past its field.
std::string Field(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

TEST(DeviceInfo, FillsEveryFieldAtItsOffsetAndCutsTextsToFieldSizeMinusOne) {
    const std::string longDescription(300, 'd');
    const DeviceInfo info(ZORV_DeviceFamily{3}, ZORV_DeviceType{0x01020304}, longDescription, "ABCDEFGH", "104000888",
                          std::string("103000777"), "/dev/ttyUSB0");
    const ZORV_DeviceInfo record = info.GetDeviceInfo();
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);

    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[1], 0x04);  // little-endian type
    // The type fills bytes 1 to 4 directly after the one-byte family, with no padding: 0x01020304
    // puts 0x04 first and 0x01 last.
    EXPECT_EQ(bytes[4], 0x01);
    EXPECT_EQ(Field(reinterpret_cast<const char*>(bytes + 5), 8), "ABCDEFG");  // 8 characters keep 7
    EXPECT_EQ(bytes[12], 0);
    EXPECT_EQ(Field(reinterpret_cast<const char*>(bytes + 13), 64), "104000888");
    EXPECT_EQ(Field(reinterpret_cast<const char*>(bytes + 77), 128), "/dev/ttyUSB0");
    EXPECT_EQ(Field(reinterpret_cast<const char*>(bytes + 205), 64), "103000777");
    // The field runs from byte 269 to 524, so 300 characters are cut to 255 and the last byte
    // stays zero.
    EXPECT_EQ(Field(reinterpret_cast<const char*>(bytes + 269), 256), std::string(255, 'd'));
    EXPECT_EQ(bytes[524], 0);
}

TEST(DeviceInfo, NoParentLeavesItsFieldAllZeroAndUnusedBytesZero) {
    const DeviceInfo info(ZORV_DeviceFamily{0}, ZORV_DeviceType{16}, "Rack", "R1", "103000777", std::nullopt,
                          "/dev/ttyUSB0");
    const ZORV_DeviceInfo record = info.GetDeviceInfo();
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (std::size_t i = 205; i < 269; ++i) {
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    }
    // The nine digits fill bytes 13 to 21; everything from 22 up to the next field at 77 must be
    // zero, not just the terminator.
    for (std::size_t i = 13 + 9; i < 77; ++i) {
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    }
}

TEST(AvailableDevice, SharesOneDeviceInfoMadeFromItsArguments) {
    ZORV_HardwareInfo hardware;
    // A nonzero pattern in every byte lets the memcmp below notice any part that was not copied.
    std::memset(&hardware, 0x5A, sizeof(hardware));
    const AvailableDevice device(ZORV_DeviceFamily{0}, ZORV_DeviceType{16}, "TST101", std::byte{0x21}, true,
                                 "104000888", "/dev/ttyUSB0", std::string("103000777"), hardware, "Bay");

    EXPECT_EQ(device.GetDeviceAddress(), std::byte{0x21});
    EXPECT_TRUE(device.IsSimulated());
    EXPECT_EQ(std::memcmp(&device.GetHardwareInfo(), &hardware, sizeof(hardware)), 0);
    // Compares the two returned handles, not their contents: a DeviceInfo made anew on each call
    // would fail.
    EXPECT_EQ(device.GetDeviceInfo(), device.GetDeviceInfo());
    EXPECT_EQ(device.GetDeviceInfo()->GetDeviceString(), "104000888");
    EXPECT_EQ(device.GetDeviceInfo()->GetParentDeviceString(), std::optional<std::string>("103000777"));
    EXPECT_EQ(Field(device.GetDeviceInfo()->GetDeviceInfo().description, 256), "Bay");
}

}  // namespace
}  // namespace Corvelin::MotionControl::Discovery
