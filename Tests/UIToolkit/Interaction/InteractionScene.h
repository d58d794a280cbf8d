// The controls' test scene: the event camera's scene with atlases of named sprites over
// textures made in code and sprite widgets on them.
#pragma once

#include <initializer_list>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/UIToolkit/EventCamera/EventCameraScene.h"
#include "Tests/UIToolkit/UI/UIToolkitSpriteFixtures.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UISpriteInfo.h"

class InteractionScene : public EventCameraScene
{
protected:
    // An atlas with the named sprites, each 10 pixels wider than the one before (from 10 × 8).
    Managed::Ref<UIAtlas> MakeAtlas(std::initializer_list<const char*> names)
    {
        Managed::Ref<UIAtlas> atlas = MakeObject("atlas")->AddComponentOfType<UIAtlas>();
        atlas->SetDrawMaterial(UIToolkitSpriteFixtures::MakeMaterial("Vorna/UI Colored", UIToolkitSpriteFixtures::MakeTexture(128, 128).Get()).Get());
        int32_t width = 10;
        for (const char* name : names)
        {
            Managed::Ref<UISpriteInfo> sprite = Managed::New<UISpriteInfo>();
            sprite->name = System::String::New(name);
            sprite->SetArea(0, 0, width, 8);
            atlas->spriteInfos->Add(sprite);
            width += 10;
        }
        return atlas;
    }
    // A sprite widget of the atlas on a new object (under the parent when given).
    Managed::Ref<UISprite> MakeSprite(const char* objectName, UIAtlas* atlas, const char* spriteName, VornaEngine::GameObject* parent = nullptr)
    {
        Managed::Ref<UISprite> sprite = MakeObject(objectName, parent)->AddComponentOfType<UISprite>();
        sprite->SetAtlas(atlas);
        sprite->SetSpriteName(System::String::New(spriteName).Get());
        return sprite;
    }
    static std::string NameOf(UISprite& sprite) { return System::String::ToUTF8(sprite.GetSpriteName().Get()); }
};
