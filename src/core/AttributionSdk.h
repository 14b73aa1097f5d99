// AttributionSdk: the install-attribution SDK the game root starts. The desktop build has no
// such SDK, so a substitute takes the same three calls and records them (keys are never logged).
#pragma once
#include <memory>
#include <string>
#include <vector>

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    virtual void SetDevKey(const std::string& devKey) = 0;
    virtual void SetAppId(const std::string& packageId) = 0;
    virtual void Init(const std::string& devKey, const std::string& callbackObjectName) = 0;

    // The SDK in use: the installed one, else the process's substitute.
    static AttributionSdk& Get();
    static void Install(std::unique_ptr<AttributionSdk> sdk);
};

class SubstituteAttributionSdk : public AttributionSdk {
public:
    struct Call {
        std::string method;
        std::vector<std::string> args;
    };
    void SetDevKey(const std::string& devKey) override { calls.push_back({"SetDevKey", {devKey}}); }
    void SetAppId(const std::string& packageId) override { calls.push_back({"SetAppId", {packageId}}); }
    void Init(const std::string& devKey, const std::string& callbackObjectName) override;
    const std::vector<Call>& GetCalls() const { return calls; }
    void Clear() { calls.clear(); }

private:
    std::vector<Call> calls;
};
