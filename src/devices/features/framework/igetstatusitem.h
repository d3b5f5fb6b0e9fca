#pragma once

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Any thread; never blocks beyond the item store's lock.
class IGetStatusItem {
public:
    virtual ~IGetStatusItem() = default;

    // Copies the item with this id; 12 when there is none, and `item` is
    // left untouched.
    virtual ResultCode GetStatusItem(ZORV_StatusItemId id, ZORV_StatusItem& item) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
