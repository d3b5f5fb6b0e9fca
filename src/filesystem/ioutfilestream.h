#pragma once

#include "utilities/iwrite.h"
#include "filesystem/iclose.h"
#include "filesystem/iisopen.h"
#include "filesystem/iopen.h"

namespace Corvelin::MotionControl::File {

// A text file that is appended to. Open creates a missing file; Write on a
// closed stream does nothing.
class IOutFileStream : public IOpen, public IClose, public IIsOpen, public IWrite {};

}  // namespace Corvelin::MotionControl::File
