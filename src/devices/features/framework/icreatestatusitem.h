#pragma once

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Features {

// Called while the device's features are built, before any packet arrives.
class ICreateStatusItem {
public:
    virtual ~ICreateStatusItem() = default;

    // Appends an item. Neither the id's novelty nor the value's fit to the
    // type is checked; a later item with the same id takes over the id.
    virtual void CreateStatusItem(ZORV_StatusItemId id, ZORV_ValueType type, ZORV_Value initial) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
