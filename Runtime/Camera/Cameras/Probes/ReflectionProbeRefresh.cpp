// Realtime probe refreshes: requests queued per probe, spread one per frame (time slicing) or run
// at once per reflection bounce, the capture textures kept in reusable pairs, and the finished
// capture copied into the probe's own texture.
#include "Runtime/Camera/Cameras/Probes/ReflectionProbes.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/SpookyHash.h"

namespace reflectionproberefresh
{
constexpr uint32_t kHideFlags = 61;
constexpr int32_t kColorFormatDefault = 7;
constexpr int32_t kColorFormatDefaultHDR = 9;
constexpr int32_t kFilterTrilinear = 2;

int32_t FrameCount()
{
    const TimeManager* time = static_cast<const TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
    return time != nullptr ? time->GetFrameCount() : 0;
}

int32_t ReflectionBounces()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetReflectionBounces() : 1;
}

// Missing quality settings count as realtime probes being off.
bool RealtimeProbesOn()
{
    const QualitySettings* quality = GetQualitySettingsUnchecked();
    return quality != nullptr && quality->GetCurrent().realtimeReflectionProbes;
}

int32_t ActiveColorSpace()
{
    return IsShaderColorSpaceLinear() ? 1 : 0;
}

// The two words of the key go in as seeds and come out as the new hash, so each call builds on the
// earlier ones. The same values chained in another order give another key.
template<typename T>
void ChainHash(Hash128& key, const T& value)
{
    SpookyHash::Hash128(&value, sizeof(value), &key.u64[0], &key.u64[1]);
}
} // namespace reflectionproberefresh

namespace reflectionproberefresh
{
void RenderToCubemap(Camera& camera, RenderTexture& cube, uint32_t faceMask)
{
    camera.RenderToCubemap(&cube, faceMask);
}

void BlendCubemaps(RenderTexture& first, RenderTexture& second, RenderTexture& target, float blend)
{
    ReflectionProbes::BlendCubemaps(first, second, target, blend);
}

// Gives ConvolveCubemap the signature the operations table expects; its return value is dropped.
void ConvolveCubemap(RenderTexture& source, RenderTexture& target, int32_t flags, uint32_t faceMask, int32_t firstMip, int32_t lastMip,
                     int32_t fullChain)
{
    ReflectionProbes::ConvolveCubemap(&source, &target, uint32_t(flags), faceMask, firstMip, lastMip, fullChain != 0);
}
} // namespace reflectionproberefresh

ReflectionProbeCubeOperations& GetReflectionProbeCubeOperations()
{
    using namespace reflectionproberefresh;
    // The table is built on first use and handed out by mutable reference, so entries can be
    // replaced or cleared. The callers here check an entry for null before calling it.
    static ReflectionProbeCubeOperations s_Operations{&RenderToCubemap, &BlendCubemaps, &ConvolveCubemap};
    return s_Operations;
}

// Decides whether probe textures get a mip chain at all. Without one ProbeTexturePair::Convolve
// returns early, and a finished capture is copied as level 0 alone, unblurred.
bool ProbeTexturesUseMips()
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    if (caps.renderer == GfxDeviceRenderer::OpenGLES20)
        return caps.hasShaderTextureLOD;
    return caps.shaderLevel > 20;
}

