/*
 * Exercises many scripting calls from one behaviour. Start runs the immediate checks in order,
 * then leaves a coroutine and a repeating invoke running and finally raises the event. Update
 * works independently of them, counting its own calls to choose what to do on the first two.
 */
#include "Tools/ContentBuilder/SampleScripts/ParkCheck.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedThread.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "Tools/ContentBuilder/SampleScripts/RampTuning.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
namespace
{
// An object that is null or already destroyed gives "none" instead of a GetName call.
core::string NameOf(VornaEngine::Object* object)
{
    return VornaEngine::Object::OperatorBool(object) ? object->GetName()->ToUTF8() : core::string("none");
}
}

void ParkCheck::Start()
{
    // A failed check returns its reason as the line, and the rest of Start runs all the same.
    PrintConsole("%s\n", Check().c_str());
    CountLaunch();
    // Seeding directly before the draw makes the printed number independent of any earlier draws.
    VornaEngine::Random::InitState(42);
    PrintConsole("ParkCheck: draw after seed 42: %d\n", VornaEngine::Random::RandomRangeInt(0, 1000));
    StartCoroutineFromEnumerator(Managed::AsObject(Ride().Get()));
    // The first call is due without delay and the next ones every 0.02 seconds; the method is
    // given by name, so Pedal must be registered below.
    InvokeRepeating(System::String::New("Pedal").Get(), 0.0f, 0.02f);
    // Without an event only the listener part is skipped, as the steps above have already run.
    if (!m_OnChecked)
        return;
    using VornaEngine::Events::EventCallback;
    Managed::Ref<System::MulticastDelegate> listener =
        System::MulticastDelegate::Create(EventCallback::StaticClass(), this, *GetClass().FindMethod("OnCheckedAtRuntime"));
    // Added before Invoke, or the listener would miss this one raise.
    m_OnChecked->AddListener(Managed::Cast<EventCallback>(listener.Get()));
    m_OnChecked->Invoke();
}

void ParkCheck::CountLaunch()
{
    using VornaEngine::PlayerPrefs;
    Managed::Ref<System::String> key = System::String::New("ParkCheckLaunches");
    // A missing key reads as 0, so the first launch stores and prints 1.
    const int32_t launches = PlayerPrefs::GetIntOrZero(key.Get()) + 1;
    PlayerPrefs::SetIntChecked(key.Get(), launches);
    PlayerPrefs::Save();
    PrintConsole("ParkCheck: launch %d\n", launches);
}

Managed::Enumerator ParkCheck::Ride()
{
    co_yield nullptr;
    PrintConsole("ParkCheck: ride after a frame\n");
    co_yield VornaEngine::WaitForSeconds(0.05f);
    PrintConsole("ParkCheck: ride after 0.05 s\n");
}

void ParkCheck::Pedal()
{
    ++m_Pedals;
    PrintConsole("ParkCheck: pedal %d\n", m_Pedals);
    // The method cancels its own repetition: the third call still prints, and no fourth follows.
    if (m_Pedals == 3)
        CancelInvoke(System::String::New("Pedal").Get());
}

void ParkCheck::Update()
{
    VORNA_MANAGED_LOCATION(ParkCheck, "Update");
    // Counted before the branches, so the count is already 2 when the exception leaves this
    // method; the next frame makes it 3 and throws nothing.
    ++m_Updates;
    if (m_Updates == 1)
    {
        Managed::Ref<System::String> warning = System::String::New("ParkCheck: a warning with the script as its context");
        VornaEngine::Debug::LogWarningMessageWithContext(warning.Get(), this);
    }
    else if (m_Updates == 2)
        Managed::Raise<System::InvalidOperationException>("ParkCheck: thrown once from Update");
}

void ParkCheck::OnCheckedAtRuntime()
{
    PrintConsole("ParkCheck: the runtime listener heard the check\n");
}

// Changes the scene as well as describing it. The marker is found as a child of World and then
// moved under the lip, so a second call would not find it at that path and would return the
// missing message.
core::string ParkCheck::Check()
{
    using VornaEngine::GameObject;
    Managed::Ref<GameObject> lip = GameObject::Find(System::String::New("World/Ramp/Ramp Lip").Get());
    Managed::Ref<GameObject> marker = GameObject::Find(System::String::New("World/Lip Marker").Get());
    if (!Object::OperatorBool(lip.Get()) || !Object::OperatorBool(marker.Get()))
        return "ParkCheck: the ramp lip or its marker is missing";

    Managed::Ref<VornaEngine::Transform> lipTransform = lip->GetComponent<VornaEngine::Transform>();
    Managed::Ref<RampTuning> tuning = lip->GetComponent<RampTuning>();
    Managed::Ref<VornaEngine::Transform> markerTransform = marker->GetTransform();
    // True keeps the world position, so the local one is recomputed. With an unrotated, unscaled
    // lip at (2.5, 1.5, 1), a marker at (3, 2, 1) gets the local position (0.5, 0.5, 0).
    markerTransform->SetParent(lipTransform.Get(), true);

    const VornaEngine::Vector3 lipPosition = lipTransform->GetPosition();
    const VornaEngine::Vector3 markerLocal = markerTransform->GetLocalPosition();
    Managed::Ref<Object> copy = Object::InstantiateAt(marker.Get(), markerTransform->GetPosition(), VornaEngine::Quaternion::GetIdentity());
    // The copy's name is taken before the destroy call, while the object is sure to be there.
    const core::string copyName = NameOf(copy.Get());
    Object::DestroyWithoutDelay(copy.Get());
    // Destroy only queues the destruction: the copy is still there until the delayed pass.
    const bool copyAlive = Object::OperatorBool(copy.Get());
    return FormatString("ParkCheck: lip '%s' at (%g, %g, %g), marker local (%g, %g, %g) under '%s', tuning '%s', copy '%s' queued "
                        "for destruction (alive %s)",
                        NameOf(lip.Get()).c_str(), lipPosition.x, lipPosition.y, lipPosition.z, markerLocal.x, markerLocal.y,
                        markerLocal.z, NameOf(markerTransform->GetParent()->GetGameObject().Get()).c_str(),
                        tuning != nullptr ? tuning->m_Label->ToUTF8().c_str() : "none", copyName.c_str(), copyAlive ? "true" : "false");
}
}

// OnCheckedAtRuntime and Pedal are looked up by name, so they need their entries here; Ride, Check
// and CountLaunch are called directly and need none.
VORNA_CLASS_BEGIN(BmxSamples::ParkCheck, "BmxSamples", "ParkCheck", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_OnChecked).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(OnCheckedAtRuntime);
    VORNA_METHOD(Pedal);
    VORNA_METHOD(Update);
VORNA_CLASS_END
