/*
 * Times fetching the display text of one fixed result code.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "utilities/resultcode.h"

namespace {

using Corvelin::MotionControl::GetResultCodeDisplayText;
using Corvelin::MotionControl::ResultCode;

void BM_ResultCodeDisplayText(benchmark::State& state) {
    for (auto _ : state) {
        // Without this sink the unused result could let the compiler drop the call.
        benchmark::DoNotOptimize(GetResultCodeDisplayText(ResultCode::Timeout));
    }
}
BENCHMARK(BM_ResultCodeDisplayText);

}  // namespace
