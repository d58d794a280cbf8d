/*
 * Copies a cached text layout into a mesh the component owns, scaled and shifted into local space,
 * and points the game object's mesh renderer at it. Awake, the setters and ApplyAllTextMeshes all
 * lead to ApplyToMesh, which borrows a generator from the cache for that one call and keeps no
 * pointer to it. The component's mesh is held by instance ID and looked up at each use, so GetMesh
 * can replace one that has been destroyed.
 */
#include "Runtime/Text/TextMesh.h"

#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextGeneratorSeam.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Utilities/UTF16String.h"

namespace TextRenderingPrivate
{
namespace textmesh
{
IMPLEMENT_OBJECT_SERIALIZE(TextMesh, s_TextMeshTransfer);

MeshRenderer* FindMeshRenderer(const TextMesh& text)
{
    GameObject* gameObject = text.GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    Vorna::Component* renderer = gameObject->QueryComponentByClassID(TextMesh::kMeshRendererClassID);
    // The exact class ID is tested before the cast, so a component of another class counts as no
    // renderer.
    return renderer != nullptr && renderer->GetClassID() == TextMesh::kMeshRendererClassID ? static_cast<MeshRenderer*>(renderer)
                                                                                          : nullptr;
}

// Which component was added is not examined: SetupMeshRenderer can run again at no harm, as it
// sets the same mesh and leaves a material that resolves in place.
void OnDidAddComponent(Object& receiver, int32_t, MessageData&)
{
    static_cast<TextMesh&>(receiver).SetupMeshRenderer();
}
}

void TextMesh::InitializeClass()
{
    RegisterObjectTransferFunctions(kClassID, &textmesh::s_TextMeshTransfer);
    RegisterMessageHandler(kClassID, kOnDidAddComponent, &textmesh::OnDidAddComponent, 2);
    // One slot of a copy is changed and the whole seam stored back, so the slots that
    // TextMeshGeneratorCache::InstallSeam fills survive whichever of the two runs first.
    TextGeneratorSeam seam = GetTextGeneratorSeam();
    seam.applyAllTextMeshes = &ApplyAllTextMeshes;
    SetTextGeneratorSeam(seam);
}

void TextMesh::CleanupClass()
{
    TextGeneratorSeam seam = GetTextGeneratorSeam();
    seam.applyAllTextMeshes = nullptr;
    SetTextGeneratorSeam(seam);
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

TextMesh::TextMesh(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}

TextMesh::~TextMesh() = default;

template<class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    transfer.Transfer(m_Text, "m_Text");
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_RichText, "m_RichText");
    // Pads after the one-byte bool. This step and the order of the calls define the stored layout,
    // so neither may change without regard to data already saved.
    transfer.Align();
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Color, "m_Color");
}

void TextMesh::Reset()
{
    Super::Reset();
    m_OffsetZ = 0.0f;
    m_Alignment = 0;
    m_Anchor = 0;
    m_CharacterSize = 1.0f;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
}

void TextMesh::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // An inactive component gets no mesh here, but a setter still builds one, since ApplyToMesh
    // does not test IsActive.
    if (!IsActive())
        return;
    SetupMeshRenderer();
    ApplyToMesh();
}

void TextMesh::CleanupBeforeDestroy()
{
    if (Object* mesh = m_MeshID != 0 ? Object::IDToPointer(m_MeshID) : nullptr)
        DestroySingleObject(mesh);
    m_MeshID = 0;
    Super::CleanupBeforeDestroy();
}

Font* TextMesh::GetFont() const
{
    if (Font* font = m_Font.Get())
        return font;
    return GetBuiltinDefaultFont();
}

Mesh* TextMesh::GetMesh()
{
    if (Object* mesh = m_MeshID != 0 ? Object::IDToPointer(m_MeshID) : nullptr)
        return static_cast<Mesh*>(mesh);
    Mesh* mesh = NewHiddenTextMesh();
    m_MeshID = mesh != nullptr ? mesh->GetInstanceID() : 0;
    return mesh;
}

