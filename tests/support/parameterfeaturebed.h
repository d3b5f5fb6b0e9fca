#pragma once

#include <memory>
#include <utility>

#include "support/featurebed.h"

namespace Corvelin::MotionControl::Testing {

// A FeatureBed whose feature is built from the given arguments followed by a
// standard command of its own, at 0x50 with channel 1.
template <typename F>
class ParameterFeatureBed : public FeatureBed<F> {
public:
    template <typename... Args>
    explicit ParameterFeatureBed(Args&&... args)
        : FeatureBed<F>([&](std::shared_ptr<Protocol::Qel::StandardQelCommand> command) {
              return std::make_shared<F>(std::forward<Args>(args)..., std::move(command));
          }) {}
};

}  // namespace Corvelin::MotionControl::Testing
