// The component that shows a text in the 3D scene: it fills a mesh of its own from the cached
// text generator, scaled into the game object's local space (y up), and hands it to the game
// object's mesh renderer. Nothing runs per frame: the mesh is rebuilt on awake, when a setter
// changes what is shown and when fonts are rebuilt.
#pragma once

#include <cstdint>

#include "Runtime/Core/Component.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Utilities/EngineString.h"

class Mesh;
namespace TextRenderingPrivate
{
class Font;

class TextMesh : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(TextMesh, Vorna::Component, 102)
public:
    static constexpr int32_t kSerializedVersion = 3;
    static constexpr int32_t kMeshRendererClassID = 23;

    TextMesh(MemoryLabel label, ObjectCreationMode mode);
    ~TextMesh() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CleanupBeforeDestroy() override;

    // m_Font, else the built-in font.
    Font* GetFont() const;
    // Made on first use, never stored.
    Mesh* GetMesh();
    void SetupMeshRenderer();
    void ApplyToMesh();

    // Each stores the value and rebuilds the mesh, only when it differs.
    void SetText(const core::string& text);
    void SetFont(int32_t fontInstanceID);
    void SetAlignment(int16_t alignment);
    const core::string& GetText() const { return m_Text; }
    int16_t GetAlignment() const { return m_Alignment; }
    // How often ApplyToMesh rebuilt the mesh (for tests of the setters).
    int32_t GetApplyCount() const { return m_ApplyCount; }

    core::string m_Text;
    float m_OffsetZ = 0.0f;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    float m_TabSize = 4.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    bool m_RichText = true;
    PPtr<Font> m_Font;
    ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);

private:
    static void InitializeClass();
    static void CleanupClass();

    int32_t m_MeshID = 0;
    int32_t m_ApplyCount = 0;
};
}

using TextRenderingPrivate::TextMesh;

// Every loaded TextMesh's mesh rebuilt (the font code's seam calls this after a texture rebuild).
void ApplyAllTextMeshes();
