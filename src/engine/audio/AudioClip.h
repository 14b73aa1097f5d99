// AudioClip: one decoded sound, shared by every source that plays it. Immutable once loaded.
#pragma once
#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    // data is the backend's own decoded form (a mixer chunk, or nothing for the silent backend).
    AudioClip(std::string name, std::string resourcePath, float length, std::shared_ptr<void> data = {})
        : name(std::move(name)),
          resourcePath(std::move(resourcePath)),
          length(length),
          data(std::move(data)) {}

    // The clip name: the last part of its resource path ("Audio/BGM" -> "BGM").
    const std::string& GetName() const { return name; }
    const std::string& GetResourcePath() const { return resourcePath; }
    // Seconds; 0 when the backend could not tell (such a clip plays until stopped).
    float GetLength() const { return length; }
    const std::shared_ptr<void>& GetData() const { return data; }

private:
    std::string name;
    std::string resourcePath;
    float length;
    std::shared_ptr<void> data;
};

}  // namespace engine
