// VornaEngine.Material: a shader and its property values. By-name members turn the name into a
// property id with Shader.PropertyToID first (a null name gives -1, passed on); vectors travel
// through the colour calls; a texture's scale and offset are one stored pair.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VornaEngine
{
class ComputeBuffer;
class Shader;
class Texture;

class Material : public Object
{
    VORNA_CLASS(Material, Object)
public:
    // The main colour and main texture of the engine's shaders.
    static constexpr const char* kMainColorName = "_Color";
    static constexpr const char* kMainTextureName = "_MainTex";

    // Both bind this managed object to the new engine material; a null shader or source throws
    // NullReferenceException.
    void ConstructWithShader(Shader* shader);
    void ConstructCopy(Material* source);
    static void Internal_CreateWithShader(Material* material, Shader* shader);
    static void Internal_CreateWithMaterial(Material* material, Material* source);
    // The material's shader, or the engine's error shader when it has none.
    Managed::Ref<Shader> GetShader();
    // Whether GetShader would answer `shader`, compared without taking a reference to it (a
    // per-frame check of a kept material).
    bool UsesShader(const Shader* shader);
    void SetShader(Shader* shader);

    Color GetMainColor();
    void SetMainColor(const Color& color);
    // (0, 0, 0, 0) when the material has no such property.
    Color GetColorByName(System::String* name);
    Color GetColorById(int32_t id);
    void SetColorByName(System::String* name, const Color& color);
    void SetColorById(int32_t id, const Color& color);
    void SetVectorByName(System::String* name, const Vector4& vector);
    void SetVectorById(int32_t id, const Vector4& vector);
    Vector4 GetVectorByName(System::String* name);
    static void INTERNAL_CALL_SetColor(Material* material, int32_t id, const Color& color);
    static void INTERNAL_CALL_GetColor(Material* material, int32_t id, Color& color);

    Managed::Ref<Texture> GetMainTexture();
    void SetMainTexture(Texture* texture);
    Managed::Ref<Texture> GetTextureByName(System::String* name);
    void SetTextureByName(System::String* name, Texture* texture);
    // Null when the material has no such texture.
    Managed::Ref<Texture> GetTexture(int32_t id);
    void SetTexture(int32_t id, Texture* texture);
    Vector2 GetMainTextureOffset();
    Vector2 GetTextureOffsetByName(System::String* name);
    Vector2 GetMainTextureScale();
    Vector2 GetTextureScaleByName(System::String* name);
    void SetMainTextureOffset(const Vector2& offset);
    void SetTextureOffsetByName(System::String* name, const Vector2& offset);
    void SetMainTextureScale(const Vector2& scale);
    void SetTextureScaleByName(System::String* name, const Vector2& scale);
    // (scale x, scale y, offset x, offset y); (1, 1, 0, 0) when the material has no such texture.
    static void Internal_GetTextureScaleAndOffset(Material* material, System::String* name, Vector4& value);
    static void INTERNAL_CALL_SetTextureOffset(Material* material, System::String* name, const Vector2& offset);
    static void INTERNAL_CALL_SetTextureScale(Material* material, System::String* name, const Vector2& scale);

    void SetMatrixByName(System::String* name, const Matrix4x4& matrix);
    void SetMatrixById(int32_t id, const Matrix4x4& matrix);
    static void INTERNAL_CALL_SetMatrix(Material* material, int32_t id, const Matrix4x4& matrix);
    void SetFloatByName(System::String* name, float value);
    // Integers are stored as floats.
    void SetIntAsFloatByName(System::String* name, int32_t value);
    void SetFloat(int32_t id, float value);
    float GetFloatByName(System::String* name);
    // 0 when the material has no such property.
    float GetFloat(int32_t id);
    void SetBufferByName(System::String* name, ComputeBuffer* buffer);
    void SetBufferById(int32_t id, ComputeBuffer* buffer);
    void SetBufferImpl(int32_t id, ComputeBuffer* buffer);
    bool HasPropertyByName(System::String* name);
    bool HasProperty(int32_t id);

    int32_t GetPassCount();
    // False with a logged error for a pass outside the shader's, false for one the quality level
    // leaves out.
    bool SetPass(int32_t pass);
    int32_t GetRenderQueue();
    void SetRenderQueue(int32_t queue);
    // A null source logs an error.
    void CopyPropertiesFromMaterial(Material* source);
    void EnableKeyword(System::String* keyword);
    void DisableKeyword(System::String* keyword);
    Managed::Ref<System::Array> GetShaderKeywords();

private:
    static int32_t IdOf(System::String* name);
    // The main colour's or the main texture's name as a managed text, made once (a panel reads
    // the main texture of every widget it draws).
    static System::String* MainColorName();
    static System::String* MainTextureName();
    // The main texture's property id, looked up once the names have ids.
    static int32_t MainTextureId();
    // (scale x, scale y, offset x, offset y) of the texture.
    Vector4 ScaleAndOffset(System::String* name);
};
}
