/*
 * Gives console output its own interface type, adding no members to IWrite.
 */
#pragma once

#include "utilities/iwrite.h"

namespace Corvelin::MotionControl::Console {

class IOutConsoleStream : public IWrite {};

}  // namespace Corvelin::MotionControl::Console
