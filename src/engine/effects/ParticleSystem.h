// ParticleSystem: a small emitter of textured, coloured quads (smoke puffs, cloud bursts, sparkles).
// Simulated in Update on the frame clock with the scene's seeded Random, so a run is repeatable;
// drawn through the Renderer as one quad per particle.
//
// Settings (template JSON, every member optional; a range is a number or [min, max], drawn per
// particle; a list of keys is spread evenly over the particle's life and blended between):
//   {"type": "ParticleSystem",
//    "duration": 1.0,            seconds of emission per cycle
//    "looping": false,           start a new cycle after each duration
//    "playOnAwake": true,
//    "maxParticles": 100,        particles beyond this are not emitted
//    "rateOverTime": 10,         particles per second while emitting
//    "bursts": [{"time": 0, "count": 12}],   count at that time of each cycle (count may be a range)
//    "lifetime": [0.8, 1.2],     seconds
//    "startSpeed": [1, 2],       world units per second
//    "direction": [0, 1],        centre of the emission cone
//    "spread": 360,              full angle of the cone in degrees
//    "shapeRadius": 0.2,         particles start anywhere in a disc of this radius
//    "gravity": [0, -1],         world units per second squared
//    "drag": 0,                  fraction of the velocity lost per second
//    "startSize": [0.4, 0.6],    world units (times the object's own local scale)
//    "startRotation": [0, 360],  degrees
//    "angularVelocity": [-45, 45],  degrees per second
//    "startColor": "#FFFFFF",    tint of each particle (a colour, or [colour, colour] to pick between)
//    "colorOverLife": ["#FFFFFFFF", "#FFFFFF00"],   multiplied with the start colour
//    "sizeOverLife": [1, 0.5],   multiplied with the start size
//    "texture": "Textures/Particles/smoke",   white when absent
//    "worldSpace": true,         particles stay where they were emitted when the object moves
//    "stopAction": "none",       "destroy": destroy the object once stopped and empty
//    "sortingLayerName": "Effect", "sortingOrder": 0}
// Colours are "#RRGGBB[AA]" or [r, g, b(, a)] in 0..1.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "base/Vec2.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class Random;

namespace engine {

class ParticleSystem : public ComponentT<ParticleSystem> {
public:
    static constexpr std::string_view kTypeName = "ParticleSystem";

    struct Range {
        float min = 0, max = 0;
        float Draw(Random& r) const;
    };
    struct Burst {
        float time = 0;
        Range count{1, 1};
    };
    enum class StopAction { None, Destroy };
    struct Particle {
        Vec2 position;  // world or local, as the system simulates
        Vec2 velocity;
        float rotation = 0;         // degrees
        float angularVelocity = 0;  // degrees per second
        float size = 0;             // start size
        Color color;                // start colour
        float age = 0;
        float lifetime = 1;
    };

    // Settings.
    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    int maxParticles = 100;
    float rateOverTime = 10;
    std::vector<Burst> bursts;
    Range lifetime{1, 1};
    Range startSpeed{1, 1};
    Vec2 direction{0, 1};
    float spread = 360;
    float shapeRadius = 0;
    Vec2 gravity{0, 0};
    float drag = 0;
    Range startSize{0.5f, 0.5f};
    Range startRotation{0, 0};
    Range angularVelocity{0, 0};
    Color startColorA = Color::White();
    Color startColorB = Color::White();
    std::vector<Color> colorOverLife;
    std::vector<float> sizeOverLife;
    bool worldSpace = true;
    StopAction stopAction = StopAction::None;

    void SetTexturePath(std::string path);
    const std::string& GetTexturePath() const { return texturePath; }
    void SetTexture(std::shared_ptr<Texture> t) { texture = std::move(t); }
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    void SetSortingLayerName(const std::string& name);
    DrawKey GetDrawKey() const { return drawKey; }
    void SetSortingOrder(int order) { drawKey.order = order; }

    // Starts (or restarts) a cycle; particles alive now stay.
    void Play();
    // Ends emission; live particles run out their life. clear also removes them.
    void Stop(bool clear = false);
    void Clear();
    // Emits n particles now (within maxParticles).
    void Emit(int n);
    // Moves the simulation on by dt: what Update does with the frame time.
    void Simulate(float dt);

    bool IsPlaying() const { return *playing; }
    // Playing, or particles still alive.
    bool IsAlive() const { return *playing || !particles->empty(); }
    size_t GetParticleCount() const { return particles->size(); }
    // Particles emitted since the last Play (those over maxParticles not counted).
    int GetEmittedCount() const { return *emitted; }
    float GetTime() const { return *cycleTime; }
    const std::vector<Particle>& GetParticles() const { return *particles; }
    // Colour and size multipliers at a fraction (0..1) of a particle's life.
    Color ColorAt(float lifeFraction) const;
    float SizeAt(float lifeFraction) const;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Awake() override;
    void Update() override;
    void OnRender(Renderer& renderer) override;

private:
    Random* GetRandom() const;
    void EmitOne(Random& rng);
    void EmitOverInterval(float from, float to);

    std::string texturePath;
    std::shared_ptr<Texture> texture;
    DrawKey drawKey{4, 0, 0};  // layer Effect

    // Run-time state.
    NotCopied<std::vector<Particle>> particles;
    NotCopied<bool> playing;
    NotCopied<float> cycleTime;      // seconds into the current cycle
    NotCopied<double> rateClock;     // seconds of emission by rate so far (all cycles)
    NotCopied<long long> rateCount;  // particles the rate has asked for so far
    NotCopied<int> emitted;
    NotCopied<bool> destroyAsked;
};

}  // namespace engine
