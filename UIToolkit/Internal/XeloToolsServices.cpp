// XeloTools' services half: the UI sound volume and the one-shot clip player, readable names,
// small files in the persistent data folder, the polled keys with their captions, and messages
// by name to every object or to the registered methods of one type down a hierarchy.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Platform/ManagedRuntime/Invocation.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/GUI/GuiTextEditState.h"
#include "UIToolkit/Internal/ByteTextReader.h"
#include "UIToolkit/Internal/UnscaledClock.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/Internal/XeloTools.h"

using VornaEngine::GameObject;
using VornaEngine::Transform;

// The listener found or made by PlayClip, kept between calls and replaced once it is no longer
// active and enabled.
Managed::Ref<VornaEngine::AudioListener> XeloTools::s_Listener;
// Together with s_LastClipTime this holds back quick repeats of one clip in PlayClip.
Managed::Ref<VornaEngine::AudioClip> XeloTools::s_LastClip;
// Built on the first GetKeys call. Every caller gets this same array, so a write to it is seen by
// all of them.
Managed::Ref<System::Array> XeloTools::s_Keys;

namespace
{
Managed::Ref<System::String> ToolsText(const char* utf8)
{
    return System::String::New(utf8);
}

bool ToolsIsLive(const VornaEngine::Object* object)
{
    return VornaEngine::Object::OperatorBool(object);
}
}

// --- Sound ---

float XeloTools::GetSoundVolume()
{
    // The stored setting is read once, on first use, with full volume 1.0 as the default when none
    // was saved. Later calls return the value in memory.
    if (!s_SoundVolumeLoaded)
    {
        s_SoundVolumeLoaded = true;
        s_SoundVolume = VornaEngine::PlayerPrefs::GetFloat(ToolsText(XeloToolkitTexts::kSoundVolumeKey).Get(), 1.0f);
    }
    return s_SoundVolume;
}

void XeloTools::SetSoundVolume(float volume)
{
    if (volume == s_SoundVolume)
        return;
    // Marking the value as loaded keeps the next GetSoundVolume from replacing it with a read from
    // the preferences.
    s_SoundVolumeLoaded = true;
    s_SoundVolume = volume;
    VornaEngine::PlayerPrefs::SetFloatChecked(ToolsText(XeloToolkitTexts::kSoundVolumeKey).Get(), volume);
}

// Plays the clip through one source on the active listener's object and returns that source, or
// null when nothing was played. Callers therefore have to expect null for a quick repeat, a volume
// too low to matter, or a scene without a usable listener.
Managed::Ref<VornaEngine::AudioSource> XeloTools::PlayClip(VornaEngine::AudioClip* clip, float volume, float pitch)
{
    const float now = UnscaledClock::GetTime();
    // The same clip is refused within 0.1 seconds of its last accepted call. Accepted at 5.0, it
    // is refused at 5.05 and taken again at 5.2. A refused call does not move the time, so a
    // steady stream of requests still plays at intervals. A different clip is not held back.
    if (clip == s_LastClip.Get() && s_LastClipTime + 0.1f > now)
        return nullptr;
    // Recorded before the volume and liveness tests, so a call that turns out silent also starts
    // the interval.
    s_LastClip = clip;
    s_LastClipTime = now;
    volume *= GetSoundVolume();
    // The requested volume is scaled by the user's setting first: 0.5 with a setting of 0.01 gives
    // 0.005 and plays nothing. Written as a negated comparison, the test also turns away a volume
    // that is not a number.
    if (!ToolsIsLive(clip) || !(volume > 0.01f))
        return nullptr;
    if (!GetActiveAndEnabled(s_Listener.Get()))
    {
        // Cleared before the search because the loop below runs only while no listener is held.
        s_Listener = nullptr;
        Managed::Ref<System::Array> listeners = VornaEngine::Object::FindObjectsOfType<VornaEngine::AudioListener>();
        for (int32_t i = 0; listeners && i < listeners->GetLength() && !s_Listener; ++i)
        {
            auto* candidate = static_cast<VornaEngine::AudioListener*>(listeners->GetRef(i));
            if (GetActiveAndEnabled(candidate))
                s_Listener = candidate;
        }
        if (!s_Listener)
        {
            // With no active listener in the scene, one is added to the main camera, or failing
            // that to the first camera found.
            Managed::Ref<VornaEngine::Camera> camera = VornaEngine::Camera::GetMain();
            if (!ToolsIsLive(camera.Get()))
                camera = VornaEngine::Object::FindFirstObjectOfType<VornaEngine::Camera>();
            if (ToolsIsLive(camera.Get()))
                s_Listener = camera->GetGameObject()->AddComponentOfType<VornaEngine::AudioListener>();
        }
    }
    // Tested again because the search may have found no camera, or the listener just added may sit
    // on an inactive object.
    if (!GetActiveAndEnabled(s_Listener.Get()))
        return nullptr;
    Managed::Ref<GameObject> host = s_Listener->GetGameObject();
    // The source is shared by all clips played this way, so the pitch set below lands on a source
    // that may still be sounding an earlier clip.
    Managed::Ref<VornaEngine::AudioSource> source = host->GetComponent<VornaEngine::AudioSource>();
    if (!ToolsIsLive(source.Get()))
        source = host->AddComponentOfType<VornaEngine::AudioSource>();
    source->SetPriority(50);
    source->SetPitch(pitch);
    source->PlayOneShot(clip, volume);
    return source;
}

