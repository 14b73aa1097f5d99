// Text: drawn through the renderer, re-rendered only when its text, size or style change,
// sized by its font, and UTF-8 safe.
#include <sys/stat.h>

#include "engine/render/Renderer.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

namespace engine {
namespace {

// Exercises Text against a software renderer: when its texture is replaced, how its preferred size
// reacts to font size and wrapping, and which font a string gets. The fixture registers the
// renderer as a scene service and prepares one 800 px wide label. Drawing tests change the label,
// run Frame and then look at the texture, while the size test measures without a frame.
class Texts : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        renderer = scene.AddService(Renderer::CreateSoftware(540, 960));
        text = Node("label", nullptr, {0, 0}, {800, 200})->AddComponent<Text>();
        text->SetText("Level 12");
        text->SetFontSize(60);
    }
    Renderer* renderer = nullptr;
    Text* text = nullptr;
};

TEST_F(Texts, RendersOnceUntilSomethingChanges) {
    Frame();
    auto first = text->GetRenderedTexture();
    ASSERT_NE(first, nullptr);
    text->color = {1, 0, 0, 1};  // colour is a tint: no new picture
    Frame();
    EXPECT_EQ(text->GetRenderedTexture(), first);
    text->SetText("Level 13");
    Frame();
    EXPECT_NE(text->GetRenderedTexture(), first);
    auto second = text->GetRenderedTexture();
    text->SetFontStyle(Text::Style::Bold);
    Frame();
    EXPECT_NE(text->GetRenderedTexture(), second);
    text->SetText("");
    Frame();
    EXPECT_EQ(text->GetRenderedTexture(), nullptr);
    // Empty text must also submit nothing to the renderer, not just drop its texture.
    EXPECT_EQ(renderer->GetItemCount(), 0u);
}

TEST_F(Texts, SizeFollowsTheFontAndWrapsAtTheRect) {
    Vec2 normal = text->GetPreferredSize();
    text->SetFontSize(120);
    Vec2 big = text->GetPreferredSize();
    EXPECT_NEAR(big.y / normal.y, 2.0f, 0.25f);
    EXPECT_GT(big.x, normal.x * 1.6f);
    text->SetText("one two three four five six seven eight nine ten");
    Vec2 wrapped = text->GetPreferredSize();
    EXPECT_LE(wrapped.x, 800.5f);
    // More than one and a half times the single line's height means that at least two lines were
    // laid out.
    EXPECT_GT(wrapped.y, big.y * 1.5f);  // several lines
}

TEST_F(Texts, Utf8TextWithCharactersTheFontLacksStillDraws) {
    text->SetText("成功通关 ✓ Ünïcödé");
    Frame();
    EXPECT_NE(text->GetRenderedTexture(), nullptr);
    // C3 opens a two-byte sequence but a space follows, and FF never occurs in UTF-8. The spaces
    // also end the hex escapes, which would otherwise swallow the b of "byte".
    text->SetText(std::string("bad \xC3 byte \xFF end"));
    Frame();
    EXPECT_NE(text->GetRenderedTexture(), nullptr);
}

TEST(FontChoice, ChineseUsesTheSystemCjkFontWhenThereIsOne) {
    struct stat st;
    TTF_Font* dejavu = FontCache::ForText("Level", false, 30);
    // Must stop here on null, or the later inequality checks could pass for the wrong reason.
    ASSERT_NE(dejavu, nullptr) << "fonts-dejavu-core is missing";
    EXPECT_EQ(FontCache::ForText("Level 3 - x", false, 30), dejavu);
    if (stat("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", &st) != 0)
        GTEST_SKIP() << "fonts-wqy-microhei not installed";
    EXPECT_NE(FontCache::ForText("成功通关", false, 30), dejavu);
    // One Chinese character is enough to change the font of a mixed string.
    EXPECT_NE(FontCache::ForText("Level 成功", true, 30), FontCache::ForText("Level", true, 30));
}

}  // namespace
}  // namespace engine
