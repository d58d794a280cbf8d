/*
 * Answers ray, circle and point queries against the Box2D world and turns the fixtures found into
 * colliders and hits. A public query builds a Query2D::Settings filter and hands a callback object
 * to the world, and the callbacks pass reported fixtures through Settings::Accept. A collider with
 * several fixtures gives one result, for casts the one with the smallest fraction. Raycast and
 * GetRayIntersection share CollectRayHits, which uses the point overlap to find colliders around
 * the origin. Hits are sorted before a caller's limit is applied. Without a world the queries find
 * nothing.
 */
#include "Runtime/Physics2D/PhysicsQuery2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Transform/Transform.h"

namespace Query2D
{
constexpr float kMaxFloat = 3.4028235e38f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Below this squared length a ray has no extent.
constexpr float kZeroLengthSquared = 1.4210855e-14f;
constexpr float kMinCircleRadius = 1e-4f;
constexpr float kTimeEpsilon = 1.1920929e-6f;
constexpr float kSeparationTolerance = 2.5e-5f;

// Triggers count as hits while no settings are installed; StartInColliders falls back to true in
// the same way.
bool HitTriggers()
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    return settings == nullptr || settings->m_QueriesHitTriggers;
}

bool StartInColliders()
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    return settings == nullptr || settings->m_QueriesStartInColliders;
}

// A zero vector stays zero instead of being divided by zero, so a cast without a direction ends
// where it starts.
Vector2f Normalised(const Vector2f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? Vector2f(v.x / length, v.y / length) : Vector2f(0.0f, 0.0f);
}

// Infinity is replaced by a finite length, because infinity times a zero direction component would
// be NaN. CopyResults scales by the same constant.
float LengthFor(float distance)
{
    return distance == kInfinity ? kQuery2DInfiniteLength : distance;
}

// The filter every query applies, with its depth range normalised once.
struct Settings
{
    Settings(uint32_t mask, const Collider2D* ignoredCollider, float min, float max)
        : layerMask(mask), ignored(ignoredCollider), minDepth(min), maxDepth(max), hitTriggers(HitTriggers())
    {
        if (minDepth == -kInfinity)
            minDepth = -kMaxFloat;
        if (maxDepth == kInfinity)
            maxDepth = kMaxFloat;
        // The range may be given in either order. GetRayIntersection passes the z of the ray's
        // start and end, so a ray from z 5 to z -5 gives the range -5 to 5.
        if (!(minDepth < maxDepth))
            std::swap(minDepth, maxDepth);
    }

    // The fixture's collider when it passes the filter, else null.
    Collider2D* Accept(b2Fixture* fixture) const
    {
        if (fixture->IsSensor() && !hitTriggers)
            return nullptr;
        Collider2D* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
        if (collider == nullptr || collider == ignored)
            return nullptr;
        const GameObject* gameObject = collider->GetGameObjectPtr();
        if (gameObject == nullptr || (layerMask & gameObject->GetLayerMask()) == 0)
            return nullptr;
        const float z = PhysicsQuery2D::ColliderDepth(*collider);
        // Both ends belong to the range, so a collider exactly at maxDepth passes.
        if (z < minDepth || z > maxDepth)
            return nullptr;
        return collider;
    }

    uint32_t layerMask;
    const Collider2D* ignored;
    float minDepth;
    float maxDepth;
    bool hitTriggers;
};

// Collects one hit per collider during a world ray cast. The settings and the hit array are held
// by reference, so both must outlive the cast.
class RaycastQuery final : public b2RayCastCallback
{
public:
    RaycastQuery(const Settings& settings, const Vector2f& origin, dynamic_array<RaycastHit2D>& hits)
        : m_Settings(settings), m_Origin(origin), m_Hits(hits)
    {
    }

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* collider = m_Settings.Accept(fixture);
        if (collider == nullptr)
        {
            const Collider2D* own = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
            // In Box2D -1 skips the fixture and 1 leaves the ray at full length, so the cast goes
            // on in both cases.
            return own != nullptr && own == m_Settings.ignored ? 1.0f : -1.0f;
        }
        RaycastHit2D hit;
        hit.centroid = hit.point = Vector2f(point.x, point.y);
        hit.normal = Vector2f(normal.x, normal.y);
        const float dx = point.x - m_Origin.x, dy = point.y - m_Origin.y;
        hit.distance = fraction > 0.0f ? std::sqrt(dx * dx + dy * dy) : 0.0f;
        hit.fraction = fraction;
        hit.collider = collider;
        for (RaycastHit2D& existing : m_Hits)
        {
            if (existing.collider != collider)
                continue;
            // Box2D does not report fixtures in order of distance, so a later one can be nearer:
            // after 0.6, a fraction of 0.3 replaces the hit and 0.8 is dropped.
            if (fraction < existing.fraction)
                existing = hit;
            return 1.0f;
        }
        m_Hits.push_back(hit);
        // Returning the fraction instead would shorten the ray and lose the colliders behind this
        // one.
        return 1.0f;
    }

