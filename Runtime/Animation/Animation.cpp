/*
 * Plays legacy animation clips on a game object: clip references become animation states on first
 * use, and these are then started, faded, queued and advanced with time. Play, CrossFade and Blend
 * only set up enabling, weights and fades; UpdateAnimation later moves the states, starts queued
 * clones when their turn comes and samples the result. m_States owns the states and m_Queue merely
 * points at some of them, so deleting a state has to clear both. Changes gather as bits in
 * m_Dirty. AddToManager decides afresh whether and where the component is listed for updates.
 */
#include "Runtime/Animation/Animation.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Core/EventManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
Animation::RendererVisibilityQuery s_AnimationRendererVisibilityQuery = nullptr;

IMPLEMENT_OBJECT_SERIALIZE(Animation, s_AnimationTransfer);

// The list is a ring whose head is a bare element without a state, so the walk ends on meeting the
// head again. The next node is read after ClipChanged returns, so ClipChanged must not unlink its
// own state.
void AnimationOnClipChanged(AnimationClip* clip, ListElement& legacyStates)
{
    for (ListElement* node = legacyStates.next; node != &legacyStates; node = node->next)
        static_cast<ListNode<AnimationState>*>(node)->owner->ClipChanged(clip);
}

void InitializeAnimationClass()
{
    RegisterObjectTransferFunctions(Animation::kClassID, &s_AnimationTransfer);
    AnimationClip::SetClipChangedHook(&AnimationOnClipChanged);
    AnimationManager::Create();
}

// Undoes InitializeAnimationClass in reverse order.
void CleanupAnimationClass()
{
    AnimationManager::Destroy();
    AnimationClip::SetClipChangedHook(nullptr);
    RegisterObjectTransferFunctions(Animation::kClassID, nullptr);
}

AnimationState* NewAnimationState()
{
    return VORNA_NEW(AnimationState, kMemAnimation)();
}

void DeleteAnimationState(AnimationState* state)
{
    VORNA_DELETE(state, kMemAnimation);
}

// Loaded from a file (0x1), created by code (0x4) or activated (0x8); the scene loader wakes
// what it loaded with the default mode, which counts as loaded.
constexpr AwakeFromLoadMode kAnimationAutoplayAwakeModes = 0x1 | kAwakeFromLoadCreatedByCode | kAwakeFromLoadActivation;

bool AnimationAwakeModePlays(AwakeFromLoadMode mode)
{
    return mode == kAwakeFromLoadDefault || (mode & kAnimationAutoplayAwakeModes) != 0;
}
}

IMPLEMENT_OBJECT_CLASS(Animation, &InitializeAnimationClass, nullptr, &CleanupAnimationClass)

template<class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", kClipReferenceMetaFlag);
    transfer.Transfer(m_Animations, "m_Animations", kClipReferenceMetaFlag);
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        // Version 2 kept a visibility toggle where the culling type is now.
        if (transfer.IsOldVersion(2))
        {
            // Runs ahead of the m_CullingType transfer below, so the converted value lasts only
            // because version 2 data has no field of that name.
            bool onlyIfVisible = false;
            transfer.Transfer(onlyIfVisible, "m_AnimateOnlyIfVisible");
            m_CullingType = onlyIfVisible ? kCullBasedOnRenderers : kCullAlwaysAnimate;
        }
    }
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kClipReferenceMetaFlag);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    // The renderer-based culling kinds are one now.
    if (transfer.IsReading() && (m_CullingType == 2 || m_CullingType == 3))
        m_CullingType = kCullBasedOnRenderers;
}

