// BuildSettings: the build's external identifiers (SDK keys, package id), read from the config
// file that ships with the build ("config/build" under assets); an environment variable of the
// same meaning overrides each. They are settings, never literals in code, and never logged.
#pragma once
#include <string>

namespace engine {
class Resources;
}

struct BuildSettings {
    std::string attributionDevKey;  // PLANKFALL_ATTRIBUTION_DEV_KEY
    std::string packageId;          // PLANKFALL_PACKAGE_ID
    std::string adsAppKey;          // PLANKFALL_ADS_APP_KEY

    // Reads the config resource once per process; missing values stay empty (with one log line).
    static const BuildSettings& Get(engine::Resources* resources);
    static BuildSettings Load(engine::Resources* resources);
    static void ResetForTests();
};
