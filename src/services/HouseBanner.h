// HouseBanner: the banner the substitute advertising SDK shows at the bottom of the screen: the
// game's own messages in its own band, one per showing. With a real SDK, which draws its own
// banner, or with --no-banner, it stays hidden.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

class HouseBanner : public engine::ComponentT<HouseBanner> {
public:
    static constexpr std::string_view kTypeName = "HouseBanner";
    // The band the banner takes at the bottom of the 1080 x 1920 canvas; the layout keeps it free.
    static constexpr float kBandHeight = 168;

    std::vector<std::string> messages;
    std::string contentPath = "content";
    std::string textPath = "content/Text";

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Start() override;
    void Update() override;

private:
    engine::NotCopied<int> shownCount{-1};
    engine::NotCopied<engine::Weak<engine::GameObject>> content;
    engine::NotCopied<engine::Weak<engine::Text>> text;
};