// Starts without states, since BuildStatesIfNeeded makes them on the first request. m_Visible
// starts false, so under renderer culling a playing component stays unlisted until a renderer is
// found visible.
Animation::Animation(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_WrapMode(0), m_PlayAutomatically(true), m_AnimatePhysics(false), m_Visible(false), m_CullingType(kCullAlwaysAnimate),
      m_CullingRenderers(kMemAnimation), m_States(kMemAnimation), m_BoundCurves(kMemAnimation), m_BoundTargets(kMemAnimation), m_TargetsAliveAt(kTargetsUnchecked), m_AffectedTransforms(kMemAnimation), m_AffectedMask(0), m_Sampling(false), m_ActiveStates{}, m_ActiveStateCount(0), m_Dirty(0), m_ManagerNode(this),
      m_Animations(kMemAnimation), m_Queue(kMemAnimation)
{
}

Animation::~Animation()
{
    // The renderer events carry this component as their user data, so they must be gone before it
    // is.
    ReleaseCullingRenderers();
    ClearBindings();
    DeleteAllStates();
    m_ManagerNode.RemoveFromList();
}

void Animation::SetRendererVisibilityQuery(RendererVisibilityQuery query)
{
    s_AnimationRendererVisibilityQuery = query;
}

void Animation::CleanupBeforeDestroy()
{
    DeleteAllStates();
    m_ManagerNode.RemoveFromList();
    Super::CleanupBeforeDestroy();
}

// Leaves every AnimationState pointer handed out earlier dangling. The clip references stay, so
// the next BuildStatesIfNeeded makes new states from them.
void Animation::DeleteAllStates()
{
    for (AnimationState* state : m_States)
        DeleteAnimationState(state);
    m_States.clear();
    m_Queue.clear();
    // The active entries may point at states just freed, so none may count any longer.
    m_ActiveStateCount = 0;
}

// Queue entries for the state go first, then its place in m_States, then the state itself. Later
// states move down by one, so a loop that calls this must not advance its index afterwards.
void Animation::DeleteStateAt(size_t index)
{
    AnimationState* state = m_States[index];
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(), [state](const QueuedAnimation& entry) { return entry.state == state; }),
                  m_Queue.end());
    m_States.erase(m_States.begin() + index);
    DeleteAnimationState(state);
    m_Dirty |= AnimationState::kDirtySort;
    m_ActiveStateCount = 0;
}

void Animation::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    ReleaseCullingRenderers();
    // Without states there is nothing to cull yet; BuildStatesIfNeeded collects the renderers when
    // it makes them.
    if (m_CullingType == kCullBasedOnRenderers && !m_States.empty())
        CollectCullingRenderers();
    if (AnimationAwakeModePlays(mode) && m_PlayAutomatically && IsActive() && IsWorldPlaying())
        PlayDefaultAnimation(kStopAll);
}

// The states themselves survive, stopped, so a later activation need not build them again; only
// the queue and the bindings are dropped.
void Animation::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    Stop();
    ClearBindings();
}

// The node leaves its list first, so a call that then fails a condition works as a removal. A
// playing world asks for an enabled component with at least one state that is visible or always
// animates. Outside play being active is enough, and the frame list is used whatever
// m_AnimatePhysics says.
void Animation::AddToManager()
{
    m_ManagerNode.RemoveFromList();
    AnimationManager* manager = AnimationManager::Get();
    if (manager == nullptr || !IsActive())
        return;
    if (IsWorldPlaying())
    {
        if (!GetEnabled() || !(m_Visible || m_CullingType == kCullAlwaysAnimate) || m_States.empty())
            return;
        if (m_AnimatePhysics)
            manager->AddToFixedList(*this);
        else
            manager->AddToFrameList(*this);
        return;
    }
    manager->AddToFrameList(*this);
}

void Animation::RemoveFromManager()
{
    m_ManagerNode.RemoveFromList();
}

void Animation::SetAnimatePhysics(bool on)
{
    m_AnimatePhysics = on;
    // An unlisted component needs nothing here, because AddToManager reads the flag when it lists
    // it.
    if (m_ManagerNode.IsInList())
        AddToManager();
}

