// VornaEngine.Texture: the base of the managed texture classes; materials take and give textures
// as it. Its size is the one the texture was made with and cannot be set here.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class Texture : public Object
{
    VORNA_CLASS(Texture, Object)
public:
    virtual int32_t GetWidth() { return Internal_GetWidth(this); }
    virtual int32_t GetHeight() { return Internal_GetHeight(this); }
    // System.Exception: a texture's size is fixed when it is made.
    virtual void SetWidth(int32_t width);
    virtual void SetHeight(int32_t height);
    static int32_t Internal_GetWidth(Texture* texture);
    static int32_t Internal_GetHeight(Texture* texture);
    void SetFilterMode(int32_t mode);
    void SetAnisoLevel(int32_t level);
    void SetWrapMode(int32_t mode);
    // 1 / the size the device holds, or 1 / the made size when the upload scaled it.
    Vector2 GetTexelSize();
    void INTERNAL_get_texelSize(Vector2& value);
};
}
