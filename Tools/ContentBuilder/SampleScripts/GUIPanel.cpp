/*
 * Redraws a small panel on each OnGUI pass and counts the button's clicks in a field that outlives
 * the pass.
 */
#include "Tools/ContentBuilder/SampleScripts/GUIPanel.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
void GUIPanel::OnGUI()
{
    using VornaEngine::GUI;
    using VornaEngine::GUIContent;
    VornaEngine::GUISkin* skin = GUI::GetCurrentSkin();
    // Drawn first, so the label and button appear over it; it spans x 10 to 230 and y 10 to 130,
    // which encloses both.
    GUI::DrawBox(VornaEngine::Rect{10, 10, 220, 120}, GUIContent::TempFromText(System::String::New("Sample panel").Get()), skin->GetBox());
    GUI::LabelTextWithStyle(VornaEngine::Rect{20, 30, 200, 20}, System::String::New("Tap the button").Get(), skin->GetLabel());
    // The count is raised only on a click and before printing, so the first click prints 1.
    if (GUI::ButtonInRect(VornaEngine::Rect{20, 60, 200, 40}, System::String::New("Ride").Get()))
        PrintConsole("GUIPanel: 'Ride' clicked %d time(s)\n", ++m_Clicks);
}
}

VORNA_CLASS_BEGIN(BmxSamples::GUIPanel, "BmxSamples", "GUIPanel", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnGUI);
VORNA_CLASS_END
