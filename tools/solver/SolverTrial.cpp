// SolverTrial: feeds strokes, watches the lead, stops early when the attempt is plainly over.
#include "SolverTrial.h"

#include <algorithm>
#include <cmath>

#include "app/LevelRunner.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Toggle.h"
#include "level/LevelManager.h"
#include "level/SliceCountManager.h"

namespace {
// Plays one attempt at the current level by stepping the app frame by frame until the lead wins,
// is lost or stalls, or the frame limit is reached. Both public entry points end in Run, which
// either takes its strokes ready-made or has DrawStroke make them from the pieces present at that
// moment. PieceOutlines gives the world-space outlines that DrawStroke aims at and Across
// measures. Frames are counted by the app's own counter, not from the start of the trial, so
// stroke frames and limits are absolute.
constexpr int kFrameLimit = 1200;       // the headless runner's default
constexpr int kAfterFirstCut = 9 * 60;  // the fail timer's 8 s and a little more
constexpr int kStillFrames = 60;

// Looks at direct children only and returns the first one tagged; a null level or no match gives
// null.
engine::GameObject* FindEndPoint(engine::GameObject* level) {
    if (!level) return nullptr;
    for (size_t i = 0; i < level->GetChildCount(); ++i)
        if (level->GetChild(i)->GetTag() == "endPoint") return level->GetChild(i);
    return nullptr;
}
}  // namespace

SolverResult SolverTrial::RunFixed(const std::vector<SolverStroke>& strokes) { return Run(strokes, 0, 0); }

SolverResult SolverTrial::RunRandom(int cuts, uint64_t seed) { return Run({}, cuts, seed); }

// `step` is the number of frames since the press; any value but 0, 1 or 2 queues nothing. The
// midpoint is halved as an integer, so 101 and 200 give 150.
void SolverTrial::QueueEvents(engine::Input& input, const SolverStroke& s, int step) {
    using T = engine::InputEvent::Type;
    if (step == 0) input.QueuePointer(T::Down, {float(s.ax), float(s.ay)});
    if (step == 1) input.QueuePointer(T::Move, {float((s.ax + s.bx) / 2), float((s.ay + s.by) / 2)});
    if (step == 2) input.QueuePointer(T::Up, {float(s.bx), float(s.by)});
}

std::vector<std::vector<Vec2>> SolverTrial::PieceOutlines() const {
    std::vector<std::vector<Vec2>> out;
    LevelManager* lm = LevelManager::GetInstance();
    engine::GameObject* parent = lm ? lm->GetPlankParent() : nullptr;
    if (!parent) return out;
    // Pieces lie under the plank container, or one level down in a holder of several planks.
    std::vector<engine::GameObject*> pieces;
    for (size_t i = 0; i < parent->GetChildCount(); ++i) {
        engine::GameObject* c = parent->GetChild(i);
        pieces.push_back(c);
        for (size_t k = 0; k < c->GetChildCount(); ++k) pieces.push_back(c->GetChild(k));
    }
    for (engine::GameObject* piece : pieces) {
        auto* poly = piece->GetComponent<engine::PolygonCollider2D>();
        // The list holds containers as well as planks, so whatever has no collider path or is
        // inactive drops out here.
        if (!poly || !piece->GetActiveInHierarchy() || poly->GetPathCount() == 0) continue;
        std::vector<Vec2> ring;
        for (Vec2 v : poly->GetPath(0)) {
            // The collider offset is in the piece's local space, so it is added before the
            // transform and turns and scales with the piece.
            engine::Vec3 w = piece->transform.TransformPoint({v.x + poly->offset.x, v.y + poly->offset.y, 0});
            ring.push_back({w.x, w.y});
        }
        out.push_back(std::move(ring));
    }
    return out;
}

