/*
 * Prints the advance of each character of a fixed word, taken from the font of the text mesh on
 * the script's own object. Start prints what Describe returns, which is either the finished line
 * or the reason there is no font to read.
 */
#include "Tools/ContentBuilder/SampleScripts/SignText.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Text/CharacterInfo.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextMesh.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
void SignText::Start()
{
    PrintConsole("%s\n", Describe().c_str());
}

core::string SignText::Describe()
{
    Managed::Ref<VornaEngine::TextMesh> text = GetGameObject()->GetComponent<VornaEngine::TextMesh>();
    if (!Object::OperatorBool(text.Get()))
        return "SignText: the sign has no text mesh";
    Managed::Ref<VornaEngine::Font> font = text->GetFont();
    if (!Object::OperatorBool(font.Get()))
        return "SignText: the sign's text has no font";
    // The array also holds a terminating zero, so the length 5 is passed explicitly here and
    // bounds the loop below.
    const char16_t word[] = u"Vorna";
    // The characters are requested before their records are read, with the same size and style
    // arguments (0, 0) in both calls so that the lookups match the request.
    font->RequestCharactersInTexture(System::String::New(word, 5).Get(), 0, 0);
    core::string line = FormatString("SignText: 'Vorna' in %s:", font->GetName()->ToUTF8().c_str());
    for (int32_t i = 0; i < 5; ++i)
    {
        VornaEngine::CharacterInfo info{};
        if (font->GetCharacterInfo(word[i], info, 0, 0))
            line += FormatString(" %c %g", char(word[i]), info.advance);
        else
            line += FormatString(" %c missing", char(word[i]));
    }
    return line;
}
}

VORNA_CLASS_BEGIN(BmxSamples::SignText, "BmxSamples", "SignText", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END
