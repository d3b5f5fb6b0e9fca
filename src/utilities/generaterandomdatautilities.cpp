/*
 * Draws numbers from one shared engine. Each draw advances the engine's state, so every method
 * holds the mutex while it draws.
 */
#include "utilities/generaterandomdatautilities.h"

#include <cmath>
#include <ctime>
#include <utility>

namespace Corvelin::MotionControl::Utilities {

GenerateRandomDataUtilities::GenerateRandomDataUtilities()
    : engine_(static_cast<std::mt19937::result_type>(std::time(nullptr))) {}

int GenerateRandomDataUtilities::GetRandomInt(int a, int b) {
    std::lock_guard lock(mutex_);
    if (b < a) {
        std::swap(a, b);
    }
    return std::uniform_int_distribution<int>(a, b)(engine_);
}

double GenerateRandomDataUtilities::GetRandomDouble(double a, double b) {
    std::lock_guard lock(mutex_);
    // With a NaN bound this comparison is false, so nothing is swapped and the first argument is
    // what the finite check returns.
    if (a > b) {
        std::swap(a, b);
    }
    // The distribution is undefined for such bounds.
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(b - a)) {
        // Finite bounds can still have an infinite span: -1e308 and 1e308 overflow on subtraction
        // and give -1e308.
        return a;
    }
    if (a == b) {
        return a;
    }
    const double value = std::uniform_real_distribution<double>(a, b)(engine_);
    // Rounding can land exactly on the upper bound, which is excluded.
    return value < b ? value : std::nextafter(b, a);
}

bool GenerateRandomDataUtilities::GetRandomBool() {
    std::lock_guard lock(mutex_);
    return std::uniform_int_distribution<int>(0, 1)(engine_) == 1;
}

}  // namespace Corvelin::MotionControl::Utilities
