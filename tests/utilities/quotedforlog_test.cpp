#include "utilities/quotedforlog.h"

#include <gtest/gtest.h>

#include <string>

namespace Corvelin::MotionControl::Utilities {
namespace {

using namespace std::string_literals;

struct QuotedForLogCase {
    std::string text;
    std::string quoted;
};

class QuotedForLogTest : public ::testing::TestWithParam<QuotedForLogCase> {};

TEST_P(QuotedForLogTest, QuotesEscapesAndCutsOneWay) {
    EXPECT_EQ(QuotedForLog(GetParam().text), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, QuotedForLogTest,
    ::testing::Values(QuotedForLogCase{"", "\"\""}, QuotedForLogCase{"/dev/ttyS0", "\"/dev/ttyS0\""},
                      // A quote cannot end the quotes early, a backslash cannot
                      // pass for an escape, a line break cannot start a line.
                      QuotedForLogCase{"a\" was accepted. \"b", "\"a\\\" was accepted. \\\"b\""},
                      QuotedForLogCase{"C:\\x", "\"C:\\\\x\""}, QuotedForLogCase{"a\nb\r\t", "\"a\\x0ab\\x0d\\x09\""},
                      QuotedForLogCase{"nul\0\x7f"s, "\"nul\\x00\\x7f\""},
                      // Bytes of 0x80 and above, UTF-8 or not, as their values.
                      QuotedForLogCase{"\xc2\xb5m \xb0", "\"\\xc2\\xb5m \\xb0\""},
                      // 128 bytes are shown whole; more are cut there.
                      QuotedForLogCase{std::string(128, 'x'), "\"" + std::string(128, 'x') + "\""},
                      QuotedForLogCase{std::string(129, 'x'), "\"" + std::string(128, 'x') + "\"..."},
                      QuotedForLogCase{std::string(1 << 20, '\xff'), "\"" + [] {
                                           std::string shown;
                                           for (int i = 0; i < 128; ++i) {
                                               shown += "\\xff";
                                           }
                                           return shown;
                                       }() + "\"..."}));

}  // namespace
}  // namespace Corvelin::MotionControl::Utilities