void Animation::SetCullingType(int32_t type)
{
    // Any type but kCullAlwaysAnimate becomes the renderer-based one, in line with how Transfer
    // folds 2 and 3.
    m_CullingType = type == kCullAlwaysAnimate ? kCullAlwaysAnimate : kCullBasedOnRenderers;
    if (m_CullingType == kCullBasedOnRenderers)
        CollectCullingRenderers();
    else
        ReleaseCullingRenderers();
    // Switching culling off must list a component that was unlisted for being invisible. The
    // question is therefore whether the behaviour is added, not whether its node is in a list.
    if (IsAddedToManager())
        AddToManager();
}

// Whatever was playing ends here, because the states are deleted and not matched against the new
// clips.
void Animation::SetClips(const dynamic_array<PPtr<AnimationClip>>& clips)
{
    DeleteAllStates();
    m_Animations = clips;
}

// Adding even one clip deletes all states, so playback ends and earlier state pointers become
// invalid. The clip is appended without a check for null or duplicates; a null one is passed over
// when states are built.
void Animation::AddClip(AnimationClip* clip)
{
    DeleteAllStates();
    m_Animations.push_back(PPtr<AnimationClip>(clip));
}

// Culling.

void Animation::ReleaseCullingRenderers()
{
    for (const PPtr<Object>& renderer : m_CullingRenderers)
        if (Object* object = renderer.Get())
            GetEventManager().RemoveEvent(*object, &Animation::OnRendererEvent, this);
    m_CullingRenderers.clear();
}

// Walks the whole hierarchy below the game object, itself included, and takes the one renderer the
// query returns for each object. Without a transform the list stays empty, and the component then
// counts as invisible.
void Animation::CollectCullingRenderers()
{
    ReleaseCullingRenderers();
    GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (root != nullptr)
    {
        // An explicit stack replaces recursion, so a deep hierarchy does not use up the call
        // stack.
        dynamic_array<Transform*> pending(kMemTempAlloc);
        pending.push_back(root);
        while (!pending.empty())
        {
            Transform* transform = pending.back();
            pending.pop_back();
            if (Vorna::Component* renderer = transform->GetGameObject().QueryComponentDerivedFrom(kRendererClassID))
            {
                m_CullingRenderers.push_back(PPtr<Object>(renderer));
                GetEventManager().AddEvent(*renderer, &Animation::OnRendererEvent, this);
            }
            // Children pushed last to first keep the walk in hierarchy order.
            for (size_t i = transform->GetChildrenCount(); i-- > 0;)
                pending.push_back(&transform->GetChild(i));
        }
    }
    RecomputeVisibility();
}

// One visible renderer is enough. With no query installed, or no renderer that still exists, the
// answer is invisible.
void Animation::RecomputeVisibility()
{
    bool visible = false;
    if (s_AnimationRendererVisibilityQuery != nullptr)
        for (const PPtr<Object>& renderer : m_CullingRenderers)
            if (Object* object = renderer.Get(); object != nullptr && s_AnimationRendererVisibilityQuery(*object))
                visible = true;
    SetVisible(visible);
}

void Animation::OnRendererEvent(void* userData, Object* sender, ObjectEventKind kind)
{
    Animation& animation = *static_cast<Animation*>(userData);
    switch (kind)
    {
    // One renderer coming into view settles the matter, but one leaving does not, since others may
    // still be seen; that case asks them all again.
    case kObjectEventBecameVisible:
        animation.SetVisible(true);
        break;
    case kObjectEventBecameInvisible:
        animation.RecomputeVisibility();
        break;
    case kObjectEventWillDestroy:
    {
        // The dying renderer is taken out before visibility is recomputed, so it is not asked. The
        // last entry fills its place, as the order of this list does not matter.
        dynamic_array<PPtr<Object>>& renderers = animation.m_CullingRenderers;
        const int32_t id = sender != nullptr ? sender->GetInstanceID() : 0;
        for (size_t i = 0; i < renderers.size(); ++i)
            if (renderers[i].GetInstanceID() == id)
            {
                renderers[i] = renderers.back();
                renderers.pop_back();
                break;
            }
        animation.RecomputeVisibility();
        break;
    }
    default:
        break;
    }
}

