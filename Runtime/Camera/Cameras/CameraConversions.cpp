// The camera's conversions between world, screen, viewport and camera space. Projections use the
// rounded pixel rectangle, viewport mappings the float one; a zero-sized rectangle, a point at
// infinity or on the camera plane gives the zero point and a false flag.
#include "Runtime/Camera/Cameras/Camera.h"

#include <cmath>

#include "Runtime/Camera/Cameras/CameraUtility.h"

namespace
{
struct CameraClipPoint
{
    float x, y, z, w;
};

// Multiplies a column vector and leaves w undivided, so callers can test it for near zero before
// they divide.
CameraClipPoint CameraMultiply4(const Matrix4x4f& m, float x, float y, float z, float w)
{
    CameraClipPoint out;
    out.x = m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 2) * z + m.Get(0, 3) * w;
    out.y = m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 2) * z + m.Get(1, 3) * w;
    out.z = m.Get(2, 0) * x + m.Get(2, 1) * y + m.Get(2, 2) * z + m.Get(2, 3) * w;
    out.w = m.Get(3, 0) * x + m.Get(3, 1) * y + m.Get(3, 2) * z + m.Get(3, 3) * w;
    return out;
}

Vector3f CameraFail(bool* ok)
{
    if (ok != nullptr)
        *ok = false;
    return Vector3f::zero;
}

Vector3f CameraSucceed(bool* ok, const Vector3f& point)
{
    if (ok != nullptr)
        *ok = true;
    return point;
}

// The view direction: camera space looks down -z.
Vector3f CameraForward(const Matrix4x4f& cameraToWorld)
{
    return -cameraToWorld.GetAxisZ();
}

// A screen point at a distance in front of the camera, by the camera's pixel rectangle and its
// two inverted matrices (the ray asks twice with the same ones).
Vector3f ScreenPointToWorld(const Vector3f& point, const RectInt& viewport, const Matrix4x4f& clipToWorld,
                            const Matrix4x4f& cameraToWorld, bool* ok)
{
    // Guards the divisions below; ScreenPointToRay relies on this check because it makes none
    // itself.
    if (viewport.width == 0 || viewport.height == 0)
        return CameraFail(ok);
    // Maps pixels to -1..1. With a rectangle at x 100 and width 200, pixel 150 gives 50 * 2 / 200
    // - 1 = -0.5.
    const float x = (point.x - float(viewport.x)) * 2.0f / float(viewport.width) - 1.0f;
    const float y = (point.y - float(viewport.y)) * 2.0f / float(viewport.height) - 1.0f;
    // The depth 0.95 only picks some point on the pixel's line; the steps below move that point to
    // the requested distance.
    const CameraClipPoint p = CameraMultiply4(clipToWorld, x, y, 0.95f, 1.0f);
    if (std::fabs(p.w) <= 1e-7f)
        return CameraFail(ok);
    const Vector3f position = cameraToWorld.GetPosition();
    const Vector3f forward = CameraForward(cameraToWorld);
    const Vector3f world(p.x / p.w, p.y / p.w, p.z / p.w);
    // Distance is measured along the view direction, not straight from the camera, which matches
    // the z that WorldToScreenPoint returns.
    const float distance = Dot(world - position, forward);
    if (std::fabs(distance) < 1e-6f)
        return CameraFail(ok);
    // An affine inverse keeps the last row 0, 0, 0, 1, so any other row means perspective. Reading
    // the matrix rather than m_Orthographic also covers a projection that disagrees with that
    // flag.
    const bool perspective = clipToWorld.Get(3, 0) != 0.0f || clipToWorld.Get(3, 1) != 0.0f || clipToWorld.Get(3, 2) != 0.0f ||
                             clipToWorld.Get(3, 3) != 1.0f;
    // Perspective lines meet at the camera, so the offset is scaled: a sample at distance 4 with
    // point.z 10 is moved out by 2.5.
    if (perspective)
        return CameraSucceed(ok, position + (world - position) * (point.z / distance));
    // Orthographic lines are parallel, so the sample slides along the view direction: from
    // distance 4 to 10 is 6 units forward.
    return CameraSucceed(ok, world + forward * (point.z - distance));
}
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* ok) const
{
    const CameraClipPoint clip = CameraMultiply4(GetWorldToClipMatrix(), point.x, point.y, point.z, 1.0f);
    if (std::fabs(clip.w) <= 1e-7f)
        return CameraFail(ok);
    const RectInt viewport = GetTargetPixelRectInt();
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    // Maps -1..1 back to pixels: 0.5 in a rectangle at x 100 and width 200 gives 100 + 1.5 * 200 *
    // 0.5 = 250.
    const float x = float(viewport.x) + (clip.x / clip.w + 1.0f) * float(viewport.width) * 0.5f;
    const float y = float(viewport.y) + (clip.y / clip.w + 1.0f) * float(viewport.height) * 0.5f;
    // A point behind the camera gets a negative z while the flag is still true, so callers who
    // care must test z.
    const float z = Dot(point - cameraToWorld.GetPosition(), CameraForward(cameraToWorld));
    return CameraSucceed(ok, Vector3f(x, y, z));
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& point, bool* ok) const
{
    const RectInt viewport = GetTargetPixelRectInt();
    if (viewport.width == 0 || viewport.height == 0)
        return CameraFail(ok);
    Matrix4x4f clipToWorld;
    GetWorldToClipMatrix().Invert(clipToWorld);
    return ScreenPointToWorld(point, viewport, clipToWorld, GetCameraToWorldMatrix(), ok);
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& point, bool* ok) const
{
    // A local flag is needed because ok may be null, and a zero point alone does not prove
    // failure.
    bool screenOk = false;
    const Vector3f screen = WorldToScreenPoint(point, &screenOk);
    if (!screenOk)
        return CameraFail(ok);
    return ScreenToViewportPoint(screen, ok);
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& point, bool* ok) const
{
    const Rectf rect = GetTargetPixelRect();
    if (rect.width == 0.0f || rect.height == 0.0f)
        return CameraFail(ok);
    return CameraSucceed(ok, Vector3f((point.x - rect.x) / rect.width, (point.y - rect.y) / rect.height, point.z));
}

