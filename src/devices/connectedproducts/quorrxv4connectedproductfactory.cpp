/*
 * Builds the product list from the same benchtop stepper catalogue as the older channels; only the
 * choice to keep the stage ids differs, so shared stage data needs editing just once.
 */
#include "devices/connectedproducts/quorrxv4connectedproductfactory.h"

#include "devices/connectedproducts/benchtopsteppercatalogue.h"
#include "devices/connectedproducts/catalogueentry.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

QuorrXv4ConnectedProductFactory::QuorrXv4ConnectedProductFactory(const Utilities::IStringUtilities& strings)
    : strings_(strings) {}

std::vector<ConnectedProduct> QuorrXv4ConnectedProductFactory::GetQuorranSupportedProducts() const {
    return MakeConnectedProducts(GetBenchtopStepperCatalogue(), strings_, StageIds::Keep);
}

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
