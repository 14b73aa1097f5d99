// Image: simple and filled geometry, sprite loading, native size.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/JsonValue.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Turns an image's settings into textured triangles in the node's local pixels and hands them to
// the renderer. BuildGeometry does the main work: it takes the rect, may narrow it to the sprite's
// aspect, then emits a bordered grid, a full quad, a cut quad or a radial fan computed by the
// helpers here. DrawUi and GetDrawnArea rebuild that geometry on each call, so a changed setting
// shows at the next draw. Load only stores settings and the sprite path, which Awake then uses to
// load the picture.
constexpr float kPi = std::numbers::pi_v<float>;

// Point where a ray from c (inside or on the unit square) along d leaves the square.
Vec2 RayExit(Vec2 c, Vec2 d) {
    // The smallest distance wins because that side is hit first. Components within 1e-6 of zero
    // are ignored, so a ray along an edge whose cosine is slightly off zero is not stopped at once
    // by that edge. From (0.5, 0.5) along (1, 0), t is 0.5 and the exit is (1, 0.5).
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    // With no usable component t keeps its start value; zero returns c itself instead of a far-off
    // point.
    if (t > 1e29f) t = 0;
    return {c.x + d.x * t, c.y + d.y * t};
}

// fmod keeps the sign of its input, so negative remainders move up one turn: -225 becomes 135.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

// The filled part of the unit square as a fan around the fill centre, in unit coordinates.
void RadialFan(Vec2 center, float startDeg, float spanDeg, bool clockwise, float amount,
               std::vector<Vec2>& pts) {
    const float sweep = spanDeg * amount;
    const float dir = clockwise ? -1.0f : 1.0f;
    // Angles are degrees from startDeg in the turning direction, so one ascending sort serves both
    // directions.
    std::vector<float> rel = {0.0f, sweep};
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Corners inside the sweep must become fan points, or the outline would cut straight across
    // them. A corner at the centre has no direction, and corners at either end of the sweep are
    // already covered by the end rays.
    for (Vec2 k : corners) {
        Vec2 v = k - center;
        if (v.Length() < 1e-6f) continue;
        float a = std::atan2(v.y, v.x) * 180.0f / kPi;
        float r = Wrap360(dir * (a - startDeg));
        if (r > 1e-4f && r < sweep - 1e-4f) rel.push_back(r);
    }
    std::sort(rel.begin(), rel.end());
    pts.clear();
    pts.push_back(center);
    for (float r : rel) {
        float a = (startDeg + dir * r) * kPi / 180.0f;
        pts.push_back(RayExit(center, {std::cos(a), std::sin(a)}));
    }
}

// Load casts an index in this table to FillMethod, so the order must match the enum.
const char* const kMethodNames[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};

}  // namespace

void Image::SetSpritePath(const std::string& path) {
    spritePath = path;
    sprite = LoadSprite(GetScene(), path);
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !sprite) return;
    rt->size = {sprite->rect.width, sprite->rect.height};
}

