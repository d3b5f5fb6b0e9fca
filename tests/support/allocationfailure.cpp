#include "support/allocationfailure.h"

#include <cstddef>
#include <cstdlib>
#include <new>

// The test binary's global allocation functions: malloc and free, with a
// per-thread switch that makes allocation fail. Every plain and array form
// is replaced together, so allocation and release always pair up.
namespace {

thread_local bool failing = false;

void* Allocate(std::size_t size) {
    if (failing) {
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept {
    return failing ? nullptr : std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace Corvelin::MotionControl::Testing {

AllocationFailure::AllocationFailure() { failing = true; }

AllocationFailure::~AllocationFailure() { failing = false; }

}  // namespace Corvelin::MotionControl::Testing
