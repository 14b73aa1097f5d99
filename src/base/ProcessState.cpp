// ProcessState: the list of resets.
#include "base/ProcessState.h"

#include <algorithm>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// Keeps the reset functions in one function-local static list, built on first use so that
// registration works from any initialisation order. Register skips duplicates, and Reset runs over
// a copy in registration order.
std::vector<ProcessState::ResetFn>& Resets() {
    static std::vector<ProcessState::ResetFn> resets;
    return resets;
}
}  // namespace

void ProcessState::Register(ResetFn reset) {
    auto& r = Resets();
    if (std::find(r.begin(), r.end(), reset) == r.end()) r.push_back(reset);
}

void ProcessState::Reset() {
    // Copied: a reset may register more.
    const std::vector<ResetFn> resets = Resets();
    for (ResetFn reset : resets) reset();
}

void ProcessState::ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
