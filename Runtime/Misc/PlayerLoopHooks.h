// Optional modules join the frame through this table: their initialisers fill the entries once,
// the player loop calls an entry only when it is set.
#pragma once

using PlayerLoopHook = void (*)();
using PlayerLoopDisplayHook = void (*)(int displayIndex);

struct PlayerLoopHooks
{
    PlayerLoopHook FrameStartB;
    PlayerLoopHook FrameStartA;
    PlayerLoopHook FrameStartC;
    PlayerLoopHook CloudServicesFrameStart;
    PlayerLoopHook FrameStartE;
    PlayerLoopHook WebRequestFrameStart;
    PlayerLoopHook CanvasEarlyUpdate;
    PlayerLoopHook PhysicsTimeScaleZero;
    PlayerLoopHook DirectorFrameBegin;
    PlayerLoopHook DirectorFixedStep;
    PlayerLoopHook PhysicsFirstFixedStep;
    PlayerLoopHook DirectorFixedStage0;
    PlayerLoopHook AnimationFixedUpdate;
    PlayerLoopHook FixedStepAfterAnimation;
    PlayerLoopHook PhysicsFixedUpdate;
    PlayerLoopHook Physics2DFixedUpdate;
    PlayerLoopHook DirectorFixedStage1;
    PlayerLoopHook PhysicsInterpolate;
    PlayerLoopHook Physics2DInterpolate;
    PlayerLoopHook IMGUIInput;
    PlayerLoopHook BeforeUpdate;
    PlayerLoopHook WindUpdate;
    PlayerLoopHook DirectorStage2;
    PlayerLoopHook AfterUpdateCalls;
    PlayerLoopHook DirectorStage3;
    PlayerLoopHook AnimationUpdate;
    PlayerLoopHook DirectorStage4;
    PlayerLoopHook AfterNetworkUpdate;
    PlayerLoopHook ParticlesBeginUpdate;
    PlayerLoopHook CanvasLateUpdate;
    PlayerLoopHook AfterInputUpdate;
    PlayerLoopHook DirectorStage5;
    PlayerLoopHook LegacyParticlesUpdate;
    PlayerLoopHook PhysicsRenderFrameUpdate;
    PlayerLoopHook ParticlesEndUpdate;
    // The procedural-texture system's update, when one is installed.
    PlayerLoopHook ProceduralTexturesUpdate;
    PlayerLoopHook RealtimeGIUpdate;
    PlayerLoopHook DirectorStage6;
    PlayerLoopHook BeforeJobKick;
    PlayerLoopHook CanvasCameraScales;
    PlayerLoopHook CanvasWillRenderAndBatch;
    PlayerLoopHook CanvasPrepareForCameras;
    PlayerLoopHook CanvasAddCameraCanvases;
    PlayerLoopDisplayHook CanvasRenderOverlays;
    PlayerLoopDisplayHook IMGUIRender;
    PlayerLoopHook AfterLateUpdate;
    PlayerLoopHook EndOfFrame;
    PlayerLoopHook FrameEnd;
    // Ages the temporary render-texture pool (before the text generators are collected).
    PlayerLoopHook TemporaryRenderTexturesUpdate;
    PlayerLoopHook TextGeneratorCleanup;
};

// The one process-wide table; all entries null until a module sets them.
PlayerLoopHooks& GetPlayerLoopHooks();

// The camera and renderer steps of the frame, filled by the camera module; a null entry is skipped.
struct PlayerLoopRenderSteps
{
    // Before the time update: keeps this frame's matrices as the previous ones when some camera
    // wants motion vectors.
    PlayerLoopHook StorePreviousMatrices;
    // Rendered frames, before the frame's resources are collected: the visibility roll-over.
    PlayerLoopHook UpdateVisibilityHistory;
    // After the particles' end of update: renderers brought in step for the cameras.
    PlayerLoopHook PrepareRenderersForFrame;
    // Rendered frames with a usable device, after the realtime GI update: every visible skinned
    // mesh skinned once for the whole frame.
    PlayerLoopHook UpdateSkinnedMeshes;
    // Rendered frames in batch mode, in place of drawing.
    PlayerLoopHook UpdateWithoutRendering;
    // Drawing: the render-texture cameras, then per display that display's cameras.
    PlayerLoopHook RenderOffScreenCameras;
    PlayerLoopDisplayHook RenderCameras;
    // After the frame was presented: the renderers' pending-node list is emptied.
    PlayerLoopHook ResetPendingNodes;
};
PlayerLoopRenderSteps& GetPlayerLoopRenderSteps();

// Consulted around every present: true just before, false just after.
using PresentCallback = void (*)(bool beforePresent);
void SetPresentCallback(PresentCallback callback);
PresentCallback GetPresentCallback();

void InvokeCanvasBatchingHooks();
void InvokeCanvasCameraHooks();
void InvokeCanvasOverlayHook(int displayIndex);
void InvokeIMGUIRenderHook(int displayIndex);
