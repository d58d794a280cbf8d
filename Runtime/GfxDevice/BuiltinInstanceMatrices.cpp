/*
 * Derives one built-in per-object matrix, chosen by index, from the projection, world and
 * world-view matrices.
 */
#include "Runtime/GfxDevice/BuiltinInstanceMatrices.h"

Matrix4x4f ComputeBuiltinInstanceMatrix(int32_t index, const Matrix4x4f& projection, const Matrix4x4f& world, const Matrix4x4f& worldView)
{
    Matrix4x4f value;
    switch (index)
    {
        case 0:
            value = projection;
            value.Multiply(worldView);
            break;
        case 1:
            value = worldView;
            break;
        case 2:
            value = world;
            break;
        case 3:
            world.Invert(value);
            break;
        case 4:
            value = worldView;
            value.Transpose();
            break;
        // Any index outside 0 to 4 ends here, not just 5. The transposed inverse keeps normals
        // perpendicular to their surface under non-uniform scale.
        default:
            worldView.Invert(value);
            value.Transpose();
            break;
    }
    return value;
}
