#include "UIToolkit/Interaction/UICursor.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UISprite.h"

using VornaEngine::Mathf;
using VornaEngine::Object;
using VornaEngine::Vector3;

Managed::Ref<UICursor> UICursor::instance;

void UICursor::Awake()
{
    instance = this;
}

void UICursor::OnDestroy()
{
    instance = nullptr;
}

void UICursor::Start()
{
    cachedTransform = GetTransform();
    cursorSprite = GetComponentInChildrenDefault<UISprite>();
    if (!Object::OperatorBool(viewCamera.Get()))
        viewCamera = XeloTools::CameraForLayer(GetGameObject()->GetLayer());
    if (!Object::OperatorBool(cursorSprite.Get()))
        return;
    startAtlas = cursorSprite->GetAtlas();
    startSprite = cursorSprite->GetSpriteName();
    if (cursorSprite->GetDepth() < kCursorDepth)
        cursorSprite->SetDepth(kCursorDepth);
}

void UICursor::Update()
{
    const Vector3 p = VornaEngine::Input::GetMousePosition();
    const float w = float(VornaEngine::Screen::GetWidth()), h = float(VornaEngine::Screen::GetHeight());
    if (Object::OperatorBool(viewCamera.Get()))
    {
        cachedTransform->SetPosition(viewCamera->ViewportToWorldPoint(Vector3{Mathf::ClampToUnit(p.x / w), Mathf::ClampToUnit(p.y / h), p.z}));
        if (viewCamera->GetOrthographic())
        {
            const Vector3 local = cachedTransform->GetLocalPosition();
            cachedTransform->SetLocalPosition(Vector3{float(Mathf::RoundToInteger(local.x)), float(Mathf::RoundToInteger(local.y)), local.z});
        }
        return;
    }
    cachedTransform->SetLocalPosition(
        Vector3{float(Mathf::RoundToInteger(p.x - w * 0.5f)), float(Mathf::RoundToInteger(p.y - h * 0.5f)), p.z});
}

void UICursor::Set(UIAtlas* atlas, System::String* spriteName)
{
    if (!Object::OperatorBool(instance.Get()) || !Object::OperatorBool(instance->cursorSprite.Get()))
        return;
    UISprite& sprite = *instance->cursorSprite;
    sprite.SetAtlas(atlas);
    sprite.SetSpriteName(spriteName);
    sprite.SnapToPixels();
    instance->Update();
}

void UICursor::Clear()
{
    if (Object::OperatorBool(instance.Get()) && Object::OperatorBool(instance->cursorSprite.Get()))
        Set(instance->startAtlas.Get(), instance->startSprite.Get());
}

VORNA_CLASS_BEGIN(UICursor, "", "UICursor", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Examples/UI Cursor");
    VORNA_FIELD(viewCamera).Public();
    VORNA_FIELD(cachedTransform);
    VORNA_FIELD(cursorSprite);
    VORNA_FIELD(startAtlas);
    VORNA_FIELD(startSprite);
    VORNA_STATIC_FIELD(instance).Public();
    VORNA_METHOD(Set);
    VORNA_METHOD(Clear);
    VORNA_METHOD(Awake);
    VORNA_METHOD(OnDestroy);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