private:
    const Settings& m_Settings;
    Vector2f m_Origin;
    dynamic_array<RaycastHit2D>& m_Hits;
};

// Adds a collider once, however many of its fixtures hold the point. ReportFixture returns true
// throughout because false would end the world's query early.
class OverlapPointQuery final : public b2QueryCallback
{
public:
    OverlapPointQuery(const Settings& settings, const Vector2f& point, dynamic_array<Collider2D*>& results)
        : m_Settings(settings), m_Point(point.x, point.y), m_Results(results)
    {
    }

    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = m_Settings.Accept(fixture);
        if (collider == nullptr || std::find(m_Results.begin(), m_Results.end(), collider) != m_Results.end())
            return true;
        // The world compares bounding boxes only, so the exact shape is tested here. Box2D edges
        // and chains contain no points and so do not match.
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), m_Point))
            m_Results.push_back(collider);
        return true;
    }

private:
    const Settings& m_Settings;
    b2Vec2 m_Point;
    dynamic_array<Collider2D*>& m_Results;
};

// One fixture child the swept circle may reach, and where it reaches it.
struct CastCandidate
{
    b2Fixture* fixture = nullptr;
    int32_t childIndex = 0;
    // The share of the sweep at which the circle arrives, from 0 to 1. Run sets t, distance and
    // centre only for the candidates it keeps.
    float t = kMaxFloat;
    float distance = 0.0f;
    b2Vec2 centre;
};

// A circle swept from the start to the end point against the world's fixtures.
class CircleCastQuery final : public b2QueryCallback
{
public:
    CircleCastQuery(const Settings& settings, const Vector2f& start, const Vector2f& end, float radius, const b2Body* ignoredBody)
        : m_Settings(settings), m_Start(start.x, start.y), m_End(end.x, end.y), m_IgnoredBody(ignoredBody), m_Candidates(kMemPhysics)
    {
        m_Circle.m_radius = radius;
        m_Circle.m_p.SetZero();
    }

