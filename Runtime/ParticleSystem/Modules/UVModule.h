// Texture-sheet animation: which tile of a tilesX × tilesY sheet each particle shows over its
// life (render time only).
#pragma once

#include <cstdint>

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleArrays;

enum UVAnimationType : int32_t
{
    kUVAnimationWholeSheet = 0,
    kUVAnimationSingleRow = 1,
};

class UVModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "UVModule"; }
    // Each random choice has its own salt, so one particle seed gives separate values for start
    // frame, curve blend and row. Changing a salt changes the look of existing effects.
    static constexpr uint32_t kStartFrameSalt = 1454627760u;
    static constexpr uint32_t kFrameOverTimeSalt = 326370691u;
    static constexpr uint32_t kRandomRowSalt = static_cast<uint32_t>(-1353703356);

    UVModule();

    // Brings the tile counts to at least 1 and the row into the sheet; Update relies on both.
    void CheckConsistency();
    // Each particle's position in the whole sheet, in [0, 1), into out.
    void Update(const ParticleArrays& particles, float* out) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_FrameOverTime, "frameOverTime");
        transfer.Transfer(m_StartFrame, "startFrame");
        transfer.Transfer(m_TilesX, "tilesX");
        transfer.Transfer(m_TilesY, "tilesY");
        transfer.Transfer(m_AnimationType, "animationType");
        transfer.Transfer(m_RowIndex, "rowIndex");
        transfer.Transfer(m_Cycles, "cycles");
        transfer.Transfer(m_UVChannelMask, "uvChannelMask");
        transfer.Transfer(m_RandomRow, "randomRow");
        // The bool goes last, so a single alignment after it is enough.
        transfer.Align();
    }

    MinMaxCurve m_FrameOverTime;
    // Evaluated at time 0 whatever the age, so it is a fixed offset for the particle's life.
    MinMaxCurve m_StartFrame;
    int32_t m_TilesX;
    int32_t m_TilesY;
    int32_t m_AnimationType;
    // Read only for the single-row type with m_RandomRow off; counted from 0 to m_TilesY - 1.
    int32_t m_RowIndex;
    // How often the frame curve's range is run through; a float, but truncated to a whole number
    // by CheckConsistency.
    float m_Cycles;
    bool m_RandomRow;
    int32_t m_UVChannelMask;
};
