#pragma once

#include "utilities/iservice.h"

namespace Corvelin::MotionControl {

// A service that can also be stopped, and started again afterwards.
class IStoppableService : public IService {
public:
    virtual void Stop() = 0;
};

}  // namespace Corvelin::MotionControl