// Takes the sine between the stroke and the longest edge of each long piece it cuts and keeps the
// smallest. A stroke at 90 degrees to one plank and 30 degrees to another gives 0.5.
float SolverTrial::Across(const SolverStroke& s) const {
    const Vec2 a = engine::Input::CanvasToWorld({float(s.ax), float(s.ay)}),
               b = engine::Input::CanvasToWorld({float(s.bx), float(s.by)});
    const Vec2 ab = b - a;
    const float len = std::hypot(ab.x, ab.y);
    if (len < 1e-6f) return 1;
    auto cross = [](Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; };
    float worst = 1;
    bool cuts = false;
    for (const auto& ring : PieceOutlines()) {
        int crossings = 0;
        float longest = 0;
        Vec2 along{1, 0};
        for (size_t i = 0; i < ring.size(); ++i) {
            const Vec2 p = ring[i], pq = ring[(i + 1) % ring.size()] - p;
            const float den = cross(ab, pq);
            if (std::abs(den) > 1e-9f) {
                // Solves a + t*ab = p + u*pq. The stroke meets this edge when both t and u lie in
                // 0 to 1; parallel lines were skipped above because den would be near zero.
                const float t = cross(p - a, pq) / den, u = cross(p - a, ab) / den;
                crossings += t >= 0 && t <= 1 && u >= 0 && u <= 1;
            }
            const float l = std::hypot(pq.x, pq.y);
            if (l > longest) longest = l, along = {pq.x / l, pq.y / l};
        }
        // Cutting a piece means entering and leaving it, so a stroke that misses it or ends inside
        // it does not count.
        if (crossings < 2) continue;
        cuts = true;
        float thickness = 0;
        for (Vec2 v : ring) thickness = std::max(thickness, std::abs(cross(along, v - ring[0])));
        // A 4 x 1 plank has longest 4 and thickness 1 and is measured; a 1.5 x 1 block fails 1.5
        // >= 2 and is skipped, though it still counts as cut.
        if (longest < 2 * thickness) continue;  // a squat piece has no "along"
        worst = std::min(worst, std::abs(cross(along, ab)) / len);
    }
    return cuts ? worst : 0;  // a first stroke that cuts nothing shows the player nothing
}

// The order and number of the random draws decide what a seed produces: adding or moving one
// changes this stroke and those after it.
SolverStroke SolverTrial::DrawStroke(int frame, std::mt19937_64& rng) {
    std::uniform_real_distribution<float> unit(0, 1);
    // World bounds of every piece on screen; a stroke goes through one of them.
    std::vector<std::pair<Vec2, Vec2>> boxes;
    for (const auto& ring : PieceOutlines()) {
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (Vec2 w : ring) {
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
        }
        // Leaves out pieces whose top is at or below -9.6, and empty outlines, whose lo stays
        // above hi.
        if (lo.x <= hi.x && hi.y > -9.6f) boxes.push_back({lo, hi});
    }
    Vec2 lo{-4, -4}, hi{4, 4};
    if (!boxes.empty()) {
        // The min keeps the index in range should rounding bring the product up to the box count.
        auto pick = boxes[std::min(boxes.size() - 1, size_t(unit(rng) * float(boxes.size())))];
        lo = pick.first;
        hi = pick.second;
    }
    Vec2 size = hi - lo;
    Vec2 p{lo.x + size.x * (0.1f + 0.8f * unit(rng)), lo.y + size.y * (0.1f + 0.8f * unit(rng))};
    // Half a turn is enough, since a line turned by 180 degrees is the same line.
    float angle = unit(rng) * 3.14159265f;
    // Half the box's diagonal plus 0.4: a 4 x 3 box gives 2.5 + 0.4 = 2.9 on each side of p.
    float half = 0.5f * std::sqrt(size.x * size.x + size.y * size.y) + 0.4f;
    // One stroke in four runs across the whole screen, so it can cut several pieces at once.
    if (unit(rng) < 0.25f) half = 12.0f;
    Vec2 d{std::cos(angle) * half, std::sin(angle) * half};
    Vec2 a = engine::Input::WorldToCanvas(p - d), b = engine::Input::WorldToCanvas(p + d);
    const float m = float(kStrokeMargin);
    // Each axis is clamped on its own, x to 40..1039 and y to 40..1879, so a long stroke may
    // change its slope.
    auto clampX = [m](float x) { return int32_t(std::lround(std::clamp(x, m, 1079.0f - m))); };
    auto clampY = [m](float y) { return int32_t(std::lround(std::clamp(y, m, 1919.0f - m))); };
    return {frame, clampX(a.x), clampY(a.y), clampX(b.x), clampY(b.y)};
}

