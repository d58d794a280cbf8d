/*
 * Asks the managed runtime for the game's classes one after another, so that this is not left to
 * whichever code happens to use a class first. GetGameAssembly stands for the Game.dll assembly
 * that class tables such as TitleLoader's name, and EnsureGameClasses fetches it before it walks
 * the list. An entry is either ClassOf<T>::Get() or a StaticClass() call on the type itself. The
 * results are dropped and nothing branches, so one call runs the list from top to bottom. A new
 * class needs its header among the includes and a line in one of the groups.
 */
#include "Game/GameClasses.h"

#include "Game/Audio/AppearanceLoader.h"
#include "Game/Audio/MusicPlayer.h"
#include "Game/Audio/MusicRefreshButton.h"
#include "Game/Audio/VolumeManager.h"
#include "Game/Bike/BikeAudio.h"
#include "Game/Bike/BikePartsReset.h"
#include "Game/Bike/ImpactSoundRelay.h"
#include "Game/Controls/MenuPanelHelper.h"
#include "Game/Controls/OrbitPanZoomCamera.h"
#include "Game/Controls/PlayerControls.h"
#include "Game/Controls/RectUtil.h"
#include "Game/Controls/RigidbodyTouchDrag.h"
#include "Game/Controls/TouchButton.h"
#include "Game/Controls/TouchButtonPad.h"
#include "Game/Controls/TouchButtonVariants.h"
#include "Game/Controls/TouchControl.h"
#include "Game/Controls/TouchControlUtil.h"
#include "Game/Controls/TouchControlVariants.h"
#include "Game/Controls/TouchDirectionPad.h"
#include "Game/Controls/TouchInputManager.h"
#include "Game/Controls/TouchReaders.h"
#include "Game/Controls/TouchInputRecord.h"
#include "Game/Controls/TouchTracker.h"
#include "Game/Effects/AreaParticleTint.h"
#include "Game/Effects/DeviceObjectSwitch.h"
#include "Game/Effects/EmitterPrewarm.h"
#include "Game/Flow/AssetUnloader.h"
#include "Game/Flow/LoadLevelOnClick.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/TitleLoader.h"
#include "Game/Menus/AudioModeSetting.h"
#include "Game/Menus/DeviceGatedFollower.h"
#include "Game/Menus/FrameRateSetup.h"
#include "Game/Menus/LeaveOnPreference.h"
#include "Game/Menus/LevelLoader.h"
#include "Game/Menus/LevelMenuScreen.h"
#include "Game/Menus/LevelProgressTile.h"
#include "Game/Menus/LevelSelectScreen.h"
#include "Game/Menus/MenuScreen.h"
#include "Game/Menus/PageBackdropFader.h"
#include "Game/Menus/PressLift.h"
#include "Game/Menus/RatePrompt.h"
#include "Game/Menus/ResultsStatButton.h"
#include "Game/Menus/RigidbodyResetKey.h"
#include "Game/Menus/ScreenFitLayout.h"
#include "Game/Menus/SlowMotion.h"
#include "Game/Menus/SlowMotionZone.h"
#include "Game/Menus/SnapshotRenderer.h"
#include "Game/Menus/SpecialLevelEntry.h"
// The end of a run.
#include "Game/UI/MenuScreenController.h"
#include "Game/Flow/ResultsScreen.h"
#include "Game/Flow/RunMenuTrigger.h"
#include "Game/Flow/RunModeSelectTrigger.h"
#include "Game/Flow/ScreenRecorder.h"
#include "Game/Services/SharingBinding.h"
#include "Game/EffectObjects/BatchScope.h"
#include "Game/EffectObjects/BatchScopeNode.h"
#include "Game/EffectObjects/CombinerGroup.h"
#include "Game/EffectObjects/CombinerPool.h"
#include "Game/EffectObjects/CombinerPoolSpawner.h"
#include "Game/EffectObjects/LookFramePicker.h"
#include "Game/EffectObjects/MeshGroupCombiner.h"
#include "Game/EffectObjects/RingMeshBuilder.h"
#include "Game/EffectObjects/Rotator.h"
#include "Game/EffectObjects/TriggerAction.h"
#include "Game/ImageEffects/AmbientOcclusionEffect.h"
#include "Game/ImageEffects/BlurEffects.h"
#include "Game/ImageEffects/ColorEffects.h"
#include "Game/ImageEffects/ContrastStretchEffect.h"
#include "Game/ImageEffects/DistortionEffects.h"
#include "Game/ImageEffects/ImageEffectBase.h"
#include "Game/ImageEffects/MotionBlurEffect.h"
#include "Game/ImageEffects/NoiseEffect.h"
#include "Game/PostEffects/BloomEffect.h"
#include "Game/PostEffects/BloomOptimizedEffect.h"
#include "Game/PostEffects/BlurAndAntialiasingEffects.h"
#include "Game/PostEffects/CameraMotionBlurEffect.h"
#include "Game/PostEffects/ColorCurvesEffect.h"
#include "Game/PostEffects/ColorLookupEffect.h"
#include "Game/PostEffects/ContrastEnhanceEffect.h"
#include "Game/PostEffects/AmbientObscuranceEffect.h"
#include "Game/PostEffects/CreaseShadingEffect.h"
#include "Game/PostEffects/EdgeDetectionEffect.h"
#include "Game/PostEffects/FogAndSunShaftsEffects.h"
#include "Game/PostEffects/GridMeshBuilders.h"
#include "Game/PostEffects/LegacyDepthOfFieldEffect.h"
#include "Game/PostEffects/LensFlareBloomEffect.h"
#include "Game/PostEffects/NoiseAndGrainEffect.h"
#include "Game/PostEffects/OverlayAndFisheyeEffects.h"
#include "Game/PostEffects/PostEffectBase.h"
#include "Game/PostEffects/PostEffectHelper.h"
#include "Game/PostEffects/ScatterDepthOfFieldEffect.h"
#include "Game/PostEffects/TiltShiftEffects.h"
#include "Game/PostEffects/TonemappingEffect.h"
#include "Game/PostEffects/VignetteEffect.h"
#include "Game/StockScripts/CameraControlScripts.h"
#include "Game/StockScripts/DragRigidbody.h"
#include "Game/StockScripts/HeadLookRig.h"
#include "Game/StockScripts/ObjectScripts.h"
#include "Game/StockScripts/OrbitLookCamera.h"
#include "Game/StockScripts/ScriptRecords.h"
#include "Game/StockScripts/SplineMeshBuilder.h"
#include "Game/StockScripts/SplineMeshNode.h"
#include "Game/StockScripts/SubMeshTriangleWalker.h"
#include "Game/StockScripts/VideoTexturePlayer.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Progress/PrefsUtil.h"
#include "Game/Rider/BikePhysics.h"
#include "Game/Rider/CollisionMessageRelay.h"
#include "Game/Rider/ContactAngularDrag.h"
#include "Game/Rider/GroundSensor.h"
#include "Game/Rider/PrefabActivator.h"
#include "Game/Rider/RiderAnimator.h"
#include "Game/Rider/RiderBodyPhysics.h"
#include "Game/Rider/RiderController.h"
#include "Game/Rider/RigidbodyPreset.h"
#include "Game/Rider/RecordingStore.h"
#include "Game/Rider/RecordingTrack.h"
#include "Game/Rider/RunPlayer.h"
#include "Game/Rider/RunRecordTarget.h"
#include "Game/Rider/RunRecorder.h"
#include "Game/Rider/BikeAppearance.h"
#include "Game/Rider/BikeMeshSetup.h"
#include "Game/Rider/PartColourSet.h"
#include "Game/Rider/RiderMeshSetup.h"
#include "Game/Rider/CharacterSelector.h"
#include "Game/Rider/TrickController.h"
#include "Game/UI/LevelTitleLabel.h"
#include "Game/UI/GarageItem.h"
#include "Game/UI/LinkOpener.h"
#include "Game/UI/PointerTilt.h"
#include "Game/UI/RealtimeWait.h"
#include "Game/World/Cameras/CentreOfMassFollower.h"
#include "Game/World/Triggers/CheckpointTrigger.h"
#include "Game/Rider/WheelSensor.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/Scoring/ComboRecord.h"
#include "Game/Scoring/LevelChallenge.h"
#include "Game/Scoring/ScoreManager.h"
#include "Game/Scoring/TrickInfo.h"
#include "Game/Services/GameCenterBinding.h"
#include "Game/Services/GameCenterLogin.h"
#include "Game/UI/EnvelopContent.h"
#include "Game/UI/ColourPicker.h"
#include "Game/Flow/PauseController.h"
#include "Game/UI/RunMenuButton.h"
#include "Game/UI/UIStateTable.h"
#include "Game/Services/DeviceUtilities.h"
#include "Game/UI/LevelButton.h"
#include "Game/UI/MenuSequenceTrigger.h"
#include "Game/UI/StepHints.h"
#include "Game/UI/TweenSpeedSlider.h"
#include "Game/UI/ResultsScreenLink.h"
#include "Game/UI/LanguageCycler.h"
#include "Game/Flow/LevelSelect.h"
#include "Game/UI/MainMenu.h"
#include "Game/UI/ModeButtonPanel.h"
#include "Game/UI/ResolutionScaler.h"
#include "Game/UI/ScreenLayoutScaler.h"
#include "Game/UI/ToggleIcon.h"
#include "Game/UI/UIController.h"
#include "Game/UI/WideScreenAdjusters.h"
#include "Game/World/Triggers/AutoRestartTrigger.h"
#include "Game/World/Cameras/CameraRig.h"
#include "Game/World/Cameras/CameraStretch.h"
#include "Game/World/Triggers/ChallengeZone.h"
#include "Game/World/Cameras/ChaseCamera.h"
#include "Game/World/Triggers/ContactSensor.h"
#include "Game/World/Movers/CurveAnimator.h"
#include "Game/World/Movers/CurveAnimatorImage.h"
#include "Game/World/Movers/CurveAnimatorRenderer.h"
#include "Game/World/Interface/DebugOverlay.h"
#include "Game/World/Geometry/DelaunayTriangulator.h"
#include "Game/World/Triggers/DelayedActivator.h"
#include "Game/World/Movers/DemoMover.h"
#include "Game/World/Level/DeviceQualityScaler.h"
#include "Game/World/Geometry/EarClipTriangulator.h"
#include "Game/World/Interface/EffectBrowser.h"
#include "Game/World/Cameras/FramingCamera.h"
#include "Game/World/Movers/GroundOffset.h"
#include "Game/World/Movers/GroundSnapAll.h"
#include "Game/World/Interface/GuiTextureButtons.h"
#include "Game/World/Geometry/IndexEdge.h"
#include "Game/World/Triggers/IntroTrigger.h"
#include "Game/World/Triggers/KnockOverProp.h"
#include "Game/World/Interface/LastLevelButtonLock.h"
#include "Game/World/Lighting/LevelLighting.h"
#include "Game/World/Level/LevelSetup.h"
#include "Game/World/Level/LevelThemeSwitcher.h"
#include "Game/World/Level/LevelVariantSwitcher.h"
#include "Game/World/Lighting/LightFader.h"
#include "Game/World/Lighting/LightFlicker.h"
#include "Game/World/Lighting/LightToggle.h"
#include "Game/World/Lighting/LightmapSwitcher.h"
#include "Game/World/Movers/LoopingSlide.h"
#include "Game/World/Level/LowEndDeviceHider.h"
#include "Game/World/Level/MaterialLoader.h"
#include "Game/World/Interface/MenuToggleScript.h"
#include "Game/World/Geometry/MeshMerger.h"
#include "Game/World/Level/MusicRefresher.h"
#include "Game/World/Level/ObjectPool.h"
#include "Game/World/Level/ParticleScripts.h"
#include "Game/World/Cameras/PartFollower.h"
#include "Game/World/Geometry/ProceduralMeshBuilder.h"
#include "Game/World/Geometry/RandomOffsetLine.h"
#include "Game/World/Interface/RayPicker.h"
#include "Game/World/Cameras/RiderCamera.h"
#include "Game/World/Level/RiderFlagIndicator.h"
#include "Game/World/Level/RiderFlagSwitch.h"
#include "Game/World/Cameras/RiderFollower.h"
#include "Game/World/Level/ScaleBySetting.h"
#include "Game/World/Geometry/SkinnedMeshDump.h"
#include "Game/World/Movers/SlopeFollower.h"
#include "Game/World/Movers/SpeedGatedMover.h"
#include "Game/World/Triggers/SpeedRing.h"
#include "Game/World/Geometry/StripTriangulator.h"
#include "Game/World/Movers/TiltControl.h"
#include "Game/World/Interface/TweenPopup.h"
#include "Game/World/Interface/TweenRandomizer.h"
#include "Game/World/Triggers/WheelGroundProbe.h"
#include "Game/World/Movers/WorldMovers.h"
#include "Game/Scene/AnimationSpeedRandomizer.h"
#include "Game/Scene/CameraModeTrigger.h"
#include "Game/Scene/ContactPulse.h"
#include "Game/Scene/EffectTrigger.h"
#include "Game/Scene/FogSettings.h"
#include "Game/Scene/FpsCounter.h"
#include "Game/Scene/GLFlusher.h"
#include "Game/Scene/GraphicsDebugPanel.h"
#include "Game/Scene/GroundedModeTrigger.h"
#include "Game/Scene/LeaderboardButton.h"
#include "Game/Scene/LevelButtonLoader.h"
#include "Game/Scene/LoopingTweenSequence.h"
#include "Game/Scene/MarkerGroup.h"
#include "Game/Scene/MaterialColorInit.h"
#include "Game/Scene/MenuHelpers.h"
#include "Game/Scene/MenuWidgetScripts.h"
#include "Game/Scene/ModeSelectTrigger.h"
#include "Game/Scene/ObjectSpawner.h"
#include "Game/Scene/RemoteTexture.h"
#include "Game/Scene/RendererScripts.h"
#include "Game/Scene/SceneRotators.h"
#include "Game/Scene/SceneUtilities.h"
#include "Game/Scene/ScreenYawBillboard.h"
#include "Game/Scene/ShaderParamTester.h"
#include "Game/Scene/StaticBatchRoot.h"
#include "Game/Scene/SteerZoneTrigger.h"
#include "Game/Scene/SwayOnMove.h"
#include "Game/Scene/TapToPlace.h"
#include "Game/Scene/TexturePreviewTool.h"
#include "Game/Scene/TimedCloner.h"
#include "Game/Scene/TriggerZone.h"
#include "Game/Scene/TurnZone.h"
#include "Game/Scene/UnlockedAssetChooser.h"
#include "Game/Scene/VelocityRedirectTrigger.h"
#include "Game/Scene/ZoneCameraTrigger.h"
#include "Game/Scene/ZoneFlagTrigger.h"
#include "Platform/Effects/TrailEffect.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/Tween/TweenKit.h"
#include "Platform/Tween/TweenSequence.h"
#include "Platform/Tween/TweenTicker.h"

