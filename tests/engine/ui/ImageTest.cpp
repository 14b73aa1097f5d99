// Image: filled geometry for each fill method and origin, native size and preserved aspect.
#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/UiFixture.h"

namespace engine {
namespace {

// Checks the triangles an Image produces: partial fills, aspect-preserving and native sizes, and
// the sliced grid. Each FillCase row configures a 100 x 100 image in ImageFill, and one test body
// compares the drawn area, the bounding box of the triangles and the texture coordinates with that
// row. The later tests use UiFixture directly and read the results through GetDrawnArea,
// BuildGeometry and the rect's size. No frame is run: geometry is asked for straight after the
// properties are set.
struct FillCase {
    const char* what;
    Image::FillMethod method;
    // The side the fill starts from, read per method: for Horizontal 0 is left and 1 right, for
    // Vertical 0 is bottom and 1 top, for Radial360 0 is bottom and 2 top.
    int origin;
    bool clockwise;
    float amount;
    // Separate from amount because a radial fill measures angle. For 0.3 of a turn the shape is a
    // 50 x 50 quarter plus a triangle of 50 x 16.246 / 2, so 2906 of 10000 px.
    float fraction;             // of the 100 x 100 rect
    Vec2 boundsMin, boundsMax;  // of the drawn shape, px (rect is -50..50)
};

class ImageFill : public UiFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, CoversTheExpectedPart) {
    const FillCase& c = GetParam();
    Image* img = MakeImage("img", nullptr, {0, 0}, {100, 100});
    img->type = Image::Type::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->SetFillAmount(c.amount);
    EXPECT_NEAR(img->GetDrawnArea() / 10000.0f, c.fraction, 1e-4) << c.what;
    std::vector<Vec2> p, uv;
    std::vector<int> t;
    img->BuildGeometry(p, uv, t);
    // An empty fill must give no triangles at all, and returning here keeps t[0] below from
    // reading an empty vector.
    if (c.fraction == 0) {
        EXPECT_TRUE(t.empty()) << c.what;
        return;
    }
    // The box starts at the first indexed vertex and grows only over vertices that a triangle
    // uses, so a spare point in p would not widen it.
    Vec2 mn = p[t[0]], mx = p[t[0]];
    for (int i : t) {
        mn = {std::min(mn.x, p[i].x), std::min(mn.y, p[i].y)};
        mx = {std::max(mx.x, p[i].x), std::max(mx.y, p[i].y)};
        // The picture is revealed, not squeezed: texture coordinates follow position.
        EXPECT_NEAR(uv[i].x, (p[i].x + 50) / 100, 1e-5);
        EXPECT_NEAR(uv[i].y, (p[i].y + 50) / 100, 1e-5);
    }
    EXPECT_NEAR(mn.x, c.boundsMin.x, 1e-3) << c.what;
    EXPECT_NEAR(mn.y, c.boundsMin.y, 1e-3) << c.what;
    EXPECT_NEAR(mx.x, c.boundsMax.x, 1e-3) << c.what;
    EXPECT_NEAR(mx.y, c.boundsMax.y, 1e-3) << c.what;
}

using M = Image::FillMethod;
// Rows with amount 0 leave their bounds empty because the test returns before reading them.
// Radial180 turns about the middle of the bottom edge, so half its sweep covers the left half at
// full height. Radial90 turns about the corner, so 45 degrees cuts the square along its diagonal:
// half the area, yet the bounds are the whole rect. Tests are named by index because the
// descriptions contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFill,
    ::testing::Values(
        FillCase{"horizontal 0", M::Horizontal, 0, true, 0, 0, {}, {}},
        FillCase{"horizontal half from the left", M::Horizontal, 0, true, 0.5f, 0.5f, {-50, -50}, {0, 50}},
        FillCase{"horizontal half from the right", M::Horizontal, 1, true, 0.5f, 0.5f, {0, -50}, {50, 50}},
        FillCase{"horizontal full", M::Horizontal, 0, true, 1, 1, {-50, -50}, {50, 50}},
        FillCase{"vertical half from the bottom", M::Vertical, 0, true, 0.5f, 0.5f, {-50, -50}, {50, 0}},
        FillCase{"vertical 0.3 from the top", M::Vertical, 1, true, 0.3f, 0.3f, {-50, 20}, {50, 50}},
        FillCase{"radial360 0", M::Radial360, 0, true, 0, 0, {}, {}},
        FillCase{"radial360 quarter from the bottom, clockwise",
                 M::Radial360,
                 0,
                 true,
                 0.25f,
                 0.25f,
                 {-50, -50},
                 {0, 0}},
        FillCase{"radial360 quarter from the bottom, counter-clockwise",
                 M::Radial360,
                 0,
                 false,
                 0.25f,
                 0.25f,
                 {0, -50},
                 {50, 0}},
        FillCase{"radial360 half from the top", M::Radial360, 2, true, 0.5f, 0.5f, {0, -50}, {50, 50}},
        // 108 degrees: the bottom-left quarter and 18 degrees past the left edge's middle (fill
        // follows the angle, not the area).
        FillCase{"radial360 0.3 past a corner",
                 M::Radial360,
                 0,
                 true,
                 0.3f,
                 0.29061496f,
                 {-50, -50},
                 {0, 16.245985f}},
        FillCase{"radial360 full", M::Radial360, 0, true, 1, 1, {-50, -50}, {50, 50}},
        FillCase{"radial180 half from the bottom", M::Radial180, 0, true, 0.5f, 0.5f, {-50, -50}, {0, 50}},
        FillCase{"radial90 half from the bottom-left corner",
                 M::Radial90,
                 0,
                 true,
                 0.5f,
                 0.5f,
                 {-50, -50},
                 {50, 50}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(UiFixture, ImageNativeSizeAndPreservedAspect) {
    Image* img = MakeImage("img", nullptr, {0, 0}, {200, 100});
    img->SetSprite(Sprite::FromTexture(Texture::MakeSolid(64, 32, 255, 255, 255)));
    img->preserveAspect = true;
    // A 2:1 picture in a 2:1 rect fills it; in a 1:1 rect it keeps its shape, centred.
    EXPECT_NEAR(img->GetDrawnArea(), 200 * 100, 1e-2);
    img->GetRectTransform()->size = {100, 100};
    // The width limits the fit: 100 px wide at 2:1 leaves a height of 50.
    EXPECT_NEAR(img->GetDrawnArea(), 100 * 50, 1e-2);
    img->SetNativeSize();
    EXPECT_EQ(img->GetRectTransform()->size, (Vec2{64, 32}));
    // A stretching child takes its size from the parent.
    GameObject* child = Node("child", img->GetGameObject(), {0, 0}, {-10, 0});
    auto* rt = child->GetComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // With the anchors at the parent's opposite corners, size is an addition to the parent's size:
    // 64 - 10 = 54 and 32 + 0 = 32.
    EXPECT_EQ(rt->GetSize(), (Vec2{54, 32}));
}

TEST_F(UiFixture, SlicedImageKeepsItsBorders) {
    Image* img = MakeImage("panel", nullptr, {0, 0}, {400, 200});
    img->SetSprite(Sprite::FromTexture(Texture::MakeSolid(100, 100, 255, 255, 255)));
    img->type = Image::Type::Sliced;
    // The order is left, bottom, right, top, as the grid line checks below show.
    const float border[4] = {20, 10, 30, 40};
    std::copy(border, border + 4, img->border);
    std::vector<Vec2> p, uv;
    std::vector<int> t;
    img->BuildGeometry(p, uv, t);
    // A 4 x 4 grid of points, stored in rows from the bottom up, so p[4] starts the second row.
    // Its 9 cells take two triangles each: 9 * 6 = 54 indices.
    ASSERT_EQ(p.size(), 16u);
    EXPECT_EQ(t.size(), 54u);
    // Grid lines sit at the border widths from the edges; texture coordinates at the picture's.
    EXPECT_FLOAT_EQ(p[1].x, -200 + 20);
    EXPECT_FLOAT_EQ(p[2].x, 200 - 30);
    EXPECT_FLOAT_EQ(p[4].y, -100 + 10);
    EXPECT_FLOAT_EQ(p[8].y, 100 - 40);
    EXPECT_FLOAT_EQ(uv[1].x, 0.2f);
    EXPECT_FLOAT_EQ(uv[2].x, 0.7f);
    EXPECT_NEAR(img->GetDrawnArea(), 400 * 200, 1e-2);
    // A rect narrower than both borders shrinks them together.
    img->GetRectTransform()->size = {25, 200};
    img->BuildGeometry(p, uv, t);
    // Left and right borders need 20 + 30 = 50 px but only 25 exist, so both are halved to 10 and
    // 15. The two inner lines then meet at -2.5 and the middle column has no width.
    EXPECT_FLOAT_EQ(p[1].x, -12.5f + 10);
    EXPECT_FLOAT_EQ(p[2].x, -12.5f + 10);
}

}  // namespace
}  // namespace engine
