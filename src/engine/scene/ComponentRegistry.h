// ComponentRegistry: makes components by type name for templates and scenes read from data.
// Each library registers its types through a Register...Components() function that the program calls.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static ComponentRegistry& Instance();

    void Register(std::string typeName, Factory factory);
    template <class T>
    void Register() {
        Register(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
    }
    bool Has(std::string_view typeName) const;
    // nullptr for an unknown name.
    std::unique_ptr<Component> Create(std::string_view typeName) const;
    std::vector<std::string> GetTypeNames() const;

private:
    std::map<std::string, Factory, std::less<>> factories;
};

}  // namespace engine
