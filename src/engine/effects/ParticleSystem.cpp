// ParticleSystem: emission by rate and bursts, simple motion, colour and size over life, quads.
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Reads emitter settings, emits particles by rate and timed bursts, moves and ages them, and draws
// each visible one as a quad. Update hands the frame time to Simulate, which moves the live
// particles, drops the expired ones and then has EmitOverInterval add those due in the step; Emit
// adds some directly, whether or not a cycle runs. Emission goes through EmitOne, which draws from
// the scene's random generator in a fixed order, so reordering its draws changes what a seed
// produces. Without a scene nothing is emitted.
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Float frame times add up with small errors (60 steps of 1/60 fall short of 1): a cycle end or
// a rate count due within this many seconds counts as reached.
constexpr float kTimeSlack = 1e-4f;

// A single number becomes a range with equal ends, and bounds in the wrong order are swapped, so
// [5, 2] reads as 2 to 5. Anything else gives the fallback.
ParticleSystem::Range ReadRange(const JsonValue& v, ParticleSystem::Range fallback) {
    if (v.IsNumber()) return {v.AsFloat(), v.AsFloat()};
    if (v.IsArray() && v.Size() == 2 && v[0].IsNumber() && v[1].IsNumber()) {
        float a = v[0].AsFloat(), b = v[1].AsFloat();
        return {std::min(a, b), std::max(a, b)};
    }
    return fallback;
}

Vec2 ReadVec2(const JsonValue& v, Vec2 fallback) {
    if (v.IsArray() && v.Size() == 2 && v[0].IsNumber() && v[1].IsNumber())
        return {v[0].AsFloat(), v[1].AsFloat()};
    return fallback;
}

// A life of 0 counts as fully spent, which avoids dividing by zero.
float Frac(float age, float life) { return life > 0 ? std::clamp(age / life, 0.0f, 1.0f) : 1.0f; }
}  // namespace

// Equal ends use up no random number, so turning a fixed setting into a range shifts all later
// draws.
float ParticleSystem::Range::Draw(Random& r) const { return min == max ? min : r.Range(min, max); }

