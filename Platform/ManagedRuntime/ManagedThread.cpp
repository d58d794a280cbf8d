/*
 * Tracks which threads are attached and reads the per-thread stack of managed frames. Attaching
 * creates one thread object per thread and counts nested attaches; the trace functions follow the
 * frame links from the innermost outwards and return nothing on an unattached thread. Location
 * markers write file and line into those frames, which the traces then show.
 */
#include "Platform/ManagedRuntime/ManagedThread.h"

#include <atomic>
#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedClass.h"

VORNA_CLASS_BEGIN(System::Threading::Thread, "System.Threading", "Thread", Managed::CoreLibrary, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("m_ManagedThreadId", m_ManagedThreadId);
    VORNA_NAMED_METHOD("get_ManagedThreadId", GetManagedThreadId);
VORNA_CLASS_END

namespace Managed
{
namespace
{
// A plain pointer has no destructor at thread exit, so the reference lasts until the final detach
// deletes it.
thread_local Ref<System::Threading::Thread>* t_Thread = nullptr;
thread_local int32_t t_AttachCount = 0;
std::atomic<int32_t> s_NextThreadId{1};

void AppendFrame(core::string& text, const ManagedFrame& frame)
{
    if (frame.m_Method != nullptr)
        text += frame.m_Method->GetDisplayName();
    else
        text += frame.m_Name;
    if (frame.m_File != nullptr)
    {
        text += " [0x00000] in ";
        text += frame.m_File;
        text += ':';
        text += std::to_string(frame.m_Line);
    }
    text += '\n';
}
}

core::string CaptureStackTrace()
{
    core::string text;
    if (!IsCurrentThreadAttached())
        return text;
    for (const ManagedFrame* frame = t_TopManagedFrame; frame != nullptr; frame = frame->m_Previous)
        AppendFrame(text, *frame);
    return text;
}

std::vector<ManagedStackFrame> CaptureStackFrames(int32_t skipFrames)
{
    std::vector<ManagedStackFrame> frames;
    if (!IsCurrentThreadAttached())
        return frames;
    for (const ManagedFrame* frame = t_TopManagedFrame; frame != nullptr; frame = frame->m_Previous)
    {
        if (skipFrames > 0)
        {
            --skipFrames;
            continue;
        }
        frames.push_back(ManagedStackFrame{frame->m_Method, frame->m_Name, frame->m_File, frame->m_Line});
    }
    return frames;
}

ManagedLocation::ManagedLocation(const Method* method, const char* file, int32_t line) noexcept
{
    if (method == nullptr)
        return;
    ManagedFrame* top = t_TopManagedFrame;
    if (top != nullptr && top->m_Method == method)
    {
        m_Marked = top;
        m_PreviousFile = top->m_File;
        m_PreviousLine = top->m_Line;
        top->m_File = file;
        top->m_Line = line;
        return;
    }
    m_Own.emplace(*method, file, line);
}

ManagedLocation::~ManagedLocation()
{
    // An own frame needs no work here: m_Own is destroyed after this body and its destructor pops
    // the frame.
    if (m_Marked == nullptr)
        return;
    m_Marked->m_File = m_PreviousFile;
    m_Marked->m_Line = m_PreviousLine;
}

System::Threading::Thread* AttachCurrentThread(Domain&)
{
    // Two attaches bring the count to 2, so the first detach leaves 1 and the object stays.
    if (t_AttachCount++ == 0)
    {
        Ref<System::Threading::Thread> thread = New<System::Threading::Thread>();
        thread->m_ManagedThreadId = s_NextThreadId.fetch_add(1);
        t_Thread = new Ref<System::Threading::Thread>(thread);
    }
    return t_Thread->Get();
}

void DetachCurrentThread()
{
    // A surplus detach is ignored, which keeps the count from going below zero.
    if (t_AttachCount == 0)
        return;
    if (--t_AttachCount == 0)
    {
        delete t_Thread;
        t_Thread = nullptr;
    }
}

System::Threading::Thread* GetCurrentManagedThread()
{
    return t_Thread != nullptr ? t_Thread->Get() : nullptr;
}

bool IsCurrentThreadAttached()
{
    return t_AttachCount > 0;
}
}
