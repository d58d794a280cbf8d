// The engine's 2D fixed step (world step through the contact filter and listener, pose
// write-back, message dispatch) with 200 boxes on game objects in a touching wall, against a raw
// b2World::Step of the same boxes without listener and filter. "speedup" is the raw time over the
// engine's; "contacts" the world's contact count.
#include <benchmark/benchmark.h>

#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Physics2D/Physics2DBenchSupport.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr float kBench2DStep = 0.02f;
constexpr int kBench2DColumns = 40;
constexpr int kBench2DRows = 5;

b2Vec2 Bench2DBoxPosition(int i)
{
    return b2Vec2(float(i % kBench2DColumns) * 1.0f, 0.5f + float(i / kBench2DColumns) * 1.0f);
}

// The same wall of boxes on a plain world.
class RawBoxes2D
{
public:
    explicit RawBoxes2D(int count) : m_World(b2Vec2(0.0f, -9.81f))
    {
        b2BodyDef groundDef;
        groundDef.position.Set(0.0f, -0.5f);
        b2PolygonShape ground;
        ground.SetAsBox(500.0f, 0.5f);
        m_World.CreateBody(&groundDef)->CreateFixture(&ground, 0.0f);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        for (int i = 0; i < count; ++i)
        {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = Bench2DBoxPosition(i);
            // Awake throughout, so every step solves and reports the whole wall.
            def.allowSleep = false;
            m_World.CreateBody(&def)->CreateFixture(&box, 1.0f);
        }
    }
    void Step() { m_World.Step(kBench2DStep, 8, 3); }

private:
    b2World m_World;
};

void BM_Engine2DFixedStep(benchmark::State& state)
{
    Physics2DManager& manager = Bench2DManager();
    const int count = int(state.range(0));
    std::vector<GameObject*> objects;
    GameObject* ground = CreateGameObject("ground");
    ground->GetTransform<Transform>()->SetPosition(Vector3f(0.0f, -0.5f, 0.0f));
    static_cast<BoxCollider2D*>(AddComponentByClassID(*ground, BoxCollider2D::kClassID))->SetSize(Vector2f(1000.0f, 1.0f));
    objects.push_back(ground);
    for (int i = 0; i < count; ++i)
    {
        GameObject* box = CreateGameObject("box");
        const b2Vec2 at = Bench2DBoxPosition(i);
        box->GetTransform<Transform>()->SetPosition(Vector3f(at.x, at.y, 0.0f));
        static_cast<Rigidbody2D*>(AddComponentByClassID(*box, Rigidbody2D::kClassID))->SetSleepMode(0);
        AddComponentByClassID(*box, BoxCollider2D::kClassID);
        objects.push_back(box);
    }
    RawBoxes2D raw(count);
    auto engineStep = [&] { manager.FixedUpdate(kBench2DStep); };
    for (int i = 0; i < 10; ++i)
    {
        engineStep();
        raw.Step();
    }
    for (auto _ : state)
        engineStep();
    state.counters["contacts"] = double(GetPhysics2DB2World()->GetContactCount());
    ReportSpeedup(state, engineStep, [&] { raw.Step(); }, 100);
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        DestroyObjectHighLevel(*it);
}
BENCHMARK(BM_Engine2DFixedStep)->Arg(200)->Unit(benchmark::kMicrosecond);
}