void ParticleSystem::Load(const JsonValue& s, LoadContext& context) {
    static constexpr const char* kStopActions[] = {"none", "destroy"};
    constexpr unsigned kRange = Field::kNumber | Field::kArray;  // a number, or [lo, hi] to pick between
    context.Fields(s, {Field::Number("duration"),     Field::Bool("looping"),
                       Field::Bool("playOnAwake"),    Field::Number("maxParticles"),
                       Field::Number("rateOverTime"), Field::Array("bursts"),
                       {"lifetime", kRange},          {"startSpeed", kRange},
                       Field::Vec2("direction"),      Field::Number("spread"),
                       Field::Number("shapeRadius"),  Field::Vec2("gravity"),
                       Field::Number("drag"),         {"startSize", kRange},
                       {"startRotation", kRange},     {"angularVelocity", kRange},
                       Field::Color("startColor"),    Field::Array("colorOverLife"),
                       Field::Array("sizeOverLife"),  Field::Picture("texture"),
                       Field::Bool("worldSpace"),     Field::Name("stopAction", kStopActions)});
    context.Fields(s, SortingLayers::kFields);
    context.Items(s["bursts"], "bursts", {Field::Number("time"), {"count", kRange}});
    // Each setting falls back to the value the component already has, and amounts that make no
    // sense below 0 are raised to it.
    duration = std::max(0.0f, s["duration"].AsFloat(duration));
    looping = s["looping"].AsBool(looping);
    playOnAwake = s["playOnAwake"].AsBool(playOnAwake);
    maxParticles = std::max(0, s["maxParticles"].AsInt(maxParticles));
    rateOverTime = std::max(0.0f, s["rateOverTime"].AsFloat(rateOverTime));
    if (const JsonValue* b = s.Find("bursts"); b && b->IsArray()) {
        // A list that is present replaces the old one whole, even when it is empty.
        bursts.clear();
        for (const JsonValue& item : b->Items()) {
            if (!item.IsObject()) continue;
            Burst burst;
            burst.time = std::max(0.0f, item["time"].AsFloat(0));
            burst.count = ReadRange(item["count"], {1, 1});
            bursts.push_back(burst);
        }
    }
    lifetime = ReadRange(s["lifetime"], lifetime);
    startSpeed = ReadRange(s["startSpeed"], startSpeed);
    direction = ReadVec2(s["direction"], direction);
    spread = std::clamp(s["spread"].AsFloat(spread), 0.0f, 360.0f);
    shapeRadius = std::max(0.0f, s["shapeRadius"].AsFloat(shapeRadius));
    gravity = ReadVec2(s["gravity"], gravity);
    drag = std::max(0.0f, s["drag"].AsFloat(drag));
    startSize = ReadRange(s["startSize"], startSize);
    startRotation = ReadRange(s["startRotation"], startRotation);
    angularVelocity = ReadRange(s["angularVelocity"], angularVelocity);
    if (const JsonValue* c = s.Find("startColor")) {
        // Either one colour or two to pick between; a colour itself may be an array of numbers.
        if (c->IsArray() && c->Size() == 2 && !(*c)[0].IsNumber()) {
            startColorA = Color::FromJson((*c)[0], startColorA);
            startColorB = Color::FromJson((*c)[1], startColorA);
        } else {
            startColorA = startColorB = Color::FromJson(*c, startColorA);
        }
    }
    if (const JsonValue* c = s.Find("colorOverLife"); c && c->IsArray()) {
        colorOverLife.clear();
        for (const JsonValue& k : c->Items()) colorOverLife.push_back(Color::FromJson(k));
    }
    if (const JsonValue* z = s.Find("sizeOverLife"); z && z->IsArray()) {
        sizeOverLife.clear();
        for (const JsonValue& k : z->Items())
            if (k.IsNumber()) sizeOverLife.push_back(std::max(0.0f, k.AsFloat()));
    }
    if (const JsonValue* t = s.Find("texture"); t && t->IsString()) texturePath = t->AsString();
    worldSpace = s["worldSpace"].AsBool(worldSpace);
    if (const JsonValue* a = s.Find("stopAction"); a && a->IsString())
        stopAction = a->AsString() == "destroy" ? StopAction::Destroy : StopAction::None;
    if (const JsonValue* l = s.Find("sortingLayerName"); l && l->IsString())
        SetSortingLayerName(l->AsString());
    // Read after the name, so the number wins when both are given.
    if (const JsonValue* id = s.Find("sortingLayerID"); id && id->IsNumber())
        drawKey.layer = SortingLayers::Clamp(id->AsInt());
    drawKey.order = s["sortingOrder"].AsInt(drawKey.order);
}

void ParticleSystem::SetTexturePath(std::string path) {
    texturePath = std::move(path);
    // Without a scene only the path is kept, and Awake loads the texture later.
    texture = GetScene() ? LoadTexture(GetScene(), texturePath) : nullptr;
}

void ParticleSystem::SetSortingLayerName(const std::string& name) {
    drawKey.layer = SortingLayers::IndexOf(name);
}

void ParticleSystem::Awake() {
    // A texture that was set directly is not replaced by the one at the path.
    if (!texture && !texturePath.empty()) texture = LoadTexture(GetScene(), texturePath);
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    if (Scene* scene = GetScene()) Simulate(scene->time.deltaTime);
}

Random* ParticleSystem::GetRandom() const {
    Scene* scene = GetScene();
    return scene ? &scene->random : nullptr;
}

// rateClock and rateCount must be reset together, since the particles owed are the difference
// between what the clock calls for and the count. Clearing destroyAsked lets the stop action run
// again after a restart.
void ParticleSystem::Play() {
    playing = true;
    cycleTime = 0.0f;
    rateClock = 0.0;
    rateCount = 0;
    emitted = 0;
    destroyAsked = false;
}

void ParticleSystem::Stop(bool clear) {
    playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles->clear(); }

void ParticleSystem::Emit(int n) {
    Random* rng = GetRandom();
    if (!rng) return;
    for (int i = 0; i < n; ++i) {
        if (static_cast<int>(particles->size()) >= maxParticles) return;
        EmitOne(*rng);
    }
}

