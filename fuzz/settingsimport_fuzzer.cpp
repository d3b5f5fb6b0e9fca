// Imports arbitrary settings texts (JSON or name=value lines) into a settings
// feature over two parameter features with cached records, and checks that
// the name=value export still has one line per setting: no text can smuggle
// in a line of its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "devices/features/framework/settingsdevicefeature.h"
#include "fuzzbed.h"
#include "protocol/standardqelcommand.h"
#include "support/testparamsdevicefeature.h"

using namespace Corvelin::MotionControl;
using Testing::TestParamsDeviceFeature;

namespace {

const Testing::TestParams Start = Testing::MakeTestParams(1, -3, true, 0.5f, "label", 7);

// Two parameter features on a module whose writes go nowhere, so imports
// complete and reach the features' caches and settings.
struct Bed {
    Bed() {
        alpha = bed.module.Add(std::make_shared<TestParamsDeviceFeature>(
            "alpha", "Alpha", TestParamsDeviceFeature::DefaultMessages,
            std::make_shared<Protocol::Qel::StandardQelCommand>()));
        beta = bed.module.Add(std::make_shared<TestParamsDeviceFeature>(
            "Beta", "Beta", TestParamsDeviceFeature::Messages{0x7F10, 0x7F11, 0x7F12, 0x7F13},
            std::make_shared<Protocol::Qel::StandardQelCommand>()));
        bed.Initialize();
        settings.RegisterSettingsProviders({alpha.get(), beta.get()});
    }
    Fuzzing::FuzzBed bed;
    std::shared_ptr<TestParamsDeviceFeature> alpha;
    std::shared_ptr<TestParamsDeviceFeature> beta;
    Devices::Features::SettingsDeviceFeature settings;
};

std::size_t CountSetSettings(Devices::Features::SettingsDeviceFeature& settings) {
    std::uint16_t count = 0;
    IgnoreResult(settings.GetSettingCount(count), "no count leaves 0, which counts nothing");
    std::size_t set = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        ZORV_Setting setting{};
        std::uint16_t copied = 0;
        IgnoreResult(settings.GetSettings(i, 1, &setting, copied), "a setting not copied is not counted");
        set += copied == 1 && setting.isValueSet != 0 ? 1 : 0;
    }
    return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Built once and never destroyed: the process ends without tearing down.
    static Bed* const bed = new Bed();
    Devices::Features::SettingsDeviceFeature& settings = bed->settings;
    // Each run starts from the same records; a bed that cannot store them
    // checks nothing.
    if (bed->alpha->StoreParams(Start) != ResultCode::Success || bed->beta->StoreParams(Start) != ResultCode::Success) {
        std::abort();
    }

    // Any text may be refused: what is checked is what the export then holds.
    IgnoreResult(settings.SetSettings(text), "the fuzzer's text may be refused");
    for (const std::string& name : {std::string("alpha.label"), std::string("Beta.label")}) {
        ZORV_Value value{};
        const std::size_t length = text.size() < sizeof(value.stringValue) ? text.size() : sizeof(value.stringValue) - 1;
        text.copy(value.stringValue, length);
        IgnoreResult(settings.SetSetting(name, value, std::nullopt), "the fuzzer's text may be refused");
    }

    std::string lines;
    std::string json;
    IgnoreResult(settings.GetSettings(lines, ZORV_SettingStringFormat_SemiStructured, true),
                 "an export that fails leaves no line to count");
    IgnoreResult(settings.GetSettings(json, ZORV_SettingStringFormat_Json, true),
                 "an export that fails leaves nothing to read back");
    std::size_t lineCount = 0;
    for (const char c : lines) {
        lineCount += c == '\n' ? 1 : 0;
    }
    // A text the lines form cannot carry back (a line break, white space at
    // either end) is left out with a Warning; nothing else is, and no line
    // is invented.
    if (lineCount > CountSetSettings(settings)) {
        std::abort();
    }
    // Reading the export back in must not crash either.
    IgnoreResult(settings.SetSettings(lines), "only a crash would be a fault here");
    IgnoreResult(settings.SetSettings(json), "only a crash would be a fault here");
    return 0;
}
