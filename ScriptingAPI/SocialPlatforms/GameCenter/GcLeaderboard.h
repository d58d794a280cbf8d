// VornaEngine.SocialPlatforms.GameCenter.GcLeaderboard: one load of a leaderboard's scores. It
// holds the engine's native leaderboard (zero until the load starts) and the social leaderboard it
// fills, which the engine completes by name when the load finishes. Not marshalled by value: the
// social leaderboard is a reference.
#pragma once

#include <cstdint>

#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterRecords.h"

namespace VornaEngine::SocialPlatforms::GameCenter
{
class GcLeaderboard : public System::Object
{
    VORNA_CLASS(GcLeaderboard, System::Object)
public:
    void Construct(SocialLeaderboard* board) { m_GenericLeaderboard = board; }
    // The four do nothing without a board.
    void SetScores(System::Array* records);
    void SetLocalScore(GcScoreData record);
    void SetMaxRange(uint32_t maxRange);
    void SetTitle(System::String* title);
    // Whether it serves this very board.
    bool Contains(SocialLeaderboard* board) const { return m_GenericLeaderboard.Get() == board; }

    void Internal_LoadScores(System::String* id, int32_t from, int32_t count, System::Array* userIDs, int32_t userScope, int32_t timeScope);
    bool Loading();
    void Dispose();
    void Finalize() override;
    // Raises MarshalDirectiveException.
    void MarshalToNative() const;

    void* m_InternalLeaderboard;
    Managed::Ref<SocialLeaderboard> m_GenericLeaderboard;
};
}
