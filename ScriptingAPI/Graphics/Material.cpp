#include "ScriptingAPI/Graphics/Material.h"

#include <atomic>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/ComputeBuffer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"

namespace VornaEngine
{
int32_t Material::IdOf(System::String* name)
{
    return Shader::PropertyToID(name);
}

namespace
{
System::String* NameMadeOnce(Managed::StaticRef<System::String>& slot, const char* name)
{
    if (!slot)
        slot = System::String::New(name);
    return slot.Get();
}
}

System::String* Material::MainColorName()
{
    static Managed::StaticRef<System::String> s_Name;
    return NameMadeOnce(s_Name, kMainColorName);
}

System::String* Material::MainTextureName()
{
    static Managed::StaticRef<System::String> s_Name;
    return NameMadeOnce(s_Name, kMainTextureName);
}

int32_t Material::MainTextureId()
{
    // A name keeps its id for the process; -1 is all there is before the names' table exists.
    static std::atomic<int32_t> s_Id{-1};
    int32_t id = s_Id.load(std::memory_order_relaxed);
    if (id == -1)
    {
        id = IdOf(MainTextureName());
        s_Id.store(id, std::memory_order_relaxed);
    }
    return id;
}

void Material::ConstructWithShader(Shader* shader)
{
    Internal_CreateWithShader(this, shader);
}

void Material::ConstructCopy(Material* source)
{
    Internal_CreateWithMaterial(this, source);
}

void Material::Internal_CreateWithShader(Material* material, Shader* shader)
{
    static Managed::InternalCall<void(Material*, Shader*)> s_Call(
        "VornaEngine.Material::Internal_CreateWithShader(VornaEngine.Material,VornaEngine.Shader)");
    s_Call(material, shader);
}

void Material::Internal_CreateWithMaterial(Material* material, Material* source)
{
    static Managed::InternalCall<void(Material*, Material*)> s_Call(
        "VornaEngine.Material::Internal_CreateWithMaterial(VornaEngine.Material,VornaEngine.Material)");
    s_Call(material, source);
}

namespace
{
Shader* ShaderOfMaterial(Material* material)
{
    static Managed::InternalCall<Shader*(Material*)> s_Call("VornaEngine.Material::get_shader()");
    return s_Call(material);
}
} // namespace

Managed::Ref<Shader> Material::GetShader()
{
    return ShaderOfMaterial(this);
}

bool Material::UsesShader(const Shader* shader)
{
    return ShaderOfMaterial(this) == shader;
}

void Material::SetShader(Shader* shader)
{
    static Managed::InternalCall<void(Material*, Shader*)> s_Call("VornaEngine.Material::set_shader(VornaEngine.Shader)");
    s_Call(this, shader);
}

Color Material::GetMainColor()
{
    return GetColorByName(MainColorName());
}

void Material::SetMainColor(const Color& color)
{
    SetColorByName(MainColorName(), color);
}

Color Material::GetColorByName(System::String* name)
{
    return GetColorById(IdOf(name));
}

Color Material::GetColorById(int32_t id)
{
    Color color{};
    INTERNAL_CALL_GetColor(this, id, color);
    return color;
}

void Material::SetColorByName(System::String* name, const Color& color)
{
    INTERNAL_CALL_SetColor(this, IdOf(name), color);
}

void Material::SetColorById(int32_t id, const Color& color)
{
    INTERNAL_CALL_SetColor(this, id, color);
}

void Material::SetVectorByName(System::String* name, const Vector4& vector)
{
    SetColorByName(name, Color::Construct(vector.x, vector.y, vector.z, vector.w));
}

void Material::SetVectorById(int32_t id, const Vector4& vector)
{
    INTERNAL_CALL_SetColor(this, id, Color::Construct(vector.x, vector.y, vector.z, vector.w));
}

Vector4 Material::GetVectorByName(System::String* name)
{
    const Color color = GetColorByName(name);
    return Vector4::Construct(color.r, color.g, color.b, color.a);
}

void Material::INTERNAL_CALL_SetColor(Material* material, int32_t id, const Color& color)
{
    static Managed::InternalCall<void(Material*, int32_t, const Color*)> s_Call(
        "VornaEngine.Material::INTERNAL_CALL_SetColor(VornaEngine.Material,System.Int32,VornaEngine.Color&)");
    s_Call(material, id, &color);
}

void Material::INTERNAL_CALL_GetColor(Material* material, int32_t id, Color& color)
{
    static Managed::InternalCall<void(Material*, int32_t, Color*)> s_Call(
        "VornaEngine.Material::INTERNAL_CALL_GetColor(VornaEngine.Material,System.Int32,VornaEngine.Color&)");
    s_Call(material, id, &color);
}

Managed::Ref<Texture> Material::GetMainTexture()
{
    return GetTexture(MainTextureId());
}

void Material::SetMainTexture(Texture* texture)
{
    SetTexture(MainTextureId(), texture);
}

Managed::Ref<Texture> Material::GetTextureByName(System::String* name)
{
    return GetTexture(IdOf(name));
}

void Material::SetTextureByName(System::String* name, Texture* texture)
{
    SetTexture(IdOf(name), texture);
}

Managed::Ref<Texture> Material::GetTexture(int32_t id)
{
    static Managed::InternalCall<Texture*(Material*, int32_t)> s_Call("VornaEngine.Material::GetTexture(System.Int32)");
    return s_Call(this, id);
}

void Material::SetTexture(int32_t id, Texture* texture)
{
    static Managed::InternalCall<void(Material*, int32_t, Texture*)> s_Call(
        "VornaEngine.Material::SetTexture(System.Int32,VornaEngine.Texture)");
    s_Call(this, id, texture);
}

Vector4 Material::ScaleAndOffset(System::String* name)
{
    Vector4 value{};
    Internal_GetTextureScaleAndOffset(this, name, value);
    return value;
}

Vector2 Material::GetMainTextureOffset()
{
    return GetTextureOffsetByName(MainTextureName());
}

Vector2 Material::GetTextureOffsetByName(System::String* name)
{
    const Vector4 value = ScaleAndOffset(name);
    return Vector2::Construct(value.z, value.w);
}

Vector2 Material::GetMainTextureScale()
{
    return GetTextureScaleByName(MainTextureName());
}

Vector2 Material::GetTextureScaleByName(System::String* name)
{
    const Vector4 value = ScaleAndOffset(name);
    return Vector2::Construct(value.x, value.y);
}

void Material::SetMainTextureOffset(const Vector2& offset)
{
    SetTextureOffsetByName(MainTextureName(), offset);
}

void Material::SetTextureOffsetByName(System::String* name, const Vector2& offset)
{
    INTERNAL_CALL_SetTextureOffset(this, name, offset);
}

void Material::SetMainTextureScale(const Vector2& scale)
{
    SetTextureScaleByName(MainTextureName(), scale);
}

void Material::SetTextureScaleByName(System::String* name, const Vector2& scale)
{
    INTERNAL_CALL_SetTextureScale(this, name, scale);
}

void Material::Internal_GetTextureScaleAndOffset(Material* material, System::String* name, Vector4& value)
{
    static Managed::InternalCall<void(Material*, System::String*, Vector4*)> s_Call(
        "VornaEngine.Material::Internal_GetTextureScaleAndOffset(VornaEngine.Material,System.String,VornaEngine.Vector4&)");
    s_Call(material, name, &value);
}

void Material::INTERNAL_CALL_SetTextureOffset(Material* material, System::String* name, const Vector2& offset)
{
    static Managed::InternalCall<void(Material*, System::String*, const Vector2*)> s_Call(
        "VornaEngine.Material::INTERNAL_CALL_SetTextureOffset(VornaEngine.Material,System.String,VornaEngine.Vector2&)");
    s_Call(material, name, &offset);
}

void Material::INTERNAL_CALL_SetTextureScale(Material* material, System::String* name, const Vector2& scale)
{
    static Managed::InternalCall<void(Material*, System::String*, const Vector2*)> s_Call(
        "VornaEngine.Material::INTERNAL_CALL_SetTextureScale(VornaEngine.Material,System.String,VornaEngine.Vector2&)");
    s_Call(material, name, &scale);
}

void Material::SetMatrixByName(System::String* name, const Matrix4x4& matrix)
{
    INTERNAL_CALL_SetMatrix(this, IdOf(name), matrix);
}

void Material::SetMatrixById(int32_t id, const Matrix4x4& matrix)
{
    INTERNAL_CALL_SetMatrix(this, id, matrix);
}

void Material::INTERNAL_CALL_SetMatrix(Material* material, int32_t id, const Matrix4x4& matrix)
{
    static Managed::InternalCall<void(Material*, int32_t, const Matrix4x4*)> s_Call(
        "VornaEngine.Material::INTERNAL_CALL_SetMatrix(VornaEngine.Material,System.Int32,VornaEngine.Matrix4x4&)");
    s_Call(material, id, &matrix);
}

void Material::SetFloatByName(System::String* name, float value)
{
    SetFloat(IdOf(name), value);
}

void Material::SetIntAsFloatByName(System::String* name, int32_t value)
{
    SetFloat(IdOf(name), static_cast<float>(value));
}

void Material::SetFloat(int32_t id, float value)
{
    static Managed::InternalCall<void(Material*, int32_t, float)> s_Call("VornaEngine.Material::SetFloat(System.Int32,System.Single)");
    s_Call(this, id, value);
}

float Material::GetFloatByName(System::String* name)
{
    return GetFloat(IdOf(name));
}

float Material::GetFloat(int32_t id)
{
    static Managed::InternalCall<float(Material*, int32_t)> s_Call("VornaEngine.Material::GetFloat(System.Int32)");
    return s_Call(this, id);
}

void Material::SetBufferByName(System::String* name, ComputeBuffer* buffer)
{
    SetBufferImpl(IdOf(name), buffer);
}

void Material::SetBufferById(int32_t id, ComputeBuffer* buffer)
{
    SetBufferImpl(id, buffer);
}

void Material::SetBufferImpl(int32_t id, ComputeBuffer* buffer)
{
    static Managed::InternalCall<void(Material*, int32_t, ComputeBuffer*)> s_Call(
        "VornaEngine.Material::SetBufferImpl(System.Int32,VornaEngine.ComputeBuffer)");
    s_Call(this, id, buffer);
}

bool Material::HasPropertyByName(System::String* name)
{
    return HasProperty(IdOf(name));
}

bool Material::HasProperty(int32_t id)
{
    static Managed::InternalCall<bool(Material*, int32_t)> s_Call("VornaEngine.Material::HasProperty(System.Int32)");
    return s_Call(this, id);
}

int32_t Material::GetPassCount()
{
    static Managed::InternalCall<int32_t(Material*)> s_Call("VornaEngine.Material::get_passCount()");
    return s_Call(this);
}

bool Material::SetPass(int32_t pass)
{
    static Managed::InternalCall<bool(Material*, int32_t)> s_Call("VornaEngine.Material::SetPass(System.Int32)");
    return s_Call(this, pass);
}

int32_t Material::GetRenderQueue()
{
    static Managed::InternalCall<int32_t(Material*)> s_Call("VornaEngine.Material::get_renderQueue()");
    return s_Call(this);
}

void Material::SetRenderQueue(int32_t queue)
{
    static Managed::InternalCall<void(Material*, int32_t)> s_Call("VornaEngine.Material::set_renderQueue(System.Int32)");
    s_Call(this, queue);
}

void Material::CopyPropertiesFromMaterial(Material* source)
{
    static Managed::InternalCall<void(Material*, Material*)> s_Call(
        "VornaEngine.Material::CopyPropertiesFromMaterial(VornaEngine.Material)");
    s_Call(this, source);
}

void Material::EnableKeyword(System::String* keyword)
{
    static Managed::InternalCall<void(Material*, System::String*)> s_Call("VornaEngine.Material::EnableKeyword(System.String)");
    s_Call(this, keyword);
}

void Material::DisableKeyword(System::String* keyword)
{
    static Managed::InternalCall<void(Material*, System::String*)> s_Call("VornaEngine.Material::DisableKeyword(System.String)");
    s_Call(this, keyword);
}

Managed::Ref<System::Array> Material::GetShaderKeywords()
{
    static Managed::InternalCall<System::Array*(Material*)> s_Call("VornaEngine.Material::get_shaderKeywords()");
    return s_Call(this);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Material, "VornaEngine", "Material", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_CONSTRUCTOR(ConstructWithShader);
    VORNA_CONSTRUCTOR(ConstructCopy);
    VORNA_METHOD(Internal_CreateWithShader);
    VORNA_METHOD(Internal_CreateWithMaterial);
    VORNA_NAMED_METHOD("get_shader", GetShader);
    VORNA_NAMED_METHOD("set_shader", SetShader);
    VORNA_NAMED_METHOD("get_color", GetMainColor);
    VORNA_NAMED_METHOD("set_color", SetMainColor);
    VORNA_NAMED_METHOD("GetColor", GetColorByName);
    VORNA_NAMED_METHOD("GetColor", GetColorById);
    VORNA_NAMED_METHOD("SetColor", SetColorByName);
    VORNA_NAMED_METHOD("SetColor", SetColorById);
    VORNA_NAMED_METHOD("SetVector", SetVectorByName);
    VORNA_NAMED_METHOD("SetVector", SetVectorById);
    VORNA_NAMED_METHOD("GetVector", GetVectorByName);
    VORNA_METHOD(INTERNAL_CALL_SetColor);
    VORNA_METHOD(INTERNAL_CALL_GetColor);
    VORNA_NAMED_METHOD("get_mainTexture", GetMainTexture);
    VORNA_NAMED_METHOD("set_mainTexture", SetMainTexture);
    VORNA_NAMED_METHOD("GetTexture", GetTextureByName);
    VORNA_NAMED_METHOD("SetTexture", SetTextureByName);
    VORNA_METHOD(GetTexture);
    VORNA_METHOD(SetTexture);
    VORNA_NAMED_METHOD("get_mainTextureOffset", GetMainTextureOffset);
    VORNA_NAMED_METHOD("set_mainTextureOffset", SetMainTextureOffset);
    VORNA_NAMED_METHOD("get_mainTextureScale", GetMainTextureScale);
    VORNA_NAMED_METHOD("set_mainTextureScale", SetMainTextureScale);
    VORNA_NAMED_METHOD("GetTextureOffset", GetTextureOffsetByName);
    VORNA_NAMED_METHOD("SetTextureOffset", SetTextureOffsetByName);
    VORNA_NAMED_METHOD("GetTextureScale", GetTextureScaleByName);
    VORNA_NAMED_METHOD("SetTextureScale", SetTextureScaleByName);
    VORNA_METHOD(Internal_GetTextureScaleAndOffset);
    VORNA_METHOD(INTERNAL_CALL_SetTextureOffset);
    VORNA_METHOD(INTERNAL_CALL_SetTextureScale);
    VORNA_NAMED_METHOD("SetMatrix", SetMatrixByName);
    VORNA_NAMED_METHOD("SetMatrix", SetMatrixById);
    VORNA_METHOD(INTERNAL_CALL_SetMatrix);
    VORNA_NAMED_METHOD("SetFloat", SetFloatByName);
    VORNA_NAMED_METHOD("SetInt", SetIntAsFloatByName);
    VORNA_METHOD(SetFloat);
    VORNA_NAMED_METHOD("GetFloat", GetFloatByName);
    VORNA_METHOD(GetFloat);
    VORNA_NAMED_METHOD("SetBuffer", SetBufferByName);
    VORNA_NAMED_METHOD("SetBuffer", SetBufferById);
    VORNA_METHOD(SetBufferImpl);
    VORNA_NAMED_METHOD("HasProperty", HasPropertyByName);
    VORNA_METHOD(HasProperty);
    VORNA_NAMED_METHOD("get_passCount", GetPassCount);
    VORNA_METHOD(SetPass);
    VORNA_NAMED_METHOD("get_renderQueue", GetRenderQueue);
    VORNA_NAMED_METHOD("set_renderQueue", SetRenderQueue);
    VORNA_METHOD(CopyPropertiesFromMaterial);
    VORNA_METHOD(EnableKeyword);
    VORNA_METHOD(DisableKeyword);
    VORNA_NAMED_METHOD("get_shaderKeywords", GetShaderKeywords);
VORNA_CLASS_END
