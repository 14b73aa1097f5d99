// TweenSystem: the scene service that makes tweens and sequences and advances them, after Update and
// before physics, by the frame's game time, in creation order.
//
//   auto* tw = scene.AddService(std::make_unique<TweenSystem>());   // once; later TweenSystem::Of(scene)
//   tw->LocalMove(panel, {0, 0, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   tw->Sequence().AppendInterval(0.5f).AppendCallback([] { ... }).SetTarget(obj);
//   TweenHandle timer = tw->Delay(8.0f, [] { ... }, lead);   ...   timer.Kill();
//
// Timing: a tween made before this frame's tween stage advances by this frame's dt in it; one made
// by a tween callback starts advancing in the next frame. Start ("from") values are read when a
// tween starts: after its delay, or when its sequence reaches it. The default ease is kDefaultEase
// (OutQuad); sequences and shakes default to Linear.
// Frame times are float sums: a point in time counts as reached within 1e-5 s, so a 0.5 s interval
// ends in frame 30 at 60 fps and in frame 25 at 50 fps.
// Sequences: a callback runs when the play head passes it going forward (again in every forward
// loop, not on the way back of a yoyo loop); parts follow the head both ways. A zero-length tween
// or sequence plays once whatever its loops.
// Lifetime: a tween bound to an object (SetTarget; transform tweens bind theirs) stops, running
// nothing more, once that object is destroyed or awaits destruction. A part of a sequence that
// loses its object before it has finished stops the whole sequence (later steps may rely on it); a
// finished part may lose it. Callbacks may make and kill tweens freely.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "base/Random.h"
#include "engine/scene/SceneSystem.h"
#include "engine/scene/Vec3.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class GameObject;
class Component;
class Object;
class Scene;

namespace tween_detail {
class TweenNode;
class ValueTweenNode;
}  // namespace tween_detail

class TweenSystem : public SceneSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The scene's tween system, or nullptr when it has none.
    static TweenSystem* Of(const Scene& scene);
    static TweenSystem* Of(const Component& c);

    void AfterUpdate(Scene& scene, float dt) override;
    // Advances every live tween by dt (what AfterUpdate does).
    void Advance(float dt);

    // Plain values. Float reads its start through getter when it starts; Value runs from a fixed
    // start and hands each value to onValue. Bind them with SetTarget to the object they touch.
    TweenHandle Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                      float duration);
    TweenHandle Value(float from, float to, float duration, std::function<void(float)> onValue);
    TweenHandle Vector(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                       float duration);

    // Transform tweens, bound to obj (a null obj gives an empty handle).
    TweenHandle Move(GameObject* obj, Vec3 to, float duration);  // world position
    TweenHandle MoveX(GameObject* obj, float to, float duration);
    TweenHandle MoveY(GameObject* obj, float to, float duration);
    TweenHandle LocalMove(GameObject* obj, Vec3 to, float duration);
    TweenHandle LocalMoveX(GameObject* obj, float to, float duration);
    TweenHandle LocalMoveY(GameObject* obj, float to, float duration);
    TweenHandle LocalMoveZ(GameObject* obj, float to, float duration);
    TweenHandle Scale(GameObject* obj, Vec3 to, float duration);  // local scale
    TweenHandle Scale(GameObject* obj, float to, float duration);
    // Euler angles in degrees: world rotation, or local rotation.
    TweenHandle Rotate(GameObject* obj, Vec3 degrees, float duration, RotateMode mode = RotateMode::Fast);
    TweenHandle LocalRotate(GameObject* obj, Vec3 degrees, float duration,
                            RotateMode mode = RotateMode::Fast);
    // Shakes the local scale around its start value and returns to it exactly: `vibrato` offsets
    // over the whole duration, each of up to `strength` per axis, every next one turned away from
    // the last by up to `randomness` degrees (0: straight back and forth), shrinking to nothing
    // with fadeOut. Draws from the object's scene random source when it starts.
    TweenHandle ShakeScale(GameObject* obj, float duration, Vec3 strength, int vibrato = 10,
                           float randomness = 90, bool fadeOut = true);
    TweenHandle ShakeScale(GameObject* obj, float duration, float strength, int vibrato = 10,
                           float randomness = 90, bool fadeOut = true);

    // An empty sequence to place parts into.
    SequenceHandle Sequence();
    // Runs fn after seconds (a sequence of an interval and a callback), bound to target if given.
    SequenceHandle Delay(float seconds, std::function<void()> fn, Object* target = nullptr);

    // Kills every tween bound to target, or holding a part bound to it. Returns how many.
    int KillTweensOf(const Object* target, bool complete = false);
    void KillAll(bool complete = false);
    // Tweens and sequences playing or paused at the top level.
    int GetActiveCount() const;

private:
    std::shared_ptr<tween_detail::ValueTweenNode> NewValueNode(float duration);
    template <class N>
    std::shared_ptr<N> Register(std::shared_ptr<N> n);
    void Compact();

    std::vector<std::shared_ptr<tween_detail::TweenNode>> tweens;  // creation order
    int advancing = 0;
    Random fallbackRandom{1};  // for shakes of an object outside any scene
};

}  // namespace engine
