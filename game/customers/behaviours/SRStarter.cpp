// The rush starter.
#include "game/customers/behaviours/SRStarter.h"

#include "framework/app/commands/CommandListener.h"
#include "game/customers/Customer.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

namespace Brio {

SRStarter::SRStarter() : UniqueData(L"SRStarter") { mWait.mCallback = [this] { OnTimer(); }; }

SRStarter::SRStarter(const SRStarter& other) : UniqueData(), UDDummy<SRStarter>() { Assign(other); }

void SRStarter::Assign(const SRStarter& other)
{
    if (this == &other)
        return;
    mWait = other.mWait;
    mWait.mCallback = [this] { OnTimer(); };
    UniqueData::Assign(other);
}

bool SRStarter::Load(const TiXmlElement* element)
{
    float wait = 1.0f;
    ReadBoundedXmlNumber(element, "wait", wait, -86400.0f, 86400.0f);
    mWait.SetDuration(wait);
    return true;
}

bool SRStarter::OnEnter()
{
    if (mOwner)
        mOwner->SetState(11, true);
    mWait.Start(Timeline::Up);
    return true;
}

bool SRStarter::OnUpdate()
{
    mWait.Step();
    return true;
}

void SRStarter::OnTimer() { GetCommandListener().QueueCommands(L"start_rush"); }

} // namespace Brio
