#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "zorv_qv_native.h"

namespace Corvelin::MotionControl::Testing {

// A device's writable settings as text in `format`, through the C interface:
// the length asked first, then the text. A refused call fails the running
// test and gives what was copied.
inline std::string ExportSettingsText(std::uint32_t device, ZORV_SettingStringFormat format) {
    std::uint32_t length = 0;
    EXPECT_EQ(ZORV_GetSettingsAsString(device, nullptr, 0, &length, format, 0), ZORV_ResultCode_Success);
    std::string text(length + 1, '\0');
    EXPECT_EQ(ZORV_GetSettingsAsString(device, text.data(), length + 1, &length, format, 0), ZORV_ResultCode_Success);
    text.resize(length);
    return text;
}

}  // namespace Corvelin::MotionControl::Testing
