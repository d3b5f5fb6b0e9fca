#pragma once

#include <vector>

#include "devices/connectedproducts/connectedproduct.h"
#include "devices/connectedproducts/igetquorrxsupportedproducts.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

// The stage catalogue of benchtop stepper channels below hardware version 4.
// These controllers are told no stage id, so its products carry none.
class QuorrXConnectedProductFactory : public IGetQuorrXSupportedProducts {
public:
    // Borrows `strings`, which must outlive the factory.
    explicit QuorrXConnectedProductFactory(const Utilities::IStringUtilities& strings);

    std::vector<ConnectedProduct> GetQuorranSupportedProducts() const override;

private:
    const Utilities::IStringUtilities& strings_;
};

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
