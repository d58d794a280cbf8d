/*
 * Computes rectangles scaled about their own centre.
 */
#include "Game/Controls/RectUtil.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

VornaEngine::Rect RectUtil::Scale(const VornaEngine::Rect& rect, float sx, float sy)
{
    const float width = rect.width * sx;
    const float height = rect.height * sy;
    // With x 10, width 20 and sx 2, the width becomes 40 and x becomes 10 + (20 - 40) * 0.5 = 0,
    // so the centre stays at 20.
    return VornaEngine::Rect{rect.x + (rect.width - width) * 0.5f, rect.y + (rect.height - height) * 0.5f, width, height};
}

VORNA_CLASS_BEGIN(RectUtil, "", "RectUtil", GetGameAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(Scale);
VORNA_CLASS_END
