#pragma once

#include <atomic>

#include "devices/features/stage/iisconnectedproductset.h"

namespace Corvelin::MotionControl::Testing {

// A stage query whose answer a test sets.
class FakeConnectedProduct : public Devices::Features::IIsConnectedProductSet {
public:
    explicit FakeConnectedProduct(bool set = true) : set_(set) {}

    bool IsConnectedProductSet() override { return set_; }
    void Set(bool set) { set_ = set; }

private:
    std::atomic<bool> set_;
};

}  // namespace Corvelin::MotionControl::Testing