void Image::BuildGeometry(std::vector<Vec2>& pos, std::vector<Vec2>& uvs, std::vector<int>& tris) const {
    pos.clear();
    uvs.clear();
    tris.clear();
    RectTransform* rt = GetRectTransform();
    LocalRect r = rt ? rt->GetRect() : LocalRect{{-50, -50}, {50, 50}};
    if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 && r.Width() > 0 &&
        r.Height() > 0) {
        // Fit the picture's shape inside the rect, keeping the rect's pivot where it is.
        float aspect = sprite->rect.width / sprite->rect.height;
        Vec2 size{r.Width(), r.Height()};
        // The axis with room to spare shrinks. A square sprite in a 200 x 100 rect becomes 100 x
        // 100, and with pivot 0.5 the minimum x moves from -100 to -50.
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        Vec2 pv = rt ? rt->pivot : Vec2{0.5f, 0.5f};
        Vec2 min{r.min.x + (r.Width() - size.x) * pv.x, r.min.y + (r.Height() - size.y) * pv.y};
        r = {min, min + size};
    }
    Vec2 uv0 = sprite ? sprite->GetUvMin() : Vec2{0, 0};
    Vec2 uv1 = sprite ? sprite->GetUvMax() : Vec2{1, 1};
    // One unit point drives both position and texture coordinate, which is what keeps the picture
    // in place when only part of it is drawn.
    auto emit = [&](Vec2 unit) {
        pos.push_back({r.min.x + unit.x * r.Width(), r.min.y + unit.y * r.Height()});
        uvs.push_back({uv0.x + unit.x * (uv1.x - uv0.x), uv0.y + unit.y * (uv1.y - uv0.y)});
    };
    if (type == Type::Sliced && (border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0)) {
        // A 4 x 4 grid: borders keep their size (shrunk together when the rect is too small).
        float l = border[0], b = border[1], rr = border[2], t = border[3];
        // Borders of 40 and 40 in a width of 60 scale by 0.75 to 30 each, leaving a middle column
        // of zero width. The second test avoids dividing by zero when both borders are 0.
        float sx = l + rr > r.Width() && l + rr > 0 ? r.Width() / (l + rr) : 1;
        float sy = b + t > r.Height() && b + t > 0 ? r.Height() / (b + t) : 1;
        float pw = sprite ? sprite->rect.width : r.Width(), ph = sprite ? sprite->rect.height : r.Height();
        const float xs[4] = {r.min.x, r.min.x + l * sx, r.max.x - rr * sx, r.max.x};
        const float ys[4] = {r.min.y, r.min.y + b * sy, r.max.y - t * sy, r.max.y};
        // Texture cuts use the unshrunk border, so a squeezed corner still shows its whole
        // artwork: 40 of a 200 pixel sprite cuts at 0.2.
        const float us[4] = {0, l / pw, 1 - rr / pw, 1};
        const float vs[4] = {0, b / ph, 1 - t / ph, 1};
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                pos.push_back({xs[i], ys[j]});
                uvs.push_back({uv0.x + us[i] * (uv1.x - uv0.x), uv0.y + vs[j] * (uv1.y - uv0.y)});
            }
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // a is the cell's lower-left point; +1 is its right neighbour and +4 the one
                // above, as rows hold four points.
                int a = j * 4 + i;
                tris.insert(tris.end(), {a, a + 1, a + 5, a, a + 5, a + 4});
            }
        return;
    }
    // Sliced images without a border also end up here as a plain quad.
    if (type != Type::Filled || fillAmount >= 1.0f) {
        for (Vec2 u : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) emit(u);
        tris = {0, 1, 2, 0, 2, 3};
        return;
    }
    // The lists stay empty, which DrawUi takes as nothing to draw.
    if (fillAmount <= 0) return;
    const float f = fillAmount;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        // The kept stretch runs from a to b: 0.3 from origin 1 keeps 0.7 to 1.
        float a = fillOrigin == 1 ? 1 - f : 0, b = fillOrigin == 1 ? 1 : f;
        if (fillMethod == FillMethod::Horizontal)
            for (Vec2 u : {Vec2{a, 0}, Vec2{b, 0}, Vec2{b, 1}, Vec2{a, 1}}) emit(u);
        else
            for (Vec2 u : {Vec2{0, a}, Vec2{1, a}, Vec2{1, b}, Vec2{0, b}}) emit(u);
        tris = {0, 1, 2, 0, 2, 3};
        return;
    }
    Vec2 center;
    float inward = 0, span = 360;
    // The double modulo also brings negative origins into 0..3, so -1 becomes 3 and indexes the
    // tables within bounds.
    int o = ((fillOrigin % 4) + 4) % 4;
    if (fillMethod == FillMethod::Radial90) {
        const Vec2 c[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Degrees from the fill centre through the middle of the full fill; startDeg steps half a
        // span back from it.
        const float in[4] = {45, -45, -135, 135};
        center = c[o];
        inward = in[o];
        span = 90;
    } else if (fillMethod == FillMethod::Radial180) {
        const Vec2 c[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float in[4] = {90, 0, -90, 180};
        center = c[o];
        inward = in[o];
        span = 180;
    } else {
        // Radial360 starts at the edge named by the origin and turns about the centre.
        const float start[4] = {-90, 0, 90, 180};
        center = {0.5f, 0.5f};
        // The half turn cancels the half span in startDeg, so the sweep begins exactly at
        // start[o].
        inward = start[o] + (fillClockwise ? -180.0f : 180.0f);
        span = 360;
    }
    float startDeg = fillClockwise ? inward + span / 2 : inward - span / 2;
    std::vector<Vec2> fan;
    // Half a clockwise Radial360 from the bottom starts at -90 and passes corners at 45 and 135
    // degrees of sweep, giving the centre plus four rim points: three triangles covering the left
    // half.
    RadialFan(center, startDeg, span, fillClockwise, f, fan);
    for (Vec2 u : fan) emit(u);
    for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) tris.insert(tris.end(), {0, i, i + 1});
}

