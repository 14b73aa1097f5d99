// HouseBanner: follows the substitute SDK's showings.
#include "services/HouseBanner.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/LoadContext.h"
#include "engine/ui/Text.h"
#include "services/AdsSdk.h"

// Shows or hides a banner box to match the substitute SDK and changes its text once per showing.
// Load reads the messages and two child paths, Start resolves the paths, and Update polls the SDK,
// comparing its show count with shownCount to spot a new showing.
void HouseBanner::Load(const JsonValue& s, engine::LoadContext& context) {
    context.Fields(s, {engine::Field::Array("messages"), engine::Field::Child("contentPath"),
                       engine::Field::Child("textPath")});
    // Without an array the present messages stay; an array replaces them, and its entries that are
    // not strings are dropped.
    if (const JsonValue& list = s["messages"]; list.IsArray()) {
        messages.clear();
        for (size_t i = 0; i < list.Size(); ++i)
            if (list[i].IsString()) messages.push_back(list[i].AsString());
    }
    if (s["contentPath"].IsString()) contentPath = s["contentPath"].AsString();
    if (s["textPath"].IsString()) textPath = s["textPath"].AsString();
}

// The banner's parts are found once; every frame only follows the SDK.
void HouseBanner::Start() {
    content = engine::Weak<engine::GameObject>(GetGameObject()->Find(contentPath));
    engine::GameObject* t = GetGameObject()->Find(textPath);
    text = engine::Weak<engine::Text>(t ? t->GetComponent<engine::Text>() : nullptr);
}

void HouseBanner::Update() {
    auto* sdk = dynamic_cast<SubstituteAdsSdk*>(&AdsSdk::Get());
    const bool visible = sdk && sdk->IsBannerShowing() && sdk->IsDrawn();
    engine::GameObject* box = content->Get();
    if (box && box->GetActiveSelf() != visible) box->SetActive(visible);
    // The order of the tests matters: sdk may be null, but not when visible is true.
    if (!visible || sdk->GetShowCount() == *shownCount) return;
    // A new showing: the next message, as a rotating banner would.
    shownCount = sdk->GetShowCount();
    engine::Text* label = text->Get();
    // Counting starts at 1: with three messages, showing 1 takes index 0 and showing 4 wraps back
    // to it.
    if (label && !messages.empty()) label->SetText(messages[size_t(*shownCount - 1) % messages.size()]);
}
