#pragma once

#include <cstdint>
#include <cstring>

#include "api/zorv_qv_native_base.h"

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

}  // namespace Corvelin::MotionControl::Testing