void ParticleSystem::EmitOne(Random& rng) {
    Particle p;
    // A floor of one millisecond keeps every life above zero.
    p.lifetime = std::max(1e-3f, lifetime.Draw(rng));
    float speed = startSpeed.Draw(rng);
    float half = spread * 0.5f;
    // The spread is the full angle, so 90 turns the direction by -45 to 45 degrees. A spread of 0
    // draws no random number.
    float turn = (half > 0 ? rng.Range(-half, half) : 0.0f) * kDegToRad;
    // A direction of almost no length cannot be normalized, so straight up stands in for it.
    Vec2 dir = direction.Length() > 1e-6f ? direction.Normalized() : Vec2{0, 1};
    // World-space particles take on the object's rotation once, at birth. Local ones skip this,
    // because OnRender puts their positions through the object's transform.
    if (worldSpace && GetGameObject()) {
        Vec3 d = GetTransform().TransformDirection({dir.x, dir.y, 0});
        dir = Vec2{d.x, d.y}.Normalized();
    }
    float c = std::cos(turn), s = std::sin(turn);
    // Rotates dir by turn: (0, 1) turned by 90 degrees gives (-1, 0), which is then scaled by the
    // speed.
    p.velocity = Vec2{dir.x * c - dir.y * s, dir.x * s + dir.y * c} * speed;
    // Uniform over the disc: the square root keeps the centre from crowding.
    float r = shapeRadius > 0 ? shapeRadius * std::sqrt(rng.Value()) : 0.0f;
    float a = shapeRadius > 0 ? rng.Range(0.0f, 360.0f) * kDegToRad : 0.0f;
    Vec2 offset{r * std::cos(a), r * std::sin(a)};
    // Local particles are born around the origin, world ones around the object's present position.
    Vec2 origin = worldSpace && GetGameObject() ? GetTransform().GetPosition().XY() : Vec2{};
    p.position = origin + offset;
    p.size = startSize.Draw(rng);
    p.rotation = startRotation.Draw(rng);
    p.angularVelocity = angularVelocity.Draw(rng);
    // Two different colours give a random blend anywhere between them, not just one or the other.
    p.color = startColorA == startColorB ? startColorA : Color::Lerp(startColorA, startColorB, rng.Value());
    particles->push_back(p);
    emitted = *emitted + 1;
}

// Covers the half-open span from..to of one cycle, so a burst exactly on a step boundary fires
// once, in the step that starts there. Callers split a step at the cycle end, so the span never
// crosses it.
void ParticleSystem::EmitOverInterval(float from, float to) {
    Random* rng = GetRandom();
    if (!rng || to <= from) return;
    auto emit = [&](long long n) {
        for (long long i = 0; i < n; ++i) {
            if (static_cast<int>(particles->size()) >= maxParticles) return;
            EmitOne(*rng);
        }
    };
    // A burst timed at or after the duration never fires. The drawn count is rounded, so 2.6 gives
    // 3 particles.
    for (const Burst& b : bursts)
        if (b.time >= from && b.time < to && b.time < duration)
            emit(static_cast<long long>(std::lround(b.count.Draw(*rng))));
    rateClock = *rateClock + (to - from);
    // The number due comes from the total time, so fractions of a particle carry over between
    // steps and cycles. At 10 per second a clock of 0.25 gives 2, and 0.29995 already gives 3
    // thanks to the slack.
    long long due = static_cast<long long>(std::floor((*rateClock + kTimeSlack) * rateOverTime));
    if (due > *rateCount) {
        emit(due - *rateCount);
        rateCount = due;  // over the cap they are lost, not owed
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Existing particles move first; those emitted in this step start fresh where they are born.
    auto& list = *particles;
    // Drag 2 over 0.1 s keeps 0.8 of the velocity. The floor at 0 stops a long step from reversing
    // it.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : list) {
        p.age += dt;
        // Velocity changes before position, so gravity and drag already act on this step's
        // movement.
        p.velocity += gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // Expired particles go before new ones are emitted, which frees their room under maxParticles.
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        list.end());

    if (*playing) {
        float from = *cycleTime;
        float to = from + dt;
        // The limit is 0.001 s. The loop below takes one duration off per turn, so it needs a
        // duration clearly longer than the slack to come to an end. A one-shot system stops here,
        // a looping one stays playing.
        if (duration <= 10 * kTimeSlack) {
            playing = looping;  // a cycle this short emits nothing (and cannot be looped through)
        } else if (looping) {
            // One long step can span several cycles. With duration 1, a cycle time of 0.9 and dt
            // 1.3, to is 2.2: it emits over 0.9 to 1, then 0 to 1, and the last call covers 0 to
            // 0.2.
            while (to >= duration - kTimeSlack) {
                EmitOverInterval(from, duration);
                from = 0;
                // The slack can end a cycle slightly early, which would leave to just below 0.
                to = std::max(0.0f, to - duration);
            }
            EmitOverInterval(from, to);
            cycleTime = to;
        } else if (to >= duration - kTimeSlack) {
            // Emits up to the exact end, so a step that falls short by the slack still gives the
            // full cycle's particles.
            EmitOverInterval(from, duration);
            cycleTime = duration;
            playing = false;
        } else {
            EmitOverInterval(from, to);
            cycleTime = to;
        }
    }

    // Waits until emission has ended and the last particle is gone. The flag keeps later steps
    // from asking for the destruction again.
    if (stopAction == StopAction::Destroy && !*playing && list.empty() && !*destroyAsked)
        if (Scene* scene = GetScene()) {
            destroyAsked = true;
            scene->Destroy(GetGameObject());
        }
}

