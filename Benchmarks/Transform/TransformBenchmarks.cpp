// World-position queries and re-parenting across trees, each against a naive transform tree of
// separately allocated nodes linked by pointers, in the same run. The "speedup" counter is the
// naive time over the measured time for the same work.
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkClassStart.h"
#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformMath.h"

namespace
{
void EnsureClassesRegistered()
{
    StartBenchmarkClassesOnce([] {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
    });
}

// The plain design: every node its own allocation, world values by walking parent pointers.
struct NaiveNode
{
    NaiveNode* parent = nullptr;
    std::vector<NaiveNode*> children;
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale{1, 1, 1};

    Vector3f GetPosition() const
    {
        Vector3f p = position;
        for (const NaiveNode* k = parent; k != nullptr; k = k->parent)
            p = k->position + RotateVectorByQuat(k->rotation, Scale(k->scale, p));
        return p;
    }
    Quaternionf GetRotation() const
    {
        Quaternionf q = rotation;
        for (const NaiveNode* k = parent; k != nullptr; k = k->parent)
            q = k->rotation * q;
        return q;
    }
    bool changed = false;
    uint32_t notices = 0;

    // The world rotation and scale as one matrix, level by level.
    Matrix3x3f GetRotationAndScale() const
    {
        Matrix3x3f m = TransformMath::RotationScale(rotation, scale);
        for (const NaiveNode* k = parent; k != nullptr; k = k->parent)
            m = TransformMath::Multiply(TransformMath::RotationScale(k->rotation, k->scale), m);
        return m;
    }
    // A world point in this node's space, from the root down.
    Vector3f ToLocalPoint(const Vector3f& world) const
    {
        const Vector3f p = parent != nullptr ? parent->ToLocalPoint(world) : world;
        const Vector3f r = RotateVectorByQuat(Conjugate(rotation), p - position);
        return Vector3f(r.x / scale.x, r.y / scale.y, r.z / scale.z);
    }
    void MarkSubtreeChanged()
    {
        changed = true;
        ++notices;
        for (NaiveNode* child : children)
            child->MarkSubtreeChanged();
    }
    // Refuses a parent inside its own subtree; keeps the world position, rotation and scale (as
    // far as a local scale can hold it); flags the moved subtree changed and tells both parents.
    bool SetParent(NaiveNode* newParent)
    {
        if (newParent == parent)
            return true;
        for (const NaiveNode* k = newParent; k != nullptr; k = k->parent)
            if (k == this)
                return false;
        const Vector3f worldPosition = GetPosition();
        const Quaternionf worldRotation = GetRotation();
        Matrix3x3f worldRotationMatrix;
        QuaternionToMatrix3x3(worldRotation, worldRotationMatrix);
        Matrix3x3f worldScale = worldRotationMatrix;
        worldScale.Transpose();
        worldScale *= GetRotationAndScale();
        NaiveNode* oldParent = parent;
        if (oldParent != nullptr)
        {
            auto& siblings = oldParent->children;
            for (size_t i = 0; i < siblings.size(); ++i)
            {
                if (siblings[i] == this)
                {
                    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            }
        }
        parent = newParent;
        newParent->children.push_back(this);
        position = newParent->ToLocalPoint(worldPosition);
        rotation = Normalize(Conjugate(newParent->GetRotation()) * worldRotation);
        Matrix3x3f relative = TransformMath::InverseOrIdentity(newParent->GetRotationAndScale());
        relative *= worldRotationMatrix;
        relative *= worldScale;
        Matrix3x3f local;
        QuaternionToMatrix3x3(rotation, local);
        for (int i = 0; i < 3; ++i)
            scale[i] = Dot(local.GetColumn(i), relative.GetColumn(i));
        MarkSubtreeChanged();
        if (oldParent != nullptr)
            ++oldParent->notices;
        ++newParent->notices;
        return true;
    }
};

// Owns naive nodes, with unrelated allocations in between as a running program would have.
class NaiveForest
{
public:
    NaiveNode& Add(NaiveNode* parent)
    {
        m_Nodes.push_back(std::make_unique<NaiveNode>());
        m_Padding.push_back(std::make_unique<char[]>(96));
        NaiveNode& node = *m_Nodes.back();
        node.position = Vector3f(0.5f, 0.25f, 0.125f);
        node.rotation = Quaternionf(0, 0.6f, 0, 0.8f);
        node.parent = parent;
        if (parent != nullptr)
            parent->children.push_back(&node);
        return node;
    }

private:
    std::vector<std::unique_ptr<NaiveNode>> m_Nodes;
    std::vector<std::unique_ptr<char[]>> m_Padding;
};

Transform& MakeTransform(Transform* parent)
{
    auto* gameObject = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    auto* transform = static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    transform->Reset();
    gameObject->AddComponentEntry(*transform);
    transform->SetLocalTRS(Vector3f(0.5f, 0.25f, 0.125f), Quaternionf(0, 0.6f, 0, 0.8f), Vector3f(1, 1, 1));
    if (parent != nullptr)
        transform->SetParent(parent, false);
    return *transform;
}

void DestroyTree(Transform& root)
{
    std::vector<Transform*> nodes = {&root};
    for (size_t i = 0; i < nodes.size(); ++i)
        for (size_t c = 0; c < nodes[i]->GetChildrenCount(); ++c)
            nodes.push_back(&nodes[i]->GetChild(c));
    root.DissolveHierarchy();
    for (Transform* transform : nodes)
    {
        GameObject* gameObject = transform->GetGameObjectPtr();
        gameObject->MarkBeingDestroyed();
        gameObject->RemoveComponentAtIndex(0);
        Object::DeleteLocked(transform);
        Object::DeleteLocked(gameObject);
    }
}

// A chain of depth ancestors above the queried leaf, inside a tree with side branches.
void BM_GetPosition(benchmark::State& state)
{
    EnsureClassesRegistered();
    const int depth = static_cast<int>(state.range(0));
    Transform& root = MakeTransform(nullptr);
    NaiveForest forest;
    NaiveNode* naive = &forest.Add(nullptr);
    Transform* leaf = &root;
    for (int i = 0; i < depth; ++i)
    {
        MakeTransform(leaf);
        forest.Add(naive);
        leaf = &MakeTransform(leaf);
        naive = &forest.Add(naive);
    }
    float sink = 0;
    for (auto _ : state)
    {
        const Vector3f p = leaf->GetPosition();
        benchmark::DoNotOptimize(p);
    }
    const int repetitions = 4000000 / (depth + 1);
    ReportSpeedup(
        state, [&] { sink += leaf->GetPosition().x; }, [&] { sink += naive->GetPosition().x; }, repetitions);
    benchmark::DoNotOptimize(sink);
    DestroyTree(root);
}
BENCHMARK(BM_GetPosition)->Arg(1)->Arg(8)->Arg(32);

// A subtree of eight nodes moved back and forth between two trees of 64 nodes, keeping its pose.
// The naive re-parenting does what a re-parenting must (the cycle check, the world position,
// rotation and scale kept, the moved subtree flagged changed, both parents told; it had kept a
// uniform scale of the new parent alone and flagged and told nothing) and must leave the
// subtree where the engine's does.
void BM_SetParentAcrossHierarchies(benchmark::State& state)
{
    EnsureClassesRegistered();
    Transform& first = MakeTransform(nullptr);
    Transform& second = MakeTransform(nullptr);
    NaiveForest forest;
    NaiveNode& naiveFirst = forest.Add(nullptr);
    NaiveNode& naiveSecond = forest.Add(nullptr);
    for (int i = 0; i < 63; ++i)
    {
        MakeTransform(i % 3 == 0 ? &first : &first.GetChild(first.GetChildrenCount() - 1));
        MakeTransform(i % 3 == 0 ? &second : &second.GetChild(second.GetChildrenCount() - 1));
        forest.Add(i % 3 == 0 ? &naiveFirst : naiveFirst.children.back());
        forest.Add(i % 3 == 0 ? &naiveSecond : naiveSecond.children.back());
    }
    Transform& moving = MakeTransform(&first);
    NaiveNode& naiveMoving = forest.Add(&naiveFirst);
    Transform* last = &moving;
    NaiveNode* naiveLast = &naiveMoving;
    for (int i = 0; i < 7; ++i)
    {
        last = &MakeTransform(last);
        naiveLast = &forest.Add(naiveLast);
    }

    moving.SetParent(&second, true);
    naiveMoving.SetParent(&naiveSecond);
    if (Magnitude(last->GetPosition() - naiveLast->GetPosition()) > 1e-4f || Magnitude(moving.GetLocalScale() - naiveMoving.scale) > 1e-5f)
    {
        state.SkipWithError("the naive re-parenting leaves the subtree elsewhere than the engine's");
        return;
    }
    moving.SetParent(&first, true);
    naiveMoving.SetParent(&naiveFirst);
    for (auto _ : state)
    {
        moving.SetParent(&second, true);
        moving.SetParent(&first, true);
    }
    const int repetitions = 20000;
    ReportSpeedup(
        state,
        [&] {
            moving.SetParent(&second, true);
            moving.SetParent(&first, true);
        },
        [&] {
            naiveMoving.SetParent(&naiveSecond);
            naiveMoving.SetParent(&naiveFirst);
        },
        repetitions);
    DestroyTree(first);
    DestroyTree(second);
}
BENCHMARK(BM_SetParentAcrossHierarchies);
}
