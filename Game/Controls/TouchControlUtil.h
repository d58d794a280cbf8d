// TouchControlUtil: what every on-screen control shares: the camera that draws an object's
// layer, an object's own active flag, the fatal-error exit, the screen-bounds hit test of a
// collider, and the name tables the controls register in.
#pragma once

#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class Camera;
class Collider;
}
class TouchInputManager;

class TouchControlUtil : public System::Object
{
    VORNA_CLASS(TouchControlUtil, System::Object)
public:
    // The first camera, among all in the scene, whose culling mask holds the object's layer.
    static Managed::Ref<VornaEngine::Camera> FindCameraForLayer(VornaEngine::GameObject* object);
    static bool IsActive(VornaEngine::GameObject* object);
    static void SetActive(VornaEngine::GameObject* object, bool active);
    // Logs the message as an error, clears the manager singleton when the object carries it,
    // and destroys the object at once.
    static void DestroyWithError(VornaEngine::GameObject* object, const char* message);
    // The collider's bounds turned into screen points through the camera hold the point
    // (inclusive); false without a collider or camera.
    static bool ScreenBoundsTest(VornaEngine::Collider* collider, VornaEngine::Camera* camera, const VornaEngine::Vector2& point);
    // The manager of the scene, made on the object with a warning when there is none.
    static TouchInputManager& RequireManager(VornaEngine::GameObject& object);
    static void Warn(const core::string& message);
};

// A class-wide table from a control's name to the control. Empty names are not entered; a name a
// live control holds gets the duplicate suffix (with a warning) until it is free; an entry whose
// control was destroyed gives its name up.
template<class Control>
class TouchNameTable
{
public:
    using List = System::Collections::Generic::List<Managed::Ref<Control>>;

    static void Register(Managed::Ref<List>& table, Control& control, Managed::Ref<System::String> Control::*name);
    static Control* Find(List* table, System::String* name, Managed::Ref<System::String> Control::*member);
};

template<class Control>
void TouchNameTable<Control>::Register(Managed::Ref<List>& table, Control& control, Managed::Ref<System::String> Control::*name)
{
    if (!table)
        table = Managed::New<List>();
    if (!(control.*name) || (control.*name)->GetLength() == 0)
        return;
    for (;;)
    {
        const int32_t index = [&] {
            for (int32_t i = 0; i < table->GetCount(); ++i)
                if ((*table)[i] && ((*table)[i].Get()->*name) && ((*table)[i].Get()->*name)->Equals((control.*name).Get()))
                    return i;
            return -1;
        }();
        if (index < 0)
            break;
        if (VornaEngine::Object::OperatorBool((*table)[index].Get()))
        {
            control.*name = System::String::Concat((control.*name).Get(), System::String::New(GameNames::Controls::kDuplicateSuffix).Get());
            TouchControlUtil::Warn(GameNames::Controls::kDuplicateName + System::String::ToUTF8((control.*name).Get()));
        }
        else
            table->RemoveAt(index);
    }
    table->Add(Managed::Ref<Control>(&control));
}

template<class Control>
Control* TouchNameTable<Control>::Find(List* table, System::String* name, Managed::Ref<System::String> Control::*member)
{
    for (int32_t i = 0; table != nullptr && name != nullptr && i < table->GetCount(); ++i)
    {
        Control* entry = (*table)[i].Get();
        if (VornaEngine::Object::OperatorBool(entry) && (entry->*member) && (entry->*member)->Equals(name))
            return entry;
    }
    return nullptr;
}
