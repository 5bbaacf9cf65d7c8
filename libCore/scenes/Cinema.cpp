#include "libCore/scenes/Cinema.h"

#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Graphics.h"
#include "libCore/controls/GUIAniImage.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/controls/GuiFactory.h"

#include <tinyxml.h>

#include <cstdio>
#include <cwctype>

namespace Brio {

namespace {

// "offset": "x y"; anything missing or unreadable stays 0.
void ReadOffset(const TiXmlElement* element, Widget& widget)
{
    int x = 0, y = 0;
    const TiXmlElement* offset = element->FirstChildElement("offset");
    if (offset && offset->GetText())
        std::sscanf(offset->GetText(), "%d %d", &x, &y);
    widget.Move(x, y);
}

// The widget draws at its own position on a copy of the graphics, clipped to its
// size when it asks to be.
void DrawPlaced(Widget& widget, Graphics* g)
{
    if (!g)
        return;
    Graphics copy(*g);
    copy.Translate(widget.mX, widget.mY);
    if (widget.mClip)
        copy.ClipRect(0, 0, widget.mWidth, widget.mHeight);
    widget.Draw(&copy);
}

std::wstring Widen(const char* text)
{
    std::wstring out;
    for (const char* p = text; p && *p; ++p)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return out;
}

} // namespace

AniCinema::AniCinema(const TiXmlElement* element)
{
    if (!element)
        return;
    mWidget = std::make_unique<GUIAniImage>(-1);
    mReadable = ReadAniImageDescription(element, mWidget.get());
    ReadOffset(element, *mWidget);
}

AniCinema::~AniCinema() = default;

void AniCinema::Draw(Graphics* g)
{
    if (mWidget)
        DrawPlaced(*mWidget, g);
}

void AniCinema::Update(float)
{
    if (mWidget)
        mWidget->Update();
}

LabelCinema::LabelCinema(const TiXmlElement* element)
{
    if (!element)
        return;
    mWidget = std::make_unique<GUILabel>(-1);
    ReadLabelDescription(element, mWidget.get());
    ReadOffset(element, *mWidget);
}

LabelCinema::~LabelCinema() = default;

void LabelCinema::Draw(Graphics* g)
{
    if (mWidget)
        DrawPlaced(*mWidget, g);
}

void LabelCinema::Update(float)
{
    if (mWidget)
        mWidget->Update();
}

ScriptCinema::ScriptCinema(const TiXmlElement* element)
{
    if (!element)
        return;
    mWidget = std::make_unique<GUIScript>();
    if (const TiXmlElement* cmd = element->FirstChildElement("Cmd"))
        mWidget->mCommand = Widen(cmd->GetText());
    LoadActions(element->FirstChildElement("Action"), mWidget.get());
}

void ScriptCinema::Draw(Graphics* g)
{
    if (mWidget)
        mWidget->Draw(g);
}

void ScriptCinema::Update(float)
{
    if (mWidget)
        mWidget->Update();
}

void ScriptCinema::GUIScript::OnEvent(const std::wstring& text)
{
    mPendingEvent = text;
    MarkDirty();
}

void ScriptCinema::GUIScript::Draw(Graphics*)
{
    if (mPendingEvent.empty() || mCommand.empty())
        return;
    std::wstring upper = mPendingEvent;
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    if (upper == L"EXECUTE")
        GetCommandListener().QueueCommands(mCommand);
    mPendingEvent.clear();
}

} // namespace Brio