// Keys are spread evenly over the life. With 3 keys and t = 0.75, x is 1.5, so the result lies
// halfway between keys 1 and 2. An empty list gives white, which leaves the start colour as it is.
Color ParticleSystem::ColorAt(float t) const {
    if (colorOverLife.empty()) return Color::White();
    if (colorOverLife.size() == 1) return colorOverLife[0];
    float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(colorOverLife.size() - 1);
    // At t = 1 x equals the last index; capping i one lower keeps i + 1 in range, and the blend
    // factor of 1 gives the last key.
    size_t i = std::min(static_cast<size_t>(x), colorOverLife.size() - 2);
    return Color::Lerp(colorOverLife[i], colorOverLife[i + 1], x - static_cast<float>(i));
}

// Works as ColorAt does: keys 1 and 0.5 at t = 0.5 give 0.75, and no keys give 1.
float ParticleSystem::SizeAt(float t) const {
    if (sizeOverLife.empty()) return 1;
    if (sizeOverLife.size() == 1) return sizeOverLife[0];
    float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(sizeOverLife.size() - 1);
    size_t i = std::min(static_cast<size_t>(x), sizeOverLife.size() - 2);
    float f = x - static_cast<float>(i);
    return sizeOverLife[i] + (sizeOverLife[i + 1] - sizeOverLife[i]) * f;
}

void ParticleSystem::OnRender(Renderer& renderer) {
    if (particles->empty()) return;
    const Transform& tf = GetTransform();
    // Sizes follow the object's own scale only, so a scaled container does not shrink the effect.
    float scale = std::abs(tf.GetLocalScale().x);
    Affine toWorld = tf.GetLocalToWorld();
    DrawKey key = drawKey;
    // All quads share the object's depth, so the whole system sorts as one.
    key.depth = tf.GetPosition().z;
    const std::shared_ptr<Texture>& tex = texture ? texture : Texture::White();
    for (const Particle& p : *particles) {
        float f = Frac(p.age, p.lifetime);
        Color color = p.color * ColorAt(f);
        if (color.a <= 0) continue;
        // Half the side length: size 0.4, a multiplier of 0.5 and scale 2 give 0.2.
        float half = 0.5f * p.size * SizeAt(f) * scale;
        if (half <= 0) continue;
        // Local positions pass through the object's present transform, so those particles follow
        // it; world positions are used as they are.
        Vec2 centre = worldSpace ? p.position : toWorld.Apply({p.position.x, p.position.y, 0}).XY();
        float a = p.rotation * kDegToRad;
        Vec2 ax{std::cos(a) * half, std::sin(a) * half};
        // ay is ax turned by 90 degrees, so the quad stays square. Only the particle's own
        // rotation turns it, not the object's.
        Vec2 ay{-ax.y, ax.x};
        Vertex corners[4] = {
            {centre - ax - ay, color, {0, 0}},
            {centre + ax - ay, color, {1, 0}},
            {centre + ax + ay, color, {1, 1}},
            {centre - ax + ay, color, {0, 1}},
        };
        renderer.DrawQuad(corners, tex, key);
    }
}

}  // namespace engine
