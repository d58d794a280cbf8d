// LinkOpener: a click on a label opens the link under the toolkit event camera's last hit in the
// browser. Only web and mail links are opened; any other scheme is refused with a log line, so a
// label's text cannot start other handlers of the system.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class String;
}

class LinkOpener : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LinkOpener, VornaEngine::GameBehaviour)
public:
    void OnClick();
    // http, https and mailto links, the scheme in any case.
    static bool IsOpenable(System::String* link);
};