void TextMesh::SetupMeshRenderer()
{
    if (!IsActive())
        return;
    MeshRenderer* renderer = textmesh::FindMeshRenderer(*this);
    if (renderer == nullptr)
        return;
    Mesh* mesh = GetMesh();
    renderer->SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
    // The font's material goes only into an existing slot 0 whose own material does not resolve,
    // so an assigned material is kept.
    if (renderer->GetMaterialCount() < 1 || PPtr<Material>(renderer->GetMaterialID(0)).Get() != nullptr)
        return;
    if (Font* font = GetFont())
        renderer->SetMaterial(0, font->m_DefaultMaterial.GetInstanceID());
}

void TextMesh::ApplyToMesh()
{
    Mesh* mesh = GetMesh();
    if (mesh == nullptr)
        return;
    ++m_ApplyCount;
    Font* font = GetFont();
    const UTF16String text(m_Text.c_str(), m_Text.size());
    TextMeshGenerator* generator = TextMeshGeneratorCache::Get(ComponentTextRequest(*this, text, font, false), GetFontFrameCount());
    // No font, a failed mesh creation or a destroyed mesh all end here; emptying the mesh keeps
    // the former text from staying visible.
    if (generator == nullptr || generator->GetMesh() == nullptr)
    {
        mesh->SetSubMeshCount(0);
        mesh->SetVertices(nullptr, 0);
    }
    else
    {
        const float width = generator->GetRect().width;
        const float height = generator->GetRect().height;
        // The negative width and doubled height turn the anchor into a shift of the text around
        // the object's origin. With width 10, height 4 and a generator anchor of 8, x is 0 - 10 =
        // -10 and y is 0 + 8 - 4 = 4, so a layout from (0, 0) to (10, 4) ends with its lower right
        // corner at the origin.
        Vector2f offset = generator->GetTextOffset(Rectf(0.0f, 0.0f, -width, 2.0f * height));
        // Centre and right alignment move the origin within the text: in the example above, right
        // alignment gives -10 + 10 = 0, which puts layout x 0 on the object's origin.
        if (m_Alignment == 1)
            offset.x += width / 2.0f;
        else if (m_Alignment == 2)
            offset.x += width;
        const float k = (font != nullptr ? font->m_PixelScale : 1.0f) * m_CharacterSize;
        // Translation after the scale (k, -k, k): layout space (y down) becomes local space (y up).
        Matrix4x4f matrix;
        matrix.SetIdentity();
        matrix.Get(0, 0) = k;
        matrix.Get(1, 1) = -k;
        matrix.Get(2, 2) = k;
        // The offset is in layout units and so takes the scale too, while m_OffsetZ is already in
        // local units.
        matrix.Get(0, 3) = offset.x * k;
        matrix.Get(1, 3) = offset.y * k;
        matrix.Get(2, 3) = m_OffsetZ;
        Mesh::CopyTransformed(*mesh, *generator->GetMesh(), matrix);
    }
    // Set again because GetMesh may have made a new mesh since the renderer was set up.
    if (MeshRenderer* renderer = textmesh::FindMeshRenderer(*this))
        renderer->SetSharedMesh(mesh->GetInstanceID());
}

void TextMesh::SetText(const core::string& text)
{
    if (text == m_Text)
        return;
    m_Text = text;
    ApplyToMesh();
}

void TextMesh::SetFont(int32_t fontInstanceID)
{
    if (fontInstanceID == m_Font.GetInstanceID())
        return;
    m_Font.SetInstanceID(fontInstanceID);
    ApplyToMesh();
}

void TextMesh::SetAlignment(int16_t alignment)
{
    if (alignment == m_Alignment)
        return;
    m_Alignment = alignment;
    ApplyToMesh();
}
}

void ApplyAllTextMeshes()
{
    dynamic_array<Object*> texts(kMemTempAlloc);
    // The list is complete before the first rebuild, since ApplyToMesh may create mesh objects
    // during the loop.
    Object::FindObjectsOfType(TextMesh::kClassID, texts, false);
    for (Object* text : texts)
        static_cast<TextMesh*>(text)->ApplyToMesh();
}

IMPLEMENT_OBJECT_CLASS(TextRenderingPrivate::TextMesh, &TextRenderingPrivate::TextMesh::InitializeClass, nullptr,
                       &TextRenderingPrivate::TextMesh::CleanupClass)