// Only queues work; the rendering happens when ProcessRefreshRequests reaches the requests. Early
// exits return the stored render ID and leave the state of a running refresh untouched.
int32_t ReflectionProbe::RenderProbe(int32_t timeSlicing, int32_t targetTextureID, bool force)
{
    using namespace reflectionproberefresh;
    ReflectionProbes* manager = GetReflectionProbes();
    if (manager == nullptr || !manager->IsEnabled(*this))
    {
        WarningStringObject("Attempting to update a disabled Reflection Probe. Action will be ignored.", GetInstanceID());
        return renderId;
    }
    // This keeps probes that refresh every frame from piling up requests while a sliced refresh is
    // still under way.
    if (refreshPending && !force)
        return renderId;
    if (manager->RefusesRefresh(*this))
        return renderId;
    refreshPending = false;
    // A forced restart gives the earlier refresh's pair back (dropped busy, it was never reused).
    if (pendingPair != nullptr)
        pendingPair->isFree = 1;
    pendingPair = nullptr;
    targetTexture = targetTextureID;
    isRendering = true;
    if (timeSlicing == kReflectionProbeSliceNone)
        manager->ScheduleRefresh(kProbeStageAll, *this, kProbeAllFaces);
    else
    {
        // With individual faces a refresh takes eight requests: six faces, the first mip and the
        // remaining mips. With all faces at once it takes three. One sliced request runs per pass,
        // for all probes together, so several waiting probes stretch each other's refresh.
        if (timeSlicing == kReflectionProbeSliceIndividualFaces)
            for (uint32_t face = 0; face < 6; ++face)
                manager->ScheduleRefresh(kProbeStageFaces, *this, 1u << face);
        else
            manager->ScheduleRefresh(kProbeStageFaces, *this, kProbeAllFaces);
        // The queue is first in, first out, so the blur stages must be added after the faces they
        // read, and the first mip before the rest.
        manager->ScheduleRefresh(kProbeStageFirstMip, *this, kProbeAllFaces);
        manager->ScheduleRefresh(kProbeStageRemainingMips, *this, kProbeAllFaces);
        // The immediate path sets this flag inside ScheduleRefresh instead.
        refreshPending = true;
    }
    renderId = FrameCount();
    return renderId;
}

RenderTexture* ReflectionProbe::CreateTexture(bool withMips) const
{
    using namespace reflectionproberefresh;
    int32_t size = m_Resolution;
    if (size < kReflectionProbeMinResolution)
    {
        WarningString(FormatString("The minimum cubemap resolution is %d. The reflection probe '%s' will use this resolution "
                                   "instead when baking the cubemap.",
                                   int32_t(kReflectionProbeMinResolution), GetName())
                          .c_str());
        size = kReflectionProbeMinResolution;
    }
    else if (size > kReflectionProbeMaxResolution)
    {
        WarningString(FormatString("The maximum cubemap resolution is %d. The reflection probe '%s' will use this resolution "
                                   "instead when baking the cubemap.",
                                   int32_t(kReflectionProbeMaxResolution), GetName())
                          .c_str());
        size = kReflectionProbeMaxResolution;
    }
    RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->SetHideFlags(kHideFlags);
    texture->SetName(GetName());
    texture->SetWidth(size);
    texture->SetHeight(size);
    texture->SetColorFormat(m_HDR ? kColorFormatDefaultHDR : kColorFormatDefault);
    texture->SetDepthFormat(0);
    texture->SetDimension(m_Type == kReflectionProbeCard ? kTexDim2D : kTexDimCUBE);
    // Only low-range textures in linear colour space are converted from sRGB when read.
    texture->SetSRGBReadWrite(!m_HDR && ActiveColorSpace() == 1);
    texture->SetMipMap(withMips);
    // The convolution writes the mip levels itself. This setting also makes BlendCubemaps copy
    // each level instead of level 0 alone.
    texture->SetGenerateMips(false);
    if (withMips)
        texture->SetFilterMode(kFilterTrilinear);
    texture->GetSettings().m_Aniso = 0;
    texture->Create();
    texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return texture;
}

