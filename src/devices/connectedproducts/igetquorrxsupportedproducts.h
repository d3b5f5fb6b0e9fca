#pragma once

#include <vector>

#include "devices/connectedproducts/connectedproduct.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

// One generation's catalogue of the stages a benchtop stepper channel can
// drive. Any thread may call; every call builds a new list that belongs to
// the caller. Nothing fails; only allocation failure throws (std::bad_alloc).
class IGetQuorrXSupportedProducts {
public:
    virtual ~IGetQuorrXSupportedProducts() = default;

    // The 38 products in search order, each with its default settings.
    virtual std::vector<ConnectedProduct> GetQuorranSupportedProducts() const = 0;
};

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
