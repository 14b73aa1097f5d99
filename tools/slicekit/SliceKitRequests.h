// SliceKitRequests: parses one slicekit request (JSON text) and answers it on one line. Shared by the
// command-line tool and its fuzz target; never throws, a malformed request gets {"error": "..."}.
// Requests are limited to TextFile::kMaxBytes and 256 levels of nesting.
#pragma once
#include <optional>
#include <string>
#include <string_view>

class SliceKitRequests {
public:
    enum class Op { Slice, Triangulate };

    struct Reply {
        bool ok = false;
        bool overLimit = false;  // too large, too deeply nested or out of memory (exit 2)
        std::string json;        // one line, no trailing newline
    };

    // With op unset the request names it in "op" ("slice" or "triangulate").
    static Reply Answer(std::string_view request, std::optional<Op> op);
};
