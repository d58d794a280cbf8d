// 10^5 2D ray casts and 10^5 point overlaps through the engine's queries (fixture filter, merged
// and sorted hits, the start-inside overlap) over 400 boxes on game objects, against raw
// b2World::RayCast and b2World::QueryAABB with a trivial callback on the same world. "speedup"
// is the raw time over the engine's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <vector>

#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Physics2D/Physics2DBenchSupport.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/PhysicsQuery2D.h"

namespace
{
// Calls per timed pass, so a reported time of 1 ms means 10 ns per query.
constexpr int kBenchQuery2DCount = 100000;
constexpr int kBenchQuery2DGrid = 20;
constexpr float kBenchQuery2DInfinity = std::numeric_limits<float>::infinity();

// A grid of static boxes 2 units apart, each 1 unit wide, on game objects.
class BenchQuery2DScene
{
public:
    // The boxes get a collider and no Rigidbody2D, so nothing in the scene moves between queries.
    BenchQuery2DScene()
    {
        // Must come first: it registers the classes that the objects below are created from and
        // installs the 2D manager.
        Bench2DManager();
        for (int i = 0; i < kBenchQuery2DGrid * kBenchQuery2DGrid; ++i)
        {
            GameObject* go = CreateGameObject("box");
            // Column is the remainder and row the quotient: box 25 sits at column 5, row 1, which
            // is (10, 2).
            go->GetTransform<Transform>()->SetPosition(Vector3f(float(i % kBenchQuery2DGrid) * 2.0f, float(i / kBenchQuery2DGrid) * 2.0f, 0.0f));
            AddComponentByClassID(*go, BoxCollider2D::kClassID);
            m_Objects.push_back(go);
        }
    }
    // The 2D manager lives for the whole program, so boxes left behind would still be there for
    // the next benchmark's queries.
    ~BenchQuery2DScene()
    {
        for (GameObject* go : m_Objects)
            DestroyObjectHighLevel(go);
    }
    // Query i's origin: spread over the grid, a quarter of them inside a box.
    static Vector2f Origin(int i) { return Vector2f(float(i % 37) * 1.05f - 0.5f, float(i % 41) * 0.95f - 0.5f); }

private:
    std::vector<GameObject*> m_Objects;
};

// Counts every fixture the ray crosses, with no filtering, sorting or storing of hits.
class BenchRayCounter : public b2RayCastCallback
{
public:
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float) override
    {
        ++count;
        // Returning 1 leaves the ray unclipped, so the cast goes on to report the remaining
        // fixtures; 0 would end it and a smaller fraction would shorten it.
        return 1.0f;
    }
    int count = 0;
};

// Counts the fixtures that really contain the point.
class BenchPointCounter : public b2QueryCallback
{
public:
    explicit BenchPointCounter(const b2Vec2& point) : m_Point(point) {}
    bool ReportFixture(b2Fixture* fixture) override
    {
        // QueryAABB reports fixtures by their enlarged broad-phase boxes, so a point just outside
        // a shape can still arrive here; the exact test rejects it.
        count += fixture->TestPoint(m_Point) ? 1 : 0;
        // True keeps the query going, so overlapping fixtures after the first are tested too.
        return true;
    }
    int count = 0;

private:
    b2Vec2 m_Point;
};

void BM_Query2DRaycast(benchmark::State& state)
{
    // Built before the world is fetched, because its constructor brings up the 2D module.
    BenchQuery2DScene scene;
    b2World& world = *GetPhysics2DB2World();
    int hitCount = 0;
    auto engine = [&] {
        RaycastHit2D hits[4];
        for (int i = 0; i < kBenchQuery2DCount; ++i)
            hitCount += PhysicsQuery2D::Raycast(BenchQuery2DScene::Origin(i), Vector2f(1.0f, 0.3f), 0xFFFFFFFFu, nullptr, 0, hits, 4, 8.0f,
                                                -kBenchQuery2DInfinity, kBenchQuery2DInfinity);
    };
    auto raw = [&] {
        for (int i = 0; i < kBenchQuery2DCount; ++i)
        {
            // The direction (1, 0.3) has length sqrt(1.09), about 1.044, so scale is about 7.66
            // and the segment ends about 7.66 right of and 2.30 above its origin.
            const Vector2f origin = BenchQuery2DScene::Origin(i);
            // The same segment as the engine's: length 8 along the normalised direction.
            const float scale = 8.0f / std::sqrt(1.09f);
            // A fresh counter per ray, since its count is added to the total after each cast.
            BenchRayCounter counter;
            world.RayCast(&counter, b2Vec2(origin.x, origin.y), b2Vec2(origin.x + scale, origin.y + 0.3f * scale));
            hitCount += counter.count;
        }
    };
    for (auto _ : state)
        engine();
    benchmark::DoNotOptimize(hitCount);
    ReportSpeedup(state, engine, raw, 3);
}
BENCHMARK(BM_Query2DRaycast)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Query2DOverlapPoint(benchmark::State& state)
{
    // As in the ray benchmark, the scene has to exist before the world is fetched.
    BenchQuery2DScene scene;
    b2World& world = *GetPhysics2DB2World();
    int found = 0;
    auto engine = [&] {
        for (int i = 0; i < kBenchQuery2DCount; ++i)
            found += PhysicsQuery2D::OverlapPoint(BenchQuery2DScene::Origin(i), 0xFFFFFFFFu, nullptr, -kBenchQuery2DInfinity, kBenchQuery2DInfinity) !=
                     nullptr;
    };
    auto raw = [&] {
        for (int i = 0; i < kBenchQuery2DCount; ++i)
        {
            const Vector2f origin = BenchQuery2DScene::Origin(i);
            BenchPointCounter counter(b2Vec2(origin.x, origin.y));
            b2AABB box;
            // Both corners on the point give a box of zero size, the smallest area QueryAABB can
            // be asked about.
            box.lowerBound = box.upperBound = b2Vec2(origin.x, origin.y);
            world.QueryAABB(&counter, box);
            // Adds at most 1 per point however many fixtures contain it, matching the engine side,
            // which adds 1 for a non-null result.
            found += counter.count > 0;
        }
    };
    for (auto _ : state)
        engine();
    benchmark::DoNotOptimize(found);
    ReportSpeedup(state, engine, raw, 3);
}
BENCHMARK(BM_Query2DOverlapPoint)->Iterations(3)->Unit(benchmark::kMillisecond);
}