// Outside play only the flag is kept, because listing does not depend on visibility there.
void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    if (!IsWorldPlaying())
        return;
    // Read before AddToManager, which takes the node out and may put it back, so that only a
    // component newly listed gets the extra update.
    const bool wasListed = m_ManagerNode.IsInList();
    if (IsAddedToManager())
        AddToManager();
    // A component that just became visible catches up in this frame.
    if (!wasListed && m_ManagerNode.IsInList())
        UpdateAnimation(GetTimeManager().GetCurTime());
}

// States.

void Animation::BuildStatesIfNeeded()
{
    // Existing states are kept as they are. If every clip turns out null or not legacy, m_States
    // stays empty and the next call goes through the clips again.
    if (!m_States.empty() || m_Animations.empty())
        return;
    DeleteAllStates();
    m_States.reserve(m_Animations.size());
    const double now = GetTimeManager().GetCurTime();
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = reference.Get();
        if (clip == nullptr)
            continue;
        if (!clip->IsLegacy())
        {
            const core::string message = FormatString("The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.",
                                                      clip->GetName(), GetName());
            LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeWarning, clip->GetInstanceID());
            continue;
        }
        AnimationState* state = NewAnimationState();
        // The clip's own wrap mode wins; 0 means it has none, and the component's is used.
        state->Init(clip->GetName(), clip, clip->m_WrapMode != 0 ? clip->m_WrapMode : m_WrapMode, false, now);
        m_States.push_back(state);
    }
    if (m_CullingType == kCullBasedOnRenderers)
        CollectCullingRenderers();
    m_Dirty |= AnimationState::kDirtyBindings;
    // A playing component without states is not listed, so the first states may be what puts it on
    // a list.
    if (IsAddedToManager())
        AddToManager();
}

// A null name is looked up as an empty one, and the first match in the current order is returned.
AnimationState* Animation::GetState(const char* name)
{
    BuildStatesIfNeeded();
    const char* text = name != nullptr ? name : "";
    for (AnimationState* state : m_States)
        if (state->GetName() == text)
            return state;
    return nullptr;
}

// The index follows the current order of m_States, which SortStates rearranges and queued clones
// extend, so it should not be kept across updates.
AnimationState* Animation::GetStateAtIndex(int32_t index)
{
    BuildStatesIfNeeded();
    if (index < 0 || index >= static_cast<int32_t>(m_States.size()))
        return nullptr;
    return m_States[index];
}

int32_t Animation::GetStateCount()
{
    BuildStatesIfNeeded();
    return static_cast<int32_t>(m_States.size());
}

bool Animation::IsPlaying(const char* name)
{
    if (AnimationState* state = GetState(name); state != nullptr && state->IsEnabled())
        return true;
    // Clones have names of their own, so they are matched by parent: while "walk - Queued Clone"
    // is enabled, "walk" counts as playing.
    const char* text = name != nullptr ? name : "";
    for (const AnimationState* state : m_States)
        if (state->IsClone() && state->IsEnabled() && state->GetParentName() == text)
            return true;
    return false;
}

bool Animation::IsPlaying() const
{
    for (const AnimationState* state : m_States)
        if (state->IsEnabled())
            return true;
    return false;
}

bool Animation::HasState(const AnimationState& state) const
{
    return std::find(m_States.begin(), m_States.end(), &state) != m_States.end();
}

void Animation::LogNotFound(const char* name) const
{
    const char* text = name != nullptr ? name : "";
    const core::string message = FormatString("The animation state %s could not be played because it couldn't be found!\n"
                                              "Please attach an animation clip with the name '%s' or call this function only for existing animations.",
                                              text, text);
    ErrorStringObject(message.c_str(), GetInstanceID());
}

void Animation::LogNotAttached(const AnimationState& state) const
{
    const core::string message = FormatString("The animation state %s could not be played because it is not attached to the animation component!\n"
                                              "You have to provide an animation state that is attached to the same animation component.",
                                              state.GetName().c_str());
    ErrorStringObject(message.c_str(), GetInstanceID());
}

