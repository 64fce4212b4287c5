#pragma once
// The platform's error numbers for failed system calls.

namespace sys {

// Raises vb::Error for the errno `e`: 61 disk full, 70 permission denied, 52 bad file name, 7 out
// of memory, else `fallback`.
[[noreturn]] void raise_errno(int e, int fallback = 75);

} // namespace sys
