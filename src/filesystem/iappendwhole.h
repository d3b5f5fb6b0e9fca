#pragma once

#include <string>

namespace Corvelin::MotionControl::File {

class IAppendWhole {
public:
    virtual ~IAppendWhole() = default;

    // Appends the text's bytes (up to its first NUL) to the open file, all
    // of them or none: when the file cannot take them all (a full disk, a
    // file-size limit), what was written of them is cut off again, so the
    // file still ends where it ended before. True when the whole text is in
    // the file; false, with the system's text in `error`, when the stream
    // is closed or the write failed. Called by the stream's one user; may
    // block as long as the file system takes.
    virtual bool AppendWhole(const std::string& text, std::string& error) = 0;
};

}  // namespace Corvelin::MotionControl::File