// Brings the target to weight 1 and the other states to 0, on the target's layer or, with
// kStopAll, on every layer. A fade of 0.3 does this gradually, while one of 0.001 or less sets the
// weights and stops the others at once. The target must belong to this component.
void Animation::CrossFade(AnimationState& target, float fadeLength, int32_t playMode, bool clearQueue)
{
    const bool allLayers = (playMode & kStopAll) != 0;
    bool found = false;
    for (AnimationState* state : m_States)
    {
        if (!allLayers && state->GetLayer() != target.GetLayer())
            continue;
        if (state == &target)
        {
            state->SetEnabled(true);
            if (fadeLength > 0.001f)
                state->SetupFade(false, 1.0f, fadeLength);
            else
                state->SetWeightImmediate(false, 1.0f);
            state->SetFadeOutLength(fadeLength);
            found = true;
        }
        else if (fadeLength > 0.001f)
        {
            state->SetupFade(true, 0.0f, fadeLength);
        }
        else
        {
            state->Stop();
            state->SetWeight(0.0f);
        }
    }
    // ProcessQueue passes false, because it is walking the queue itself and the entries behind the
    // one it starts must stay.
    if (clearQueue)
    {
        for (size_t i = 0; i < m_Queue.size();)
        {
            AnimationState* clone = m_Queue[i].state;
            if (allLayers || clone->GetLayer() == target.GetLayer())
            {
                clone->Stop();
                // The clone is only marked here and still belongs to m_States; UpdateAnimation
                // frees it on its next pass.
                clone->SetFlags(AnimationState::kMarkedForDeletion | AnimationState::kAutoCleanup);
                m_Queue.erase(m_Queue.begin() + i);
            }
            else
            {
                ++i;
            }
        }
    }
    if (!found)
        LogNotAttached(target);
}

// Touches this one state alone, so unlike CrossFade it leaves the weights of the others as they
// are and several states can mix.
void Animation::Blend(AnimationState& state, float targetWeight, float fadeLength)
{
    if (!HasState(state))
    {
        LogNotAttached(state);
        return;
    }
    state.SetEnabled(true);
    state.SetupFade(false, targetWeight, fadeLength);
    state.SetFadeOutLength(fadeLength);
}

// Makes a second state for the same clip, layer and curves, so an animation can be queued behind
// itself. m_States owns the clone. Null means the given state is not attached here.
AnimationState* Animation::CloneState(AnimationState& state)
{
    BuildStatesIfNeeded();
    if (!HasState(state))
        return nullptr;
    AnimationState* clone = NewAnimationState();
    const core::string name = state.GetName() + " - Queued Clone";
    clone->Init(name.c_str(), state.GetClip(), state.GetWrapMode(), true, GetTimeManager().GetCurTime());
    clone->SetParentName(state.GetName());
    clone->SetLayer(state.GetLayer());
    clone->SetCurves(state.GetCurves(), false);
    // Drops any bits the setup above left on the clone, so that adding it asks only for a new
    // sort.
    clone->ClearDirtyMask();
    m_States.push_back(clone);
    m_Dirty |= AnimationState::kDirtySort;
    return clone;
}

AnimationState* Animation::QueueCrossFade(AnimationState& state, int32_t queueMode, int32_t playMode, float fadeLength)
{
    AnimationState* clone = CloneState(state);
    if (clone == nullptr)
    {
        LogNotAttached(state);
        return nullptr;
    }
    clone->SetFlags(AnimationState::kAutoCleanup);
    // Queue mode 0 waits for ProcessQueue; any other starts the clone now and clears the waiting
    // entries on the layers it takes over.
    if (queueMode == 0)
        m_Queue.push_back(QueuedAnimation{playMode, fadeLength, clone});
    else
        CrossFade(*clone, fadeLength, playMode, true);
    return clone;
}

