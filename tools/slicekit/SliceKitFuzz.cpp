// libFuzzer entry: each input is one batch request line (slice or triangulate, named in "op").
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "SliceKitRequests.h"
#include "base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Log::SetQuiet(true), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SliceKitRequests::Answer(text, std::nullopt);
    return 0;
}
