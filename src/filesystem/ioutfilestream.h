#pragma once

#include "utilities/iwrite.h"
#include "filesystem/iappendwhole.h"
#include "filesystem/iclose.h"
#include "filesystem/iisopen.h"
#include "filesystem/iisopenfileat.h"
#include "filesystem/ilockopenfile.h"
#include "filesystem/iopen.h"
#include "filesystem/iopenregularfile.h"

namespace Corvelin::MotionControl::File {

// A text file that is appended to. Open creates a missing file and, as
// OpenRegularFile, opens only a regular file; Write on a closed stream does
// nothing, and so does a Write that fails (AppendWhole reports failures and
// never leaves part of a text behind).
class IOutFileStream : public IOpen,
                       public IOpenRegularFile,
                       public IClose,
                       public IIsOpen,
                       public IWrite,
                       public IAppendWhole,
                       public IIsOpenFileAt,
                       public ILockOpenFile {};

}  // namespace Corvelin::MotionControl::File
