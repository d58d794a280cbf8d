/*
 * Gives the network tests scripts whose methods leave a line of text for each call, holding the
 * script's name, the method and the arguments as received. The lines gather in one list that all
 * script instances share, and a test takes them to compare both their content and their order.
 * Pilot also passes its fields through the stream it is handed, so one method both sends and
 * receives its state. The class tables at the end make the methods findable by name and decide
 * which of them a remote call may run.
 */
#include "Tests/Runtime/Network/Scripts/NetworkTestScripts.h"

#include <cstdio>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Networking/RPC.h"

namespace
{
// Shared by each manager and object in the process, so a fixture has to empty it before and after
// a test.
std::vector<std::string> s_Notes;

void Note(const std::string& text)
{
    s_Notes.push_back(text);
}
}

std::vector<std::string> TakeScriptNotes()
{
    std::vector<std::string> notes;
    // The swap leaves the shared list empty, so a second call straight afterwards returns nothing.
    notes.swap(s_Notes);
    return notes;
}

namespace NetworkScriptTests
{
VORNA_ASSEMBLY(TestAssembly, "NetworkScriptTests.dll")

void Racer::Score(int32_t a, int32_t b)
{
    Note("Racer.Score " + std::to_string(a) + " " + std::to_string(b));
}

void Racer::Crash(int32_t a)
{
    // Noted before the raise, so a failed call still leaves its trace: the test expects this line
    // first and then Spectator's.
    Note("Racer.Crash " + std::to_string(a));
    Managed::Raise<System::InvalidOperationException>("the racer fell");
}

void Racer::Unmarked()
{
    Note("Racer.Unmarked");
}

// The info stands between the two ints but is filled in by the receiver: a stream holding 7 and 9
// gives a = 7 and b = 9.
void Racer::Stamp(int32_t a, VornaEngine::NetworkMessageInfo info, int32_t b)
{
    char text[128];
    // For a timestamp of 2500 ms from player 1 on allocated view 51 the text is "Racer.Stamp 7 2.5
    // 1 0:51:0 9".
    std::snprintf(text, sizeof(text), "Racer.Stamp %d %g %d %d:%d:%d %d", a, info.timestamp, info.sender.index, info.viewID.levelPrefix,
                  info.viewID.id, info.viewID.kind, b);
    Note(text);
}

void Racer::Shout(System::String* text)
{
    // Notes the length in UTF-8 bytes instead of the text, which keeps a 4095-byte argument easy
    // to compare; null counts as 0.
    Note("Racer.Shout " + std::to_string(text != nullptr ? text->ToUTF8().size() : 0));
}

void Racer::Laps(Int32Array* laps)
{
    std::string text = "Racer.Laps";
    for (int32_t i = 0; i < laps->GetLength(); ++i)
        text += " " + std::to_string(laps->At<int32_t>(i));
    Note(text);
}

void Racer::Move(VornaEngine::Vector3 position, bool boost, float speed)
{
    char text[128];
    std::snprintf(text, sizeof(text), "Racer.Move %g %g %g %d %g", position.x, position.y, position.z, boost ? 1 : 0, speed);
    Note(text);
}

Managed::Enumerator Racer::Wheelie()
{
    Note("Racer.Wheelie started");
    // Makes the method a coroutine that finishes without ever yielding.
    co_return;
}

void Racer::OnNetworkInstantiate(VornaEngine::NetworkMessageInfo info)
{
    char text[128];
    std::snprintf(text, sizeof(text), "Racer.OnNetworkInstantiate %g %d %d", info.timestamp, info.sender.index, info.viewID.id);
    Note(text);
}

void Pilot::OnSerializeNetworkView(VornaEngine::BitStream* stream, VornaEngine::NetworkMessageInfo info)
{
    // The suffix appears when the two direction flags agree, so a stream claiming both directions,
    // or neither, fails the comparison of notes.
    char text[96];
    std::snprintf(text, sizeof(text), "Pilot.%s%s %g", stream->GetIsReading() ? "Read" : "Write",
                  stream->GetIsReading() == stream->GetIsWriting() ? " (both directions)" : "", info.timestamp);
    Note(text);
    // The same calls write the fields when sending and overwrite them when receiving. Their order
    // is the wire format, so moving one changes it for both sides.
    stream->SerializeInt(m_Laps);
    stream->SerializeFloat(m_Speed);
    stream->SerializeBool(m_Boost);
    stream->SerializeVector3(m_Position);
    stream->SerializePlayer(m_Leader);
    stream->SerializeText(m_Name);
    stream->SerializeChar(m_Grade);
    stream->SerializeShort(m_Gear);
    stream->SerializeQuaternion(m_Lean);
    stream->SerializeViewID(m_Rival);
}

void Spectator::Score(int32_t a, int32_t b)
{
    Note("Spectator.Score " + std::to_string(a) + " " + std::to_string(b));
}

void Spectator::Crash(int32_t a)
{
    Note("Spectator.Crash " + std::to_string(a));
}

void Spectator::Unmarked()
{
    Note("Spectator.Unmarked");
}
}

VORNA_CLASS_BEGIN(NetworkScriptTests::Racer, "NetworkScriptTests", "Racer", NetworkScriptTests::TestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Score).Attribute<VornaEngine::RPC>();
    VORNA_METHOD(Crash).Attribute<VornaEngine::RPC>();
    // Left without the attribute while Spectator's is marked: the name is then known, yet a call
    // that finds Racer first is refused.
    VORNA_METHOD(Unmarked);
    VORNA_METHOD(Stamp).Attribute<VornaEngine::RPC>();
    VORNA_METHOD(Shout).Attribute<VornaEngine::RPC>();
    VORNA_METHOD(Laps).Attribute<VornaEngine::RPC>();
    VORNA_METHOD(Move).Attribute<VornaEngine::RPC>();
    VORNA_METHOD(Wheelie).Attribute<VornaEngine::RPC>();
    // Found by name when an object is instantiated; without the attribute, a remote call of that
    // name is rejected as not registered.
    VORNA_METHOD(OnNetworkInstantiate);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(NetworkScriptTests::Pilot, "NetworkScriptTests", "Pilot", NetworkScriptTests::TestAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnSerializeNetworkView);
    // The last four fields of Pilot are not listed here and still travel, since
    // OnSerializeNetworkView names them directly.
    VORNA_FIELD(m_Laps).Public();
    VORNA_FIELD(m_Speed).Public();
    VORNA_FIELD(m_Boost).Public();
    VORNA_FIELD(m_Position).Public();
    VORNA_FIELD(m_Leader).Public();
    VORNA_FIELD(m_Name).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(NetworkScriptTests::Spectator, "NetworkScriptTests", "Spectator", NetworkScriptTests::TestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Score).Attribute<VornaEngine::RPC>();
    VORNA_METHOD(Crash).Attribute<VornaEngine::RPC>();
    VORNA_METHOD(Unmarked).Attribute<VornaEngine::RPC>();
VORNA_CLASS_END
