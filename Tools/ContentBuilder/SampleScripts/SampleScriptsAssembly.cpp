/*
 * Defines the assembly that the sample scripts belong to and gives the program one function that
 * refers to each script class it must contain. The scripts name GetSampleScriptsAssembly in their
 * own registrations, and EnsureSampleScriptClasses refers back to the scripts, so the references
 * run both ways. The includes above the function supply the class declarations its calls need, so
 * the two lists are kept in step.
 */
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Tools/ContentBuilder/SampleScripts/AnimatorSample.h"
#include "Tools/ContentBuilder/SampleScripts/BundleLoad.h"
#include "Tools/ContentBuilder/SampleScripts/CameraPointer.h"
#include "Tools/ContentBuilder/SampleScripts/CanvasLabel.h"
#include "Tools/ContentBuilder/SampleScripts/CanvasSwatch.h"
#include "Tools/ContentBuilder/SampleScripts/SwatchGraphic.h"
#include "Tools/ContentBuilder/SampleScripts/ScrollReport.h"
#include "Tools/ContentBuilder/SampleScripts/UIAnswer.h"
#include "Tools/ContentBuilder/SampleScripts/CrateLanding.h"
#include "Tools/ContentBuilder/SampleScripts/HumanFigureSample.h"
#include "Tools/ContentBuilder/SampleScripts/LipSignal.h"
#include "Tools/ContentBuilder/SampleScripts/MouseAnswer.h"
#include "Tools/ContentBuilder/SampleScripts/LeaderboardCheck.h"
#include "Tools/ContentBuilder/SampleScripts/ParkCheck.h"
#include "Tools/ContentBuilder/SampleScripts/GUIForm.h"
#include "Tools/ContentBuilder/SampleScripts/GUIPanel.h"
#include "Tools/ContentBuilder/SampleScripts/PropLook.h"
#include "Tools/ContentBuilder/SampleScripts/RampBall.h"
#include "Tools/ContentBuilder/SampleScripts/RampTuning.h"
#include "Tools/ContentBuilder/SampleScripts/RawFetch.h"
#include "Tools/ContentBuilder/SampleScripts/RideCheck.h"
#include "Tools/ContentBuilder/SampleScripts/RiderFlags.h"
#include "Tools/ContentBuilder/SampleScripts/SceneTour.h"
#include "Tools/ContentBuilder/SampleScripts/ScreenTint.h"
#include "Tools/ContentBuilder/SampleScripts/ScriptedMeshes.h"
#include "Tools/ContentBuilder/SampleScripts/SignBoard.h"
#include "Tools/ContentBuilder/SampleScripts/SignText.h"
#include "Tools/ContentBuilder/SampleScripts/StickTaps.h"
#include "Tools/ContentBuilder/SampleScripts/SunCurve.h"
#include "Tools/ContentBuilder/SampleScripts/ToneFilter.h"
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixture.h"
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureButton.h"
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureForm.h"
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureScroll.h"
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureToggle.h"
// The toolkit fixture's drag and drop.
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureDragDrop.h"
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureDragItem.h"
// The riding-scene UI fixture.
#include "Tools/ContentBuilder/SampleScripts/RidingSceneUIBuilder.h"
#include "Tools/ContentBuilder/SampleScripts/RidingUIFixture.h"

namespace BmxSamples
{
// The class registrations pass this function by name as their assembly argument, as SceneTour and
// ScreenTint do, so scripts that share it end up in one assembly under this file name.
VORNA_ASSEMBLY(GetSampleScriptsAssembly, "SampleScripts.dll")
}

// The calls matter for the references they make, not for their results, which are dropped. A
// linker takes an object file out of a static library only when something needs a symbol from it,
// and a script that is named only in scene data gives no such reference. A new sample script
// therefore needs its header included above and a StaticClass line here.
void EnsureSampleScriptClasses()
{
    // Refers to the assembly itself, apart from the classes registered in it.
    BmxSamples::GetSampleScriptsAssembly();
    BmxSamples::RampTuning::StaticClass();
    BmxSamples::RampBall::StaticClass();
    BmxSamples::RideCheck::StaticClass();
    BmxSamples::RiderFlags::StaticClass();
    BmxSamples::CrateLanding::StaticClass();
    BmxSamples::ParkCheck::StaticClass();
    BmxSamples::LipSignal::StaticClass();
    BmxSamples::SceneTour::StaticClass();
    BmxSamples::RawFetch::StaticClass();
    BmxSamples::BundleLoad::StaticClass();
    BmxSamples::LeaderboardCheck::StaticClass();
    BmxSamples::SignText::StaticClass();
    BmxSamples::ToneFilter::StaticClass();
    BmxSamples::SignBoard::StaticClass();
    BmxSamples::PropLook::StaticClass();
    BmxSamples::SunCurve::StaticClass();
    BmxSamples::MouseAnswer::StaticClass();
    BmxSamples::CameraPointer::StaticClass();
    BmxSamples::ScreenTint::StaticClass();
    BmxSamples::GUIPanel::StaticClass();
    BmxSamples::GUIForm::StaticClass();
    BmxSamples::CanvasSwatch::StaticClass();
    BmxSamples::SwatchGraphic::StaticClass();
    BmxSamples::UIAnswer::StaticClass();
    BmxSamples::ScrollReport::StaticClass();
    BmxSamples::CanvasLabel::StaticClass();
    BmxSamples::StickTaps::StaticClass();
    BmxSamples::ToolkitFixture::StaticClass();
    BmxSamples::ToolkitFixtureButton::StaticClass();
    BmxSamples::ToolkitFixtureToggle::StaticClass();
    BmxSamples::ToolkitFixtureScroll::StaticClass();
    BmxSamples::ToolkitFixtureForm::StaticClass();
    BmxSamples::ScriptedMeshes::StaticClass();
    BmxSamples::AnimatorSample::StaticClass();
    BmxSamples::HumanFigureSample::StaticClass();
    // An engine class among the sample scripts: it is named here so that its registration is kept
    // too, though it belongs to the engine's assembly.
    VornaEngine::Transform::StaticClass();
    // The toolkit fixture's drag and drop.
    BmxSamples::ToolkitFixtureDragDrop::StaticClass();
    BmxSamples::ToolkitFixtureDragItem::StaticClass();
    // The riding-scene UI fixture.
    BmxSamples::RidingSceneUIBuilder::StaticClass();
    // For example, this call ties in RidingUIFixture.cpp, and with it the registration at that
    // file's end that lists Start.
    BmxSamples::RidingUIFixture::StaticClass();
}
