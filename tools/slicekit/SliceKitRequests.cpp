// SliceKitRequests: JSON requests to geometry calls and back. Input limits keep a hostile request from
// taking unbounded time or memory.
#include "SliceKitRequests.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "base/Log.h"
#include "base/Random.h"
#include "base/TextFile.h"
#include "geometry/ComplexSlicer.h"
#include "geometry/LinearSlicer.h"
#include "geometry/LinearSlicerExtended.h"
#include "geometry/PolygonTriangulator2D.h"

namespace {

// Ordered, so answers keep their fields in the documented order.
using json = nlohmann::ordered_json;

// One budget for the outline and its holes together, not for each ring: ReadPolygon hands the same
// counter to each ReadRing call.
constexpr size_t kMaxPoints = 20000;
// Counted apart from kMaxPoints, so a full-size polygon still leaves the stroke its whole
// allowance.
constexpr size_t kMaxStroke = 5000;
// The refusal in Slice spells out "from 1 to 256" as plain text, so a change here has to be made
// there too.
constexpr int kMaxExplosionPieces = 256;
// Number's error text repeats this value as "1e7". Whole numbers up to this bound lie below 2^24
// (16777216), so they survive the narrowing to float exactly.
constexpr double kMaxCoordinate = 1e7;
constexpr int kMaxDepth = 256;

// A request error, turned into {"error": what} before it leaves Answer.
struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A request beyond the size or depth limits.
struct OverLimit : BadRequest {
    using BadRequest::BadRequest;
};

// Looks up a required field. The reference returned points into obj, so the parsed request has to
// outlive its use. Optional fields are looked up with find at their place of use, where absence
// selects a default.
const json& Field(const json& obj, const char* name) {
    auto it = obj.find(name);
    if (it == obj.end()) throw BadRequest(std::string("missing \"") + name + "\"");
    return *it;
}

// The range test runs on the double, before the cast: 1e39 is a finite double but lies beyond what
// a float can hold, and is refused here instead of reaching the geometry as a bad value. The
// argument where names the value in the message, such as "outline[3]".
float Number(const json& v, const std::string& where) {
    if (!v.is_number()) throw BadRequest(where + " must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kMaxCoordinate)
        throw BadRequest(where + " must be finite and within 1e7");
    return static_cast<float>(d);
}

Vec2 ReadPoint(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 2) throw BadRequest(where + " must be [x, y]");
    return {Number(v[0], where), Number(v[1], where)};
}

// Reads one ring and charges its length to the caller's budget. The comparison comes before the
// subtraction because budget is unsigned and would wrap, and before reserve so an oversized list
// costs no allocation. With 20000 left, an outline of 15000 points leaves 5000, and a following
// hole of 6000 throws. An empty list is accepted here and gives an empty ring.
PointList ReadRing(const json& v, const std::string& where, size_t& budget) {
    if (!v.is_array()) throw BadRequest(where + " must be a list of [x, y]");
    if (v.size() > budget) throw BadRequest("too many points");
    budget -= v.size();
    PointList pts;
    pts.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        pts.push_back(MakePoint(ReadPoint(v[i], where + "[" + std::to_string(i) + "]")));
    return pts;
}

PolygonRef ReadPolygon(const json& request) {
    const json& p = Field(request, "polygon");
    if (!p.is_object()) throw BadRequest("\"polygon\" must be an object");
    size_t budget = kMaxPoints;
    auto polygon = Polygon::Make(ReadRing(Field(p, "outline"), "outline", budget));
    // Holes are optional, but when present they must be a list, and they draw on whatever the
    // outline left in the budget.
    if (auto it = p.find("holes"); it != p.end()) {
        if (!it->is_array()) throw BadRequest("\"holes\" must be a list of rings");
        for (size_t i = 0; i < it->size(); ++i)
            polygon->AddHole(Polygon::Make(ReadRing((*it)[i], "holes[" + std::to_string(i) + "]", budget)));
    }
    return polygon;
}

// Floats written with their shortest exact decimal form.
double Out(float f) {
    // Converting the float straight to double would expose its binary rounding: 0.1f would print
    // as 0.10000000149011612. Going through the shortest text that identifies the float, "0.1",
    // and reading that back as a double makes the dump print 0.1.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

json WritePoint(Vec2 v) { return json::array({Out(v.x), Out(v.y)}); }

json WriteRing(const PointList& pts) {
    json ring = json::array();
    for (const auto& p : pts) ring.push_back(WritePoint(p->vector));
    return ring;
}

// Reads the polygon, mode and optional stroke first, then the fields of the chosen mode, runs one
// slicer and writes its result. A bad field leaves by throwing BadRequest, which Answer turns into
// the error reply. The stroke is checked in all modes, so a malformed one is refused even for
// "explode", which does not use it.
json Slice(const json& request) {
    PolygonRef polygon = ReadPolygon(request);
    const std::string mode = [&] {
        const json& m = Field(request, "mode");
        if (!m.is_string()) throw BadRequest("\"mode\" must be a string");
        return m.get<std::string>();
    }();
    PointList stroke;
    if (auto it = request.find("stroke"); it != request.end()) {
        size_t budget = kMaxStroke;
        stroke = ReadRing(*it, "stroke", budget);
    }

    // Created after the input is read and before a slicer runs, so that what the slicer logs can
    // be put in the answer below.
    LogCapture log;
    Slice2D result;
    if (mode == "linear") {
        // front() and back() need a non-empty list, and an absent stroke is an empty one. Just the
        // two end points count: [[0,0],[5,9],[10,0]] cuts from (0,0) to (10,0). The complex mode
        // passes the whole stroke on without a length check here.
        if (stroke.size() < 2) throw BadRequest("a linear slice needs a stroke of two or more points");
        result = LinearSlicer::Slice(polygon, Pair2f(stroke.front(), stroke.back()));
    } else if (mode == "complex") {
        SliceType type = SliceType::Regular;
        if (auto it = request.find("complexSliceType"); it != request.end()) {
            // A value that is not a string becomes nullopt as well, so it gets the same message as
            // an unknown name.
            const std::optional<SliceType> named =
                it->is_string() ? kSliceTypeNames.Find(it->get<std::string>()) : std::nullopt;
            if (!named) throw BadRequest("\"complexSliceType\" must be Regular, SliceHole or FillSlicedHole");
            type = *named;
        }
        result = ComplexSlicer::Slice(polygon, stroke, {.complexSliceType = type});
    } else if (mode == "point") {
        const Vec2 point = ReadPoint(Field(request, "point"), "point");
        const float rotation = Number(Field(request, "rotation"), "rotation");
        result = LinearSlicerExtended::SliceFromPoint(polygon, Vector2f(point), rotation);
    } else if (mode == "explode") {
        uint64_t seed = 1;
        if (auto it = request.find("seed"); it != request.end()) {
            if (!it->is_number_integer()) throw BadRequest("\"seed\" must be an integer");
            // Non-negative integers are parsed as unsigned, which keeps seeds above the int64_t
            // range intact. Negative ones wrap: -1 becomes 18446744073709551615.
            seed = it->is_number_unsigned() ? it->get<uint64_t>() : static_cast<uint64_t>(it->get<int64_t>());
        }
        int pieces = 15;
        if (auto it = request.find("explosionPieces"); it != request.end()) {
            // The type test comes first, so 2.5 is refused rather than truncated to 2. The bounds
            // are compared as int64_t before the value is read as int; an unsigned value too large
            // for int64_t turns negative and fails the lower bound.
            if (!it->is_number_integer() || it->get<int64_t>() < 1 ||
                it->get<int64_t>() > kMaxExplosionPieces)
                throw BadRequest("\"explosionPieces\" must be an integer from 1 to 256");
            pieces = it->get<int>();
        }
        Random random(seed);
        if (auto it = request.find("point"); it != request.end())
            result = LinearSlicerExtended::PointExplode(polygon, Vector2f(ReadPoint(*it, "point")), random,
                                                        pieces);
        else
            result = LinearSlicerExtended::Explode(polygon, random, pieces);
    } else {
        throw BadRequest("\"mode\" must be linear, complex, point or explode");
    }

    json pieces = json::array();
    for (const auto& piece : result.polygons) {
        json holes = json::array();
        for (const auto& h : piece->holesList) holes.push_back(WriteRing(h->Points()));
        pieces.push_back({{"outline", WriteRing(piece->Points())}, {"holes", std::move(holes)}});
    }
    json lines = json::array();
    // Error lines travel beside the pieces and do not make the reply a failed one: ok stays true
    // even when "log" is not empty.
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error) lines.push_back(line.text);
    return {{"pieces", std::move(pieces)},
            {"collisions", WriteRing(result.collisions)},
            {"log", std::move(lines)}};
}

json Triangulate(const json& request) {
    PolygonRef polygon = ReadPolygon(request);
    Vec2 uvScale{1, 1};
    if (auto it = request.find("uvScale"); it != request.end()) uvScale = ReadPoint(*it, "uvScale");
    // Tested after the narrowing to float, so a tiny scale such as 1e-60, which becomes 0 as a
    // float, is refused too.
    if (uvScale.x == 0 || uvScale.y == 0) throw BadRequest("\"uvScale\" components must be non-zero");
    LogCapture log;  // fallback notes stay out of the answer
    const MeshData mesh = PolygonTriangulator2D::Triangulate(*polygon, uvScale);
    json vertices = json::array(), uvs = json::array(), triangles = json::array();
    for (const Vec3f& v : mesh.vertices) vertices.push_back(WritePoint({v.x, v.y}));
    for (const Vec2& uv : mesh.uv) uvs.push_back(WritePoint(uv));
    // Groups the flat index list in threes. Writing t + 2 < size() rather than subtracting from
    // the unsigned size keeps an empty list from wrapping; seven indices would give two triangles
    // and drop the last one.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
        triangles.push_back(json::array({mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]}));
    return {{"vertices", std::move(vertices)}, {"uvs", std::move(uvs)}, {"triangles", std::move(triangles)}};
}

