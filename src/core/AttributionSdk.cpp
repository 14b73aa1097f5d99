// AttributionSdk: the installed SDK or the recording substitute.
#include "core/AttributionSdk.h"

#include "base/Log.h"

namespace {
std::unique_ptr<AttributionSdk>& Slot() {
    static std::unique_ptr<AttributionSdk> sdk = std::make_unique<SubstituteAttributionSdk>();
    return sdk;
}
}  // namespace

AttributionSdk& AttributionSdk::Get() { return *Slot(); }

void AttributionSdk::Install(std::unique_ptr<AttributionSdk> sdk) {
    if (sdk) Slot() = std::move(sdk);
}

void SubstituteAttributionSdk::Init(const std::string& devKey, const std::string& callbackObjectName) {
    calls.push_back({"Init", {devKey, callbackObjectName}});
    // The key itself stays out of the log.
    Log::Info("attribution SDK substitute started, callbacks to \"" + callbackObjectName + "\"");
}
