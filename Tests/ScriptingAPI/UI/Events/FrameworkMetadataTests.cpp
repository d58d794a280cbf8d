// What the framework's classes tell the engine and tools through their metadata: the assembly,
// menu paths, the required event system and camera, obsolete members with their texts, former
// field names and the receiver interfaces (the input modules' and physics raycasters' too); and
// the hit record's debug text.
#include <gtest/gtest.h>

#include <cstring>

#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/EventDispatch.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/EventTrigger.h"
#include "ScriptingAPI/UI/Events/InputModuleBase.h"
#include "ScriptingAPI/UI/Events/Physics2DRaycaster.h"
#include "ScriptingAPI/UI/Events/PhysicsRaycaster.h"
#include "ScriptingAPI/UI/Events/StandaloneInputModule.h"
#include "ScriptingAPI/UI/Events/TouchInputModule.h"
#include "Tests/ScriptingAPI/UI/AttributeTextForTests.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using namespace VornaEngine::UI;

namespace
{
// Reads the text of one attribute type from an attribute list. No expectation in these tests
// equals the "(no text)" passed along here, so that result can't be mistaken for a match.
std::string TextOf(const std::vector<Managed::AttributeData>& attributes, const Managed::Class& type)
{
    return AttributeTextOf(attributes, type, "(no text)");
}

// Looks a method up by its metadata name, where a property's accessors appear as "get_" or "set_"
// followed by the property name.
const Managed::Method& MethodOf(const Managed::Class& klass, const char* name)
{
    const Managed::Method* method = klass.FindMethod(name);
    // This has to be an EXPECT: the ASSERT macros return without a value and so can't be used in a
    // function that returns one. The test therefore goes on after a missing method.
    EXPECT_NE(method, nullptr) << name;
    static Managed::Method s_None;
    return method != nullptr ? *method : s_None;
}

// Adds nothing to the scene fixture. It gives the tests their suite name and, for the debug text
// test, the means to make objects.
class FrameworkMetadataTest : public UIFrameworkScene
{
};
}

TEST_F(FrameworkMetadataTest, TheClassesCarryTheirMenusObsoleteTextsAndFormerNames)
{
    const Managed::Class& system = EventSystem::StaticClass();
    EXPECT_STREQ(system.GetAssembly()->GetName(), "VornaEngine.UI.dll");
    EXPECT_EQ(system.GetFullName(), "VornaEngine.UI.EventSystem");
    EXPECT_EQ(TextOf(system.GetAttributes(), VornaEngine::ComponentMenuAttribute::StaticClass()), "Event/Event System");
    EXPECT_EQ(TextOf(EventTrigger::StaticClass().GetAttributes(), VornaEngine::ComponentMenuAttribute::StaticClass()), "Event/Event Trigger");
    // For this attribute the text is the full name of the required class, namespace included, so
    // renaming or moving the event system class changes the expected string.
    EXPECT_EQ(TextOf(InputModuleBase::StaticClass().GetAttributes(), VornaEngine::RequiredComponentsAttribute::StaticClass()),
              "VornaEngine.UI.EventSystem");
    // A property's obsolete text is read from its getter method, here and for the next two
    // properties.
    EXPECT_EQ(TextOf(MethodOf(system, "get_lastSelectedGameObject").GetAttributes(), System::ObsoleteAttribute::StaticClass()),
              "lastSelectedGameObject is no longer supported");
    EXPECT_EQ(TextOf(MethodOf(RaycasterBase::StaticClass(), "get_LegacyPriority").GetAttributes(), System::ObsoleteAttribute::StaticClass()),
              "Please use sortOrderPriority and renderOrderPriority");
    EXPECT_EQ(TextOf(MethodOf(EventTrigger::StaticClass(), "get_delegates").GetAttributes(), System::ObsoleteAttribute::StaticClass()),
              "Please use triggers instead (VornaUpgradable) -> triggers");
    using VornaEngine::Serialization::FormerlySerializedAsAttribute;
    // The attribute names the older key under which saved data may still hold this field's value.
    // Changing the text would cut the field off from data saved under that key.
    EXPECT_EQ(TextOf(system.GetFieldByName("m_StartSelection")->GetAttributes(), FormerlySerializedAsAttribute::StaticClass()), "m_Selected");
    EXPECT_EQ(TextOf(EventTrigger::StaticClass().GetFieldByName("m_TriggerList")->GetAttributes(), FormerlySerializedAsAttribute::StaticClass()),
              "delegates");
    // Ties three things together for each kind: the invoker's interface is really an interface, it
    // extends the common receiver interface, and the trigger implements it. A new kind that the
    // trigger does not implement fails here, with the interface's name in the message.
    for (int32_t kind = 0; kind < kReceiverKindCount; ++kind)
    {
        const Managed::Class& receiver = EventDispatch::InvokerOf(ReceiverKind(kind)).GetInterface();
        EXPECT_TRUE(receiver.IsInterface()) << receiver.GetName();
        EXPECT_TRUE(receiver.Implements(EventReceiver::StaticClass())) << receiver.GetName();
        EXPECT_TRUE(EventTrigger::StaticClass().Implements(receiver)) << receiver.GetName();
    }
    // The loop above would still pass if two kinds had their interfaces swapped. These two names
    // pin a pointer kind and a navigation kind to the right one.
    EXPECT_STREQ(EventDispatch::InvokerOf(kClickKind).GetInterface().GetName(), "ClickReceiver");
    EXPECT_STREQ(EventDispatch::InvokerOf(kCancelKind).GetInterface().GetName(), "CancelReceiver");
}

