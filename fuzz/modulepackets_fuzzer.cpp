// Feeds arbitrary bytes, as a controller would send them, into a module with
// status, move-completion and parameter features: through the stream's
// packet filter, so framing, dispatch by message id and every feature's
// length and channel checks are exercised together.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/motion/dcpidparamsdevicefeature.h"
#include "devices/features/framework/statusitemstore.h"
#include "devices/features/framework/stepperstatusdevicefeature.h"
#include "devices/features/framework/stepperstatusstore.h"
#include "devices/features/framework/universalstatusdevicefeature.h"
#include "devices/features/framework/universalstatusstore.h"
#include "devices/features/motion/endofmovemessagesdevicefeature.h"
#include "devices/features/motion/homeparamsdevicefeature.h"
#include "devices/features/motion/jogparamsdevicefeature.h"
#include "devices/features/motion/moveabsolutedevicefeature.h"
#include "devices/features/motion/movehomedevicefeature.h"
#include "devices/features/motion/moverelativedevicefeature.h"
#include "devices/features/motion/movestopdevicefeature.h"
#include "devices/features/motion/velocityparamsdevicefeature.h"
#include "fuzzbed.h"
#include "protocol/standardqelcommand.h"
#include "support/fakecalibration.h"
#include "support/fakeconnectedproduct.h"
#include "support/testparamsdevicefeature.h"

using namespace Corvelin::MotionControl;
using namespace Corvelin::MotionControl::Devices::Features;

namespace {

// Makes a new command object on each call, so no two features in the module share one.
std::shared_ptr<Protocol::Qel::StandardQelCommand> Command() {
    return std::make_shared<Protocol::Qel::StandardQelCommand>();
}

// Members are built in declaration order, whatever order the initializer list uses. The item store
// has to stand before the two status stores, because their initializers pass it on, and the stores
// before the module whose features take their addresses.
struct Bed {
    // Both status stores work on the same item store, but their id lists do not overlap: Position,
    // Velocity, Homed and MovingClockwise are given to one, EncoderCounter and Homing to the
    // other.
    Bed()
        : items(std::make_shared<StatusItemStore>()),
          universal(items, {ZORV_StatusItemId_Position, ZORV_StatusItemId_Velocity, ZORV_StatusItemId_Homed,
                            ZORV_StatusItemId_MovingClockwise}),
          stepper(items, {ZORV_StatusItemId_EncoderCounter, ZORV_StatusItemId_Homing}) {
        // One default-constructed version serves all the library features below; only the test
        // parameter feature takes none.
        const Devices::FirmwareVersion any;
        bed.module.Add(std::make_shared<UniversalStatusDeviceFeature>(any, &universal, Command()));
        bed.module.Add(std::make_shared<StepperStatusDeviceFeature>(any, &stepper, nullptr, Command(), &calibration));
        bed.module.Add(std::make_shared<MoveHomeDeviceFeature>(any, &stage, Command()));
        // The move features get the address of the same stepper store as the status feature above,
        // so status bytes and move packets in one input can meet in shared state.
        bed.module.Add(std::make_shared<MoveAbsoluteDeviceFeature>(any, &stepper, &stage, &calibration, Command()));
        bed.module.Add(std::make_shared<MoveRelativeDeviceFeature>(any, &stepper, &stage, Command(), &calibration));
        bed.module.Add(std::make_shared<MoveStopDeviceFeature>(any, &stepper, Command(), &calibration));
        bed.module.Add(std::make_shared<EndOfMoveMessagesDeviceFeature>(any, Command()));
        bed.module.Add(std::make_shared<HomeParamsDeviceFeature>(any, Command()));
        bed.module.Add(std::make_shared<JogParamsDeviceFeature>(any, Command()));
        bed.module.Add(std::make_shared<VelocityParamsDeviceFeature>(any, Command()));
        bed.module.Add(std::make_shared<DcPidParamsDeviceFeature>(any, Command()));
        bed.module.Add(std::make_shared<Testing::TestParamsDeviceFeature>(
            "test", "Test", Testing::TestParamsDeviceFeature::DefaultMessages, Command()));
        // Has to follow the last Add, since it binds the features the module holds by then.
        bed.Initialize();
    }

    // Declared first: the features point at them.
    Testing::FakeConnectedProduct stage{true};
    Testing::FakeCalibration calibration{1000, true};
    std::shared_ptr<StatusItemStore> items;
    UniversalStatusStore universal;
    StepperStatusStore stepper;
    // Kept last so that, if a Bed were ever destroyed, the module and its features would go before
    // the stores, stage and calibration they point at.
    Fuzzing::FuzzBed bed;
};

}  // namespace

// The bed outlives each run, so whatever state the stream, stores and features keep carries over
// to the next input. A crash may therefore depend on earlier inputs and not come back when its own
// input is replayed alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once and never destroyed: the process ends without tearing down.
    static Bed* const bed = new Bed();
    // The whole input goes in as one call; nothing is checked afterwards, so a finding here is a
    // crash or a sanitizer report.
    bed->bed.stream->WriteSimulatorResponseBytes(reinterpret_cast<const std::byte*>(data),
                                                 static_cast<unsigned>(size));
    // Zero tells libFuzzer that the input may be kept in the corpus.
    return 0;
}
