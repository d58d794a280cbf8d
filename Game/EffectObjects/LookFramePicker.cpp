/*
 * Turns the position of an observed transform into a cell of a gridSize by gridSize set of UV
 * frames. Start adds the frames and measures the angles the mesh spans; Update then hands the
 * position to FollowPosition, which converts it to local angles, scales them to cell indices and
 * begins a transition. Update advances that transition and shows frame x + y * gridSize, so x runs
 * fastest in the frame order.
 */
#include "Game/EffectObjects/LookFramePicker.h"

#include <cfloat>

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Physics/Mesh.h"

using VornaEngine::Mathf;
using VornaEngine::Vector3;

namespace
{
// The sideways offset goes first and the depth second, so straight ahead is 0 degrees and an
// offset of 1 at depth 1 is 45.
float Degrees(float y, float x)
{
    return Mathf::Atan2Float(y, x) * 180.0f / 3.1415927f;
}
}

void LookFramePicker::Construct()
{
    MeshGroupCombiner::Construct();
    gridSize = 33;
    edgeMargin = 0.1f;
    transitionTime = 1.0f;
}

void LookFramePicker::Start()
{
    tracking = false;
    transitioning = false;
    // Integer division finds the middle cell: 33 / 2 is 16, with 16 cells on either side.
    currentX = currentY = startX = startY = goalX = goalY = gridSize / 2;
    edgeMargin = Mathf::ClampFloat(edgeMargin, 0.0f, kMaxEdgeMargin);
    AddUvFramesCentred(gridSize, gridSize, edgeMargin);

    // Without vertices the ranges stay empty and every direction picks the grid's first cell.
    if (vertexCount < 1)
        return;
    Managed::Ref<System::Array> vertices = gamerequire::Require(mesh).GetVertices();
    Vector3 min{FLT_MAX, FLT_MAX, FLT_MAX};
    Vector3 max{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (int32_t i = 0; i < vertexCount; ++i)
    {
        const Vector3& v = vertices->At<Vector3>(i);
        min = Vector3{v.x < min.x ? v.x : min.x, v.y < min.y ? v.y : min.y, v.z < min.z ? v.z : min.z};
        max = Vector3{v.x > max.x ? v.x : max.x, v.y > max.y ? v.y : max.y, v.z > max.z ? v.z : max.z};
    }
    // Both ends of each range are measured at the mesh's middle depth. With x from -1 to 1 and mz
    // at 1 the horizontal range is -45 to 45 degrees.
    const float mz = (min.z + max.z) * 0.5f;
    horizontalMin = Degrees(min.x, mz);
    horizontalMax = Degrees(max.x, mz);
    verticalMin = Degrees(min.y, mz);
    verticalMax = Degrees(max.y, mz);
}

void LookFramePicker::SetObserved(VornaEngine::Transform* transform)
{
    observed = transform;
}

void LookFramePicker::BeginTransition(int32_t x, int32_t y, float elapsed)
{
    transitioning = true;
    // Starting from the cell reached so far keeps a goal that changes in mid-transition from
    // jumping back.
    startX = currentX;
    startY = currentY;
    goalX = x;
    goalY = y;
    transitionLength = transitionTime;
    transitionElapsed = elapsed;
}

void LookFramePicker::FollowPosition(const Vector3& position)
{
    // An unchanged position must not restart the transition, or it would not get past its head
    // start.
    if (position == lastObservedPosition)
        return;
    lastObservedPosition = position;
    const Vector3 local = gamerequire::Require(cachedTransform).InverseTransformPoint(position);
    if (local.z > 0.0f)
    {
        tracking = true;
        const float ax = Mathf::ClampFloat(Degrees(local.x, local.z), horizontalMin, horizontalMax);
        const float ay = Mathf::ClampFloat(Degrees(local.y, local.z), verticalMin, verticalMax);
        const float last = float(gridSize - 1);
        // With a range of -45 to 45 and 33 cells, 0 degrees gives 0.5 * 32, cell 16, and 45
        // degrees gives cell 32. The cast drops fractions.
        BeginTransition(int32_t(Mathf::InverseLerpClamped(horizontalMin, horizontalMax, ax) * last),
                        int32_t(Mathf::InverseLerpClamped(verticalMin, verticalMax, ay) * last), transitionTime * kHeadStart);
    }
    else if (tracking)
    {
        // Clearing the flag makes the return to the centre begin once, not at each move behind the
        // mesh.
        tracking = false;
        BeginTransition(gridSize / 2, gridSize / 2, 0.0f);
    }
}

void LookFramePicker::Update()
{
    if (!Alive(observed.Get()))
        return;
    FollowPosition(observed->GetPosition());
    if (!transitioning)
        return;
    transitionElapsed += VornaEngine::Time::GetDeltaTime();
    // A transition without length (or a negative one) arrives at once instead of dividing by it.
    transitionProgress = transitionLength > 0.0f ? transitionElapsed / transitionLength : 1.0f;
    // The cast truncates: from 16 to 20 at progress 0.3 the value 17.2 shows cell 17. Progress
    // beyond 1 is clamped and lands on the goal.
    currentX = int32_t(Mathf::LerpClamped(float(startX), float(goalX), transitionProgress));
    currentY = int32_t(Mathf::LerpClamped(float(startY), float(goalY), transitionProgress));
    SetUvFrame(currentX + currentY * gridSize);
    if (transitionProgress >= 1.0f)
        transitioning = false;
}

VORNA_CLASS_BEGIN(LookFramePicker, "", "LookFramePicker", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(gridSize).Public();
    VORNA_FIELD(edgeMargin).Public();
    VORNA_FIELD(transitionTime).Public();
    VORNA_FIELD(observed);
    VORNA_FIELD(currentX);
    VORNA_FIELD(currentY);
    VORNA_FIELD(startX);
    VORNA_FIELD(startY);
    VORNA_FIELD(goalX);
    VORNA_FIELD(goalY);
    VORNA_FIELD(horizontalMin);
    VORNA_FIELD(horizontalMax);
    VORNA_FIELD(verticalMin);
    VORNA_FIELD(verticalMax);
    VORNA_FIELD(transitionProgress);
    VORNA_FIELD(transitionElapsed);
    VORNA_FIELD(transitionLength);
    VORNA_FIELD(tracking);
    VORNA_FIELD(transitioning);
    VORNA_FIELD(lastObservedPosition);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(SetObserved);
    VORNA_METHOD(FollowPosition);
VORNA_CLASS_END
