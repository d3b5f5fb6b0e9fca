/*
 * Checks the display text of numeric result codes, named and unnamed, and which characters the
 * console stream puts on standard output.
 */
#include "utilities/resultcode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "logging/outconsolestream.h"

namespace Corvelin::MotionControl {
namespace {

TEST(ResultCodeTest, EveryCodeHasItsName) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "Success"},           {1, "FunctionNotSupported"},   {4, "Timeout"},
        {9, "AllocationError"},   {12, "InvalidArgument"},       {19, "NotInitialized"},
        {22, "DataNotLoaded"},    {25, "ConnectedProductNotSet"}, {26, "CalibrationFileNotPresent"},
        {27, "<Unknown(27)>"},    {0xFFFFFFFFu, "<Unknown(4294967295)>"},
    };
    // The cast lets unnamed numbers reach the fallback text, which prints them unsigned:
    // 0xFFFFFFFF becomes 4294967295.
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(GetResultCodeDisplayText(static_cast<ResultCode>(value)), text) << value;
    }
}

TEST(OutConsoleStreamTest, WritesUpToTheFirstNulWithoutSeparators) {
    testing::internal::CaptureStdout();
    Console::OutConsoleStream console;
    console.Write("a");
    console.Write("");
    // Length 3 keeps the NUL and the c in the string, so output must stop after b.
    console.Write(std::string("b\0c", 3));
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ab");
}

}  // namespace
}  // namespace Corvelin::MotionControl
