// Text: rendering the string to a cached texture and placing it in the rect.
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "base/JsonValue.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/FontCache.h"

namespace engine {

namespace {
// Draws a string as one textured quad. DrawUi picks a raster size from the on-screen scale and
// stores it in cache->size, Refresh remakes the texture if one of its inputs changed, and DrawUi
// then places it in the rect by alignment. GetPreferredSize goes through the same Refresh and
// divides the raster scale out again, so it answers in canvas pixels. The setters and Load only
// store values; the next Refresh notices the difference. A null texture means there is nothing to
// draw.
const char* const kAnchorNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};

// Screen pixels per canvas pixel for this object: text is rasterised at the size it shows.
float RasterScale(const Transform& t, const Renderer* r) {
    if (!r) return 1;
    // The absolute value keeps the scale positive when the object is mirrored vertically.
    float worldPerPx = std::fabs(t.GetLossyScale().y);
    float s = worldPerPx * r->GetCamera().GetPixelsPerUnit();
    // A tiny, infinite or NaN scale falls back to 1, so the lround in DrawUi gets a usable number.
    return s > 0.05f && std::isfinite(s) ? s : 1;
}
}  // namespace

Vec2 Text::GetPreferredSize() {
    Refresh();
    if (!*rendered) return {0, 0};
    // Raster pixels per canvas pixel: with fontSize 20 rasterised at 40, s is 2 and a texture 100
    // wide counts as 50.
    float s = cache->size > 0 ? static_cast<float>(cache->size) / static_cast<float>(fontSize) : 1;
    return {(*rendered)->GetWidth() / s, (*rendered)->GetHeight() / s};
}

void Text::Refresh() {
    // Called with the raster size already chosen in cache->size by DrawUi; GetPreferredSize
    // without a draw uses the nominal size.
    int rasterSize = cache->size > 0 ? cache->size : fontSize;
    RectTransform* rt = GetRectTransform();
    float scale = static_cast<float>(rasterSize) / static_cast<float>(fontSize);
    // The wrap width is in raster pixels, like the glyphs: a rect 200 wide at scale 1.5 wraps at
    // 300. With 0, SDL_ttf breaks lines only at newlines.
    int wrapWidth = wrap && rt ? static_cast<int>(std::lround(rt->GetSize().x * scale)) : 0;
    // A null texture never counts as a hit, so a label whose font was not found tries again on
    // each call.
    if (*rendered && cache->text == text && cache->style == fontStyle && cache->wrapWidth == wrapWidth &&
        cache->size == rasterSize)
        return;
    cache->text = text;
    cache->style = fontStyle;
    cache->wrapWidth = wrapWidth;
    cache->size = rasterSize;
    *rendered = nullptr;
    if (text.empty()) return;
    TTF_Font* font = FontCache::ForText(text, fontStyle == Style::Bold, rasterSize);
    if (!font) return;
    // Anchor runs row by row with three columns: LowerCenter is 7, giving column 7 % 3 = 1 and row
    // 7 / 3 = 2.
    int column = static_cast<int>(alignment) % 3;
    TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                : TTF_WRAPPED_ALIGN_RIGHT);
    // Rendered in white because the colour comes from the quad's vertices; a colour change or fade
    // needs no new texture.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(0, wrapWidth)));
    if (s) *rendered = std::make_shared<Texture>(s, "text");
}

void Text::DrawUi(Renderer& r, DrawKey key, float groupAlpha) {
    // Capped so a runaway size cannot ask the font library for a giant picture.
    constexpr int kMaxRasterSize = 512;
    int rasterSize = std::clamp(static_cast<int>(std::lround(fontSize * RasterScale(GetTransform(), &r))), 1,
                                kMaxRasterSize);
    // Refresh takes cache->size as its input, so it cannot see that the size changed. The texture
    // has to be dropped here to force a new one.
    if (cache->size != rasterSize) {
        cache->size = rasterSize;
        *rendered = nullptr;
    }
    Refresh();
    if (!*rendered) return;
    Color c = GetDrawColor(groupAlpha);
    if (c.a <= 0) return;
    // Uses the clamped size, so the cap costs sharpness and not layout: fontSize 400 at scale 2 is
    // rasterised at 512, and dividing by 1.28 restores canvas pixels.
    float scale = static_cast<float>(rasterSize) / static_cast<float>(fontSize);
    float w = (*rendered)->GetWidth() / scale, h = (*rendered)->GetHeight() / scale;
    RectTransform* rt = GetRectTransform();
    LocalRect rect = rt ? rt->GetRect() : LocalRect{{0, 0}, {0, 0}};
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float x = column == 0 ? rect.min.x : column == 1 ? rect.Center().x - w / 2 : rect.max.x - w;
    // Local y points up, so the top row hangs from max.y. Text taller than the rect spills past
    // it; nothing is clipped here.
    float y = row == 0 ? rect.max.y - h : row == 1 ? rect.Center().y - h / 2 : rect.min.y;
    Affine m = GetTransform().GetLocalToWorld();
    Vertex q[4] = {{m.Apply({x, y, 0}).XY(), c, {0, 0}},
                   {m.Apply({x + w, y, 0}).XY(), c, {1, 0}},
                   {m.Apply({x + w, y + h, 0}).XY(), c, {1, 1}},
                   {m.Apply({x, y + h, 0}).XY(), c, {0, 1}}};
    key.depth = 0;
    r.DrawQuad(q, *rendered, key);
}

void Text::Load(const JsonValue& s, LoadContext& context) {
    static constexpr const char* kStyles[] = {"Normal", "Bold"};
    LoadGraphic(s, context);
    context.Fields(s,
                   {Field::String("text"), Field::Number("fontSize"), Field::Name("alignment", kAnchorNames),
                    Field::Name("fontStyle", kStyles), Field::Bool("wrap")});
    if (s["text"].IsString()) text = s["text"].AsString();
    // A missing key passes the current size back in, and the setter raises values below 1 to 1,
    // which keeps the divisions by fontSize valid.
    SetFontSize(s["fontSize"].AsInt(fontSize));
    // The index in kAnchorNames is cast to Anchor, so both must keep the same order. An unknown
    // name leaves the alignment as it was.
    if (s["alignment"].IsString())
        for (int i = 0; i < 9; ++i)
            if (s["alignment"].AsString() == kAnchorNames[i]) alignment = static_cast<Anchor>(i);
    if (s["fontStyle"].IsString())
        fontStyle = s["fontStyle"].AsString() == "Bold" ? Style::Bold : Style::Normal;
    wrap = s["wrap"].AsBool(wrap);
}

}  // namespace engine
