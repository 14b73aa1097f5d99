// Loads the shared polygon fixtures (earcut JSON rings, poly2tri .dat point lists) as plain rings.
#pragma once
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fixture {

// Finds the polygon fixtures on disk and reads each into rings of coordinates, in double precision
// and with no check of their geometry. ListFixtures supplies the files that the tests are
// instantiated over, and Load then reads one and picks the parser by its extension. Both parsers
// keep the rings in file order, so the outline stays first.
struct Rings {
    std::vector<std::vector<std::pair<double, double>>> rings;  // [0] outline, then holes
};

inline std::filesystem::path SharedDir() {
    // The environment variable wins over the folder beside the source tree.
    if (const char* env = std::getenv("PF_SHARED_DIR")) return env;
    return std::filesystem::path(PF_SOURCE_DIR) / ".." / "shared";
}

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A list of rings [[x, y], ...]; anything else gives no rings.
inline Rings ParseEarcut(const std::string& text) {
    Rings out;
    // Bracket depth tells what is being read: 1 is the list, 2 a ring, 3 a point. So
    // [[[0,0],[4,0],[4,3]]] gives one ring of three points.
    int depth = 0;
    std::vector<double> numbers;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '[') {
            ++depth;
            if (depth == 2) out.rings.emplace_back();
            if (depth == 3) numbers.clear();
            ++i;
        } else if (c == ']') {
            // Only the first two numbers of a point are used, and a point with fewer is dropped.
            if (depth == 3 && numbers.size() >= 2) out.rings.back().emplace_back(numbers[0], numbers[1]);
            --depth;
            ++i;
        } else if (c == '-' || c == '.' || (c >= '0' && c <= '9')) {
            char* end = nullptr;
            numbers.push_back(std::strtod(text.c_str() + i, &end));
            i = static_cast<size_t>(end - text.c_str());
        } else {
            ++i;
        }
    }
    return out;
}

// "x y" lines; HOLE starts a hole ring, STEINER starts free points (left out here).
inline Rings ParsePoly2tri(const std::string& text) {
    Rings out;
    // The outline has no marker line, so its ring is opened up front; even empty text yields one
    // empty ring.
    out.rings.emplace_back();
    std::istringstream in(text);
    std::string line;
    bool steiner = false;
    while (std::getline(in, line)) {
        if (line.find("HOLE") != std::string::npos) {
            out.rings.emplace_back();
            // Points after a HOLE line count again, even if a STEINER block came before it.
            steiner = false;
            continue;
        }
        if (line.find("STEINER") != std::string::npos) {
            steiner = true;
            continue;
        }
        std::istringstream ls(line);
        double x, y;
        // Blank lines and other text fail the extraction and add nothing.
        if (!steiner && ls >> x >> y) out.rings.back().emplace_back(x, y);
    }
    return out;
}

struct File {
    std::string name;  // test name: folder and stem, non-alphanumerics as '_'
    std::filesystem::path path;
};

inline std::vector<File> ListFixtures() {
    std::vector<File> files;
    const auto dir = SharedDir() / "testdata";
    for (const char* sub : {"earcut", "poly2tri"}) {
        // With the error code, a missing folder yields no entries instead of throwing while the
        // test list is being built.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir / sub, ec)) {
            const auto ext = e.path().extension().string();
            const auto stem = e.path().stem().string();
            if ((ext != ".json" && ext != ".dat") || stem == "expected") continue;
            std::string name = std::string(sub) + "_" + stem;
            // GoogleTest accepts only letters, digits and underscores in parameter names, so
            // a-b.json under earcut becomes earcut_a_b. FixtureTest also seeds its random cuts
            // from this name, so renaming a file changes its cuts.
            for (char& ch : name)
                if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
            files.push_back({name, e.path()});
        }
    }
    // Directory order is unspecified; sorting keeps the test order stable.
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.name < b.name; });
    return files;
}

inline Rings Load(const File& f) {
    const std::string text = ReadAll(f.path);
    return f.path.extension() == ".json" ? ParseEarcut(text) : ParsePoly2tri(text);
}

}  // namespace fixture