    // Works in three steps: the box query fills m_Candidates through ReportFixture, the time of
    // impact keeps the children the circle reaches, and the kept ones become hits in order of
    // time. The candidates are not cleared at the start, so use one object for one run.
    void Run(b2World& world, bool startInColliders, dynamic_array<RaycastHit2D>& results)
    {
        b2AABB startBox, endBox;
        m_Circle.ComputeAABB(&startBox, b2Transform(m_Start, b2Rot(0.0f)), 0);
        m_Circle.ComputeAABB(&endBox, b2Transform(m_End, b2Rot(0.0f)), 0);
        // Covers the whole sweep: radius 1 from (0, 0) to (10, 0) gives a box from (-1, -1) to
        // (11, 1). The box of a slanted sweep also catches fixtures off the path, which the impact
        // test below sorts out.
        m_SweepBox.Combine(startBox, endBox);
        world.QueryAABB(this, m_SweepBox);

        b2TOIInput input;
        input.proxyA.Set(&m_Circle, 0);
        input.sweepA.localCenter.SetZero();
        input.sweepA.c0 = m_Start;
        input.sweepA.c = m_End;
        input.sweepA.a0 = input.sweepA.a = 0.0f;
        input.sweepA.alpha0 = 0.0f;
        input.tMax = 1.0f;
        size_t kept = 0;
        for (CastCandidate& candidate : m_Candidates)
        {
            const b2Transform& bodyTransform = candidate.fixture->GetBody()->GetTransform();
            input.proxyB.Set(candidate.fixture->GetShape(), candidate.childIndex);
            // With a zero local centre, c is the body's origin and not its centre of mass. Start
            // and end pose are equal, so the body stands still while the circle moves.
            input.sweepB.localCenter.SetZero();
            input.sweepB.c0 = input.sweepB.c = bodyTransform.p;
            input.sweepB.a0 = input.sweepB.a = bodyTransform.q.GetAngle();
            input.sweepB.alpha0 = 0.0f;
            b2TOIOutput output;
            b2TimeOfImpact(&output, &input);
            bool keep = false;
            // A touch at almost no time means the circle starts at the shape. Such a candidate is
            // kept if starting inside colliders is allowed, or if the two do not really overlap at
            // the start, so a circle that begins just beside a surface still hits it.
            if (output.state == b2TOIOutput::e_touching)
                keep = output.t > kTimeEpsilon || startInColliders ||
                       !b2TestOverlap(&m_Circle, 0, candidate.fixture->GetShape(), candidate.childIndex,
                                      b2Transform(m_Start, b2Rot(0.0f)), bodyTransform);
            else if (output.state == b2TOIOutput::e_overlapped)
                keep = startInColliders;
            if (!keep)
                continue;
            candidate.t = output.t;
            // With t at 0.25, a sweep from (0, 0) to (8, 0) puts the centre at (2, 0) and the
            // distance at 2.
            candidate.centre = m_Start + output.t * (m_End - m_Start);
            candidate.distance = (candidate.centre - m_Start).Length();
            // Packs the kept candidates to the front of the same array. The write position never
            // passes the loop's position, so no untested candidate is overwritten.
            m_Candidates[kept++] = candidate;
        }
        m_Candidates.resize_uninitialized(kept);
        std::sort(m_Candidates.begin(), m_Candidates.end(), [](const CastCandidate& a, const CastCandidate& b) { return a.t < b.t; });

        for (const CastCandidate& candidate : m_Candidates)
        {
            Collider2D* collider = reinterpret_cast<Collider2D*>(candidate.fixture->GetUserData().pointer);
            RaycastHit2D* existing = nullptr;
            for (RaycastHit2D& result : results)
                if (result.collider == collider)
                    existing = &result;
            // Candidates come in order of rising t, so the first hit of a collider is its earliest
            // and later ones are skipped before the contact is computed.
            if (existing != nullptr && existing->fraction <= candidate.t)
                continue;
            RaycastHit2D hit;
            if (!ComputeResult(candidate, collider, hit))
                continue;
            if (existing != nullptr)
                *existing = hit;
            else
                results.push_back(hit);
        }
    }

