#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Testing {

// ZORV_Value builders: the value in its member, every other byte zero.
inline ZORV_Value Integer(std::int64_t integer) {
    ZORV_Value value;
    std::memset(&value, 0, sizeof(value));
    value.integerValue = integer;
    return value;
}

inline ZORV_Value Float(float number) {
    ZORV_Value value;
    std::memset(&value, 0, sizeof(value));
    value.floatValue = number;
    return value;
}

inline ZORV_Value Boolean(bool flag) {
    ZORV_Value value;
    std::memset(&value, 0, sizeof(value));
    value.booleanValue = flag ? 1 : 0;
    return value;
}

// At most 24 bytes of `text`: a 24-byte text has no terminator.
inline ZORV_Value Text(const std::string& text) {
    ZORV_Value value;
    std::memset(&value, 0, sizeof(value));
    std::memcpy(value.stringValue, text.data(), std::min(text.size(), sizeof(value.stringValue)));
    return value;
}

}  // namespace Corvelin::MotionControl::Testing
