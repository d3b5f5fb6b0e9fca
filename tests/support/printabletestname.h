#pragma once

#include <string>
#include <string_view>

namespace Corvelin::MotionControl::Testing {

// Test names for parameterised cases over raw text: letters, digits and a
// few harmless marks as they are, every other byte as \xHH, so that no name
// trips up the test runner's lists. "(empty)" for no bytes.
std::string PrintableTestName(std::string_view bytes);

}  // namespace Corvelin::MotionControl::Testing
