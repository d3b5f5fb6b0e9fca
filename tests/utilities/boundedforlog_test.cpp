#include "utilities/boundedforlog.h"

#include <gtest/gtest.h>

#include <string>

namespace Corvelin::MotionControl::Utilities {
namespace {

using namespace std::string_literals;

struct BoundedForLogCase {
    const char* label;
    std::string text;
    std::string shown;
};

class BoundedForLogTest : public ::testing::TestWithParam<BoundedForLogCase> {};

TEST_P(BoundedForLogTest, ShowsTheTextAsGivenUpToTheBound) {
    EXPECT_EQ(BoundedForLog(GetParam().text), GetParam().shown) << GetParam().label;
}

const std::string A2045(2045, 'a');
const std::string A2047(2047, 'a');
const std::string A2048(2048, 'a');

INSTANTIATE_TEST_SUITE_P(
    Texts, BoundedForLogTest,
    ::testing::Values(
        BoundedForLogCase{"empty", "", ""},
        // Nothing is escaped: quotes, backslashes, control bytes and bytes
        // that are no UTF-8 stay as they are.
        BoundedForLogCase{"as given", "say \"hi\" \\ \n\x01\xb0 Gr\xc3\xb6\xc3\x9f" "e"s,
                          "say \"hi\" \\ \n\x01\xb0 Gr\xc3\xb6\xc3\x9f" "e"s},
        BoundedForLogCase{"under", A2047, A2047},
        BoundedForLogCase{"at", A2048, A2048},
        BoundedForLogCase{"over", A2048 + "b", A2048 + "..."},
        BoundedForLogCase{"1 MiB", std::string(std::size_t{1} << 20, 'm'), std::string(2048, 'm') + "..."},
        // A character the cut would halve is left out whole.
        BoundedForLogCase{"two bytes over 2048", A2047 + "\xc3\xb6", A2047 + "..."},
        BoundedForLogCase{"three bytes over 2048", A2047 + "\xe6\xb8\xa9", A2047 + "..."},
        BoundedForLogCase{"four bytes over 2048", A2045 + "\xf0\x9f\x99\x82", A2045 + "..."},
        BoundedForLogCase{"three bytes ending at 2048", A2045 + "\xe6\xb8\xa9z", A2045 + "\xe6\xb8\xa9..."},
        // Bytes that form no character are cut where the bound falls.
        BoundedForLogCase{"no character over 2048", A2047 + "\xe6\xb8", A2047 + "\xe6..."}));

}  // namespace
}  // namespace Corvelin::MotionControl::Utilities
