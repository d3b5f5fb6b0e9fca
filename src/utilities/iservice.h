#pragma once

namespace Corvelin::MotionControl {

// A service that is started once its collaborators are in place.
class IService {
public:
    virtual ~IService() = default;
    virtual void Start() = 0;
};

}  // namespace Corvelin::MotionControl
