#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Corvelin::MotionControl::Simulation {

// The product variant of a simulated rack or universal controller: one
// object, made by the product's creator and shared by the main unit and
// every channel it builds, so that all of them answer for the same product.
// Its answers are the product's constants and do not depend on the variant
// type, which is only carried. Immutable; any thread.
class SimulatedRackVariant {
public:
    SimulatedRackVariant(std::string partNumber, std::uint16_t logicalChannels, std::string childPartNumber,
                         std::uint16_t variantType)
        : partNumber_(std::move(partNumber)),
          childPartNumber_(std::move(childPartNumber)),
          logicalChannels_(logicalChannels),
          variantType_(variantType) {}

    const std::string& GetPartNumber() const { return partNumber_; }
    // The channels the main unit carries, as the product's description must
    // list them.
    std::uint16_t GetNoOfLogicalChannels() const { return logicalChannels_; }
    // The model a channel reports.
    const std::string& GetChildPartNumber() const { return childPartNumber_; }
    std::uint16_t GetVariantType() const { return variantType_; }

private:
    const std::string partNumber_;
    const std::string childPartNumber_;
    const std::uint16_t logicalChannels_;
    const std::uint16_t variantType_;
};

}  // namespace Corvelin::MotionControl::Simulation