void Animation::CrossFade(const char* name, float fadeLength, int32_t playMode)
{
    if (AnimationState* state = GetState(name))
        CrossFade(*state, fadeLength, playMode, true);
    else
        LogNotFound(name);
}

void Animation::Blend(const char* name, float targetWeight, float fadeLength)
{
    if (AnimationState* state = GetState(name))
        Blend(*state, targetWeight, fadeLength);
    else
        LogNotFound(name);
}

AnimationState* Animation::CrossFadeQueued(const char* name, float fadeLength, int32_t queueMode, int32_t playMode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        LogNotFound(name);
        return nullptr;
    }
    return QueueCrossFade(*state, queueMode, playMode, fadeLength);
}

// kPlayQueued is handled first and passes a fade and a play mode of 0, so the clone waits for its
// own layer alone to run out and then starts without a fade.
bool Animation::Play(const char* name, int32_t playMode)
{
    // False when nothing was played (the errors are logged by the operations).
    if (playMode == kPlayQueued)
        return CrossFadeQueued(name, 0.0f, 0, 0) != nullptr;
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        LogNotFound(name);
        return false;
    }
    CrossFade(*state, 0.0f, playMode, true);
    return true;
}

bool Animation::PlayState(AnimationState& state, int32_t playMode)
{
    if (playMode == kPlayQueued)
        return QueueCrossFade(state, 0, 0, 0.0f) != nullptr;
    CrossFade(state, 0.0f, playMode, true);
    return true;
}

// Looks for the default clip by its pointer, not by name. Having no default clip is a silent
// false, while one missing from the clip list is logged.
bool Animation::PlayDefaultAnimation(int32_t playMode)
{
    AnimationClip* clip = m_Animation.Get();
    if (clip == nullptr)
        return false;
    BuildStatesIfNeeded();
    for (AnimationState* state : m_States)
        if (state->GetClip() == clip)
            return PlayState(*state, playMode);
    LogMessage("Default clip could not be found in attached animations list.", 0, __FILE__, __LINE__, kLogModeLog, GetInstanceID());
    return false;
}

// Waiting clones lose their queue entries but remain in m_States, which still owns them.
void Animation::Stop()
{
    for (AnimationState* state : m_States)
        state->Stop();
    m_Queue.clear();
}

// Applies the states at their present times without advancing them. Dirty bits are collected even
// when nothing is sampled, so a later sample still learns of the changes.
void Animation::Sample()
{
    bool needsSample = false;
    for (AnimationState* state : m_States)
    {
        m_Dirty |= state->TakeDirtyMask();
        if (state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > 0.0001f)
            needsSample = true;
    }
    if (needsSample)
        SampleInternal();
}

// The longest time left among the enabled states of the layer, or of all layers when it is
// negative: 0.5 and 2 seconds left give 2. Looping and higher wrap modes count as endless, so what
// is queued behind them keeps waiting. With nothing enabled the result is 0, and a queued entry
// can start at once.
float Animation::RemainingTime(int32_t layer) const
{
    float remaining = 0.0f;
    for (const AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || (layer >= 0 && state->GetLayer() != layer))
            continue;
        const float left = state->GetWrapMode() >= AnimationState::kWrapLoop ? kInfinity
                                                                              : static_cast<float>(state->GetRangeStop() - state->GetTime());
        remaining = std::max(remaining, left);
    }
    return remaining;
}