    bool ReportFixture(b2Fixture* fixture) override
    {
        // The filter drops only the ignored collider itself; m_IgnoredBody drops all fixtures on
        // that body.
        if (m_Settings.Accept(fixture) == nullptr || (m_IgnoredBody != nullptr && fixture->GetBody() == m_IgnoredBody))
            return true;
        // The first report of a fixture adds all its matching children at once, so a repeat has
        // nothing to add and would only create duplicates.
        for (const CastCandidate& candidate : m_Candidates)
            if (candidate.fixture == fixture)
                return true;
        // The world reports a fixture once per child it has in the box; each child is tested.
        for (int32_t child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
        {
            if (!b2TestOverlap(fixture->GetAABB(child), m_SweepBox))
                continue;
            CastCandidate candidate;
            candidate.fixture = fixture;
            candidate.childIndex = child;
            m_Candidates.push_back(candidate);
        }
        return true;
    }

private:
    // The contact of the collider's shape (first) with the circle at the candidate's time: the
    // manifold's normal then points from the collider to the circle.
    bool ComputeResult(const CastCandidate& candidate, Collider2D* collider, RaycastHit2D& hit) const
    {
        const b2Shape* shape = candidate.fixture->GetShape();
        const b2Transform& bodyTransform = candidate.fixture->GetBody()->GetTransform();
        const b2Transform circleTransform(candidate.centre, b2Rot(0.0f));
        b2Manifold manifold;
        // Stays 0 for a shape type the switch does not handle, and the candidate then gives no
        // result.
        manifold.pointCount = 0;
        float shapeRadius = shape->m_radius;
        switch (shape->GetType())
        {
        case b2Shape::e_polygon:
            b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(shape), bodyTransform, &m_Circle, circleTransform);
            break;
        case b2Shape::e_circle:
            b2CollideCircles(&manifold, static_cast<const b2CircleShape*>(shape), bodyTransform, &m_Circle, circleTransform);
            break;
        case b2Shape::e_edge:
            b2CollideEdgeAndCircle(&manifold, static_cast<const b2EdgeShape*>(shape), bodyTransform, &m_Circle, circleTransform);
            break;
        case b2Shape::e_chain:
        {
            // The collide function takes a single edge, so the segment the circle reached is
            // copied out of the chain. Its radius replaces the chain's for the world manifold
            // below.
            b2EdgeShape edge;
            static_cast<const b2ChainShape*>(shape)->GetChildEdge(&edge, candidate.childIndex);
            shapeRadius = edge.m_radius;
            b2CollideEdgeAndCircle(&manifold, &edge, bodyTransform, &m_Circle, circleTransform);
            break;
        }
        default:
            break;
        }
        if (manifold.pointCount == 0)
            return false;
        b2WorldManifold world;
        // The manifold holds its points in local space. The transforms and radii must be those of
        // the collide call, or the point and normal end up in the wrong place.
        world.Initialize(&manifold, bodyTransform, shapeRadius, circleTransform, m_Circle.m_radius);
        b2Vec2 point = world.points[0];
        if (manifold.pointCount == 2)
        {
            // With two points of nearly equal separation the middle is reported, otherwise the
            // deeper one: for -0.01 and -0.02 that is the second.
            if (std::fabs(world.separations[0] - world.separations[1]) <= kSeparationTolerance)
                point = 0.5f * (world.points[0] + world.points[1]);
            else if (world.separations[1] < world.separations[0])
                point = world.points[1];
        }
        hit.centroid = Vector2f(candidate.centre.x, candidate.centre.y);
        hit.point = Vector2f(point.x, point.y);
        hit.normal = Vector2f(world.normal.x, world.normal.y);
        hit.distance = candidate.distance;
        hit.fraction = candidate.t;
        hit.collider = collider;
        return true;
    }

    const Settings& m_Settings;
    b2Vec2 m_Start;
    b2Vec2 m_End;
    const b2Body* m_IgnoredBody;
    b2CircleShape m_Circle;
    b2AABB m_SweepBox;
    dynamic_array<CastCandidate> m_Candidates;
};

// Lowest z first. std::sort is not stable, so the order of colliders at the same depth is not
// fixed.
void SortByDepth(dynamic_array<Collider2D*>& colliders)
{
    std::sort(colliders.begin(), colliders.end(), [](const Collider2D* a, const Collider2D* b) {
        return PhysicsQuery2D::ColliderDepth(*a) < PhysicsQuery2D::ColliderDepth(*b);
    });
}

// Queries with a box of zero size, which finds the fixtures whose bounds hold the point;
// OverlapPointQuery then does the exact test. Earlier contents of results are dropped.
void OverlapAll(b2World& world, const Settings& settings, const Vector2f& point, dynamic_array<Collider2D*>& results)
{
    results.clear();
    OverlapPointQuery query(settings, point, results);
    b2AABB box;
    box.lowerBound = box.upperBound = b2Vec2(point.x, point.y);
    world.QueryAABB(&query, box);
    SortByDepth(results);
}

