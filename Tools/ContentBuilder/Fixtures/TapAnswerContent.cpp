/*
 * Wires a click to a printed answer through stored calls instead of code. AddAnswerCall puts the
 * script on an object and returns a call aimed at it, which the caller must add to some event;
 * AddTapAnswer does so with the click entry of a new event trigger.
 */
#include "Tools/ContentBuilder/Fixtures/TapAnswerContent.h"

#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObject.h"
#include "ScriptingAPI/UI/Events/EventTrigger.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/SampleScripts/UIAnswer.h"

Managed::Ref<VornaEngine::Events::StoredCall> AddAnswerCall(SceneContent& scene, GameObject& object, const char* text)
{
    auto* answer = AddContentScriptOf<BmxSamples::UIAnswer>(scene.GetBuild(), object);
    if (answer == nullptr)
        return nullptr;
    Managed::Ref<VornaEngine::Events::StoredCall> call = Managed::New<VornaEngine::Events::StoredCall>();
    call->m_CallTarget = answer;
    call->m_CallMethodName = System::String::New("Answer");
    // In this mode the call passes the string stored below, not the event's own argument, so the
    // text is fixed when the content is built.
    call->m_CallMode = VornaEngine::Events::kStoredCallStringArgument;
    call->m_CallArguments->m_StoredString = System::String::New(text);
    call->m_CallState = 2;
    return call;
}

bool AddTapAnswer(SceneContent& scene, GameObject& object, const char* text)
{
    auto* trigger = AddContentScriptOf<VornaEngine::UI::EventTrigger>(scene.GetBuild(), object);
    Managed::Ref<VornaEngine::Events::StoredCall> call = trigger != nullptr ? AddAnswerCall(scene, object, text) : nullptr;
    if (call == nullptr)
        return false;
    Managed::Ref<VornaEngine::UI::EventTrigger::TriggerEntry> entry = Managed::New<VornaEngine::UI::EventTrigger::TriggerEntry>();
    entry->triggerKind = VornaEngine::UI::TriggerKind(VornaEngine::UI::kClickKind);
    // The new entry comes with its response event already in place, so the call is added without
    // creating one.
    entry->response->GetStoredCallGroup()->m_StoredCalls->Add(call);
    trigger->GetTriggers()->Add(entry);
    return true;
}
