// ComponentRegistry: the process-wide type-name table.
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Keeps one process-wide map from type name to factory, so data files can ask for components by
// name.
ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry r;
    return r;
}

void ComponentRegistry::Register(std::string typeName, Factory factory) {
    // Registering a name twice keeps the later factory, since the assignment replaces the entry.
    factories[std::move(typeName)] = std::move(factory);
}

bool ComponentRegistry::Has(std::string_view typeName) const {
    return factories.find(typeName) != factories.end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    auto it = factories.find(typeName);
    return it == factories.end() ? nullptr : it->second();
}

std::vector<std::string> ComponentRegistry::GetTypeNames() const {
    std::vector<std::string> out;
    // The map is ordered, so names come out sorted whatever the registration order.
    for (auto& [k, v] : factories) out.push_back(k);
    return out;
}

}  // namespace engine