// --- Small operations and names ---

int32_t XeloTools::RandomRange(int32_t min, int32_t max)
{
    // Both ends can come up. The engine's integer range leaves out its upper bound, hence the + 1:
    // a range of 1 to 6 is drawn as 1 to 7. Equal ends return at once without drawing a number.
    return min == max ? min : VornaEngine::Random::RandomRangeInt(min, max + 1);
}

// Starts with the object's own name and puts each parent's name in front until there is no parent
// left, giving for example Root\Panel\Button. An object that is not live gives an empty string.
Managed::Ref<System::String> XeloTools::GetHierarchy(GameObject* gameObject)
{
    if (!ToolsIsLive(gameObject))
        return ToolsText("");
    core::string path = gameObject->GetName()->ToUTF8();
    for (Managed::Ref<Transform> up = gameObject->GetTransform()->GetParent(); ToolsIsLive(up.Get()); up = up->GetParent())
        path = up->GetName()->ToUTF8() + "\\" + path;
    return System::String::New(path);
}

Managed::Ref<System::String> XeloTools::GetTypeNameOfClass(const Managed::Class& klass)
{
    core::string name = klass.GetFullName();
    const core::string toolkit = XeloToolkitTexts::kToolkitTypePrefix;
    const core::string engine = XeloToolkitTexts::kEngineTypePrefix;
    // At most one prefix is removed, the toolkit's being tried first; a name with neither is
    // returned whole.
    if (name.compare(0, toolkit.size(), toolkit) == 0)
        name.erase(0, toolkit.size());
    else if (name.compare(0, engine.size(), engine) == 0)
        name.erase(0, engine.size());
    return System::String::New(name);
}

Managed::Ref<System::String> XeloTools::GetTypeName(VornaEngine::Object* object)
{
    if (object == nullptr)
        return ToolsText(XeloToolkitTexts::kNoObjectName);
    return GetTypeNameOfClass(object->GetClass());
}

Managed::Ref<System::String> XeloTools::CallbackName(VornaEngine::Object* object, System::String* method)
{
    if (object == nullptr)
        return ToolsText(XeloToolkitTexts::kNoObjectName);
    core::string name = object->GetClass().GetFullName();
    // A nested type's full name has its outer types before a slash, and only the part after the
    // last one is kept. Outer/Inner with the method Run gives Inner/Run, and with a null or empty
    // method just Inner.
    const size_t slash = name.rfind('/');
    if (slash != core::string::npos && slash > 0)
        name.erase(0, slash + 1);
    if (method == nullptr || method->GetLength() == 0)
        return System::String::New(name);
    return System::String::New(name + "/" + method->ToUTF8());
}

// --- Files ---

bool XeloTools::CheckFileName(System::String* fileName)
{
    const core::string name = System::String::ToUTF8(fileName);
    // Only a plain name directly inside the data folder passes. Two dots in a row are refused
    // anywhere, so a..b fails as well as a step to the parent folder.
    bool safe = fileName != nullptr && !name.empty() && name != "." && name.find("..") == core::string::npos;
    for (int32_t i = 0; safe && fileName != nullptr && i < fileName->GetLength(); ++i)
    {
        // Separators and colons matter because the name is later joined to the folder with the
        // path operator, which drops the folder when the right side is an absolute path.
        const char16_t c = fileName->GetChars()[i];
        safe = c != u'/' && c != u'\\' && c != u'\0' && c != u':';
    }
    if (!safe)
        VornaEngine::Debug::LogErrorMessage(
            System::String::Concat(ToolsText(XeloToolkitTexts::kRefusedFileName).Get(), System::String::New(name).Get()).Get());
    return safe;
}

