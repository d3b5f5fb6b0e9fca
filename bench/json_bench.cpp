#include <benchmark/benchmark.h>

#include <string>

#include "utilities/jsonreader.h"
#include "utilities/jsonwriter.h"

namespace {

using Corvelin::MotionControl::Utilities::JsonReader;
using Corvelin::MotionControl::Utilities::JsonValue;
using Corvelin::MotionControl::Utilities::JsonWriter;

// One log line in the JSON layout, as the logging worker writes it per item.
void BM_JsonWriteLogLine(benchmark::State& state) {
    const std::string message(static_cast<std::size_t>(state.range(0)), 'm');
    for (auto _ : state) {
        JsonWriter writer;
        writer.SetString("timestamp", "2024-03-01 12:00:00.000")
            .SetString("level", "Information")
            .SetString("category", "Communication")
            .SetString("message", message);
        benchmark::DoNotOptimize(writer.EstimatedPoolBytes());
        std::string text = writer.ToText(JsonWriter::Ending::BraceAndLineFeed);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_JsonWriteLogLine)->Arg(40)->Arg(1000);

// A log record's message quoted as the log formatter quotes it (valid UTF-8
// JSON whatever the bytes): plain text, and text with a two-byte character
// every ten bytes.
void BM_JsonQuoteLogMessage(benchmark::State& state) {
    std::string message(static_cast<std::size_t>(state.range(0)), 'm');
    if (state.range(1) != 0) {
        for (std::size_t at = 0; at + 2 <= message.size(); at += 10) {
            message.replace(at, 2, "\xc2\xb5");
        }
    }
    std::string out;
    for (auto _ : state) {
        out.clear();
        JsonWriter::AppendQuoted(out, message);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_JsonQuoteLogMessage)->Args({40, 0})->Args({1000, 0})->Args({1000, 1});

// A system settings text, as given at start-up.
void BM_JsonReadSettingsText(benchmark::State& state) {
    const std::string text = R"({
  "logging.consoleOutput.level": "Warning",
  "logging.fileOutput.level": "Information",
  "logging.fileOutput.maxFileSize": 500,
  "logging.interval": 2000,
  "deviceDiscovery.connections": "type=serialport,port=/dev/ttyUSB0"
})";
    const JsonReader reader;
    for (auto _ : state) {
        JsonValue root;
        benchmark::DoNotOptimize(reader.Parse(text, root));
        benchmark::DoNotOptimize(root.Members().size());
    }
}
BENCHMARK(BM_JsonReadSettingsText);

}  // namespace