// Starts each queued entry once the time left is no longer than its fade, so the two overlap: a
// fade of 0.3 waits at 0.5 seconds left and starts at 0.2. Negative values mark times not worked
// out yet, which spares a scan of the states for every entry.
void Animation::ProcessQueue(bool& needsSample)
{
    float allLayers = -1.0f;
    float sameLayer = -1.0f;
    int32_t lastLayer = -1;
    for (size_t i = 0; i < m_Queue.size();)
    {
        // A copy, because the entry is erased before its values are used.
        const QueuedAnimation entry = m_Queue[i];
        const int32_t layer = entry.state->GetLayer();
        float remaining;
        if ((entry.playMode & kStopAll) != 0)
        {
            if (allLayers < 0.0f)
                allLayers = RemainingTime(-1);
            remaining = allLayers;
        }
        else
        {
            if (sameLayer < 0.0f || layer != lastLayer)
            {
                sameLayer = RemainingTime(layer);
                lastLayer = layer;
            }
            remaining = sameLayer;
        }
        if (entry.fadeLength < remaining)
        {
            ++i;
            continue;
        }
        m_Queue.erase(m_Queue.begin() + i);
        CrossFade(*entry.state, entry.fadeLength, entry.playMode, false);
        needsSample = true;
        // The clone just started has changed the time left, so both values are worked out again
        // and the entries behind it wait for it in turn.
        allLayers = sameLayer = -1.0f;
    }
}

// Moves the enabled states to globalTime, frees the marked ones, starts queued clones that are due
// and then samples at most once. A state whose update reports that it stopped is set aside for one
// last sample.
void Animation::UpdateAnimation(double globalTime)
{
    bool needsSample = false;
    AnimationState* justStopped[kMaxActiveStates];
    dynamic_array<AnimationState*> moreStopped(kMemTempAlloc);
    int32_t stoppedCount = 0;
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        // States marked for deletion are kept out of the stopped lists, because DeleteStateAt
        // below frees them and the lists would then point at freed memory.
        if (state->IsEnabled() && state->UpdateAnimationState(globalTime, *this) && !state->IsMarkedForDeletion())
        {
            // The fixed array avoids an allocation in the usual case, and the overflow list makes
            // sure no stopped state misses its last sample.
            if (stoppedCount < kMaxActiveStates)
                justStopped[stoppedCount++] = state;
            else
                moreStopped.push_back(state);
        }
        if (state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > 0.0001f)
            needsSample = true;
        // Taken before a possible deletion, or the state's last changes would be lost with it.
        m_Dirty |= state->TakeDirtyMask();
        if (state->IsMarkedForDeletion())
        {
            DeleteStateAt(i);
            continue;
        }
        ++i;
    }
    // Comes after the states have moved, so the times left are current, and before sampling, so a
    // clone started now shows in this frame.
    ProcessQueue(needsSample);
    // Enough to test alone, since moreStopped is filled only after the array is full.
    if (stoppedCount == 0)
    {
        if (needsSample)
            SampleInternal();
        return;
    }
    // Stopped states take one last sample at their stop time.
    for (int32_t i = 0; i < stoppedCount; ++i)
        justStopped[i]->BeginFinalSample();
    for (AnimationState* state : moreStopped)
        state->BeginFinalSample();
    // Sampled whatever needsSample says, since the stopped states may be the only ones with
    // something to show.
    SampleInternal();
    for (int32_t i = 0; i < stoppedCount; ++i)
        justStopped[i]->EndFinalSample();
    for (AnimationState* state : moreStopped)
        state->EndFinalSample();
}

// Higher layers come first, and within a layer names run backwards, so "walk" stands before "run".
// Equal names on one layer have no fixed order, as std::sort is not stable.
void Animation::SortStates()
{
    std::sort(m_States.begin(), m_States.end(), [](const AnimationState* a, const AnimationState* b) {
        if (a->GetLayer() != b->GetLayer())
            return a->GetLayer() > b->GetLayer();
        return a->GetName() > b->GetName();
    });
}

// During a sample the bound arrays are in use, so only the dirty bit is set and the arrays are
// left in place; the bit still asks for new bindings later.
void Animation::ClearBindings()
{
    m_Dirty |= AnimationState::kDirtyBindings;
    if (m_Sampling)
        return;
    m_BoundCurves.clear();
    m_BoundTargets.clear();
    m_TargetsAliveAt = kTargetsUnchecked;
    m_AffectedTransforms.clear();
    m_AffectedMask = 0;
}
