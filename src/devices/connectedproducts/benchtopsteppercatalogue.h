#pragma once

#include <span>

#include "devices/connectedproducts/catalogueentry.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

// The 38 stages a benchtop stepper channel can drive, in the order they are
// searched and listed, each with its default settings. Both controller
// generations share the table; only the fourth tells the controller the stage
// id, which 35 of the rows carry. The table is constant and lives as long as
// the process.
std::span<const CatalogueEntry> GetBenchtopStepperCatalogue();

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