// Every hit from the origin to the end, sorted by fraction; colliders containing the origin
// first when asked for.
void CollectRayHits(b2World& world, const Settings& settings, const Vector2f& origin, const Vector2f& end,
                    bool startInside, dynamic_array<RaycastHit2D>& hits)
{
    const Vector2f delta(end.x - origin.x, end.y - origin.y);
    const float lengthSquared = delta.x * delta.x + delta.y * delta.y;
    if (startInside)
    {
        dynamic_array<Collider2D*> inside(kMemPhysics);
        OverlapAll(world, settings, origin, inside);
        // A start inside a collider has no surface to take a normal from, so the normal points
        // back along the ray: direction (1, 0) gives (-1, 0). Without extent it is zero.
        const Vector2f normal = lengthSquared > kZeroLengthSquared ? Normalised(Vector2f(-delta.x, -delta.y)) : Vector2f(0.0f, 0.0f);
        for (Collider2D* collider : inside)
        {
            RaycastHit2D hit;
            hit.centroid = hit.point = origin;
            hit.normal = normal;
            hit.collider = collider;
            hits.push_back(hit);
        }
    }
    // Box2D's ray cast requires a length above zero, so such a ray ends with just the colliders
    // around its origin.
    if (lengthSquared <= kZeroLengthSquared)
        return;
    // The query sees the hits added above, so a collider that holds the origin is not listed a
    // second time.
    RaycastQuery query(settings, origin, hits);
    world.RayCast(&query, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
}

int32_t CopyResults(const dynamic_array<RaycastHit2D>& hits, RaycastHit2D* results, int32_t maxResults, float distance)
{
    // The hits arrive sorted by fraction, so a small maxResults keeps the nearest ones.
    const int32_t count = std::min<int32_t>(int32_t(hits.size()), maxResults);
    for (int32_t i = 0; i < count; ++i)
    {
        results[i] = hits[i];
        // For an infinite distance the caller gets a length along the ray instead of a share of
        // the substituted length.
        if (distance == kInfinity)
            results[i].fraction *= kQuery2DInfiniteLength;
    }
    return count;
}
}

// Depth is the world z of the transform. A collider without a game object or transform counts as
// 0.
float PhysicsQuery2D::ColliderDepth(const Collider2D& collider)
{
    const GameObject* gameObject = collider.GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform<Transform>() : nullptr;
    return transform != nullptr ? transform->GetPosition().z : 0.0f;
}

int32_t PhysicsQuery2D::Raycast(const Vector2f& origin, const Vector2f& direction, uint32_t layerMask, const Collider2D* ignored,
                                uint32_t flags, RaycastHit2D* results, int32_t maxResults, float distance, float minDepth, float maxDepth)
{
    b2World* world = GetPhysics2DB2World();
    if (maxResults <= 0 || world == nullptr)
        return 0;
    const Vector2f unit = Query2D::Normalised(direction);
    const float length = Query2D::LengthFor(distance);
    Vector2f end(origin.x + unit.x * length, origin.y + unit.y * length);
    const float dx = end.x - origin.x, dy = end.y - origin.y;
    // A huge finite distance can overflow when squared: 1e30 squared is beyond the float range.
    // The ray then gets the same length as an infinite one.
    if (!std::isfinite(std::sqrt(dx * dx + dy * dy)))
        end = Vector2f(origin.x + unit.x * kQuery2DInfiniteLength, origin.y + unit.y * kQuery2DInfiniteLength);
    const Query2D::Settings settings(layerMask, ignored, minDepth, maxDepth);
    dynamic_array<RaycastHit2D> hits(kMemPhysics);
    // Bit 0 of flags asks for the colliders around the origin even when the settings turn them
    // off.
    Query2D::CollectRayHits(*world, settings, origin, end, (flags & 1u) != 0 || Query2D::StartInColliders(), hits);
    return Query2D::CopyResults(hits, results, maxResults, distance);
}