namespace
{
// The name must have passed CheckFileName, which also rules out null; it is dereferenced here
// without a test.
std::filesystem::path ToolsFilePath(System::String* fileName)
{
    return std::filesystem::path(VornaEngine::Application::GetPersistentDataPath()->ToUTF8()) / fileName->ToUTF8();
}
}

bool XeloTools::SaveFile(System::String* fileName, System::Array* bytes)
{
    if (!CheckFileName(fileName))
        return false;
    const std::filesystem::path path = ToolsFilePath(fileName);
    // Null bytes ask for the file to be deleted. The error code form of remove does not throw for
    // a file system error and its outcome is ignored, so a file that never existed still gives
    // true.
    if (bytes == nullptr)
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return true;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
    {
        VornaEngine::Debug::LogErrorMessage(System::String::New("Unable to create the file " + path.string()).Get());
        return false;
    }
    // The array's length is used as the byte count, so its elements have to be one byte wide.
    file.write(static_cast<const char*>(bytes->GetElementAddress(0, 1)), bytes->GetLength());
    return true;
}

// A refused name gives null before the disk is touched, with the reason already logged by
// CheckFileName.
Managed::Ref<System::Array> XeloTools::LoadFile(System::String* fileName)
{
    if (!CheckFileName(fileName))
        return nullptr;
    return ByteTextReader::ReadFileBytes(ToolsFilePath(fileName));
}

// The system clipboard, through a text editor's state as the immediate-mode GUI reaches it.
Managed::Ref<System::String> XeloTools::GetClipboard()
{
    Managed::Ref<VornaEngine::GuiTextEditState> editor = Managed::New<VornaEngine::GuiTextEditState>();
    editor->Construct();
    // A single-line editor would paste line breaks as spaces: the clipboard's text comes back whole.
    editor->m_Multiline = true;
    editor->RunOperation(VornaEngine::GuiTextEditState::kPasteClipboard);
    return editor->GetText();
}

void XeloTools::SetClipboard(System::String* text)
{
    Managed::Ref<VornaEngine::GuiTextEditState> editor = Managed::New<VornaEngine::GuiTextEditState>();
    editor->Construct();
    editor->SetText(text);
    // The copy operation takes the selection, so the text has to be set and then selected before
    // it runs.
    editor->SelectAllOrReset();
    editor->RunOperation(VornaEngine::GuiTextEditState::kCopySelection);
}

// --- Keys ---

namespace
{
// The runs of polled key codes, both ends included.
constexpr int32_t kToolsKeyRuns[][2] = {{8, 9}, {12, 13}, {19, 19}, {27, 27}, {32, 36}, {38, 64}, {91, 122}, {127, 127},
                                        {256, 296}, {300, 308}, {326, 349}};

// One fixed caption for one key code; KeyCaption searches these before it derives anything.
struct ToolsKeyCaption
{
    int32_t key;
    const char* caption;
};

// Codes whose caption is not derived from the code's character or its number in a run.
constexpr ToolsKeyCaption kToolsNamedKeys[] = {
    {8, "BS"},       {9, "Tab"},      {12, "Clear"},   {13, "Enter"},    {19, "Pause"},   {27, "Esc"},     {32, "Space"},
    {127, "Del"},    {266, "."},      {267, "/"},      {268, "*"},       {269, "-"},      {270, "+"},      {271, "Enter"},
    {272, "="},      {273, "Up"},     {274, "Down"},   {275, "Right"},   {276, "Left"},   {277, "Ins"},    {278, "Home"},
    {279, "End"},    {280, "PgUp"},   {281, "PgDn"},   {300, "Num"},     {301, "Caps"},   {302, "Scr"},    {303, "R Shift"},
    {304, "L Shift"}, {305, "R Ctrl"}, {306, "L Ctrl"}, {307, "R Alt"},   {308, "L Alt"},  {330, "(A)"},    {331, "(B)"},
    {332, "(X)"},    {333, "(Y)"},    {334, "(RB)"},   {335, "(LB)"},    {336, "(Back)"}, {337, "(Start)"}, {338, "(LS)"},
    {339, "(RS)"},
};

bool ToolsIsPolledKey(int32_t key)
{
    for (const auto& run : kToolsKeyRuns)
        if (key >= run[0] && key <= run[1])
            return true;
    return false;
}
}

