// SliceDemoController: the slicing kit's showcase scene driver. Keeps the game root playing so strokes
// are handled, lets the number keys 1-6 switch the controller between its modes (Linear, Complex,
// Point, Polygon, Explode, Create) and N switch the sky between day and night, and writes that key
// help, with the current mode and sky, into the scene's Text named "KeyHelp" (if there is one).
// JSON: {"type":"SliceDemoController"}
#pragma once
#include <string>

#include "engine/scene/Component.h"

class SliceDemoController : public engine::ComponentT<SliceDemoController> {
public:
    static constexpr std::string_view kTypeName = "SliceDemoController";

    void Start() override;
    void Update() override;

    // The help as shown: the keys, then the mode and sky in use.
    std::string KeyHelpText() const;

private:
    void ShowKeyHelp();
};
