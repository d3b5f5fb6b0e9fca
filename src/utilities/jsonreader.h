#pragma once

#include <cstddef>
#include <iosfwd>
#include <string_view>

#include "utilities/jsonpoolestimate.h"
#include "utilities/jsonvalue.h"

namespace Corvelin::MotionControl::Utilities {

enum class JsonReadStatus {
    Ok,
    InvalidInput,  // not JSON: empty, malformed, cut short
    TooDeep,       // arrays and objects nested deeper than JsonReader::MaxNesting
    PoolExceeded,  // the document would not fit into the reader's pool
    NoMemory,      // the process ran out of memory
};

// The enumerator's name, for log lines and test output.
std::ostream& operator<<(std::ostream& stream, JsonReadStatus status);

// What an object holds of a name its text gives more than once.
enum class JsonRepeatedNames {
    LastValue,        // the name once, at its first place, with its last value
    EveryOccurrence,  // a member for every occurrence, in document order
};

// Parses JSON texts under the rules this system's texts have always been read
// with:
//  - only the first complete value counts; whatever follows it is ignored,
//    so {"a":1} garbage reads as {"a":1};
//  - arrays and objects may nest 10 deep (the root counts as one); deeper
//    fails with TooDeep;
//  - a document whose pool estimate (jsonpoolestimate.h) would pass the pool
//    size the reader was made with fails with PoolExceeded, as soon as the
//    estimate passes it, so an oversized text is not read to its end;
//  - strings may hold any bytes of 0x80 and above, valid UTF-8 or not, and raw
//    control bytes other than NUL; they are kept as they are;
//  - members of an object stay in document order; a repeated name keeps its
//    first place and takes its last value, and costs the pool nothing more.
//    A reader made to keep every occurrence (for a caller that must judge
//    each one) makes each a member of its own, charged to the pool as any
//    member is, so repeating a name cannot take a text past the pool size.
// Numbers too large for 64 bits become fractional numbers; numbers beyond the
// range of a double are invalid.
//
// Nothing is thrown. A reader holds no state between calls, so one reader may
// serve any number of threads.
class JsonReader {
public:
    static constexpr std::size_t MaxNesting = 10;

    explicit JsonReader(std::size_t poolBytes = JsonPoolBytes,
                        JsonRepeatedNames repeatedNames = JsonRepeatedNames::LastValue) noexcept;

    // Parses `text` into `root`. On failure `root` is null.
    JsonReadStatus Parse(std::string_view text, JsonValue& root) const noexcept;

private:
    std::size_t poolBytes_;
    JsonRepeatedNames repeatedNames_;
};

}  // namespace Corvelin::MotionControl::Utilities
