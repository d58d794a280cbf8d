/*
 * Builds and tidies the stack trace texts that accompany log messages and exceptions.
 * FormatStackTrace writes captured frames as lines, which ExtractStackTrace returns and
 * ExtractStringFromExceptionInternal appends to the traces of an exception chain.
 * PostprocessStacktrace works the other way, on raw text: it splits it, filters the lines and has
 * StackTraceCleanLine rewrite the survivors into a similar form. They share the project folder,
 * which shortens file paths and must be set to a non-empty text before PostprocessStacktrace keeps
 * a line.
 */
#include "ScriptingAPI/Core/StackTraceUtility.h"

#include <cstring>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
// Matched as plain text at the point of use, so it has to be spelled as the frames spell their
// paths, including its slashes and a trailing separator if that is to go too.
Managed::Ref<System::String> StackTraceUtility::s_ProjectFolder;

namespace
{
// The formatted frame line.
constexpr const char* kStackTraceLocationOpener = " (at ";
constexpr const char* kStackTraceLocationCloser = ")";
// Frames of the logging classes themselves carry no location.
struct StackTraceQuietType
{
    const char* name;
    const char* nameSpace;
};
// A type is quiet only when both name and namespace match, so a script's own class named Debug
// keeps its locations.
constexpr StackTraceQuietType kStackTraceQuietTypes[] = {
    {"Debug", "VornaEngine"}, {"DebugLogHandler", "VornaEngine"}, {"FilteringLogger", "VornaEngine"}, {"StackTrace", "System.Diagnostics"}};

// Exception texts.
constexpr const char* kStackTraceMessageSeparator = ": ";
constexpr const char* kStackTraceRethrowPrefix = "Rethrow as ";

// Post-processing markers, matching what the runtime's raw frames print.
constexpr const char* kStackTraceSkippedLineStart = "(wrapper managed-to-native)";
constexpr const char* kStackTraceStopLineStart = "VornaEngine.SetupCoroutine:InvokeMoveNext";
constexpr const char* kStackTraceSystemFramePrefixes[] = {
    "System.", "Mono.", "Managed.", "Platform.", "VornaEngine.Internal.", "VornaEngine.StackTraceUtility:"};
// The leading space is deliberate: cutting here takes the blank before the offset as well as
// everything after it, the file location included.
constexpr const char* kStackTraceOffsetOpener = " [0x";
constexpr const char* kStackTraceSkippedLineParts[] = {
    "VornaEngine.StackTraceUtility:ExtractStackTrace", "VornaEngine.DebugLogHandler:", "VornaEngine.FilteringLogger:"};
constexpr const char* kStackTraceDebugFrameStart = "VornaEngine.Debug:";
constexpr const char* kStackTraceDebugFrameEnd = ")";
constexpr const char* kStackTraceAtPrefix = "at ";
constexpr const char* kStackTraceOffsetStart = "[0x";
constexpr const char* kStackTraceOffsetEnd = "]";
constexpr const char* kStackTraceRemovedText = "(wrapper remoting-invoke-with-check) ";
// "[0x00000]" removed leaves two spaces before "in".
constexpr const char* kStackTraceLocationMarker = "  in ";
static_assert(sizeof("  in ") - 1 == 5);

bool StackTraceStartsWith(const core::string& text, const char* prefix)
{
    // A text shorter than the prefix compares as different, so no length test is needed.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool StackTraceEndsWith(const core::string& text, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

void StackTraceRemoveAll(core::string& text, const core::string& part)
{
    // The part must not be empty: it would be found at every position, erase nothing and never end
    // the loop. The search goes on from the erased spot, so text joined across it is not matched
    // again: removing "ab" from "aabb" leaves "ab".
    for (size_t at = text.find(part); at != core::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

core::string StackTraceTrimmed(const core::string& text)
{
    const char* const kSpace = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == core::string::npos)
        return core::string();
    // Some other character exists at this point, so the search from the end cannot fail.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool IsSystemFrameText(const core::string& line)
{
    for (const char* prefix : kStackTraceSystemFramePrefixes)
        if (StackTraceStartsWith(line, prefix))
            return true;
    return false;
}

bool IsQuietType(const Managed::Class& type)
{
    for (const StackTraceQuietType& quiet : kStackTraceQuietTypes)
        if (std::strcmp(type.GetName(), quiet.name) == 0 && std::strcmp(type.GetNamespace(), quiet.nameSpace) == 0)
            return true;
    return false;
}

// Post-processing of one trimmed line; false drops it.
bool StackTraceCleanLine(core::string& line, const core::string& projectFolder)
{
    // With the folder "C:\proj\", the line "at A:B () [0x00012] in C:\proj\X.cs:7" loses "at ",
    // then the bracketed offset, then the folder, giving "A:B ()  in X.cs:7", and ends as "A:B ()
    // (at X.cs:7)".
    if (StackTraceStartsWith(line, kStackTraceAtPrefix))
        line.erase(0, 3);
    const size_t opening = line.find(kStackTraceOffsetStart);
    if (opening != core::string::npos)
    {
        const size_t closing = line.find(kStackTraceOffsetEnd, opening);
        if (closing != core::string::npos)
            line.erase(opening, closing - opening + 1);
    }
    StackTraceRemoveAll(line, kStackTraceRemovedText);
    // The folder goes before the backslashes are turned, because it is compared in its original
    // spelling; in the other order a folder with backslashes would no longer match.
    StackTraceRemoveAll(line, projectFolder);
    for (char& c : line)
        if (c == '\\')
            c = '/';
    // The last marker is taken, so an earlier one inside the method's part of the line stays. The
    // 5 erased below is the marker's length, which the static_assert guards.
    const size_t location = line.rfind(kStackTraceLocationMarker);
    if (location != core::string::npos)
    {
        line.erase(location, 5);
        line.insert(location, kStackTraceLocationOpener);
        line += kStackTraceLocationCloser;
    }
    return true;
}
}

void StackTraceUtility::SetProjectFolder(System::String* folder)
{
    s_ProjectFolder = folder;
}

Managed::Ref<System::String> StackTraceUtility::ExtractStackTrace()
{
    return System::String::New(FormatStackTrace(Managed::CaptureStackFrames(1)));
}

// Writes one line per frame, such as "Game.Player:Hit(Int32,String) (at Assets/Player.cs:12)".
// Parameter types appear without their namespace, and a frame with no known file ends after the
// parameter list.
core::string StackTraceUtility::FormatStackTrace(const std::vector<Managed::ManagedStackFrame>& frames)
{
    const core::string projectFolder = System::String::ToUTF8(s_ProjectFolder.Get());
    core::string text;
    text.reserve(255);
    for (const Managed::ManagedStackFrame& frame : frames)
    {
        // A frame without a method or class has nothing to print and is left out entirely.
        if (frame.method == nullptr || frame.method->GetClass() == nullptr)
            continue;
        const Managed::Class& type = *frame.method->GetClass();
        if (type.GetNamespace()[0] != '\0')
        {
            text += type.GetNamespace();
            text += '.';
        }
        text += type.GetName();
        text += ':';
        text += frame.method->GetName();
        text += '(';
        for (int32_t i = 0; i < frame.method->GetParamCount(); ++i)
        {
            if (i != 0)
                text += ',';
            const Managed::Class* parameter = frame.method->GetParamType(i);
            if (parameter == nullptr)
                Managed::ThrowNullReference();
            text += parameter->GetName();
        }
        text += ')';
        if (frame.file != nullptr && !IsQuietType(type))
        {
            const core::string file = frame.file;
            text += kStackTraceLocationOpener;
            // With the folder "/proj/" the file "/proj/Assets/X.cs" prints as "Assets/X.cs". A
            // file outside the folder, or an unset folder, prints the whole path.
            text += !projectFolder.empty() && StackTraceStartsWith(file, projectFolder.c_str()) ? file.substr(projectFolder.size()) : file;
            text += ':';
            text += std::to_string(frame.line);
            text += kStackTraceLocationCloser;
        }
        text += '\n';
    }
    return text;
}

bool StackTraceUtility::IsSystemFrameLine(System::Object* line)
{
    return IsSystemFrameText(System::String::ToUTF8(Managed::Cast<System::String>(line)));
}

void StackTraceUtility::ExtractStringFromExceptionInternal(System::Object* exceptionObject, Managed::Ref<System::String>& message,
                                                           Managed::Ref<System::String>& stack)
{
    if (exceptionObject == nullptr)
        Managed::Raise<System::ArgumentException>("ExtractStringFromExceptionInternal called with null exception");
    // The type test must precede the unchecked static_cast in the loop below.
    if (!exceptionObject->GetClass().IsSubclassOf(System::Exception::StaticClass()))
        Managed::Raise<System::ArgumentException>("ExtractStringFromExceptionInternal called with an object that is not an exception");

    core::string line;
    core::string trace;
    for (Managed::Ref<System::Exception> current(static_cast<System::Exception*>(exceptionObject)); current;
         current = current->GetInnerException())
    {
        const core::string ownTrace = System::String::ToUTF8(current->GetStackTrace().Get());
        trace = trace.empty() ? ownTrace : ownTrace + "\n" + trace;
        line = current->GetClass().GetName();
        const core::string text = System::String::ToUTF8(current->GetMessage().Get());
        // A message that is empty or only blanks leaves the class name alone, without the
        // separator; otherwise the text is added untrimmed.
        if (!StackTraceTrimmed(text).empty())
            line += kStackTraceMessageSeparator + text;
        if (current->GetInnerException())
            trace = kStackTraceRethrowPrefix + line + "\n" + trace;
    }
    core::string result;
    result.reserve(trace.empty() ? 512 : trace.size() * 2);
    result += trace;
    result += '\n';
    // The stack at this call follows the exception's own frames, showing where the exception was
    // reported.
    result += FormatStackTrace(Managed::CaptureStackFrames(1));
    message = System::String::New(line);
    stack = System::String::New(result);
}

Managed::Ref<System::String> StackTraceUtility::PostprocessStacktrace(System::String* textObject, bool strip)
{
    if (textObject == nullptr)
        return System::String::New("");
    const core::string text = textObject->ToUTF8();
    std::vector<core::string> lines;
    // The bound includes the end of the text, so a trailing newline adds a last empty line: "a\n"
    // gives "a" and "". Such lines are dropped below but still count as a next line.
    for (size_t start = 0; start <= text.size();)
    {
        const size_t end = text.find('\n', start);
        lines.push_back(StackTraceTrimmed(text.substr(start, end == core::string::npos ? core::string::npos : end - start)));
        if (end == core::string::npos)
            break;
        start = end + 1;
    }

    core::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < lines.size(); ++i)
    {
        core::string line = lines[i];
        if (line.empty() || line[0] == '\n' || StackTraceStartsWith(line, kStackTraceSkippedLineStart))
            continue;
        // Frames from the coroutine step on belong to the engine's side of the call, so the rest
        // of the text is dropped, not just this line.
        if (strip && StackTraceStartsWith(line, kStackTraceStopLineStart))
            break;
        if (strip && i + 1 < lines.size() && IsSystemFrameText(line))
        {
            // Of a run of system frames only the last is kept, without offset or location. For
            // System.A, System.B, Game.C the first goes, System.B is shortened and Game.C stays.
            // The text's very last line is exempt, as it has no successor to look at.
            if (IsSystemFrameText(lines[i + 1]))
                continue;
            const size_t cut = line.find(kStackTraceOffsetOpener);
            if (cut != core::string::npos)
                line.erase(cut);
        }
        bool skipped = false;
        for (const char* part : kStackTraceSkippedLineParts)
            skipped = skipped || line.find(part) != core::string::npos;
        // The closing parenthesis limits this to Debug frames that end with their parameter list;
        // one followed by an offset or a file stays.
        if (skipped || (strip && StackTraceStartsWith(line, kStackTraceDebugFrameStart) && StackTraceEndsWith(line, kStackTraceDebugFrameEnd)))
            continue;
        // Removing the project folder needs a real one: the base library refuses an empty text.
        if (!s_ProjectFolder)
            Managed::ThrowArgumentNull("oldValue");
        // Both folder checks sit inside the loop, so a text whose lines are all filtered out
        // returns empty even with no folder set. Past this point StackTraceRemoveAll is sure of a
        // non-empty part.
        if (s_ProjectFolder->GetLength() == 0)
            Managed::Raise<System::ArgumentException>("String cannot be of zero length.");
        StackTraceCleanLine(line, s_ProjectFolder->ToUTF8());
        result += line;
        result += '\n';
    }
    return System::String::New(result);
}
}

VORNA_CLASS_BEGIN(VornaEngine::StackTraceUtility, "VornaEngine", "StackTraceUtility", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    c.Static("projectFolder", &Self::s_ProjectFolder);
    VORNA_METHOD(SetProjectFolder);
    VORNA_METHOD(ExtractStackTrace);
    VORNA_METHOD(IsSystemFrameLine);
    VORNA_METHOD(ExtractStringFromExceptionInternal);
    VORNA_METHOD(PostprocessStacktrace);
VORNA_CLASS_END
