#pragma once

#include <memory>
#include <vector>

#include "devices/iqelsubchannel.h"

namespace Corvelin::MotionControl::Devices {

// Published by a product with axes of its own.
class IGetSubchannelObjects {
public:
    virtual ~IGetSubchannelObjects() = default;

    // The product's axes, in axis order.
    virtual std::vector<std::shared_ptr<IQelSubchannel>> GetSubchannelObjects() = 0;
};

}  // namespace Corvelin::MotionControl::Devices