// The scene widgets' scripts and the storage guard.
#include "Game/Services/DiskSpaceQuery.h"
#include "Game/UI/DiskSpaceWarning.h"
#include "Game/World/Interface/ChatConsole.h"
#include "Game/World/Interface/OptionToggleBinder.h"
#include "Game/World/Interface/UITextureScroller.h"
// The progress reset of the settings screen.
#include "Game/Menus/ProgressReset.h"
// The guided level's arming trigger, the run menu's close button and the drag-and-drop examples.
#include "Game/Scene/ExampleDragDropItem.h"
#include "Game/Scene/ExampleDragDropSurface.h"
#include "Game/Scene/ModeArmTrigger.h"
#include "Game/Scene/RunMenuCloser.h"

VORNA_ASSEMBLY(GetGameAssembly, "Game.dll")

void EnsureGameClasses()
{
    // The assembly is fetched before the first class because the class tables refer to it through
    // this same getter. The return value is not kept: the tables are given the getter itself, so
    // nothing has to be handed on from here.
    GetGameAssembly();
    // Audio
    Managed::ClassOf<AppearanceRecord>::Get();
    // AppearanceRecord above and this loader are two entries, but only the loader gives its name
    // to an include. An include can thus serve more lines than its file name suggests, so search
    // this list for the types a header declares before taking the header out.
    Managed::ClassOf<AppearanceLoader>::Get();
    Managed::ClassOf<MusicPlayer>::Get();
    // Not to be confused with MusicRefresher in the World group. The two are separate classes with
    // separate headers, and each needs its own entry.
    Managed::ClassOf<MusicRefreshButton>::Get();
    Managed::ClassOf<VolumeManager>::Get();
    // Bike
    Managed::ClassOf<BikeAudio>::Get();
    Managed::ClassOf<BikePartsReset>::Get();
    Managed::ClassOf<ImpactSoundRelay>::Get();
    // Controls
    Managed::ClassOf<MenuPanelHelper>::Get();
    Managed::ClassOf<OrbitPanZoomCamera>::Get();
    Managed::ClassOf<PlayerControls>::Get();
    Managed::ClassOf<TouchTracker>::Get();
    // This form calls a function of the type itself, so the header has to declare RectUtil with
    // its StaticClass; a bare forward declaration would not compile. The form goes with the type
    // and not with the group, which is why both forms stand side by side here.
    RectUtil::StaticClass();
    Managed::ClassOf<RigidbodyTouchDrag>::Get();
    // The handler is a type of its own next to TouchButton and is asked for by its own line. When
    // a class gains another callback type, that type gets an entry too instead of relying on the
    // class that uses it.
    Managed::ClassOf<TouchButtonHandler>::Get();
    Managed::ClassOf<TouchButton>::Get();
    Managed::ClassOf<TouchDirectionPad>::Get();
    Managed::ClassOf<TouchButtonPad>::Get();
    // The button kinds from here to GuiElementTouchButton come in through a header that is not
    // named after them. An entry names exactly one type, so a further kind added to such a header
    // still needs a line here, even though the include list stays the same.
    Managed::ClassOf<SpringTouchButton>::Get();
    Managed::ClassOf<GuiTouchButton>::Get();
    Managed::ClassOf<BehaviourTouchButton>::Get();
    Managed::ClassOf<PanelTouchButton>::Get();
    Managed::ClassOf<ColliderTouchButton>::Get();
    Managed::ClassOf<GuiElementTouchButton>::Get();
    Managed::ClassOf<TouchControlHandler>::Get();
    Managed::ClassOf<TouchControl>::Get();
    // Stands between TouchControl and its kinds and uses the other form of call. Copying a
    // neighbouring line for a new entry therefore works only if the new type offers the same
    // accessor as the neighbour.
    TouchControlUtil::StaticClass();
    Managed::ClassOf<DualPartTouchControl>::Get();
    Managed::ClassOf<SinglePartTouchControl>::Get();
    Managed::ClassOf<ScreenRegionTouchControl>::Get();
    Managed::ClassOf<TouchInputManager>::Get();
    // One include, TouchReaders.h, stands for the readers, while the list names the button, pad
    // and stick readers one by one.
    Managed::ClassOf<TouchButtonReader>::Get();
    Managed::ClassOf<TouchPadReader>::Get();
    Managed::ClassOf<TouchStickReader>::Get();
    Managed::ClassOf<TouchInputRecord>::Get();
    // Effects
    Managed::ClassOf<AreaParticleTint>::Get();
    Managed::ClassOf<DeviceObjectSwitch>::Get();
    Managed::ClassOf<EmitterPrewarm>::Get();
    // Flow
    Managed::ClassOf<AssetUnloader>::Get();
    Managed::ClassOf<LoadLevelOnClick>::Get();
    Managed::ClassOf<SceneLoader>::Get();
    // A full example of what an entry rests on: TitleLoader.h declares the class, TitleLoader.cpp
    // describes it between VORNA_CLASS_BEGIN and VORNA_CLASS_END, with GetGameAssembly as its
    // assembly and a name for LoadTitle, and this line asks the runtime for the result. The class
    // is written in the global namespace, so the entry needs no qualifier.
    Managed::ClassOf<TitleLoader>::Get();
    // Progress
    PrefsUtil::StaticClass();
    // Like PrefsUtil above, this is reached through its own StaticClass, while the records and
    // services that follow go through ClassOf. The Progress group therefore mixes both forms.
    CloudPrefs::StaticClass();
    Managed::ClassOf<LevelRecord>::Get();
    // UnlockEntry and MenuColorSet are entries in their own right beside LevelRecord and
    // GameDataManager. Small helper types are listed as well as the managers, so a new one next to
    // them needs a line too.
    Managed::ClassOf<UnlockEntry>::Get();
    Managed::ClassOf<MenuColorSet>::Get();
    Managed::ClassOf<GameDataManager>::Get();
    Managed::ClassOf<AchievementGoal>::Get();
    Managed::ClassOf<AchievementService>::Get();
    // Rider
    Managed::ClassOf<BikePhysics>::Get();
    Managed::ClassOf<CollisionMessageRelay>::Get();
    Managed::ClassOf<ContactAngularDrag>::Get();
    Managed::ClassOf<GroundSensor>::Get();
    Managed::ClassOf<PrefabActivator>::Get();
    Managed::ClassOf<RiderAnimator>::Get();
    Managed::ClassOf<RiderBodyPhysics>::Get();
    Managed::ClassOf<RiderController>::Get();
    Managed::ClassOf<RigidbodyPreset>::Get();
    Managed::ClassOf<TrickController>::Get();
    Managed::ClassOf<RunRecordTarget>::Get();
    Managed::ClassOf<RecordingStore>::Get();
    Managed::ClassOf<RecordingTrack>::Get();
    // The packed position and rotation types are listed singly among the recording classes. An
    // entry for RecordingTrack or RunRecorder says nothing about them, so they stay even if only
    // the recording code mentions them.
    Managed::ClassOf<PackedPosition>::Get();
    Managed::ClassOf<PackedRotation>::Get();
    Managed::ClassOf<RunRecorder>::Get();
    Managed::ClassOf<RunPlayer>::Get();
    Managed::ClassOf<PartColourSet>::Get();
    Managed::ClassOf<PartVertexMap>::Get();
    Managed::ClassOf<BikeMeshSetup>::Get();
    Managed::ClassOf<BikeAppearance>::Get();
    Managed::ClassOf<ColourPreset>::Get();
    Managed::ClassOf<RiderMeshSetup>::Get();
    Managed::ClassOf<RegionVertexColorizer>::Get();
    // The headings are a reading aid and do not follow the folders strictly: this class has its
    // header in Game/UI, as do RealtimeWait and LinkOpener below, and CheckpointTrigger's is in
    // Game/World/Triggers. Search for the class name before adding an entry, because it may
    // already stand under another heading.
    Managed::ClassOf<GarageItem>::Get();
    Managed::ClassOf<CharacterSelector>::Get();
    Managed::ClassOf<RealtimeWait>::Get();
    Managed::ClassOf<CheckpointTrigger>::Get();
    Managed::ClassOf<LinkOpener>::Get();
    Managed::ClassOf<WheelSensor>::Get();
    // Scoring
    Managed::ClassOf<TrickInfo>::Get();
    // TrickList is nested in ComboRecord, so the full declaration of ComboRecord has to be visible
    // here. The nested type, the record and ComboRecord::List are separate entries, and a rename
    // of ComboRecord touches all three lines.
    ComboRecord::TrickList::StaticClass();
    Managed::ClassOf<ComboRecord>::Get();
    // The qualifier matters: List by itself says nothing about its owner, and another class may
    // nest a type of the same name.
    ComboRecord::List::StaticClass();
    Managed::ClassOf<LevelChallenge>::Get();
    Managed::ClassOf<ScoreManager>::Get();
    Managed::ClassOf<ChallengeManager>::Get();
    // Services
    Managed::ClassOf<GameCenterAchievement>::Get();
    // The Game Center callback types are listed apart from GameCenterEventManager, which comes a
    // few lines further down. They are separate types, so the manager's entry does not stand in
    // for them.
    Managed::ClassOf<GameCenterEventHandler>::Get();
    Managed::ClassOf<AchievementsLoadedHandler>::Get();
    GameCenterBinding::StaticClass();
    Managed::ClassOf<GameCenterEventManager>::Get();
    Managed::ClassOf<GameCenterLogin>::Get();
    // Stock scripts
    Managed::ClassOf<MouseOrbitCamera>::Get();
    Managed::ClassOf<SmoothFollowCamera>::Get();
    Managed::ClassOf<SmoothLookAtCamera>::Get();
    Managed::ClassOf<DragRigidbody>::Get();
    Managed::ClassOf<BendChain>::Get();
    Managed::ClassOf<SteadyJoint>::Get();
    Managed::ClassOf<HeadLookRig>::Get();
    Managed::ClassOf<OrbitLookCamera>::Get();
    Managed::ClassOf<TimedSelfDestruct>::Get();
    Managed::ClassOf<AxisRotator>::Get();
    // A different class from FpsCounter in the Scene group, although both names speak of frame
    // rate. Folding the two entries into one would drop a class from the list.
    Managed::ClassOf<FrameRateCounter>::Get();
    Managed::ClassOf<ShaderGlobalAnimator>::Get();
    Managed::ClassOf<ObjectRecord>::Get();
    Managed::ClassOf<ObjectRecordList>::Get();
    Managed::ClassOf<ParameterHolder>::Get();
    SubMeshTriangleWalker::StaticClass();
    Managed::ClassOf<SplineMeshNode>::Get();
    Managed::ClassOf<SplineMeshBuilder>::Get();
    VideoTexturePlayer::StaticClass();
    Managed::ClassOf<MaterialPropertyRecord>::Get();
    // From here to CombinerGroup the headers are those of Game/EffectObjects, though the entries
    // still stand under the stock scripts' heading. Look here, and not for a heading of their own,
    // when adding a class from that folder.
    Managed::ClassOf<MeshGroupCombiner>::Get();
    // The callback types of BatchScope are mixed with its group and node classes, and BatchScope
    // itself closes the run. Each callback is a distinct type, so a new one needs its own line,
    // whatever its likeness to the grow, start, complete or progress handler.
    Managed::ClassOf<BatchScopeGrowHandler>::Get();
    Managed::ClassOf<BatchScopeGroup>::Get();
    Managed::ClassOf<BatchScopeNode>::Get();
    Managed::ClassOf<BatchScopeStartHandler>::Get();
    Managed::ClassOf<BatchScopeCompleteHandler>::Get();
    Managed::ClassOf<BatchScopeCustomUpdate>::Get();
    Managed::ClassOf<BatchScopeProgressHandler>::Get();
    Managed::ClassOf<BatchScope>::Get();
    Managed::ClassOf<TriggerAction>::Get();
    Managed::ClassOf<RingMeshBuilder>::Get();
    Managed::ClassOf<LookFramePicker>::Get();
    // Several classes have similar names: AxisRotator stands above, and ConstantRotator,
    // MenuObjectRotator and DragRotator follow in the Scene group. Match the whole name when
    // editing, because a search for Rotator alone finds all of these.
    Managed::ClassOf<Rotator>::Get();
    Managed::ClassOf<CombinerPool>::Get();
    Managed::ClassOf<CombinerPoolSpawner>::Get();
    Managed::ClassOf<CombinerGroup>::Get();
    // Camera image effects
    Managed::ClassOf<ImageEffects::ImageEffectBase>::Get();
    // DistortionEffectBase is listed as well as the effects, just like ImageEffectBase above it.
    // Base classes have entries of their own here and are not left to be reached through a class
    // derived from them.
    Managed::ClassOf<ImageEffects::DistortionEffectBase>::Get();
    Managed::ClassOf<ImageEffects::SepiaEffect>::Get();
    Managed::ClassOf<ImageEffects::ColorCorrectionRampEffect>::Get();
    Managed::ClassOf<ImageEffects::GrayscaleEffect>::Get();
    // PostEffects has an EdgeDetectionEffect too, listed further down. The namespace is the only
    // thing that tells the two entries apart, so keep the qualifiers: with using directives for
    // both namespaces the bare name would be ambiguous and would not compile.
    Managed::ClassOf<ImageEffects::EdgeDetectionEffect>::Get();
    Managed::ClassOf<ImageEffects::TwirlEffect>::Get();
    Managed::ClassOf<ImageEffects::VortexEffect>::Get();
    Managed::ClassOf<ImageEffects::BlurEffect>::Get();
    Managed::ClassOf<ImageEffects::GlowEffect>::Get();
    Managed::ClassOf<ImageEffects::ContrastStretchEffect>::Get();
    Managed::ClassOf<ImageEffects::MotionBlurEffect>::Get();
    Managed::ClassOf<ImageEffects::NoiseEffect>::Get();
    // The entries change namespace here, from ImageEffects to PostEffects, under the same heading.
    // A class pasted across this point with the wrong qualifier either fails to compile or, as
    // with EdgeDetectionEffect, silently names the other class.
    Managed::ClassOf<PostEffects::PostEffectBase>::Get();
    Managed::ClassOf<PostEffects::BloomEffect>::Get();
    Managed::ClassOf<PostEffects::AmbientObscuranceEffect>::Get();
    Managed::ClassOf<PostEffects::CreaseShadingEffect>::Get();
    // CameraInfoComponent is not named like an effect and comes in without an include of its own
    // name. It is listed like the effects around it, because an entry stands for one type,
    // whatever part that type plays.
    Managed::ClassOf<PostEffects::CameraInfoComponent>::Get();
    Managed::ClassOf<PostEffects::CameraMotionBlurEffect>::Get();
    Managed::ClassOf<PostEffects::ColorCurvesEffect>::Get();
    Managed::ClassOf<PostEffects::ColorLookupEffect>::Get();
    Managed::ClassOf<PostEffects::ContrastEnhanceEffect>::Get();
    Managed::ClassOf<PostEffects::LegacyDepthOfFieldEffect>::Get();
    Managed::ClassOf<PostEffects::ScatterDepthOfFieldEffect>::Get();
    Managed::ClassOf<PostEffects::LensFlareBloomEffect>::Get();
    Managed::ClassOf<PostEffects::OptimizedBlurEffect>::Get();
    Managed::ClassOf<PostEffects::AntialiasingEffect>::Get();
    Managed::ClassOf<PostEffects::PostEffectHelper>::Get();
    // The other mesh builder, TriangleMeshBuilder, stands near the end of this group, away from
    // its counterpart. Check both places when a change concerns the mesh builders.
    Managed::ClassOf<PostEffects::QuadMeshBuilder>::Get();
    Managed::ClassOf<PostEffects::EdgeDetectionEffect>::Get();
    Managed::ClassOf<PostEffects::ScreenOverlayEffect>::Get();
    Managed::ClassOf<PostEffects::FisheyeEffect>::Get();
    Managed::ClassOf<PostEffects::BloomOptimizedEffect>::Get();
    Managed::ClassOf<PostEffects::TiltShiftEffect>::Get();
    Managed::ClassOf<PostEffects::TiltShiftLensBlurEffect>::Get();
    Managed::ClassOf<PostEffects::NoiseAndGrainEffect>::Get();
    Managed::ClassOf<PostEffects::VignetteEffect>::Get();
    Managed::ClassOf<PostEffects::TonemappingEffect>::Get();
    Managed::ClassOf<PostEffects::GlobalFogEffect>::Get();
    Managed::ClassOf<PostEffects::SunShaftsEffect>::Get();
    Managed::ClassOf<PostEffects::TriangleMeshBuilder>::Get();
    // This one belongs to ImageEffects again, after the long run of PostEffects entries. It is
    // also not the AmbientObscuranceEffect listed above: the names differ by a few letters and the
    // namespaces differ too.
    Managed::ClassOf<ImageEffects::AmbientOcclusionEffect>::Get();
    // UI
    Managed::ClassOf<EnvelopContent>::Get();
    Managed::ClassOf<LanguageCycler>::Get();
    // LevelSelect has its header in Game/Flow and is a different class from LevelSelectScreen,
    // which is listed with the menus and has its header in Game/Menus.
    Managed::ClassOf<LevelSelect>::Get();
    Managed::ClassOf<MainMenu>::Get();
    Managed::ClassOf<ModeButtonPanel>::Get();
    Managed::ClassOf<ResolutionScaler>::Get();
    Managed::ClassOf<ScreenLayoutScaler>::Get();
    Managed::ClassOf<ToggleIcon>::Get();
    Managed::ClassOf<UIController>::Get();
    // The four WideScreen entries that start here share the include WideScreenAdjusters.h by name.
    // Anchor offset, anchor shift, bottom anchor and scale are separate classes, so a scene script
    // of one kind is not covered by the entry of another.
    Managed::ClassOf<WideScreenAnchorOffset>::Get();
    Managed::ClassOf<WideScreenAnchorShift>::Get();
    Managed::ClassOf<WideScreenBottomAnchor>::Get();
    Managed::ClassOf<WideScreenScale>::Get();
    // World
    Managed::ClassOf<AutoRestartTrigger>::Get();
    // The World entries run nearly in alphabetical order up to TiltControl, which helps to find a
    // class or the place for a new one. It is a guide and no strict rule: MeshInstance, for one,
    // stands before MenuToggleScript.
    Managed::ClassOf<BuilderFlagHolder>::Get();
    Managed::ClassOf<CameraRig>::Get();
    Managed::ClassOf<CameraStretch>::Get();
    Managed::ClassOf<ChallengeZone>::Get();
    Managed::ClassOf<ChaseCamera>::Get();
    Managed::ClassOf<ContactSensor>::Get();
    Managed::ClassOf<CurveAnimator>::Get();
    // The image and renderer versions are listed beside CurveAnimator and have headers of their
    // own. Removing one means removing its include and its line, while the other two entries stay
    // as they are.
    Managed::ClassOf<CurveAnimatorImage>::Get();
    Managed::ClassOf<CurveAnimatorRenderer>::Get();
    Managed::ClassOf<DebugOverlay>::Get();
    Managed::ClassOf<DelaunayTriangulator>::Get();
    Managed::ClassOf<DelayedActivator>::Get();
    Managed::ClassOf<DemoMover>::Get();
    Managed::ClassOf<DestroyWhenChildless>::Get();
    Managed::ClassOf<DeviceQualityScaler>::Get();
    Managed::ClassOf<EarClipTriangulator>::Get();
    Managed::ClassOf<EffectBrowser>::Get();
    Managed::ClassOf<FramingCamera>::Get();
    Managed::ClassOf<GroundOffset>::Get();
    Managed::ClassOf<GroundSnapAll>::Get();
    Managed::ClassOf<IndexEdge>::Get();
    Managed::ClassOf<IntroTrigger>::Get();
    Managed::ClassOf<KnockOverProp>::Get();
    Managed::ClassOf<LastLevelButtonLock>::Get();
    Managed::ClassOf<LevelLighting>::Get();
    Managed::ClassOf<LevelSetup>::Get();
    Managed::ClassOf<LevelThemeSwitcher>::Get();
    Managed::ClassOf<LevelVariantSwitcher>::Get();
    Managed::ClassOf<LightFader>::Get();
    Managed::ClassOf<LightFlicker>::Get();
    Managed::ClassOf<LightToggle>::Get();
    Managed::ClassOf<LightmapSwitcher>::Get();
    Managed::ClassOf<LoopingSlide>::Get();
    Managed::ClassOf<LowEndDeviceHider>::Get();
    Managed::ClassOf<MaterialLoader>::Get();
    Managed::ClassOf<MeshInstance>::Get();
    Managed::ClassOf<MenuToggleScript>::Get();
    Managed::ClassOf<MeshMerger>::Get();
    Managed::ClassOf<MusicRefresher>::Get();
    Managed::ClassOf<ObjectPool>::Get();
    Managed::ClassOf<ParticleAutoDestruct>::Get();
    Managed::ClassOf<ParticleEmissionStarter>::Get();
    Managed::ClassOf<PartFollower>::Get();
    Managed::ClassOf<ProceduralMeshBuilder>::Get();
    Managed::ClassOf<RayPicker>::Get();
    Managed::ClassOf<RiderCamera>::Get();
    Managed::ClassOf<RiderFlagIndicator>::Get();
    Managed::ClassOf<RiderFlagSwitch>::Get();
    Managed::ClassOf<RiderFollower>::Get();
    Managed::ClassOf<ScaleBySetting>::Get();
    Managed::ClassOf<SlopeFollower>::Get();
    Managed::ClassOf<SpeedGatedMover>::Get();
    Managed::ClassOf<SpeedRing>::Get();
    Managed::ClassOf<StripTriangulator>::Get();
    Managed::ClassOf<TiltControl>::Get();
    // The alphabetical run ends here, and the remaining World entries come in small sets.
    // GuiTextureButton is also not GuiTouchButton from the Controls group, though the names are
    // close.
    Managed::ClassOf<GuiTextureButton>::Get();
    Managed::ClassOf<GuiTextureToggle>::Get();
    Managed::ClassOf<TimedParticleStop>::Get();
    Managed::ClassOf<OrbitAroundTarget>::Get();
    Managed::ClassOf<RandomSpinMover>::Get();
    Managed::ClassOf<LookAtTransform>::Get();
    Managed::ClassOf<FlatCameraFacer>::Get();
    // Separate from SmoothLookAtCamera among the stock scripts; both entries are needed.
    Managed::ClassOf<SmoothLookAt>::Get();
    Managed::ClassOf<TweenPopup>::Get();
    Managed::ClassOf<TweenRandomizer>::Get();
    Managed::ClassOf<WheelGroundProbe>::Get();
    // Menus: the settings screen, the device scripts, the area and level buttons and the level-select screens
    Managed::ClassOf<AudioModeSetting>::Get();
    Managed::ClassOf<DeviceGatedFollower>::Get();
    Managed::ClassOf<FrameRateSetup>::Get();
    Managed::ClassOf<LeaveOnPreference>::Get();
    // Loading classes are spread over the list: LoadLevelOnClick and SceneLoader stand under Flow,
    // LevelLoader here, and LevelButtonLoader under Scene. They are separate types, so check which
    // one a scene button uses before changing an entry.
    Managed::ClassOf<LevelLoader>::Get();
    Managed::ClassOf<LevelMenuScreen>::Get();
    Managed::ClassOf<LevelProgressTile>::Get();
    Managed::ClassOf<LevelSelectScreen>::Get();
    Managed::ClassOf<MenuScreen>::Get();
    Managed::ClassOf<PageBackdropFader>::Get();
    Managed::ClassOf<PressLift>::Get();
    Managed::ClassOf<RatePrompt>::Get();
    Managed::ClassOf<ResultsStatButton>::Get();
    Managed::ClassOf<RigidbodyResetKey>::Get();
    Managed::ClassOf<ScreenFitLayout>::Get();
    Managed::ClassOf<SlowMotion>::Get();
    Managed::ClassOf<SlowMotionZone>::Get();
    Managed::ClassOf<SnapshotRenderer>::Get();
    Managed::ClassOf<SpecialLevelEntry>::Get();
    // Scene
    Managed::ClassOf<FpsCounter>::Get();
    Managed::ClassOf<FogSettings>::Get();
    Managed::ClassOf<ShaderParamTester>::Get();
    Managed::ClassOf<MarkerGroup>::Get();
    Managed::ClassOf<TurnZone>::Get();
    Managed::ClassOf<GLFlusher>::Get();
    Managed::ClassOf<TriggerZone>::Get();
    Managed::ClassOf<SteerZoneTrigger>::Get();
    // ZoneExitTrigger is listed between its relatives but comes in through a header that is not
    // named after it. Removing an include such as TriggerZone.h or SteerZoneTrigger.h needs a
    // check of this line as well.
    Managed::ClassOf<ZoneExitTrigger>::Get();
    Managed::ClassOf<TexturePreviewTool>::Get();
    Managed::ClassOf<MaterialColorInit>::Get();
    Managed::ClassOf<ContactPulse>::Get();
    Managed::ClassOf<ScreenYawBillboard>::Get();
    Managed::ClassOf<SwayOnMove>::Get();
    Managed::ClassOf<CameraModeTrigger>::Get();
    Managed::ClassOf<LeaderboardButton>::Get();
    Managed::ClassOf<LevelButtonLoader>::Get();
    Managed::ClassOf<RemoteTexture>::Get();
    Managed::ClassOf<UnlockedAssetChooser>::Get();
    Managed::ClassOf<DelayedComponentEnabler>::Get();
    Managed::ClassOf<PrefFlagResetter>::Get();
    Managed::ClassOf<ButtonStateLogger>::Get();
    Managed::ClassOf<VelocityRedirectTrigger>::Get();
    Managed::ClassOf<GroundedModeTrigger>::Get();
    Managed::ClassOf<ModeSelectTrigger>::Get();
    Managed::ClassOf<ZoneFlagTrigger>::Get();
    Managed::ClassOf<ZoneCameraTrigger>::Get();
    Managed::ClassOf<ConstantRotator>::Get();
    // Not the same class as RandomSpinMover in the World group or as Spinner two lines below. The
    // similar names are all listed because each stands for its own type.
    Managed::ClassOf<RandomSpinner>::Get();
    Managed::ClassOf<MenuObjectRotator>::Get();
    Managed::ClassOf<Spinner>::Get();
    Managed::ClassOf<DragRotator>::Get();
    Managed::ClassOf<UVScroller>::Get();
    Managed::ClassOf<RenderQueueSetter>::Get();
    Managed::ClassOf<StaticBatchRoot>::Get();
    Managed::ClassOf<ColourSwatch>::Get();
    Managed::ClassOf<DelayedFadeIn>::Get();
    Managed::ClassOf<MenuPanelTweens>::Get();
    Managed::ClassOf<EventLogger>::Get();
    Managed::ClassOf<PersistentSingletonFactory>::Get();
    Managed::ClassOf<ActivateAndRemove>::Get();
    Managed::ClassOf<AnimationSpeedRandomizer>::Get();
    Managed::ClassOf<TimedCloner>::Get();
    Managed::ClassOf<EffectTrigger>::Get();
    // ObjectRemover and SceneObjectRemover are two classes, not two names for one, so both lines
    // stay.
    Managed::ClassOf<ObjectRemover>::Get();
    Managed::ClassOf<SceneObjectRemover>::Get();
    Managed::ClassOf<ObjectSpawner>::Get();
    Managed::ClassOf<TapToPlace>::Get();
    Managed::ClassOf<PainterSettings>::Get();
    Managed::ClassOf<LoopingTweenSequence>::Get();
    Managed::ClassOf<GraphicsDebugPanel>::Get();
    // Its header lies in Platform/Tween, unlike those of the Scene classes above it.
    // LoopingTweenSequence, two entries up, is a separate class from Game/Scene and does not
    // replace this one.
    Managed::ClassOf<TweenSequence>::Get();
    // The effects, localization and tween kits the game calls.
    Managed::ClassOf<TrailEffect>::Get();
    Managed::ClassOf<LocalizedTerm>::Get();
    // The localizer, the tween kit and the ticker are reached through StaticClass, while
    // TrailEffect and LocalizedTerm just above use ClassOf. Keep the form when moving these lines.
    TermLocalizer::StaticClass();
    TweenKit::StaticClass();
    TweenTicker::StaticClass();
    // The scene widgets' scripts and the storage guard.
    DiskSpaceQuery::StaticClass();
    // The disk space query and the warning are separate entries in the two different forms. Their
    // includes stand in a block of their own after the main include list, under the same heading
    // as here, so both blocks can be changed together.
    Managed::ClassOf<DiskSpaceWarning>::Get();
    Managed::ClassOf<ChatConsole>::Get();
    Managed::ClassOf<OptionToggleBinder>::Get();
    Managed::ClassOf<UITextureScroller>::Get();
    // The garage palette and the small world and UI utilities.
    Managed::ClassOf<ColourPicker>::Get();
    Managed::ClassOf<PointerTilt>::Get();
    Managed::ClassOf<LevelTitleLabel>::Get();
    // This group is gathered from several folders: the palette, tilt and title label have their
    // headers in Game/UI, while this follower, the line and the mesh dump have theirs in
    // Game/World.
    Managed::ClassOf<CentreOfMassFollower>::Get();
    Managed::ClassOf<RandomOffsetLine>::Get();
    Managed::ClassOf<SkinnedMeshDump>::Get();
    // The end of a run.
    Managed::ClassOf<MenuScreenController>::Get();
    Managed::ClassOf<ResultsScreen>::Get();
    Managed::ClassOf<RunMenuTrigger>::Get();
    Managed::ClassOf<RunModeSelectTrigger>::Get();
    // The recorder and its two callback types take three lines. Here the class comes before its
    // handlers, whereas TouchButtonHandler comes before TouchButton, so the list follows no fixed
    // order between a class and its callbacks.
    Managed::ClassOf<ScreenRecorder>::Get();
    // The type behind the recorder's callbacks without an argument, such as onStarted and
    // onStopped.
    Managed::ClassOf<ScreenRecorderHandler>::Get();
    // The type of onStartFailed and onStopFailed, which pass an int error code. It derives from
    // MulticastDelegate directly and not from ScreenRecorderHandler, so the entry above does not
    // cover it.
    Managed::ClassOf<ScreenRecorderErrorHandler>::Get();
    SharingBinding::StaticClass();
    // Pausing and the run menu.
    Managed::ClassOf<PauseController>::Get();
    // RunMenuTrigger above and RunMenuCloser below are separate classes. A change to the run menu
    // may concern entries in three different groups.
    Managed::ClassOf<RunMenuButton>::Get();
    Managed::ClassOf<UIStateTable>::Get();
    DeviceUtilities::StaticClass();
    Managed::ClassOf<MenuSequenceTrigger>::Get();
    // MenuSequenceButton is a second entry beside MenuSequenceTrigger, and only the trigger gives
    // its name to an include.
    Managed::ClassOf<MenuSequenceButton>::Get();
    // The panel and the display of the step hints are two classes behind the one include
    // StepHints.h, hence two lines.
    Managed::ClassOf<StepHintPanel>::Get();
    Managed::ClassOf<StepHintDisplay>::Get();
    Managed::ClassOf<LevelButton>::Get();
    Managed::ClassOf<TweenSpeedSlider>::Get();
    Managed::ClassOf<ResultsScreenLink>::Get();
    // The settings screen's progress reset.
    Managed::ClassOf<ProgressReset>::Get();
    // The guided level's arming trigger, the run menu's close button and the drag-and-drop examples.
    Managed::ClassOf<ModeArmTrigger>::Get();
    // The includes for this last group also stand last, under the same heading, so an entry and
    // its header are found in matching places.
    Managed::ClassOf<RunMenuCloser>::Get();
    Managed::ClassOf<ExampleDragDropItem>::Get();
    // The examples are asked for in the same way as the game's own scripts. To take one out,
    // delete its line together with its include: a line left without its header no longer
    // compiles.
    Managed::ClassOf<ExampleDragDropSurface>::Get();
}
