// Readers for the two fixture formats; the JSON one only understands nested number arrays.
#include "PolygonFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string PolygonFixture::SharedDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("PF_SHARED_DIR"); env != nullptr && *env != 0) return env;
    return std::string(PF_SOURCE_DIR) + "/../shared";
}

std::vector<std::string> PolygonFixture::List(const std::string& folder, const std::string& ext) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception.
    for (const auto& e : std::filesystem::directory_iterator(SharedDir() + "/testdata/" + folder, ec)) {
        // The extension is compared with its leading dot, as in ".dat". Files whose stem is
        // "expected" are left out.
        if (e.path().extension() == ext && e.path().stem() != "expected")
            names.push_back(e.path().filename().string());
    }
    // Directory order is unspecified, so sorting keeps the list the same between runs.
    std::sort(names.begin(), names.end());
    return names;
}

bool PolygonFixture::LoadRingsJson(const std::string& path, PolygonInput& out, std::string& error) {
    std::ifstream f(path);
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string s = ss.str();
    out = {};
    // Bracket depth alone tells what is being read: 1 is the list, 2 a ring, 3 a point. In
    // [[[0,0],[4,0]]] the second bracket opens a ring and each third-level pair becomes one of its
    // points.
    int depth = 0;
    std::vector<double> pair;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '[') {
            ++depth;
            if (depth == 2) out.rings.emplace_back();
            if (depth == 3) pair.clear();
            ++i;
        } else if (c == ']') {
            if (depth == 3) {
                // Coordinates after the second are accepted and dropped.
                if (pair.size() < 2 || out.rings.empty()) {
                    error = "point with fewer than 2 coordinates in " + path;
                    return false;
                }
                out.rings.back().push_back({pair[0], pair[1]});
            }
            --depth;
            ++i;
        } else if (c == '-' || c == '.' || (c >= '0' && c <= '9')) {
            char* end = nullptr;
            const double v = std::strtod(s.c_str() + i, &end);
            // A number outside a point is refused, and so is a lone sign or dot, where strtod
            // consumes nothing and leaves end at the start.
            if (depth != 3 || end == s.c_str() + i) {
                error = "unexpected number in " + path;
                return false;
            }
            pair.push_back(v);
            // Jumps past the whole number, exponent included, so 1e3 is read once as 1000.
            i = static_cast<size_t>(end - s.c_str());
        } else {
            ++i;
        }
    }
    if (out.rings.empty()) {
        error = "no rings in " + path;
        return false;
    }
    // earcut writes free (Steiner) points as one-point holes.
    for (size_t r = out.rings.size(); r-- > 1;) {
        // Going from the back, an erase moves only rings already visited, and inserting at the
        // front keeps file order. With ring sizes 4, 1, 3, 1, ring 3 moves first and ring 1 is
        // then put before it. Ring 0 stays the outline even with one point.
        if (out.rings[r].size() == 1) {
            out.steiner.insert(out.steiner.begin(), out.rings[r][0]);
            out.rings.erase(out.rings.begin() + static_cast<long>(r));
        }
    }
    return true;
}

bool PolygonFixture::LoadDat(const std::string& path, PolygonInput& out, std::string& error) {
    std::ifstream f(path);
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    out = {};
    // The outline needs no keyword, so its ring exists before the first line, and the first HOLE
    // opens ring 1.
    out.rings.emplace_back();
    bool steiner = false;
    std::string line;
    while (std::getline(f, line)) {
        std::istringstream ls(line);
        // Read as text first, since it may be a keyword instead of an x coordinate.
        std::string first;
        if (!(ls >> first)) continue;
        if (first == "HOLE") {
            out.rings.emplace_back();
            // Without this, the points of a hole that follows a STEINER section would land among
            // the free points.
            steiner = false;
            continue;
        }
        if (first == "STEINER") {
            steiner = true;
            continue;
        }
        double y = 0;
        if (!(ls >> y)) {
            error = "bad line '" + line + "' in " + path;
            return false;
        }
        const tri::Point p{std::strtod(first.c_str(), nullptr), y};
        (steiner ? out.steiner : out.rings.back()).push_back(p);
    }
    return true;
}

tri::CdtSweep PolygonFixture::MakeTriangulator(const PolygonInput& in) {
    // Ring 0 goes to the constructor and the others are added as holes; input without rings gives
    // an empty outline.
    tri::CdtSweep cdt(in.rings.empty() ? std::vector<tri::Point>{} : in.rings[0]);
    for (size_t r = 1; r < in.rings.size(); ++r) cdt.AddHole(in.rings[r]);
    for (const tri::Point& p : in.steiner) cdt.AddSteinerPoint(p);
    return cdt;
}
