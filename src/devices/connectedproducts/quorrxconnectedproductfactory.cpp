/*
 * Builds the product list from the shared benchtop stepper catalogue with the stage ids left out,
 * so an edit to that catalogue also changes the list for hardware version 4.
 */
#include "devices/connectedproducts/quorrxconnectedproductfactory.h"

#include "devices/connectedproducts/benchtopsteppercatalogue.h"
#include "devices/connectedproducts/catalogueentry.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

QuorrXConnectedProductFactory::QuorrXConnectedProductFactory(const Utilities::IStringUtilities& strings)
    : strings_(strings) {}

std::vector<ConnectedProduct> QuorrXConnectedProductFactory::GetQuorranSupportedProducts() const {
    return MakeConnectedProducts(GetBenchtopStepperCatalogue(), strings_, StageIds::Omit);
}

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
