// Polygons for the triangulator tests: the shared fixture files and seeded random shapes.
#pragma once

#include <string>
#include <vector>

#include "triangulate/CdtSweep.h"

struct PolygonInput {
    std::vector<std::vector<tri::Point>> rings;  // outline first, then holes
    std::vector<tri::Point> steiner;
};

class PolygonFixture {
public:
    // The shared test data folder: $PF_SHARED_DIR, else ../shared beside the repository.
    static std::string SharedDir();
    // Fixture file names (without folder) of a test data subfolder with the given extension, sorted.
    static std::vector<std::string> List(const std::string& folder, const std::string& ext);
    // earcut: a JSON list of rings of [x, y] pairs; one-point rings are free points.
    static bool LoadRingsJson(const std::string& path, PolygonInput& out, std::string& error);
    // poly2tri: "x y" per line; a line HOLE starts a hole, STEINER starts free points.
    static bool LoadDat(const std::string& path, PolygonInput& out, std::string& error);
    static tri::CdtSweep MakeTriangulator(const PolygonInput& in);
};