int32_t PhysicsQuery2D::GetRayIntersection(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask,
                                           const Collider2D* ignored, dynamic_array<RaycastHit2D>& results, float distance)
{
    results.clear();
    b2World* world = GetPhysics2DB2World();
    const float directionLength = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // The negated comparison also refuses a direction whose length is NaN.
    if (world == nullptr || !(directionLength > 0.0f))
        return 0;
    const Vector3f unit(direction.x / directionLength, direction.y / directionLength, direction.z / directionLength);
    const float length = Query2D::LengthFor(distance);
    const float z0 = origin.z;
    const float z1 = origin.z + length * unit.z;
    // A ray that stays at one z passes through no collider planes, so it has no intersections.
    if (std::fabs(z0 - z1) <= 1e-6f)
        return 0;
    const Vector2f start(origin.x, origin.y);
    const Vector2f end(origin.x + length * unit.x, origin.y + length * unit.y);
    const Query2D::Settings settings(layerMask, ignored, z0, z1);
    dynamic_array<RaycastHit2D> hits(kMemPhysics);
    // Casts the ray's projection on the xy plane, which only yields candidates. Starting inside is
    // always on, because a ray straight along z shrinks to a point and only the overlap test can
    // find anything.
    Query2D::CollectRayHits(*world, settings, start, end, true, hits);
    const bool ascending = z0 < z1;
    // Puts the colliders in the order the ray meets their planes: rising z when it travels up,
    // falling z when it travels down.
    std::sort(hits.begin(), hits.end(), [ascending](const RaycastHit2D& a, const RaycastHit2D& b) {
        const float za = ColliderDepth(*a.collider), zb = ColliderDepth(*b.collider);
        return ascending ? za < zb : za > zb;
    });
    // Protects the division by unit.z below: a very long ray can pass the earlier z test with a
    // tiny slope.
    if (std::fabs(unit.z) <= 1e-6f)
        return 0;
    for (RaycastHit2D hit : hits)
    {
        // The length along the ray at which it reaches the collider's plane. From z -10 with
        // unit.z 1, a collider at z 0 gives 10; a distance of 20 then stores 0.5, an infinite one
        // stores 10.
        const float e = (ColliderDepth(*hit.collider) - origin.z) / unit.z;
        if (!(e > 0.0f))
            continue;
        const Vector2f p(origin.x + e * unit.x, origin.y + e * unit.y);
        // The projection may cross the collider at another depth than its own, so the point where
        // the ray meets its plane is tested again. The normal and centroid stay those of the flat
        // cast.
        if (!hit.collider->OverlapPoint(p))
            continue;
        hit.point = p;
        hit.distance = hit.fraction = distance == Query2D::kInfinity ? e : e / length;
        results.push_back(hit);
    }
    return int32_t(results.size());
}

int32_t PhysicsQuery2D::CircleCast(const Vector2f& origin, const Vector2f& direction, uint32_t layerMask, const Collider2D* ignored,
                                   uint32_t flags, RaycastHit2D* results, int32_t maxResults, float radius, float distance,
                                   float minDepth, float maxDepth)
{
    b2World* world = GetPhysics2DB2World();
    if (radius <= Query2D::kMinCircleRadius || maxResults <= 0 || world == nullptr)
        return 0;
    const Vector2f unit = Query2D::Normalised(direction);
    const float length = Query2D::LengthFor(distance);
    const Vector2f end(origin.x + unit.x * length, origin.y + unit.y * length);
    const b2Body* ignoredBody = nullptr;
    // Bit 0 of flags has another meaning than in Raycast: it leaves out the whole body of the
    // ignored collider, found through its first fixture. A collider without fixtures counts as
    // being on the ground body, so everything attached there is left out too.
    if (ignored != nullptr && (flags & 1u) != 0)
        ignoredBody = ignored->HasFixtures() ? ignored->GetFixtures()[0]->GetBody() : GetPhysics2DGroundBody();
    const Query2D::Settings settings(layerMask, ignored, minDepth, maxDepth);
    Query2D::CircleCastQuery query(settings, origin, end, radius, ignoredBody);
    dynamic_array<RaycastHit2D> hits(kMemPhysics);
    query.Run(*world, Query2D::StartInColliders(), hits);
    return Query2D::CopyResults(hits, results, maxResults, distance);
}

int32_t PhysicsQuery2D::OverlapPointAll(const Vector2f& point, uint32_t layerMask, const Collider2D* ignored,
                                        dynamic_array<Collider2D*>& results, float minDepth, float maxDepth)
{
    results.clear();
    b2World* world = GetPhysics2DB2World();
    if (world == nullptr)
        return 0;
    Query2D::OverlapAll(*world, Query2D::Settings(layerMask, ignored, minDepth, maxDepth), point, results);
    return int32_t(results.size());
}

Collider2D* PhysicsQuery2D::OverlapPoint(const Vector2f& point, uint32_t layerMask, const Collider2D* ignored, float minDepth, float maxDepth)
{
    dynamic_array<Collider2D*> results(kMemPhysics);
    // The list is sorted by depth, so this is the collider with the lowest z at the point.
    return OverlapPointAll(point, layerMask, ignored, results, minDepth, maxDepth) > 0 ? results[0] : nullptr;
}
