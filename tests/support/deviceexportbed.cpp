/*
 * Runs device exports against a scripted device and compares what each one wrote, returned and
 * logged with a table row. The constructor builds the device, binds it to the wire and puts it in
 * the finder before attaching the global API to that finder. Check then drains old requests with
 * Take, makes the call and takes the new ones, with seen_ marking how far the controller's list
 * has been read.
 */
#include "support/deviceexportbed.h"

#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

#include "api/nativeapi.h"
#include "support/hexbytes.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Testing {

namespace {

std::shared_ptr<ZORV_DeviceInfo> DeviceInfo() {
    auto info = std::make_shared<ZORV_DeviceInfo>();
    // Clears the whole record, so fields not set below are zero.
    std::memset(info.get(), 0, sizeof(ZORV_DeviceInfo));
    info->deviceType = 8;
    std::strcpy(info->device, DeviceExportBed::Serial);
    return info;
}

std::shared_ptr<ZORV_HardwareInfo> HardwareInfo() {
    auto info = std::make_shared<ZORV_HardwareInfo>();
    std::memset(info.get(), 0, sizeof(ZORV_HardwareInfo));
    // The parts are stored lowest first: 10, 2, 2 is version 2.2.10.
    info->firmwareVersion = ZORV_FirmwareVersion{10, 2, 2, 0};
    return info;
}

TestMotorDeviceOptions Options(const std::shared_ptr<LogCapture>& log) {
    TestMotorDeviceOptions options;
    options.deviceInfo = DeviceInfo();
    options.hardwareInfo = HardwareInfo();
    options.calibrationBaseName = DeviceExportBed::Serial;
    options.logger = log;
    return options;
}

// Blank-separated byte texts, "??" matching any byte.
bool Matches(const std::string& pattern, const std::string& bytes) {
    std::istringstream expected(pattern);
    std::istringstream actual(bytes);
    std::string want;
    std::string got;
    while (expected >> want) {
        if (!(actual >> got) || (want != "??" && want != got)) {
            return false;
        }
    }
    return !(actual >> got);
}

}  // namespace

DeviceExportBed::DeviceExportBed()
    : device(std::make_shared<TestMotorDevice>(Options(wire.log))),
      channel(std::make_shared<TestSubchannel>(std::make_shared<ActivityJournal>(), "axis")) {
    // The device's options above already use wire.log, so wire must stay declared before device in
    // the class.
    wire.Initialize(*device);
    device->SetUniqueId(Serial);
    finder.Add(Handle, device);
    finder.Add(ChannelHandle, channel);
    SystemInterfaces interfaces;
    interfaces.addTextToLog = &calls;
    interfaces.getCreatedModule = &finder;
    g_nativeApi.Attach(interfaces, std::make_unique<Utilities::StringUtilities>());
}

// Runs before the members are destroyed, while finder and calls, whose addresses Attach was given,
// still exist.
DeviceExportBed::~DeviceExportBed() { g_nativeApi.Delete(); }

std::vector<std::string> DeviceExportBed::Take() {
    const std::vector<Bytes> requests = wire.controller.Requests();
    std::vector<std::string> texts;
    // With seen_ at 3 and five requests recorded, this returns the fourth and fifth, and seen_
    // becomes 5.
    for (std::size_t i = seen_; i < requests.size(); ++i) {
        texts.push_back(ToHex(requests[i]));
    }
    seen_ = requests.size();
    return texts;
}

std::string DeviceExportBed::LastLine() const {
    const auto texts = calls.Texts();
    return texts.empty() ? std::string() : texts.back();
}

void DeviceExportBed::Check(const ExportRow& row) {
    // Drops requests from before the call, so they are not charged to this row.
    Take();
    EXPECT_EQ(row.call(Handle), row.result) << row.what;
    const std::vector<std::string> written = Take();
    // Equal sizes are required first, which keeps the index into row.written in range.
    bool same = written.size() == row.written.size();
    for (std::size_t i = 0; same && i < written.size(); ++i) {
        same = Matches(row.written[i], written[i]);
    }
    EXPECT_TRUE(same) << row.what << ": wrote " << ::testing::PrintToString(written) << ", expected "
                      << ::testing::PrintToString(row.written);
    EXPECT_EQ(LastLine(), row.line) << row.what;
}

std::string DeviceExportBed::Pointer(const void* pointer) {
    std::string text;
    NativeApi::GetDisplayText_Pointer(pointer, text);
    return text;
}

std::string DeviceExportBed::Line(const std::string& call) { return std::string("[") + Serial + "] " + call; }

// Each byte brings its own leading blank, so the result can be appended straight to a byte text; a
// count of 0 or less gives an empty string.
std::string DeviceExportBed::Zeros(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += " 00";
    }
    return text;
}

}  // namespace Corvelin::MotionControl::Testing
