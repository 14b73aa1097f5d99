// slicekit: slices and triangulates polygons given as JSON, one answer line per request.
#include <cstdio>
#include <cstring>
#include <string>

#include "SliceKitRequests.h"
#include "base/Log.h"
#include "base/TextFile.h"

namespace {

// Printed with fputs, so a percent sign would need no doubling. The limits in the last lines are
// plain text and have to follow kMaxDepth and TextFile::kMaxBytes by hand.
const char* kUsage =
    "usage: slicekit slice FILE | slicekit triangulate FILE | slicekit --batch | slicekit --help\n"
    "\n"
    "  slice FILE        FILE (or - for stdin) holds {\"polygon\": {\"outline\": [[x,y],...], \"holes\": "
    "[...]},\n"
    "                    \"stroke\": [[x,y],...], \"mode\": \"linear\"|\"complex\"|\"point\"|\"explode\",\n"
    "                    \"complexSliceType\": \"Regular\"|\"SliceHole\"|\"FillSlicedHole\", \"point\": "
    "[x,y],\n"
    "                    \"rotation\": radians, \"seed\": n, \"explosionPieces\": n}.\n"
    "                    Answers {\"pieces\": [{\"outline\": ..., \"holes\": ...}], \"collisions\": [...], "
    "\"log\": [...]}.\n"
    "  triangulate FILE  FILE holds {\"polygon\": ..., \"uvScale\": [sx, sy]}.\n"
    "                    Answers {\"vertices\": [[x,y],...], \"uvs\": [[u,v],...], \"triangles\": "
    "[[i,j,k],...]}.\n"
    "  --batch           One request per line on stdin, each naming \"op\": \"slice\" or \"triangulate\";\n"
    "                    one answer line each.\n"
    "\n"
    "A malformed request is answered {\"error\": \"...\"}; the exit status is then 1, or 2 for a\n"
    "request beyond the limits (64 MB, 256 levels of nesting).\n";

}  // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);  // error lines of the kit go into the answers
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--batch") == 0) {
        bool allOk = true, overLimit = false;
        std::string line;
        bool tooLong = false;
        while (TextFile::ReadLine(stdin, line, tooLong)) {
            // Blank lines get no answer, so a caller pairing answers with requests must count only
            // the lines that hold something. The \r covers files with Windows line ends.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            const auto reply = SliceKitRequests::Answer(line, std::nullopt);
            // Both flags are sticky: one bad request decides the exit status, but the lines after
            // it are still answered.
            allOk = allOk && reply.ok;
            overLimit = overLimit || reply.overLimit;
            std::fputs(reply.json.c_str(), stdout);
            std::fputc('\n', stdout);
            // Flushed per answer, so a program driving this through a pipe can wait for one reply
            // before it sends the next request.
            std::fflush(stdout);
        }
        // An oversized line ends the batch. It gets a last error line on stdout and status 2,
        // whatever the earlier answers were.
        if (tooLong) {
            std::printf("{\"error\":\"request line larger than %zu MB; the rest is not read\"}\n",
                        TextFile::kMaxBytes >> 20);
            return 2;
        }
        // Going over a limit outranks an ordinary error: a batch with one malformed and one too
        // deeply nested request exits with 2.
        return overLimit ? 2 : allOk ? 0 : 1;
    }
    if (argc == 3 && (std::strcmp(argv[1], "slice") == 0 || std::strcmp(argv[1], "triangulate") == 0)) {
        const auto op = std::strcmp(argv[1], "slice") == 0 ? SliceKitRequests::Op::Slice
                                                           : SliceKitRequests::Op::Triangulate;
        std::string text, error;
        if (!TextFile::Read(argv[2], text, &error)) {
            std::fprintf(stderr, "slicekit: %s\n", error.c_str());
            // The kind of failure is recognised by its wording, so this text has to match the
            // message TextFile::Read gives for an oversized file. The details go to stderr, while
            // stdout still gets one JSON line.
            const bool tooLarge = error.find("larger than") != std::string::npos;
            std::puts(tooLarge ? "{\"error\":\"request file too large\"}"
                               : "{\"error\":\"cannot read the request file\"}");
            return tooLarge ? 2 : 1;
        }
        const auto reply = SliceKitRequests::Answer(text, op);
        // puts adds the newline that reply.json leaves out.
        std::puts(reply.json.c_str());
        return reply.ok ? 0 : reply.overLimit ? 2 : 1;
    }
    std::fputs(kUsage, stderr);
    // A wrong command line shares status 2 with a request over the limits, but prints the usage to
    // stderr and nothing to stdout.
    return 2;
}
