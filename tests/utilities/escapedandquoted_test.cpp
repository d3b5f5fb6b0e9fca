#include "utilities/escapedandquoted.h"

#include <gtest/gtest.h>

#include <string>

namespace Corvelin::MotionControl::Utilities {
namespace {

using namespace std::string_literals;

struct EscapedAndQuotedCase {
    std::string text;
    std::string quoted;
};

class EscapedAndQuotedTest : public ::testing::TestWithParam<EscapedAndQuotedCase> {};

TEST_P(EscapedAndQuotedTest, QuotesEscapesAndCutsOneWay) {
    EXPECT_EQ(EscapedAndQuoted(GetParam().text), GetParam().quoted);
}

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EscapedAndQuotedTest,
    ::testing::Values(
        EscapedAndQuotedCase{"", "\"\""}, EscapedAndQuotedCase{"/dev/ttyS0", "\"/dev/ttyS0\""},
        // A quote cannot end the quotes early, a backslash cannot pass for an
        // escape, a line break cannot start a line.
        EscapedAndQuotedCase{"a\" was accepted. \"b", "\"a\\\" was accepted. \\\"b\""},
        EscapedAndQuotedCase{"C:\\x", "\"C:\\\\x\""}, EscapedAndQuotedCase{"a\nb\r\t", "\"a\\x0ab\\x0d\\x09\""},
        EscapedAndQuotedCase{"nul\0\x7f"s, "\"nul\\x00\\x7f\""},
        // Well-formed UTF-8 characters of two, three and four bytes as they
        // are; a byte that begins or continues no character as its value.
        EscapedAndQuotedCase{"Gr\xc3\xb6\xc3\x9f" "e \xe6\xb8\xa9\xe5\xba\xa6 \xf0\x9f\x99\x82",
                         "\"Gr\xc3\xb6\xc3\x9f" "e \xe6\xb8\xa9\xe5\xba\xa6 \xf0\x9f\x99\x82\""},
        EscapedAndQuotedCase{"20\xb0" "C \xff", "\"20\\xb0C \\xff\""},
        // Overlong forms, a surrogate, a value past U+10FFFF and a sequence
        // cut short are no characters: every byte of them escaped.
        EscapedAndQuotedCase{"\xc0\xaf \xe0\x80\xaf", "\"\\xc0\\xaf \\xe0\\x80\\xaf\""},
        EscapedAndQuotedCase{"\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},
        EscapedAndQuotedCase{"\xf4\x90\x80\x80", "\"\\xf4\\x90\\x80\\x80\""},
        EscapedAndQuotedCase{"\xe6\xb8 x \xe6\xb8", "\"\\xe6\\xb8 x \\xe6\\xb8\""},
        // 128 bytes are shown whole; more are cut there, or before the
        // character the cut would halve.
        EscapedAndQuotedCase{std::string(128, 'x'), "\"" + std::string(128, 'x') + "\""},
        EscapedAndQuotedCase{std::string(129, 'x'), "\"" + std::string(128, 'x') + "\"..."},
        EscapedAndQuotedCase{std::string(126, 'x') + "\xc3\xb6y", "\"" + std::string(126, 'x') + "\xc3\xb6\"..."},
        EscapedAndQuotedCase{std::string(127, 'x') + "\xc3\xb6", "\"" + std::string(127, 'x') + "\"..."},
        EscapedAndQuotedCase{std::string(125, 'x') + "\xf0\x9f\x99\x82", "\"" + std::string(125, 'x') + "\"..."},
        // Bytes that form no character are cut where the limit falls.
        EscapedAndQuotedCase{std::string(127, 'x') + "\xe6\xb8\xe6", "\"" + std::string(127, 'x') + "\\xe6\"..."},
        EscapedAndQuotedCase{std::string(1 << 20, '\xff'), "\"" + Repeated("\\xff", 128) + "\"..."}));

}  // namespace
}  // namespace Corvelin::MotionControl::Utilities
