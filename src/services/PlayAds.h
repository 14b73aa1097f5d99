// PlayAds: starts the advertising SDK when created, asks for the bottom banner at its first frame,
// and reports every showing of the banner to the native plugin.
#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class PhonePluginHelper;

class PlayAds : public engine::ComponentT<PlayAds> {
public:
    static constexpr std::string_view kTypeName = "PlayAds";
    static constexpr const char* kBannerShownText = "底部_横幅广告展示";

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnInitFinished(bool result, const std::string& msg);
    void OnBannerShown(const std::string& placeId, const std::string& msg);

private:
    engine::NotCopied<engine::Weak<PhonePluginHelper>> phonePluginHelper;
};
