#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Testing {

// ZORV_Value of each setting type, every other byte zero.
inline ZORV_Value IntegerValue(std::int64_t integer) {
    ZORV_Value value{};
    value.integerValue = integer;
    return value;
}
inline ZORV_Value BooleanValue(bool state) {
    ZORV_Value value{};
    value.booleanValue = state ? 1 : 0;
    return value;
}
inline ZORV_Value FloatValue(float number) {
    ZORV_Value value{};
    value.floatValue = number;
    return value;
}
// At most 24 bytes of `text`: a 24-byte text has no terminator.
inline ZORV_Value TextValue(const std::string& text) {
    ZORV_Value value{};
    std::memcpy(value.stringValue, text.data(), std::min(text.size(), sizeof(value.stringValue)));
    return value;
}

}  // namespace Corvelin::MotionControl::Testing
