#pragma once

#include <cstddef>

#include "protocol/qelprocessorkey.h"

namespace Corvelin::MotionControl::Devices {

// Hash functor of a module's dispatch table.
class QelProcessorKeyHasher {
public:
    virtual ~QelProcessorKeyHasher() = default;

    std::size_t operator()(const QelProcessorKey& key) const { return key.GetHashValue(); }
};

}  // namespace Corvelin::MotionControl::Devices