System::Array& XeloTools::GetKeys()
{
    if (!s_Keys)
    {
        // The size has to equal the total length of the runs: 2 + 2 + 1 + 1 + 5 + 27 + 32 + 1 + 41
        // + 9 + 24 = 145. A changed run needs a changed number, or the fill below writes past the
        // end or leaves zeros.
        s_Keys = System::Array::NewOf<int32_t>(145);
        int32_t index = 0;
        for (const auto& run : kToolsKeyRuns)
            for (int32_t key = run[0]; key <= run[1]; ++key)
                s_Keys->At<int32_t>(index++) = key;
    }
    return *s_Keys;
}

Managed::Ref<System::String> XeloTools::KeyCaption(int32_t key)
{
    // Codes 323 to 325 get captions although they are not in the polled runs. Any other code
    // outside the runs gives null.
    if (!ToolsIsPolledKey(key) && (key < 323 || key > 325))
        return nullptr;
    // Fixed names go first because several of their codes would also match a rule below: 8 would
    // come out as a control character, and 330 as J0.
    for (const ToolsKeyCaption& named : kToolsNamedKeys)
        if (named.key == key)
            return ToolsText(named.caption);
    char caption[16] = {};
    // The order of the tests matters, since lower-case letters are also below 127. Code 97 becomes
    // A, while 49 stays 1. The numbered groups count from their own base: 260 gives K4, 282 gives
    // F1, 325 gives M2 and 340 gives J10.
    if (key >= 97 && key <= 122)
        std::snprintf(caption, sizeof(caption), "%c", char(key - 32));
    else if (key < 127)
        std::snprintf(caption, sizeof(caption), "%c", char(key));
    else if (key >= 256 && key <= 265)
        std::snprintf(caption, sizeof(caption), "K%d", key - 256);
    else if (key >= 282 && key <= 296)
        std::snprintf(caption, sizeof(caption), "F%d", key - 281);
    else if (key >= 323 && key <= 329)
        std::snprintf(caption, sizeof(caption), "M%d", key - 323);
    else
        std::snprintf(caption, sizeof(caption), "J%d", key - 330);
    return ToolsText(caption);
}

// --- Messages ---

void XeloTools::Broadcast(System::String* method)
{
    BroadcastWithArgument(method, nullptr);
}

void XeloTools::BroadcastWithArgument(System::String* method, System::Object* argument)
{
    // The list is taken once, before any message goes out. A receiver may destroy an object
    // further along, so each one is tested again just before its turn.
    Managed::Ref<System::Array> objects = VornaEngine::Object::FindObjectsOfType<GameObject>();
    for (int32_t i = 0; objects && i < objects->GetLength(); ++i)
        if (auto* gameObject = static_cast<GameObject*>(objects->GetRef(i)); ToolsIsLive(gameObject))
            gameObject->SendMessage(method, argument, VornaEngine::kSendMessageDontRequireReceiver);
}

// Calls the method on every matching component of the object, then does the same for each child,
// so a parent's methods run before those below it. Inactive children are not skipped.
void XeloTools::CallOnAllOfClass(GameObject* root, const Managed::Class& klass, System::String* method)
{
    if (!ToolsIsLive(root))
        return;
    const core::string name = System::String::ToUTF8(method);
    Managed::Ref<System::Array> components = root->GetComponentsOfType(klass.GetTypeObject());
    for (int32_t i = 0; components && i < components->GetLength(); ++i)
    {
        // The method is looked up on the component's actual class rather than on klass, so a
        // derived type's own registration is found. A component without a match is passed over
        // silently.
        System::Object* component = components->GetRef(i);
        // Only methods the class registered, without parameters, are reached.
        if (const Managed::Method* found = component != nullptr ? component->GetClass().FindMethod(name.c_str(), 0, Managed::kSearchInstanceOnly)
                                                                 : nullptr)
            Managed::InvokeOrThrow(*found, component, nullptr);
    }
    Managed::Ref<Transform> transform = root->GetTransform();
    for (int32_t i = 0; i < transform->GetChildCount(); ++i)
        CallOnAllOfClass(transform->GetChild(i)->GetGameObject().Get(), klass, method);
}
