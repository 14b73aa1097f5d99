// Text: a UI label drawn with SDL2_ttf (DejaVu Sans, or Bold). The string is UTF-8; it wraps at
// the rect's width and is placed by alignment. The rendered picture is cached and made again only
// when the text, size, style or wrap width change. Strings with characters DejaVu lacks (Chinese)
// use the first CJK font found on the system, if any.
// JSON: {"type":"Text","text":"Level 1","fontSize":48,"color":[1,1,1,1],"alignment":"MiddleCenter",
//        "fontStyle":"Normal"|"Bold","raycastTarget":false,"wrap":true}
// alignment: UpperLeft UpperCenter UpperRight MiddleLeft MiddleCenter MiddleRight LowerLeft LowerCenter
// LowerRight.
#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public ComponentT<Text, Graphic> {
public:
    static constexpr std::string_view kTypeName = "Text";
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    enum class Style { Normal, Bold };

    Anchor alignment = Anchor::UpperLeft;
    bool wrap = true;

    const std::string& GetText() const { return text; }
    void SetText(std::string t) { text = std::move(t); }
    int GetFontSize() const { return fontSize; }
    void SetFontSize(int s) { fontSize = s < 1 ? 1 : s; }
    Style GetFontStyle() const { return fontStyle; }
    void SetFontStyle(Style s) { fontStyle = s; }

    // Size in canvas px of the rendered text (0 x 0 when empty or no font). Renders if needed.
    Vec2 GetPreferredSize();
    // The cached picture (tests check that it is not made again needlessly).
    const std::shared_ptr<Texture>& GetRenderedTexture() const { return *rendered; }

    void DrawUi(Renderer& renderer, DrawKey key, float groupAlpha) override;
    void Load(const JsonValue& settings, engine::LoadContext& context) override;

private:
    void Refresh();

    std::string text;
    int fontSize = 14;
    Style fontStyle = Style::Normal;
    struct Cache {
        std::string text;
        int size = 0;
        Style style = Style::Normal;
        int wrapWidth = -1;
    };
    NotCopied<Cache> cache;
    NotCopied<std::shared_ptr<Texture>> rendered;
};

}  // namespace engine