float Image::GetDrawnArea() const {
    std::vector<Vec2> p, uv;
    std::vector<int> t;
    BuildGeometry(p, uv, t);
    float area = 0;
    // Clockwise and counter-clockwise fans wind in opposite directions, so each triangle's area is
    // taken without its sign.
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        area += std::fabs((p[t[i + 1]] - p[t[i]]).Cross(p[t[i + 2]] - p[t[i]])) / 2;
    return area;
}

void Image::DrawUi(Renderer& r, DrawKey key, float groupAlpha) {
    std::vector<Vec2> p, uv;
    std::vector<int> t;
    BuildGeometry(p, uv, t);
    if (t.empty()) return;
    Color c = GetDrawColor(groupAlpha);
    if (c.a <= 0) return;
    Affine m = GetTransform().GetLocalToWorld();
    std::vector<Vertex> v(p.size());
    for (size_t i = 0; i < p.size(); ++i) v[i] = {m.Apply(Vec3(p[i])).XY(), c, uv[i]};
    key.depth = 0;  // UI keeps hierarchy order whatever its z
    r.DrawTriangles(v, t, sprite ? sprite->texture : nullptr, key);
}

void Image::Load(const JsonValue& s, LoadContext& context) {
    static constexpr const char* kTypes[] = {"Simple", "Sliced", "Filled"};
    LoadGraphic(s, context);
    context.Fields(
        s, {Field::Picture("sprite"), Field::Name("imageType", kTypes), Field::Array("border"),
            Field::Name("fillMethod", kMethodNames), Field::Number("fillOrigin"), Field::Number("fillAmount"),
            Field::Bool("fillClockwise"), Field::Bool("preserveAspect"), Field::Bool("nativeSize")});
    if (s["sprite"].IsString()) spritePath = s["sprite"].AsString();
    // The explicit imageType is read afterwards and wins: a fillAmount with imageType "Simple"
    // gives a Simple image.
    if (s.Has("fillMethod") || s.Has("fillAmount")) type = Type::Filled;
    const std::string& t = s["imageType"].AsString();
    if (t == "Filled") type = Type::Filled;
    if (t == "Simple") type = Type::Simple;
    if (t == "Sliced") type = Type::Sliced;
    // An array of another length is ignored as a whole, leaving the current border.
    if (const JsonValue& bv = s["border"]; bv.IsArray() && bv.Size() == 4)
        for (int i = 0; i < 4; ++i) border[i] = bv[i].AsFloat(border[i]);
    if (s["fillMethod"].IsString())
        for (int i = 0; i < 5; ++i)
            if (s["fillMethod"].AsString() == kMethodNames[i]) fillMethod = static_cast<FillMethod>(i);
    fillOrigin = s["fillOrigin"].AsInt(fillOrigin);
    // Goes through the setter so loaded amounts are clamped to 0..1 too.
    SetFillAmount(s["fillAmount"].AsFloat(fillAmount));
    fillClockwise = s["fillClockwise"].AsBool(fillClockwise);
    preserveAspect = s["preserveAspect"].AsBool(preserveAspect);
    nativeSizeOnLoad = s["nativeSize"].AsBool(nativeSizeOnLoad);
}

void Image::Awake() {
    // A sprite assigned before Awake is kept. Native size comes second because it needs the loaded
    // sprite.
    if (!sprite && !spritePath.empty()) sprite = LoadSprite(GetScene(), spritePath);
    if (nativeSizeOnLoad) SetNativeSize();
}

}  // namespace engine
