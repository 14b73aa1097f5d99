// SliceKitRequests: parses one slicekit request (JSON text) and answers it on one line. Shared by the
// command-line tool and its fuzz target; never throws, a malformed request gets {"error": "..."}.
#pragma once
#include <optional>
#include <string>
#include <string_view>

class SliceKitRequests {
public:
    enum class Op { Slice, Triangulate };

    struct Reply {
        bool ok = false;
        std::string json;  // one line, no trailing newline
    };

    // With op unset the request names it in "op" ("slice" or "triangulate").
    static Reply Answer(std::string_view request, std::optional<Op> op);
};
