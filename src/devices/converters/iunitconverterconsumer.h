#pragma once

namespace Corvelin::MotionControl::Devices::Converters {

// Told when a unit-converter feature has replaced converters, so that
// whatever it derived from the old ones (cached physical values, displayed
// units) can be rebuilt. Called on the thread that changed the converters
// (the thread that sets a connected product, or the stream's reader thread
// for range updates), with no lock of the converter feature held, so it may
// convert through that feature again. It must not block for long.
class IUnitConverterConsumer {
public:
    virtual ~IUnitConverterConsumer() = default;

    virtual void UpdateUnitConversion() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Converters