// Copies the finished capture out of the pair, so the pair can go to another probe afterwards. The
// result goes to the texture the caller asked for, if it exists, otherwise to the probe's own.
// Blending the capture with itself makes a plain copy of it.
void ReflectionProbe::CopyToRealtimeTexture(ProbeTexturePair& pair)
{
    using namespace reflectionproberefresh;
    const ReflectionProbeCubeOperations& operations = GetReflectionProbeCubeOperations();
    RenderTexture* capture = pair.captureTexture.Get();
    if (RenderTexture* target = RenderTexture::FindByInstanceID(targetTexture))
    {
        if (operations.blendCubemaps != nullptr && capture != nullptr)
            operations.blendCubemaps(*capture, *capture, *target, 1.0f);
        if (RenderTexture* own = realtimeTexture.Get())
            DestroySingleObject(own);
        realtimeTexture = PPtr<RenderTexture>();
        return;
    }
    // The probe's texture is created when its first refresh finishes and drawn into again by later
    // ones, so its instance ID stays the same between refreshes.
    if (realtimeTexture.Get() == nullptr)
        realtimeTexture = PPtr<RenderTexture>(CreateTexture(ProbeTexturesUseMips()));
    if (operations.blendCubemaps != nullptr && capture != nullptr)
        operations.blendCubemaps(*capture, *capture, *realtimeTexture.Get(), 1.0f);
    hasRealtimeTexture = true;
    // From here on RenderProbe accepts an unforced request again.
    refreshPending = false;
    lastRefreshFrame = FrameCount();
}

// The order matters: requests are queued first, so they can run in the same frame, and the culling
// data is brought up to date before the captures render with it.
void ReflectionProbes::Update()
{
    ScheduleEveryFrameProbes();
    UpdateCullingData();
    ProcessRefreshRequests();
}

void ReflectionProbes::ScheduleEveryFrameProbes()
{
    for (size_t i = 0; i < m_EnabledProbes.size(); ++i)
    {
        ReflectionProbe& probe = *m_EnabledProbes[i];
        // The request is not forced, so a probe whose last refresh is still pending is left to
        // finish it.
        if (probe.m_RefreshMode == kReflectionProbeRefreshEveryFrame && probe.m_Mode == kReflectionProbeRealtime)
            probe.RenderProbe(probe.m_TimeSlicingMode, 0, false);
    }
}

// True while ProcessRefreshRequests is running: a capture renders a camera, and code reached from
// there may ask for another refresh.
bool ReflectionProbes::RefusesRefresh(const ReflectionProbe& probe) const
{
    if (m_CanSchedule)
        return false;
    WarningString(
        FormatString("Reflection Probe '%s' cannot schedule a refresh at this point. Recursive rendering has been detected.", probe.GetName())
            .c_str());
    return true;
}

void ReflectionProbes::ScheduleRefresh(uint32_t stage, ReflectionProbe& probe, uint32_t faceMask)
{
    if (!IsEnabled(probe))
        return;
    const ProbeRefreshRequest request{&probe, faceMask, stage};
    // Sliced requests are not checked for duplicates, since one refresh puts several for the same
    // probe into the queue.
    if (stage != kProbeStageAll)
    {
        m_TimeSlicedRequests.push_back(request);
        return;
    }
    // One full refresh per probe is enough, however often it was asked for before the queue is
    // run.
    for (const ProbeRefreshRequest& queued : m_ImmediateRequests)
        if (queued.probe == &probe && queued.stage == kProbeStageAll)
            return;
    probe.refreshPending = true;
    m_ImmediateRequests.push_back(request);
}

// Runs all immediate requests but at most one sliced request per call, which is what spreads a
// sliced refresh over several frames. While realtime probes are off, both queues keep their
// contents.
void ReflectionProbes::ProcessRefreshRequests()
{
    const bool realtime = reflectionproberefresh::RealtimeProbesOn();
    m_LastRealtimeSetting = realtime ? 1 : 0;
    if (!realtime)
        return;
    // Blocks RenderProbe while the queues are worked through, so a request made during a capture
    // cannot grow the array this loop walks.
    m_CanSchedule = false;
    for (size_t i = 0; i < m_ImmediateRequests.size(); ++i)
        ExecuteRefreshRequest(m_ImmediateRequests[i]);
    m_ImmediateRequests.clear();
    m_ImmediateRequests.shrink_to_fit();
    if (!m_TimeSlicedRequests.empty())
    {
        // The request is copied, because pop_front ends the life of the element it came from.
        const ProbeRefreshRequest request = m_TimeSlicedRequests.front();
        m_TimeSlicedRequests.pop_front();
        ExecuteRefreshRequest(request);
    }
    m_CanSchedule = true;
}

