#include "libCore/controls/ControlReaders.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/resources/ResourceManager.h"
#include "libCore/Parsers/XmlReaders.h"
#include "platform/system/DebugOutput.h"

#include <tinyxml.h>

namespace Brio {

void ReadTagTextMap(const TiXmlElement* element, EventTextMap& map)
{
    if (!element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        std::wstring text;
        ReadXmlWStringText(child, text);
        map[StringToWString(child->ValueStr())] = text;
    }
}

bool ReadXmlImageRect(const TiXmlElement* element, Image*& image, Rect& rect)
{
    image = nullptr;
    rect = Rect();
    ImageStripDesc desc;
    if (!ReadXmlImageStrip(element, desc))
        return false;
    if (gAppBase && gAppBase->mResourceManager && !desc.mImageId.empty())
        image = gAppBase->mResourceManager->GetImageRefW(desc.mImageId).get();
    if (!image) {
        ReportControlProblem(element, "no image \"" + WStringToString(desc.mImageId) + "\"");
        return false;
    }
    std::array<int, 4> r{};
    if (ReadXmlFourInts(element, L"rect", r))
        rect = Rect(r[0], r[1], r[2], r[3]);
    else
        rect = Rect(0, 0, image->GetWidth(), image->GetHeight());
    return true;
}

Image* FindControlImage(const std::wstring& id)
{
    if (!gAppBase || !gAppBase->mResourceManager || id.empty())
        return nullptr;
    return gAppBase->mResourceManager->GetImageRefW(id).get();
}

bool ParseRenderMode(const TiXmlElement* element, int& mode)
{
    std::wstring text;
    if (!element || !ReadXmlWStringText(element, text) || text.empty())
        return false;
    text = WStringToUpper(text);
    if (text == L"NORMAL")
        mode = 0;
    else if (text == L"STRETCH")
        mode = 1;
    else if (text == L"BOX")
        mode = 2;
    return true;
}

void SizeWidgetToImage(Widget* widget, Image* image, const Rect& rect)
{
    if (!widget)
        return;
    if (rect.mWidth != 0) {
        widget->mWidth = rect.mWidth;
        widget->mHeight = rect.mHeight;
    } else if (image) {
        widget->mWidth = image->GetWidth();
        widget->mHeight = image->GetHeight();
    }
}

bool ReadChildInt(const TiXmlElement* element, const char* name, int& out)
{
    const TiXmlElement* child = element ? element->FirstChildElement(name) : nullptr;
    return child && child->GetText() && ReadXmlIntText(child, out);
}

bool ReadChildSize(const TiXmlElement* element, const char* name, int& out)
{
    const TiXmlElement* child = element ? element->FirstChildElement(name) : nullptr;
    if (!child || !child->GetText() || !ReadXmlIntText(child, out))
        return false;
    out = BoundXmlInt(child, "text", out, 0, kMaxLayoutSize);
    return true;
}

bool ReadChildBool(const TiXmlElement* element, const char* name, bool& out)
{
    const TiXmlElement* child = element ? element->FirstChildElement(name) : nullptr;
    if (!child || !child->GetText())
        return false;
    out = ReadXmlBoolText(child, out);
    return true;
}

bool ReadWidgetAttributes(const TiXmlElement* element, Widget* widget)
{
    if (!element || !widget)
        return false;
    widget->mDoFinger = true;
    ReadChildBool(element, "DoFinger", widget->mDoFinger);
    bool allowMouse = true;
    ReadChildBool(element, "AllowMouse", allowMouse);
    if (!allowMouse)
        widget->mWidgetFlagsMod.mRemoveFlags |= WIDGETFLAGS_ALLOW_MOUSE;
    widget->mVisible = ReadXmlBool(element, L"visible", widget->mVisible);
    widget->mClip = ReadXmlBool(element, L"clip", widget->mClip);
    return true;
}

Font* FindApplicationFont(const TiXmlElement* element)
{
    std::string id;
    if (!element || !ReadXmlStringText(element, id) || id.empty())
        return nullptr;
    Font* font = gAppBase && gAppBase->mResourceManager ? gAppBase->mResourceManager->GetFont(id) : nullptr;
    if (!font)
        ReportControlProblem(element, "no font \"" + id + "\"");
    return font;
}

void DrawThreePatch(Graphics* g, Image* image, int areaWidth, int areaHeight, const Rect& source, bool horizontal)
{
    if (!g || !image)
        return;
    const int cellW = horizontal ? source.mWidth / 3 : source.mWidth;
    const int cellH = horizontal ? source.mHeight : source.mHeight / 3;
    if (cellW <= 0 || cellH <= 0)
        return;
    const Rect first(source.mX, source.mY, cellW, cellH);
    const Rect middle(source.mX + (horizontal ? cellW : 0), source.mY + (horizontal ? 0 : cellH), cellW, cellH);
    const Rect last(source.mX + (horizontal ? 2 * cellW : 0), source.mY + (horizontal ? 0 : 2 * cellH), cellW, cellH);
    if (horizontal) {
        const int y = (areaHeight - cellH) / 2;
        g->DrawImageSrcRect(image, 0, y, first);
        const int tiles = (areaWidth - cellW - 1) / cellW;
        g->PushState();
        g->ClipRect(cellW, y, areaWidth - 2 * cellW, cellH);
        for (int i = 0; i < tiles; ++i)
            g->DrawImageSrcRect(image, cellW * (i + 1), y, middle);
        g->PopState();
        g->DrawImageSrcRect(image, areaWidth - cellW, y, last);
    } else {
        g->DrawImageSrcRect(image, 0, 0, first);
        const int tiles = (areaHeight - cellH - 1) / cellH;
        g->PushState();
        g->ClipRect(0, cellH, cellW, areaHeight - 2 * cellH);
        for (int i = 0; i < tiles; ++i)
            g->DrawImageSrcRect(image, 0, cellH * (i + 1), middle);
        g->PopState();
        g->DrawImageSrcRect(image, 0, areaHeight - cellH, last);
    }
}

void DrawAnimCel(Graphics* g, Image* image, const Rect& dest, const AnimInfo* animation, int timeMs)
{
    if (!g || !image)
        return;
    const int cels = std::max(1, image->GetCelColumns() * image->GetCelRows());
    const int cel = animation ? std::clamp(animation->GetCel(timeMs), 0, cels - 1) : 0;
    g->DrawImageCelNRect(image, dest, cel);
}

void ReportControlProblem(const TiXmlElement* element, const std::string& problem)
{
    std::string where = "control description";
    if (element) {
        const TiXmlDocument* doc = element->GetDocument();
        where = (doc && !doc->ValueStr().empty() ? doc->ValueStr() : std::string("(memory)")) + ", element <" +
            element->ValueStr() + "> line " + std::to_string(element->Row());
    }
    platform::DebugOutput(where + ": " + problem + "\n");
}

} // namespace Brio