// Nothing is divided here, so there is no failure flag; a zero-sized rectangle sends every point
// to its corner.
Vector3f Camera::ViewportToScreenPoint(const Vector3f& point) const
{
    const Rectf rect = GetTargetPixelRect();
    return Vector3f(rect.x + point.x * rect.width, rect.y + point.y * rect.height, point.z);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& point, bool* ok) const
{
    return ScreenToWorldPoint(ViewportToScreenPoint(point), ok);
}

Vector3f Camera::ViewportToCameraPoint(const Vector3f& point) const
{
    const float a = 2.0f * point.x - 1.0f;
    const float b = 2.0f * point.y - 1.0f;
    const float d = 2.0f * ((point.z - m_NearClip) / m_FarClip) - 1.0f;
    Matrix4x4f inverse;
    GetProjectionMatrix().Invert(inverse);
    const CameraClipPoint q = CameraMultiply4(inverse, a, b, d, 1.0f);
    // Only x and y come from the unprojected point; z is handed back as given. When w is too small
    // to divide by, x and y become zero and no flag reports it.
    if (std::fabs(q.w) > 1e-7f)
        return Vector3f(q.x / q.w, q.y / q.w, point.z);
    return Vector3f(0.0f, 0.0f, point.z);
}

Ray Camera::ScreenPointToRay(const Vector3f& point) const
{
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    // Failure is not reported to the caller: the ray then starts at the camera and points along
    // world +z, whichever way the camera faces.
    const Ray fallback(cameraToWorld.GetPosition(), Vector3f(0.0f, 0.0f, 1.0f));
    const RectInt viewport = GetTargetPixelRectInt();
    Matrix4x4f clipToWorld;
    GetWorldToClipMatrix().Invert(clipToWorld);
    bool ok = false;
    const Vector3f origin = ScreenPointToWorld(Vector3f(point.x, point.y, m_NearClip), viewport, clipToWorld, cameraToWorld, &ok);
    if (!ok)
        return fallback;
    // Orthographic rays all share the view direction, so one point is enough.
    if (m_Orthographic)
        return Ray(origin, CameraForward(cameraToWorld));
    // A second point on the same pixel, 1000 units deeper, gives the direction of a perspective
    // ray.
    const Vector3f farPoint = ScreenPointToWorld(Vector3f(point.x, point.y, m_NearClip + 1000.0f), viewport, clipToWorld, cameraToWorld, &ok);
    if (!ok)
        return fallback;
    return Ray(origin, Normalize(farPoint - origin));
}

// Measures between two corners on the same horizontal edge at the far clip distance. For a
// zero-sized pixel rectangle both conversions return the zero point, so the width is 0.
float Camera::GetFarPlaneWorldWidth() const
{
    const Rectf rect = GetTargetPixelRect();
    const Vector3f left = ScreenToWorldPoint(Vector3f(rect.x, rect.y, m_FarClip));
    const Vector3f right = ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, m_FarClip));
    return Magnitude(right - left);
}
