/*
 * Times three string conversions on one thread, with the helper object and input text built before
 * each timed loop so that setup stays out of the figures.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "utilities/stringutilities.h"

namespace {

using Corvelin::MotionControl::Utilities::NamedValues;
using Corvelin::MotionControl::Utilities::StringUtilities;

// Parsing a transport string happens on every open and discovery round.
void BM_GetNamedValuesOfTransportString(benchmark::State& state) {
    const StringUtilities strings;
    const std::string text = "type=ipv4, address=10.0.0.5, port=40303";
    for (auto _ : state) {
        // Built anew each pass, so every parse starts from an empty result; its construction and
        // destruction are part of the time.
        NamedValues values;
        strings.GetNamedValues(text, values);
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_GetNamedValuesOfTransportString);

// Settings exports format every float setting.
void BM_ConvertFloatToString(benchmark::State& state) {
    const StringUtilities strings;
    float value = 0.1f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(strings.ConvertFloatToString(value));
        // Varies the input, about 0.1, 0.35, 0.6, until 4194304, where adding 0.25 rounds back to
        // the same float.
        value += 0.25f;
    }
}
BENCHMARK(BM_ConvertFloatToString);

void BM_ConvertToFloat(benchmark::State& state) {
    const StringUtilities strings;
    const std::string text = "1234.5678";
    for (auto _ : state) {
        float value = 0.0f;
        // Return value and parsed number are both kept, so the compiler cannot discard either.
        benchmark::DoNotOptimize(strings.ConvertToFloat(text, value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ConvertToFloat);

}  // namespace
