#pragma once

#include <vector>

#include "devices/connectedproducts/connectedproduct.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

// The actuators and rotation stages of the compact inertial piezo motor
// controller. They move in steps, not calibrated units, so their records have
// unit type 7 (encoder counts) and no scale factors.
class OttreAConnectedProductFactory {
public:
    // Borrows `strings`, which must outlive the factory.
    explicit OttreAConnectedProductFactory(const Utilities::IStringUtilities& strings);

    // The 8 products in search order; a new list on every call, from any
    // thread. Throws only std::bad_alloc.
    std::vector<ConnectedProduct> GetOttrelSupportedProducts() const;

private:
    const Utilities::IStringUtilities& strings_;
};

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
