/*
 * Makes a distinct type of IWrite for console output, adding no members.
 */
#pragma once

#include "core/iwrite.h"

namespace Corvelin::MotionControl::Console {

class IOutConsoleStream : public IWrite {};

}  // namespace Corvelin::MotionControl::Console
