/*
 * Answers every address query with one fixed constant, so it needs no binding, state or lock.
 */
#include "protocol/motherboardaddressprovider.h"

#include "protocol/addresses.h"

namespace Corvelin::MotionControl::Utilities {

bool MotherboardAddressProvider::GetRemoteAddress(std::byte& address) {
    address = Protocol::Qel::HostControllerProtocol::Addresses::RackMotherboard;
    return true;
}

}  // namespace Corvelin::MotionControl::Utilities