// The sliced stages each do one part of a refresh and rely on the probe's pending pair to carry
// the result to the next. The default case does the whole refresh at once.
void ReflectionProbes::ExecuteRefreshRequest(const ProbeRefreshRequest& request)
{
    ReflectionProbe& probe = *request.probe;
    switch (request.stage)
    {
        case kProbeStageFaces:
            RenderProbeFaces(probe, request.faceMask);
            break;
        case kProbeStageFirstMip:
            ConvolveFirstMip(probe, kProbeAllFaces);
            break;
        case kProbeStageRemainingMips:
            ConvolveRemainingMips(probe, 2);
            FinishProbeRefresh(probe);
            break;
        default:
            // Each bounce finishes completely before the next begins. FinishProbeRefresh puts the
            // new texture into the culling record, so with three bounces the second capture can
            // show the reflections of the first, and the third those of the second.
            for (int32_t bounce = reflectionproberefresh::ReflectionBounces(); bounce > 0; --bounce)
            {
                RenderProbeFaces(probe, kProbeAllFaces);
                ConvolveFirstMip(probe, kProbeAllFaces);
                ConvolveRemainingMips(probe, 2);
                FinishProbeRefresh(probe);
            }
            break;
    }
}

// The first stage of a refresh takes a pair and the later ones find the same one here, possibly
// frames later. FinishProbeRefresh lets it go.
ProbeTexturePair& ReflectionProbes::PendingPair(ReflectionProbe& probe)
{
    if (probe.pendingPair == nullptr)
        probe.pendingPair = &GetTexturePair(probe);
    return *probe.pendingPair;
}

void ReflectionProbes::RenderProbeFaces(ReflectionProbe& probe, uint32_t faceMask)
{
    ProbeTexturePair& pair = PendingPair(probe);
    if (reflectionproberefresh::ReflectionBounces() != 1)
    {
        pair.Capture(probe, faceMask, probe.m_UseOcclusionCulling);
        return;
    }
    // One bounce: the capture sees black where any probe would reflect.
    for (ReflectionProbe* other : m_EnabledProbes)
        SetProbeCullingTexture(*other, nullptr);
    pair.Capture(probe, faceMask, probe.m_UseOcclusionCulling);
    // Fills in the records again whose textures the loop above took away; without this, ordinary
    // draws would go on reflecting black.
    UpdateCullingData();
}

void ReflectionProbes::ConvolveFirstMip(ReflectionProbe& probe, uint32_t faceMask)
{
    // Blurs level 1 alone, without the spread step. The level is drawn into the convolution
    // texture and copied back to the capture, so afterwards both hold it.
    PendingPair(probe).Convolve(1, faceMask, 1, 1, 0);
}

void ReflectionProbes::ConvolveRemainingMips(ReflectionProbe& probe, int32_t firstMip)
{
    // Starting at level 2, the blur reads level 1 from the convolution texture, where
    // ConvolveFirstMip left it. The leading 1 is the flag that skips copying that level over
    // again. The -1 means down to the last level, and the final 1 asks for the spread step.
    PendingPair(probe).Convolve(1, kProbeAllFaces, firstMip, -1, 1);
}

// The copy comes before the record update, which then picks up the new texture, and the pair is
// freed only once its contents are copied. Clearing the pointer keeps a later RenderProbe from
// freeing a pair that by then may serve another probe.
void ReflectionProbes::FinishProbeRefresh(ReflectionProbe& probe)
{
    ProbeTexturePair& pair = PendingPair(probe);
    probe.CopyToRealtimeTexture(pair);
    UpdateProbeCullingRecord(probe, probe.cullingIndex);
    probe.isRendering = false;
    pair.isFree = 1;
    probe.pendingPair = nullptr;
}

