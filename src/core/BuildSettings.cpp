// BuildSettings: config file plus environment overrides.
#include "core/BuildSettings.h"

#include <cstdlib>
#include <optional>

#include "base/JsonValue.h"
#include "base/Log.h"
#include "base/ProcessState.h"
#include "engine/resources/Resources.h"

namespace {
// Builds the settings in two layers, the config text first and environment variables over it, and
// keeps the first result for the process. Get fills this cache through Load, so the resources
// given to later calls are ignored until ResetForTests empties it. The first access also registers
// that reset with ProcessState.
std::optional<BuildSettings>& Cached() {
    static std::optional<BuildSettings> s;
    [[maybe_unused]] static const bool resettable =
        (ProcessState::Register(&BuildSettings::ResetForTests), true);
    return s;
}
void Override(std::string& field, const char* env) {
    // An empty variable counts as unset, so it cannot blank a value from the config.
    if (const char* v = std::getenv(env); v && *v) field = v;
}
}  // namespace

BuildSettings BuildSettings::Load(engine::Resources* resources) {
    BuildSettings s;
    // With null resources the settings come from the environment alone.
    if (resources) {
        if (auto text = resources->ReadText("config/build")) {
            JsonError err;
            if (auto json = ParseJson(*text, &err)) {
                s.attributionDevKey = (*json)["attributionDevKey"].AsString("");
                s.packageId = (*json)["packageId"].AsString("");
                s.adsAppKey = (*json)["adsAppKey"].AsString("");
            } else {
                Log::Error("config/build.json: " + err.message);
            }
        }
    }
    Override(s.attributionDevKey, "PLANKFALL_ATTRIBUTION_DEV_KEY");
    Override(s.packageId, "PLANKFALL_PACKAGE_ID");
    Override(s.adsAppKey, "PLANKFALL_ADS_APP_KEY");
    if (s.attributionDevKey.empty() || s.packageId.empty())
        Log::Error("build settings: the attribution key or the package identifier is not configured");
    return s;
}

const BuildSettings& BuildSettings::Get(engine::Resources* resources) {
    if (!Cached()) Cached() = Load(resources);
    return *Cached();
}

// Ends the life of the cached object, so references from earlier Get calls must not be used
// afterwards.
void BuildSettings::ResetForTests() { Cached().reset(); }
