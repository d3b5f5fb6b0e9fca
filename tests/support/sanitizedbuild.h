#pragma once

// Whether this test program was built with AddressSanitizer or
// ThreadSanitizer: such a build runs the library several times slower, so a
// bound on how long something takes is set wider there.
namespace Corvelin::MotionControl::Testing {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool SanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool SanitizedBuild = true;
#else
inline constexpr bool SanitizedBuild = false;
#endif
#else
inline constexpr bool SanitizedBuild = false;
#endif

}  // namespace Corvelin::MotionControl::Testing