std::string ErrorLine(const std::string& what) {
    // The double braces make an object with one pair. An indent of -1 keeps it on one line. The
    // replace handler swaps invalid UTF-8, which a parser message can quote from the input, for a
    // substitute character; the default handler would throw, and here that would happen inside
    // Answer's catch blocks.
    return json{{"error", what}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

// Checks the size, parses, picks the operation, runs it and dumps the answer. Failures inside the
// try arrive as exceptions and are sorted by the catch blocks into error text and the overLimit
// flag. An op given by the caller wins, and an "op" field in the request is then not looked at.
SliceKitRequests::Reply SliceKitRequests::Answer(std::string_view text, std::optional<Op> op) {
    Reply reply;
    if (text.size() > TextFile::kMaxBytes) {
        reply.overLimit = true;
        reply.json = ErrorLine("request larger than " + std::to_string(TextFile::kMaxBytes >> 20) + " MB");
        return reply;
    }
    try {
        // Depth is checked as the parser goes, before a deep request costs memory.
        const json::parser_callback_t depthCheck = [](int depth, json::parse_event_t, json&) {
            // The root is reported at depth 0 and its direct members at 1. Throwing abandons the
            // parse at once; returning false would merely discard the value and let the parser go
            // on.
            if (depth > kMaxDepth) {
                throw OverLimit("request nested deeper than " + std::to_string(kMaxDepth) + " levels");
            }
            return true;
        };
        const json request = json::parse(text.begin(), text.end(), depthCheck);
        if (!request.is_object()) throw BadRequest("a request must be a JSON object");
        if (!op) {
            const json& name = Field(request, "op");
            // A name that is not a string compares unequal to both and ends in the same error.
            if (name == "slice")
                op = Op::Slice;
            else if (name == "triangulate")
                op = Op::Triangulate;
            else
                throw BadRequest("\"op\" must be slice or triangulate");
        }
        const json answer = *op == Op::Slice ? Slice(request) : Triangulate(request);
        reply.json = answer.dump(-1, ' ', false, json::error_handler_t::replace);
        // Set last, so an exception from the geometry or from the dump leaves ok false.
        reply.ok = true;
    } catch (const json::exception& e) {
        reply.json = ErrorLine(std::string("malformed JSON: ") + e.what());
    } catch (const OverLimit& e) {
        // OverLimit derives from std::exception through BadRequest, so this handler must stay
        // above the general one, or the overLimit flag would be lost. The same holds for
        // std::bad_alloc below.
        reply.json = ErrorLine(e.what());
        reply.overLimit = true;
    } catch (const std::bad_alloc&) {
        reply.overLimit = true;
        reply.json = ErrorLine("out of memory");
    } catch (const std::exception& e) {
        reply.json = ErrorLine(e.what());
    }
    return reply;
}
