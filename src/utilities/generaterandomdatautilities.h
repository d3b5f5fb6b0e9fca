#pragma once

#include <mutex>
#include <random>

namespace Corvelin::MotionControl::Utilities {

// A pseudo-random source for simulated signals: a 32-bit Mersenne Twister
// seeded once with the calendar time in whole seconds. Not for anything that
// needs unpredictability. Calls from several threads are serialised.
class GenerateRandomDataUtilities {
public:
    GenerateRandomDataUtilities();
    virtual ~GenerateRandomDataUtilities() = default;

    // Uniform over [a, b], both included; the bounds may come in either order.
    int GetRandomInt(int a, int b);
    // Uniform over [lower, upper), the bounds taken in either order; equal
    // bounds give that bound. Bounds that are not finite, or whose span is
    // not finite, give the lower one.
    double GetRandomDouble(double a, double b);
    // True or false with equal chance.
    bool GetRandomBool();

private:
    std::recursive_mutex mutex_;
    std::mt19937 engine_;
};

}  // namespace Corvelin::MotionControl::Utilities