TEST_F(FrameworkMetadataTest, AHitsDebugTextNeedsATargetAndNamesItsParts)
{
    // The object's name matters: the debug text is expected to show it as the module, "module:
    // caster".
    Managed::Ref<UIFrameworkTests::ScriptedRaycaster> caster = MakeObject("caster")->AddComponentOfType<UIFrameworkTests::ScriptedRaycaster>();
    RaycastResult hit;
    EXPECT_FALSE(hit.HasTarget());
    EXPECT_EQ(hit.DebugText(), "");
    // Only the raycaster is set at this point, and the text must stay empty. Both the raycaster
    // and the object are in place before the hit counts as having a target.
    hit.m_Raycaster = caster;
    EXPECT_EQ(hit.DebugText(), "") << "a raycaster alone is no target";
    hit.m_GameObject = MakeObject("button");
    // 2.5 has an exact binary form, so its printed text is stable enough to search for.
    hit.m_Distance = 2.5f;
    EXPECT_TRUE(hit.HasTarget());
    const core::string text = hit.DebugText();
    // Only fragments are looked up, so the order and layout of the text may change freely. The
    // sort order priority shown is the smallest 32-bit integer, which this raycaster reports
    // without any set-up. A failure prints the whole text beside the fragment.
    for (const char* part : {"Name: button", "module: caster", "distance: 2.5", "sortOrderPriority: -2147483648"})
        EXPECT_NE(text.find(part), core::string::npos) << part << " in " << text.c_str();
    // The obsolete priority is a value of its own: it reads 0 while the sort order priority in the
    // text above is the integer minimum.
    EXPECT_EQ(caster->LegacyPriority(), 0);
}

TEST_F(FrameworkMetadataTest, TheInputModulesAndPhysicsRaycastersCarryTheirMenusObsoleteTextsAndFormerNames)
{
    using VornaEngine::Serialization::FormerlySerializedAsAttribute;
    // The menu and obsolete attribute classes are looked up once and shared by the checks below.
    const Managed::Class& menu = VornaEngine::ComponentMenuAttribute::StaticClass();
    const Managed::Class& obsolete = System::ObsoleteAttribute::StaticClass();
    const Managed::Class& standalone = StandaloneInputModule::StaticClass();
    const Managed::Class& touch = TouchInputModule::StaticClass();
    EXPECT_EQ(TextOf(standalone.GetAttributes(), menu), "Event/Standalone Input Module");
    EXPECT_EQ(TextOf(touch.GetAttributes(), menu), "Event/Touch Input Module");
    EXPECT_EQ(TextOf(PhysicsRaycaster::StaticClass().GetAttributes(), menu), "Event/Physics Raycaster");
    EXPECT_EQ(TextOf(Physics2DRaycaster::StaticClass().GetAttributes(), menu), "Event/Physics 2D Raycaster");
    EXPECT_EQ(TextOf(PhysicsRaycaster::StaticClass().GetAttributes(), VornaEngine::RequiredComponentsAttribute::StaticClass()),
              "VornaEngine.Camera");
    // Here the class as a whole is obsolete, so the attribute sits on the class and not on one of
    // its methods.
    EXPECT_EQ(TextOf(touch.GetAttributes(), obsolete),
              "TouchInputModule is no longer required as Touch input is now handled in StandaloneInputModule.");
    EXPECT_EQ(TextOf(MethodOf(standalone, "get_allowActivationOnMobileDevice").GetAttributes(), obsolete),
              "allowActivationOnMobileDevice has been deprecated. Use forceModuleActive instead (VornaUpgradable) -> forceModuleActive");
    // One constant serves two checks, because the property's getter and the enum type it returns
    // must carry the same text.
    const char* const mode = "Mode is no longer needed on input module as it handles both mouse and keyboard simultaneously.";
    EXPECT_EQ(TextOf(MethodOf(standalone, "get_LegacyInputMode").GetAttributes(), obsolete), mode);
    EXPECT_EQ(TextOf(Managed::ClassOf<LegacyInputMode>::Get().GetAttributes(), obsolete), mode);
    // This text is read from the setter, unlike the others, which come from getters. The attribute
    // has to be present on that accessor too.
    EXPECT_EQ(TextOf(MethodOf(touch, "set_allowActivationOnStandalone").GetAttributes(), obsolete),
              "allowActivationOnStandalone has been deprecated. Use forceModuleActive instead (VornaUpgradable) -> forceModuleActive");
    // Both modules have a field called m_ForceActivation, but each had a different former name:
    // the mobile one here and the standalone one for the touch module. Swapping the two texts
    // would make each module look for the other's key.
    EXPECT_EQ(TextOf(standalone.GetFieldByName("m_ForceActivation")->GetAttributes(), FormerlySerializedAsAttribute::StaticClass()),
              "m_AllowActivationOnMobileDevice");
    EXPECT_EQ(TextOf(touch.GetFieldByName("m_ForceActivation")->GetAttributes(), FormerlySerializedAsAttribute::StaticClass()),
              "m_AllowActivationOnStandalone");
    // The default names are the input manager's default axes and buttons.
    Managed::Ref<StandaloneInputModule> module = Managed::New<StandaloneInputModule>();
    // The module is created on its own, without a game object or an event system. That is enough
    // here, since only values set at construction are read.
    EXPECT_EQ(module->GetHorizontalAxisName()->ToUTF8(), "Horizontal");
    EXPECT_EQ(module->GetCancelButtonName()->ToUTF8(), "Cancel");
    // Ten actions per second means 0.1 s between repeated moves, which is the rate that the held
    // navigation test in the module tests steps through.
    EXPECT_EQ(module->GetActionsPerSecond(), 10.0f);
}
