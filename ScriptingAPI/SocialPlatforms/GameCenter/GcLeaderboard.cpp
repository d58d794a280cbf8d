/*
 * Feeds the results of one score load into a social leaderboard and forwards control of that load
 * to the engine. The setters turn incoming records into social objects before storing them, while
 * starting, polling and disposing go through internal calls bound by their full managed name, with
 * this object as the first argument. Nothing here waits for a load to finish; Loading just asks
 * the engine.
 */
#include "ScriptingAPI/SocialPlatforms/GameCenter/GcLeaderboard.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterTexts.h"

namespace VornaEngine::SocialPlatforms::GameCenter
{
void GcLeaderboard::SetScores(System::Array* records)
{
    // The guard comes before the conversion, so without a board the records are not even read.
    if (m_GenericLeaderboard)
        m_GenericLeaderboard->SetScores(ScoresFromRecords(records).Get());
}

void GcLeaderboard::SetLocalScore(GcScoreData record)
{
    if (m_GenericLeaderboard)
        m_GenericLeaderboard->SetLocalUserScore(record.ToScore().Get());
}

void GcLeaderboard::SetMaxRange(uint32_t maxRange)
{
    if (m_GenericLeaderboard)
        m_GenericLeaderboard->SetMaxRange(maxRange);
}

void GcLeaderboard::SetTitle(System::String* title)
{
    if (m_GenericLeaderboard)
        m_GenericLeaderboard->SetTitle(title);
}

void GcLeaderboard::Internal_LoadScores(System::String* id, int32_t from, int32_t count, System::Array* userIDs, int32_t userScope,
                                        int32_t timeScope)
{
    // The static binding is set up on the first call and reused afterwards. Its text spells the
    // managed signature, with userIDs as System.String[] and both scopes as System.Int32, so a
    // changed parameter must be changed in both places.
    static Managed::InternalCall<void(GcLeaderboard*, System::String*, int32_t, int32_t, System::Array*, int32_t, int32_t)> s_Call(
        "VornaEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores(System.String,System.Int32,System.Int32,System.String[],"
        "System.Int32,System.Int32)");
    s_Call(this, id, from, count, userIDs, userScope, timeScope);
}

bool GcLeaderboard::Loading()
{
    static Managed::InternalCall<bool(GcLeaderboard*)> s_Call("VornaEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading()");
    return s_Call(this);
}

void GcLeaderboard::Dispose()
{
    static Managed::InternalCall<void(GcLeaderboard*)> s_Call("VornaEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose()");
    s_Call(this);
}

void GcLeaderboard::Finalize()
{
    // Finalization reaches the same engine call as an explicit Dispose; this class keeps no
    // disposed flag of its own.
    Managed::FinalizeAfter(*this, [&] { Dispose(); });
}

void GcLeaderboard::MarshalToNative() const
{
    // Raised even when no board is held, because the refusal concerns the field's type and not its
    // value.
    Managed::Raise<System::Runtime::InteropServices::MarshalDirectiveException>(GameCenterTexts::kMarshalGenericLeaderboard);
}
}

using namespace VornaEngine::SocialPlatforms::GameCenter;

VORNA_CLASS_BEGIN(GcLeaderboard, "VornaEngine.SocialPlatforms.GameCenter", "GcLeaderboard", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_InternalLeaderboard);
    VORNA_FIELD(m_GenericLeaderboard);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(SetScores);
    VORNA_METHOD(SetLocalScore);
    VORNA_METHOD(SetMaxRange);
    VORNA_METHOD(SetTitle);
    VORNA_METHOD(Contains);
    VORNA_METHOD(Internal_LoadScores);
    VORNA_METHOD(Loading);
    VORNA_METHOD(Dispose);
    VORNA_FINALIZER();
VORNA_CLASS_END
