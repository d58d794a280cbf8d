// TouchDirectionPad: four direction bits (1 up, 2 down, 4 left, 8 right) that follow a source
// stick's dead-zoned axes or, without one, whatever the variant reads (TouchButtonPad: four
// buttons). A change of a bit reaches OnDirectionChanged unless it is set silently.
#pragma once

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class TouchControl;

class TouchDirectionPad : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TouchDirectionPad, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kUp = 1;
    static constexpr int32_t kDown = 2;
    static constexpr int32_t kLeft = 4;
    static constexpr int32_t kRight = 8;
    using Table = System::Collections::Generic::List<Managed::Ref<TouchDirectionPad>>;
    static Managed::Ref<Table> s_Names;
    static TouchDirectionPad* FindByName(System::String* name);

    void Construct();
    void Start();
    void Update();

    // Mask 0: no bit is set; otherwise any masked bit is set.
    bool IsSet(int32_t mask) const;
    void SetDirection(int32_t mask, bool on);
    void SetDirectionSilently(int32_t mask, bool on);
    bool GetUp() const { return IsSet(kUp); }
    bool GetDown() const { return IsSet(kDown); }
    bool GetLeft() const { return IsSet(kLeft); }
    bool GetRight() const { return IsSet(kRight); }

    virtual void UpdateFromStick();
    virtual void UpdateWithoutStick() {}
    virtual void OnDirectionChanged(int32_t, bool) {}

    // --- Fields, in declaration order ---
    Managed::Ref<System::String> PadName;
    Managed::Ref<TouchControl> SourceStick;
    bool Horizontal;
    bool Vertical;
    int32_t Directions;

protected:
    bool HasStick() const;
    // The variant's own start-up, after the base's.
    virtual void OnStarted() {}
};