SolverResult SolverTrial::Run(std::vector<SolverStroke> strokes, int randomCuts, uint64_t seed) {
    SolverResult r;
    std::mt19937_64 rng(seed);
    LevelManager* lm = LevelManager::GetInstance();
    SliceCountManager* slices = SliceCountManager::GetInstance();
    if (!lm || !slices) return r;
    // Held weakly because a step can destroy the level; the raw end and toggle pointers may be
    // used only while this one is alive.
    const engine::Weak<engine::GameObject> level(lm->GetNowLevelObj());
    engine::GameObject* end = FindEndPoint(level.Get());
    auto* toggle = end ? end->GetComponent<engine::Toggle>() : nullptr;
    const int startSlices = slices->GetNowSliceCount();
    const int total = randomCuts > 0 ? randomCuts : int(strokes.size());
    int nextFrame = int(app.GetFramesRun()) + int(rng() % 30);
    int firstCut = -1, still = 0;
    const int64_t trialStart = app.GetFramesRun();

    while (app.GetFramesRun() < kFrameLimit) {
        const int f = int(app.GetFramesRun());
        if (randomCuts > 0 && int(strokes.size()) < total && f == nextFrame) {
            strokes.push_back(DrawStroke(f, rng));
            // The next press comes 9 to 183 frames later. A stroke takes three frames, so at least
            // six free ones lie between two strokes.
            nextFrame = f + 3 + 6 + int(rng() % 175);
        }
        for (const SolverStroke& s : strokes)
            if (f >= s.frame && f <= s.frame + 2) QueueEvents(app.GetInput(), s, f - s.frame);
        // Measured on the release frame but before the step that handles the release, while the
        // pieces are still uncut by this stroke.
        if (!strokes.empty() && f == strokes.front().frame + 2) r.firstCutAcross = Across(strokes.front());
        app.StepFrame();
        // A stroke pressed on a button of the play screen (reset, home) has rebuilt or left the level:
        // the end point held above is gone, and the trial with it.
        if (!level || lm->GetNowLevelObj() != level.Get()) break;

        r.slicesSpent = startSlices - slices->GetNowSliceCount();
        if (r.slicesSpent > 0 && firstCut < 0) firstCut = f;
        if (toggle && toggle->GetIsOn()) {
            r.won = true;
            // A fail frame older than this trial does not count against it.
            r.failedFirst = runner.GetFailFrame() >= trialStart;
            r.winFrame = f;
            r.stars = LevelManager::StarsForSlicesLeft(slices->GetNowSliceCount());
            r.minDistance = 0;
            break;
        }
        engine::GameObject* lead = lm->GetNowLeadObj();
        if (!lead || !end) break;
        engine::Vec3 lp = lead->transform.GetPosition(), ep = end->transform.GetPosition();
        r.minDistance = std::min(r.minDistance, std::hypot(lp.x - ep.x, lp.y - ep.y));
        if (lp.y < -10.5f) break;  // fell off the screen
        const bool allDrawn = int(strokes.size()) >= total;
        // While strokes are still to be drawn, the frame limit stands in for the last release.
        const int lastEnd = allDrawn ? (strokes.empty() ? 0 : strokes.back().frame + 2) : kFrameLimit;
        // With the last press at frame 100, the release is at 102 and the trial gives up at 133.
        if (allDrawn && firstCut < 0 && f > lastEnd + 30) break;  // nothing was ever cut
        if (firstCut >= 0 && f - firstCut > kAfterFirstCut) break;
        if (allDrawn && firstCut >= 0 && f > lastEnd + 20 && f > firstCut + 90) {
            auto* body = lead->GetComponent<engine::Rigidbody2D>();
            Vec2 v = body ? body->GetVelocity() : Vec2{};
            // One moving frame starts the count again, so it takes 61 still frames in a row to
            // stop. A lead without a body counts as still.
            still = (std::hypot(v.x, v.y) < 0.03f) ? still + 1 : 0;
            if (still > kStillFrames) break;
        }
    }
    // The result has room for eight strokes; later ones were played but are not reported.
    r.strokeCount = std::min(int(strokes.size()), 8);
    for (int i = 0; i < r.strokeCount; ++i) r.strokes[i] = strokes[size_t(i)];
    return r;
}
