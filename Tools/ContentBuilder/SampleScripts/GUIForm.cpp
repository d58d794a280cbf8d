/*
 * Each OnGUI pass lays out the whole form again and writes the edited values back into the
 * script's fields, which are the form's only memory between passes. The button prints those
 * fields, guarded by a flag.
 */
#include "Tools/ContentBuilder/SampleScripts/GUIForm.h"

#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUILayoutOption.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
namespace guiform
{
// Every row is 30 pixels high, so the rows sit where the scripted taps expect them.
Managed::Ref<System::Array> RowHeight()
{
    Managed::Ref<System::Array> options = System::Array::NewOf<Managed::Ref<VornaEngine::GUILayoutOption>>(1);
    options->SetRef(0, VornaEngine::GUILayout::MakeHeightSizeOption(30.0f).Get());
    return options;
}
}

// Registered as the constructor below, so the text field has a string to show from the first pass.
void GUIForm::Construct()
{
    m_Name = System::String::New("Rider");
}

void GUIForm::OnGUI()
{
    using VornaEngine::GUILayout;
    Managed::Ref<System::Array> row = guiform::RowHeight();
    GUILayout::BeginAreaInRect(VornaEngine::Rect{260, 10, 240, 200});
    GUILayout::LabelWithText(System::String::New("Rider name and speed").Get(), row.Get());
    // The control returns the text after this pass's input, at most 16 characters, so dropping the
    // result would lose the typing.
    m_Name = GUILayout::TextFieldWithMaxLength(m_Name.Get(), 16, row.Get());
    m_Speed = GUILayout::SliderWithSkinStyles(m_Speed, 0.0f, 10.0f, row.Get());
    // The button call stands left of the && so that it runs on each pass; with the flag first, the
    // button would vanish from the layout after printing.
    if (GUILayout::ButtonWithText(System::String::New("Save").Get(), row.Get()) && !m_Printed)
    {
        m_Printed = true;
        PrintConsole("GUIForm: name '%s' speed %d\n", System::String::ToUTF8(m_Name.Get()).c_str(), int(std::lround(m_Speed)));
    }
    GUILayout::EndArea();
}
}

VORNA_CLASS_BEGIN(BmxSamples::GUIForm, "BmxSamples", "GUIForm", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("riderName", m_Name);
    VORNA_NAMED_FIELD("speed", m_Speed);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(OnGUI);
VORNA_CLASS_END
