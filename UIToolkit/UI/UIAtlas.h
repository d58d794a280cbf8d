// UIAtlas: a texture of packed named sprites, reached through its material. An atlas may forward
// everything to a substitute (so one reference switches every user to another atlas); the final
// atlas is the end of that chain. Sprites are found by name through an index that a miss or a
// stale entry rebuilds. Atlases stored in the old record format convert once, on first use.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Rect.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/UI/UISpriteInfo.h"

namespace System::Collections
{
class Hashtable;
}

namespace VornaEngine
{
class Material;
class Texture;
}

class UIAtlas : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIAtlas, VornaEngine::GameBehaviour)
public:
    // A sprite in the old stored form: rectangles in pixels or texture coordinates (y down from
    // the top), trims as fractions of the whole rectangle.
    class LegacySprite : public System::Object
    {
        VORNA_CLASS(LegacySprite, System::Object)
    public:
        void Construct();
        bool GetHasTrim() const { return trimLeft != 0.0f || trimRight != 0.0f || trimTop != 0.0f || trimBottom != 0.0f; }

        Managed::Ref<System::String> name;
        VornaEngine::Rect wholeRect{};
        VornaEngine::Rect innerRect{};
        bool rotated = false;
        float trimLeft = 0.0f;
        float trimRight = 0.0f;
        float trimTop = 0.0f;
        float trimBottom = 0.0f;
    };
    using SpriteList = System::Collections::Generic::List<Managed::Ref<UISpriteInfo>>;
    using LegacyList = System::Collections::Generic::List<Managed::Ref<LegacySprite>>;
    using NameList = GrowList<Managed::Ref<System::String>>;

    enum LegacyUnit : int32_t
    {
        Pixels = 0,
        TexCoords = 1,
    };

    void Construct();

    Managed::Ref<VornaEngine::Material> GetDrawMaterial() { return Managed::Ref<VornaEngine::Material>(DrawMaterialPointer()); }
    // The final atlas's material, unheld.
    VornaEngine::Material* DrawMaterialPointer() { return Final().atlasMaterial.Get(); }
    void SetDrawMaterial(VornaEngine::Material* value);
    bool GetUsesPremultipliedAlpha();
    Managed::Ref<SpriteList> GetAllSprites();
    void SetAllSprites(SpriteList* value);
    Managed::Ref<VornaEngine::Texture> GetAtlasTexture();
    float GetPixelSize();
    // Clamped to 0.25..4; users refresh on a change.
    void SetPixelSize(float value);
    Managed::Ref<UIAtlas> GetSubstituteAtlas() const { return substituteAtlas; }
    // Itself counts as none; a substitute pointing back at this atlas is detached first; one whose
    // chain leads back here otherwise is refused with an error.
    void SetSubstituteAtlas(UIAtlas* value);

    // Null for an empty name or one the final atlas lacks.
    Managed::Ref<UISpriteInfo> FindSprite(System::String* spriteName);
    // The name itself when a sprite has it, else a random name starting with it; null for none.
    Managed::Ref<System::String> PickSpriteByPrefix(System::String* prefix);
    void RebuildNameIndex();
    // This atlas's own list, by name.
    void SortByName();
    Managed::Ref<NameList> GetSpriteNames();
    // One name equal ignoring case, else every name containing all the space-separated words.
    Managed::Ref<NameList> GetSpriteNamesMatching(System::String* match);
    bool ChainContains(UIAtlas* other);
    static bool AreLinked(UIAtlas* a, UIAtlas* b);
    // Every related sprite drops and looks its sprite up again (the substitute's users first).
    void MarkChanged();
    bool UpgradeLegacySprites();

    Managed::Ref<VornaEngine::Material> atlasMaterial;
    Managed::Ref<SpriteList> spriteInfos;
    float pixelSize = 1.0f;
    Managed::Ref<UIAtlas> substituteAtlas;
    int32_t legacyCoordinates = Pixels;
    Managed::Ref<LegacyList> legacySprites;
    int32_t premultipliedCache = -1;
    Managed::Ref<System::Collections::Hashtable> nameToIndex;

private:
    // The atlas after `current` on the substitute walk from `start`; null at the end of the chain
    // or when the next one was already passed (a loop in stored data).
    static UIAtlas* NextInWalk(UIAtlas* start, UIAtlas* current);
    UIAtlas& Final();
    Managed::Ref<UISpriteInfo> FindOwnSprite(System::String* spriteName);
    bool UpgradeOwnLegacySprites();
    void MarkChangedWalk(UIAtlas* start);
    void RefreshUsers();
    void CollectNames(NameList& names, System::String* match);
};
