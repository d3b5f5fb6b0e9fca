#pragma once

namespace Corvelin::MotionControl::Testing {

// While an instance lives, every operator new on the constructing thread
// throws std::bad_alloc (the nothrow forms give null), so a test can drive
// the paths that turn an allocation failure into a result code. Other
// threads allocate as usual. Keep the scope to the one call under test:
// test assertions allocate too.
class AllocationFailure {
public:
    AllocationFailure();
    ~AllocationFailure();

    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;
};

}  // namespace Corvelin::MotionControl::Testing
