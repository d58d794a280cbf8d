// Materials and shaders through their managed classes: construction bound to the script's object,
// by-name members through property ids, vectors through the colour calls, the texture
// scale-and-offset pair, passes, keywords, and the refusals.
#include <cstring>
#include <functional>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Shaders/ShaderLastSetPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "Tests/Runtime/Shaders/ScriptBindings/ShaderBindingsTestSupport.h"

namespace
{
using namespace shaderbindingtest;
using Managed::Ref;

// Makes the managed object without running a constructor, so it has no native object behind it.
// The tests then call the constructor bodies themselves, or use the object as it is to see members
// refuse it.
Ref<VornaEngine::Material> UnboundMaterial()
{
    return Ref<VornaEngine::Material>(
        static_cast<VornaEngine::Material*>(ScriptingObjectNew(&VornaEngine::Material::StaticClass())));
}

TEST_F(ShaderBindingsTest, ShadersAreFoundByNameAndGlobalValuesReachTheGlobalSheet)
{
    Ref<VornaEngine::Shader> found = VornaEngine::Shader::Find(Text("Test/Bindings").Get());
    ASSERT_NE(nullptr, found.Get());
    // The wrapper points at the very shader of the fixture, not at a copy.
    EXPECT_EQ(m_Shader, found->GetCachedPtr());
    EXPECT_TRUE(found->GetIsSupported());
    EXPECT_FALSE(found->GetDisableBatching());
    EXPECT_EQ(nullptr, VornaEngine::Shader::Find(Text("Test/Missing").Get()).Get());

    // A null name gives -1 and does not throw, so the by-name members can pass it on as an id that
    // matches no property.
    EXPECT_EQ(-1, VornaEngine::Shader::PropertyToID(nullptr));
    EXPECT_EQ(Id("_GlobalTint"), VornaEngine::Shader::PropertyToID(Text("_GlobalTint").Get()));
    VornaEngine::Shader::SetGlobalColorByName(Text("_GlobalTint").Get(), VornaEngine::Color{0.25f, 0.5f, 0.75f, 1.0f});
    VornaEngine::Shader::SetGlobalFloatByName(Text("_GlobalScale").Get(), 3.0f);
    const ShaderPropertySheet& global = GetGlobalShaderPassContext()->properties;
    // The colour is looked up among the vectors: the sheet has one kind of entry for both, and the
    // components arrive unchanged.
    EXPECT_EQ(Vector4f(0.25f, 0.5f, 0.75f, 1.0f), global.GetVector(global.FindIndex(kShaderPropVector, Id("_GlobalTint"))));
    EXPECT_EQ(3.0f, global.GetFloat(global.FindIndex(kShaderPropFloat, Id("_GlobalScale"))));
}

TEST_F(ShaderBindingsTest, BothConstructorsBindTheScriptsObjectToANewMaterial)
{
    Ref<VornaEngine::Shader> shader = Wrapper<VornaEngine::Shader>(*m_Shader);
    Ref<VornaEngine::Material> made = UnboundMaterial();
    made->ConstructWithShader(shader.Get());
    Material* native = static_cast<Material*>(static_cast<Object*>(made->GetCachedPtr()));
    ASSERT_NE(nullptr, native);
    m_Made.push_back(native);
    // The binding goes both ways: the managed object holds the native pointer, and the native
    // material points back at the script's object. Without the second link, asking for the
    // material's wrapper could yield a different object.
    EXPECT_EQ(made.Get(), native->GetCachedScriptingObject());
    // A material made from a shader starts with the shader's name.
    EXPECT_STREQ("Test/Bindings", native->GetName());
    EXPECT_EQ(shader.Get(), made->GetShader().Get());
    EXPECT_TRUE(native->IsPropertiesBuilt());

    // Queue and keyword are changed before the copy, so the checks below tell copied state from
    // the shader's defaults.
    made->SetRenderQueue(2100);
    made->EnableKeyword(Text("_FOG").Get());
    Ref<VornaEngine::Material> copy = UnboundMaterial();
    copy->ConstructCopy(made.Get());
    Material* copied = static_cast<Material*>(static_cast<Object*>(copy->GetCachedPtr()));
    ASSERT_NE(nullptr, copied);
    m_Made.push_back(copied);
    // The copy is a native object of its own and does not share the source's.
    EXPECT_NE(native, copied);
    EXPECT_EQ(2100, copy->GetRenderQueue());
    Ref<System::Array> keywords = copy->GetShaderKeywords();
    ASSERT_EQ(1, keywords->GetLength());
    EXPECT_EQ("_FOG", static_cast<System::String*>(keywords->GetRef(0))->ToUTF8());

    // A null shader or source throws, and the object stays unbound.
    Ref<VornaEngine::Material> refused = UnboundMaterial();
    // MessageRaisedBy returns this text when the call ends normally, so any other result means
    // that the exception was thrown.
    EXPECT_NE("nothing raised", MessageRaisedBy<System::NullReferenceException>([&] { refused->ConstructWithShader(nullptr); }));
    EXPECT_NE("nothing raised", MessageRaisedBy<System::NullReferenceException>([&] { refused->ConstructCopy(nullptr); }));
    // The refusal comes before anything is bound, so no half-made material remains behind the
    // object.
    EXPECT_EQ(nullptr, refused->GetCachedPtr());
}

TEST_F(ShaderBindingsTest, ValuesByNameAndByIdTravelUnchanged)
{
    Material& native = NewMaterial();
    Ref<VornaEngine::Material> material = Wrapper<VornaEngine::Material>(native);
    // The main colour is the shader's _Color.
    EXPECT_EQ(1.0f, material->GetMainColor().r);
    // These are the shader's own default values, read before anything is set on the material.
    EXPECT_EQ(0.5f, material->GetMainColor().g);
    // Written as a vector and read back both as a vector and, natively, as a colour. Components
    // above 1 show that nothing is clamped or converted on the way.
    material->SetVectorByName(Text("_Color").Get(), VornaEngine::Vector4{1.0f, 2.0f, 3.0f, 4.0f});
    const VornaEngine::Vector4 back = material->GetVectorByName(Text("_Color").Get());
    EXPECT_EQ(1.0f, back.x);
    EXPECT_EQ(2.0f, back.y);
    EXPECT_EQ(3.0f, back.z);
    EXPECT_EQ(4.0f, back.w);
    EXPECT_EQ(Vector4f(1.0f, 2.0f, 3.0f, 4.0f), native.GetColor(Id("_Color")));

    // Integers are stored as floats.
    material->SetIntAsFloatByName(Text("_F").Get(), 16777217);
    // 16777217 is 2^24 + 1, the first integer a float cannot hold, and it rounds to 16777216. An
    // integer stored as such would come back exactly.
    EXPECT_EQ(16777216.0f, material->GetFloatByName(Text("_F").Get()));
    material->SetFloat(Id("_F"), 0.25f);
    EXPECT_EQ(0.25f, native.GetFloat(Id("_F")));

    // Absent properties read as zero without an error; a null name is id -1, passed on.
    const VornaEngine::Color absent = material->GetColorByName(Text("_Nothing").Get());
    EXPECT_EQ(0.0f, absent.r + absent.g + absent.b + absent.a);
    EXPECT_EQ(0.0f, material->GetFloatByName(nullptr));
    EXPECT_FALSE(material->HasPropertyByName(nullptr));
    EXPECT_TRUE(material->HasPropertyByName(Text("_F").Get()));
    // The reads of absent properties above must not have logged anything.
    EXPECT_TRUE(m_Log.messages.empty());

    // Every element gets a different value, so a swapped row or column would show in the byte
    // comparison at the end.
    Matrix4x4f matrix;
    for (int i = 0; i < 16; ++i)
        matrix.m_Data[i] = float(i);
    VornaEngine::Matrix4x4 managedMatrix;
    // Relies on the managed and native matrices having the same size and element order.
    std::memcpy(&managedMatrix, &matrix, sizeof(matrix));
    material->SetMatrixByName(Text("_Frame").Get(), managedMatrix);
    const ShaderPropertySheet& sheet = native.GetSharedData()->properties;
    const int32_t offset = sheet.FindMatrixOffset(Id("_Frame"));
    // An assertion and not an expectation: a negative offset cast to unsigned below would point
    // far outside the sheet.
    ASSERT_GE(offset, 0);
    EXPECT_EQ(0, std::memcmp(sheet.GetValueBytes(uint32_t(offset)), &matrix, sizeof(matrix)));
}

TEST_F(ShaderBindingsTest, TextureScaleAndOffsetAreSetApartAndTexturesComeBackAsWrappers)
{
    Material& native = NewMaterial();
    Ref<VornaEngine::Material> material = Wrapper<VornaEngine::Material>(native);
    material->SetMainTextureScale(VornaEngine::Vector2{2.0f, 3.0f});
    material->SetMainTextureOffset(VornaEngine::Vector2{0.25f, 0.5f});
    // Scale and offset share one vector, with the scale in x and y and the offset in z and w.
    EXPECT_EQ(Vector4f(2.0f, 3.0f, 0.25f, 0.5f), native.GetTextureScaleAndOffset(Id("_MainTex")));
    // Replaces x and y only. The offset of 0.25 and 0.5 set earlier must still be there, which
    // fails if the setter writes the whole vector.
    material->SetTextureScaleByName(Text("_MainTex").Get(), VornaEngine::Vector2{4.0f, 5.0f});
    EXPECT_EQ(0.25f, material->GetMainTextureOffset().x);
    EXPECT_EQ(0.5f, material->GetTextureOffsetByName(Text("_MainTex").Get()).y);
    EXPECT_EQ(4.0f, material->GetMainTextureScale().x);
    EXPECT_EQ(5.0f, material->GetTextureScaleByName(Text("_MainTex").Get()).y);
    // Without such a texture: scale one, offset zero.
    EXPECT_EQ(1.0f, material->GetTextureScaleByName(Text("_None").Get()).x);
    EXPECT_EQ(0.0f, material->GetTextureOffsetByName(nullptr).y);

    // The material keeps the texture's instance ID and gives back its wrapper.
    Object* texture = Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    m_Made.push_back(texture);
    Ref<VornaEngine::Texture> wrapper = Wrapper<VornaEngine::Texture>(*texture);
    ASSERT_NE(nullptr, wrapper.Get());
    material->SetTexture(Id("_MainTex"), wrapper.Get());
    // Holding an ID instead of a pointer means the texture has to be looked up again when it is
    // read.
    EXPECT_EQ(texture->GetInstanceID(), native.GetTexture(Id("_MainTex")));
    // The very same wrapper comes back, so comparing references works in scripts.
    EXPECT_EQ(wrapper.Get(), material->GetMainTexture().Get());
    // Null is a valid value here and clears the texture.
    material->SetMainTexture(nullptr);
    EXPECT_EQ(nullptr, material->GetMainTexture().Get());
    // The main texture's id, once looked up, is the name's for every material.
    Material& otherNative = NewMaterial();
    Ref<VornaEngine::Material> other = Wrapper<VornaEngine::Material>(otherNative);
    other->SetMainTexture(wrapper.Get());
    EXPECT_EQ(texture->GetInstanceID(), otherNative.GetTexture(Id("_MainTex")));
    EXPECT_EQ(wrapper.Get(), other->GetTextureByName(Text("_MainTex").Get()).Get());
    // Only the property's id is shared between materials. The value set on the second one must not
    // show up on the first, which was cleared above.
    EXPECT_EQ(nullptr, material->GetMainTexture().Get());
}

TEST_F(ShaderBindingsTest, SetPassRefusesBadIndicesWithTheTextAndRecordsTheLastPassUntilAReload)
{
    Material& native = NewMaterial();
    native.SetName("Lit");
    Ref<VornaEngine::Material> material = Wrapper<VornaEngine::Material>(native);
    // With one pass, 0 is the only valid index; the message texts below count on it.
    ASSERT_EQ(1, material->GetPassCount());
    // The record is global, so it is reset first. Otherwise an entry from earlier use could hide
    // whether the refusals left it alone.
    GetShaderLastSetPass() = ShaderLastSetPass();
    const struct
    {
        int32_t pass;
        const char* text;
    } refused[] = {
        {1, "Trying to access pass 1, but material 'Lit' subshader (0) has only 1 valid passes."},
        {-1, "Trying to access pass -1, but material 'Lit' subshader (0) has only 1 valid passes."},
    };
    // One index just past the end and one below zero: both bounds are checked, and each refusal
    // logs its text exactly once.
    for (const auto& r : refused)
    {
        EXPECT_FALSE(material->SetPass(r.pass));
        EXPECT_EQ(1u, LogCount(r.text)) << r.text;
    }
    // A refused pass must not count as the last one set.
    EXPECT_EQ(0, GetShaderLastSetPass().shaderInstanceID);

    ASSERT_TRUE(material->SetPass(0));
    EXPECT_EQ(m_Shader->GetInstanceID(), GetShaderLastSetPass().shaderInstanceID);
    EXPECT_NE(nullptr, GetShaderLastSetPass().channels);

    // A reload frees the passes the binding points into: the binding goes, the shader's ID stays.
    m_Shader->SetScript(core::string(m_Shader->GetScript()));
    // Keeping the pointer would leave later draws reading freed memory. The ID is a plain number
    // and stays valid, as the shader object itself survives the reload.
    EXPECT_EQ(nullptr, GetShaderLastSetPass().channels);
    EXPECT_EQ(m_Shader->GetInstanceID(), GetShaderLastSetPass().shaderInstanceID);
    // Leaves no trace of this test's shader in the global record.
    GetShaderLastSetPass() = ShaderLastSetPass();
}

TEST_F(ShaderBindingsTest, QueueKeywordsAndPropertyCopies)
{
    Material& native = NewMaterial();
    Ref<VornaEngine::Material> material = Wrapper<VornaEngine::Material>(native);
    // No queue has been set on the material yet, so this is the shader's; the value set next takes
    // precedence.
    EXPECT_EQ(3000, material->GetRenderQueue());
    material->SetRenderQueue(2450);
    EXPECT_EQ(2450, native.GetCustomRenderQueue());
    material->EnableKeyword(Text("_ONE").Get());
    material->EnableKeyword(Text("_TWO").Get());
    // Turning one keyword off must leave the other one on.
    material->DisableKeyword(Text("_ONE").Get());
    EXPECT_FALSE(native.IsKeywordEnabled("_ONE"));
    EXPECT_TRUE(native.IsKeywordEnabled("_TWO"));

    Material& other = NewMaterial();
    other.SetFloat(Id("_F"), 9.0f);
    material->CopyPropertiesFromMaterial(Wrapper<VornaEngine::Material>(other));
    EXPECT_EQ(9.0f, native.GetFloat(Id("_F")));
    // A null source is logged and ignored here, unlike in the copying constructor, which throws.
    material->CopyPropertiesFromMaterial(nullptr);
    EXPECT_EQ(1u, LogCount("Trying to copy properties from null material."));

    // Setting no shader leaves the error shader's in its place.
    material->SetShader(nullptr);
    EXPECT_EQ(nullptr, native.GetShader());
}

TEST_F(ShaderBindingsTest, DestroyedOrUnboundMaterialsAndShadersThrowWithoutText)
{
    Ref<VornaEngine::Material> unbound = UnboundMaterial();
    Ref<VornaEngine::Shader> unboundShader(
        static_cast<VornaEngine::Shader*>(ScriptingObjectNew(&VornaEngine::Shader::StaticClass())));
    // Different kinds of members are tried: getters, setters and a pass call. Copying from null
    // would only log on a bound material; here it has to throw, so the check of the object itself
    // comes before that of the argument.
    const std::function<void()> calls[] = {
        [&] { unbound->GetFloat(0); },
        [&] { unbound->SetColorById(0, VornaEngine::Color{}); },
        [&] { unbound->SetPass(0); },
        [&] { unbound->GetShaderKeywords(); },
        [&] { unbound->CopyPropertiesFromMaterial(nullptr); },
        [&] { unboundShader->GetIsSupported(); },
    };
    for (const auto& call : calls)
        EXPECT_EQ("", MessageRaisedBy<System::NullReferenceException>(call));
}
}
