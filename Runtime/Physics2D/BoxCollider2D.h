// The 2D collider with a rectangle: size and the collider's offset become one polygon in the
// body's frame; rectangles the library would reject leave the collider without fixtures.
#pragma once

#include "Runtime/Physics2D/Collider2D.h"

class BoxCollider2D : public Collider2D
{
    DECLARE_OBJECT_CLASS(BoxCollider2D, Collider2D, 61)
public:
    static constexpr int32_t kSerializedVersion = 2;
    static constexpr float kMinSize = 1e-4f;

    BoxCollider2D(MemoryLabel label, ObjectCreationMode mode);
    ~BoxCollider2D() override;

    void CheckConsistency() override;
    void Reset() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CreateShapes(Rigidbody2D* excluded) override;
    // The offset and size of the paths' bounding box.
    void SetPolygonPaths(const dynamic_array<dynamic_array<Vector2f>>& paths) override;
    void SetSize(const Vector2f& size);
    const Vector2f& GetSize() const { return m_Size; }

    // Whether the library accepts the points as one convex polygon (3 to 8 hull points after
    // welding, edges and area not degenerate).
    static bool IsValidPolygon(const Vector2f* points, int32_t count);

    Vector2f m_Size;
};