// The value named mipCount is passed on as the last level, not as a count: 1 and 1 mean level 1
// only. Without a mip chain there is nothing to blur, and the capture stays as rendered.
void ProbeTexturePair::Convolve(int32_t a, uint32_t faceMask, int32_t firstMip, int32_t mipCount, int32_t e)
{
    RenderTexture* capture = captureTexture.Get();
    RenderTexture* convolution = convolutionTexture.Get();
    const ReflectionProbeCubeOperations& operations = GetReflectionProbeCubeOperations();
    if (capture == nullptr || convolution == nullptr || !capture->HasMipChain() || operations.convolveCubemap == nullptr)
        return;
    operations.convolveCubemap(*capture, *convolution, a, faceMask, firstMip, mipCount, e);
}

// Hands out a free pair whose key matches or creates one, busy either way. The presented frame
// count is part of the key, so a pair can be reused only while that count is what it was at its
// creation, for instance by a later bounce or by another probe of the same type, size and format.
ProbeTexturePair& ReflectionProbes::GetTexturePair(ReflectionProbe& probe)
{
    using namespace reflectionproberefresh;
    Hash128 key;
    const GfxDevice* device = CurrentGfxDevice();
    const int64_t presented = device != nullptr ? device->GetPresentedFrameCount() : 0;
    const int32_t colorSpace = ActiveColorSpace();
    // The same condition under which CreateTexture turns on sRGB reading.
    const bool linearLDR = colorSpace == 1 && !probe.m_HDR;
    ChainHash(key, presented);
    ChainHash(key, probe.m_Type);
    ChainHash(key, probe.m_Resolution);
    ChainHash(key, probe.m_HDR);
    ChainHash(key, colorSpace);
    ChainHash(key, linearLDR);
    for (ProbeTexturePair* pair : m_TexturePairs)
        if (pair->isFree != 0 && pair->key == key)
        {
            pair->isFree = 0;
            return *pair;
        }
    ProbeTexturePair* pair = VORNA_NEW(ProbeTexturePair, kMemRenderer)();
    pair->key = key;
    pair->isFree = 0;
    const bool mips = ProbeTexturesUseMips();
    pair->captureTexture = PPtr<RenderTexture>(probe.CreateTexture(mips));
    pair->convolutionTexture = PPtr<RenderTexture>(probe.CreateTexture(mips));
    // Marks the textures as the pair's own, which ReleaseFreeTexturePairs requires before it
    // destroys them.
    pair->ownsTextures = 1;
    m_TexturePairs.push_back(pair);
    return *pair;
}

// Deletes the free pairs and closes the gaps in place: busy, free, busy becomes two entries in the
// same order. Since kept never passes i, no unread entry is overwritten. Probes point to the pairs
// themselves, not to array slots, so moving the entries leaves their pendingPair valid. With
// destroyTextures false only the pair objects go.
void ReflectionProbes::ReleaseFreeTexturePairs(bool destroyTextures)
{
    size_t kept = 0;
    for (size_t i = 0; i < m_TexturePairs.size(); ++i)
    {
        ProbeTexturePair* pair = m_TexturePairs[i];
        if (pair->isFree == 0)
        {
            m_TexturePairs[kept++] = pair;
            continue;
        }
        if (destroyTextures && pair->ownsTextures != 0)
            for (PPtr<RenderTexture>* texture : {&pair->captureTexture, &pair->convolutionTexture})
                if (RenderTexture* resolved = texture->Get())
                    DestroySingleObject(resolved);
        VORNA_DELETE(pair, kMemRenderer);
    }
    m_TexturePairs.resize(kept);
}
