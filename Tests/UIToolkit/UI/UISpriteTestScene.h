// A test scene with atlases over textures made in code, sprite widgets on them and the three
// geometry lists a fill writes into.
#pragma once

#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/UIToolkit/UI/UIToolkitSpriteFixtures.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UISprite.h"

// Collects what a fill emits in three parallel lists: entry i of each belongs to vertex i, and
// every four entries make a quad. A test makes an atlas, adds sprites to it, builds a started
// widget with MakeSprite and passes both to FillOf, which empties the lists and has the widget
// write into them. The accessors return copies, so reading never changes the geometry.
struct SpriteGeometry
{
    SpriteGeometry()
        : verts(Managed::New<GrowList<VornaEngine::Vector3>>()), uvs(Managed::New<GrowList<VornaEngine::Vector2>>()),
          cols(Managed::New<GrowList<VornaEngine::Color32>>())
    {
    }
    // Counts vertices, not quads, and looks at the position list alone.
    int32_t Count() const { return verts->size; }
    VornaEngine::Vector3 V(int32_t i) { return (*verts)[i]; }
    VornaEngine::Vector2 U(int32_t i) { return (*uvs)[i]; }
    VornaEngine::Color32 C(int32_t i) { return (*cols)[i]; }
    void Clear()
    {
        verts->Clear();
        uvs->Clear();
        cols->Clear();
    }

    Managed::Ref<GrowList<VornaEngine::Vector3>> verts;
    Managed::Ref<GrowList<VornaEngine::Vector2>> uvs;
    Managed::Ref<GrowList<VornaEngine::Color32>> cols;
};

class UISpriteScene : public UIToolkitScene
{
protected:
    static constexpr const char* kPlainShader = "Vorna/UI Colored";
    static constexpr const char* kPremultipliedShader = "Vorna/UI Premultiplied Colored";

    // The atlas comes back without sprites; its size matters because it turns pixel areas into
    // texture coordinates.
    Managed::Ref<UIAtlas> MakeAtlas(int32_t textureWidth, int32_t textureHeight, const char* shader = kPlainShader)
    {
        Managed::Ref<UIAtlas> atlas = MakeObject("atlas")->AddComponentOfType<UIAtlas>();
        atlas->SetDrawMaterial(
            UIToolkitSpriteFixtures::MakeMaterial(shader, UIToolkitSpriteFixtures::MakeTexture(textureWidth, textureHeight).Get()).Get());
        return atlas;
    }
    // Appends without looking for duplicate names, so the order of calls decides which sprite is
    // the atlas's first. The returned object is the one in the list, so insets or trims set on it
    // afterwards count for the atlas.
    static Managed::Ref<UISpriteInfo> AddSprite(UIAtlas& atlas, const char* name, int32_t x, int32_t y, int32_t w, int32_t h)
    {
        Managed::Ref<UISpriteInfo> sprite = Managed::New<UISpriteInfo>();
        sprite->name = System::String::New(name);
        sprite->SetArea(x, y, w, h);
        atlas.spriteInfos->Add(sprite);
        return sprite;
    }
    // A started sprite widget of that size under the scene panel, centred on its pivot.
    Managed::Ref<UISprite> MakeSprite(UIAtlas* atlas, const char* spriteName, int32_t w, int32_t h, int32_t type = UISpriteBase::Simple)
    {
        Managed::Ref<UISprite> sprite = MakeObject("sprite", ScenePanel().GetGameObject().Get())->AddComponentOfType<UISprite>();
        sprite->SetSpriteType(type);
        sprite->SetAtlas(atlas);
        sprite->SetSpriteName(System::String::New(spriteName).Get());
        sprite->SetDimensions(w, h);
        // Start is called by hand and last, when type, atlas, name and size are already in place.
        sprite->Start();
        return sprite;
    }
    static void FillOf(UISprite& sprite, SpriteGeometry& g)
    {
        // Without this a second fill could not be told from the first, and vertex counts and quad
        // numbers would be wrong.
        g.Clear();
        sprite.FillGeometry(g.verts.Get(), g.uvs.Get(), g.cols.Get());
    }
};
