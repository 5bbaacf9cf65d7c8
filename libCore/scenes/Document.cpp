// Markup parsing, row layout and drawing of rich-text documents, and the free helpers.
#include "libCore/scenes/Document.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/ValueParsing.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/resources/ResourceManager.h"

namespace Brio {

namespace {

MarkupResources& Resources()
{
    static MarkupResources resources;
    return resources;
}

Font* FindFont(const std::wstring& id)
{
    if (Resources().mFont)
        return Resources().mFont(id);
    return gBrioAppBase ? gBrioAppBase->GetFontW(id) : nullptr;
}

Image* FindImage(const std::wstring& id)
{
    if (Resources().mImage)
        return Resources().mImage(id);
    if (!gBrioAppBase || !gBrioAppBase->mResourceManager)
        return nullptr;
    // The resource manager keeps the image alive; the glyph only borrows it.
    return gBrioAppBase->mResourceManager->GetImageRefW(id).get();
}

std::wstring WithEndlines(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text)
    {
        if (c == L'\n')
            out += L"^ENDLINE^";
        else
            out += c;
    }
    return out;
}

} // namespace

void SetMarkupResources(MarkupResources resources) { Resources() = std::move(resources); }

const MarkupResources& GetMarkupResources() { return Resources(); }

bool SplitMarkupCommand(const std::wstring& command, std::wstring& name, std::wstring& value)
{
    if (command.size() < 2)
        return false;
    size_t colon = command.find(L':');
    if (colon == std::wstring::npos)
    {
        value = WTrim(command);
        name = WStringToUpper(value);
    }
    else
    {
        name = WStringToUpper(WTrim(command.substr(0, colon)));
        value = WTrim(command.substr(colon + 1));
    }
    return !name.empty();
}

bool CreateCommandGlyph(const std::wstring& command, LayoutState& state, GlyphList& glyphs)
{
    std::wstring name;
    std::wstring value;
    if (!SplitMarkupCommand(command, name, value))
        return false;
    if (name == L"FONT")
    {
        Font* font = FindFont(value);
        if (!font || font == state.mFont)
            return false;
        state.mFont = font;
        glyphs.push_back(std::make_unique<FontGlyph>(font));
        return true;
    }
    if (name == L"COLOR")
    {
        int32_t color = ParseInt(value);
        if (color == state.mColor)
            return false;
        state.mColor = color;
        glyphs.push_back(std::make_unique<ColorGlyph>(color));
        return true;
    }
    if (name == L"IMAGE")
    {
        Image* image = FindImage(value);
        if (!image)
            return false;
        glyphs.push_back(std::make_unique<ImageGlyph>(image));
        return true;
    }
    if (name == L"ALIGN")
    {
        std::wstring upper = WStringToUpper(value);
        int alignment = upper == L"RIGHT" ? 1 : upper == L"CENTER" ? 2 : 0;
        if (alignment == state.mAlignment)
            return false;
        state.mAlignment = alignment;
        glyphs.push_back(std::make_unique<AlignGlyph>(alignment));
        return true;
    }
    if (name == L"ENDLINE")
    {
        glyphs.push_back(std::make_unique<SeparatorGlyph>(0));
        return true;
    }
    glyphs.push_back(std::make_unique<TextGlyph>(L"ERROR: Unknown cmd '" + name + L"'"));
    return true;
}

int ParseDocumentText(const std::wstring& text, LayoutState& state, GlyphList& glyphs)
{
    if (text.empty())
        return 0;
    if (state.mFont)
        glyphs.push_back(std::make_unique<FontGlyph>(state.mFont));
    size_t p = 0;
    while (p < text.size())
    {
        size_t open = text.find(L'^', p);
        size_t close = open == std::wstring::npos ? std::wstring::npos : text.find(L'^', open + 1);
        if (close == std::wstring::npos)
        {
            glyphs.push_back(std::make_unique<TextGlyph>(text.substr(p)));
            break;
        }
        if (open > p)
            glyphs.push_back(std::make_unique<TextGlyph>(text.substr(p, open - p)));
        CreateCommandGlyph(text.substr(open + 1, close - open - 1), state, glyphs);
        p = close + 1;
    }
    return static_cast<int>(glyphs.size());
}

Document::Document(const std::wstring& text) : mText(WithEndlines(text)) {}

Document::~Document() = default;

void Document::SetText(const std::wstring& text)
{
    mText = WithEndlines(text);
    mDirty = true;
}

void Document::SetRect(const Rect& rect)
{
    mRect = rect;
    if (mRect.mWidth == 0 || mRect.mHeight == 0)
        mRect.mWidth = mRect.mHeight = -1;
    mDirty = true;
}

void Document::SetFont(Font* font)
{
    mDefaultFont = font;
    mDirty = true;
}

void Document::SetSymbolBySymbol(bool on)
{
    mState.mSymbolCount = -1;
    mState.mSymbolLimit = on ? 0 : -1;
}

void Document::ClearGlyphs() { mGlyphs.clear(); }

int Document::GetLineCount()
{
    if (mDirty)
        Layout();
    if (mDirty)
        return 0;
    int rows = 0;
    for (const auto& glyph : mGlyphs)
        rows += glyph->GetKind() == AGlyph::ROW ? 1 : 0;
    return rows;
}

int Document::GetHeight()
{
    if (mDirty)
        Layout();
    return mDirty ? 0 : mState.mLineHeight;
}

void Document::Layout()
{
    if (!mDefaultFont)
        return;
    mState.mFont = mDefaultFont;
    mState.mAlignment = 0;
    mState.mRect = mRect;
    mState.mPen = IntPoint(mRect.mX, mRect.mY);
    ClearGlyphs();

    GlyphList work;
    LayoutState parse = mState;
    ParseDocumentText(mText, parse, work);

    // Unbounded documents also get a line height, so that a line break moves one row
    // down there too; only the first baseline stays at the rectangle's top.
    mState.mLineHeight = GetGlyphsHeight(work);
    if (!mState.IsUnbounded())
        mState.NewLine();

    LayoutState simulate = mState;
    GlyphList split;
    split.reserve(work.size());
    for (auto& glyph : work)
    {
        GlyphList pieces;
        if (glyph->Split(pieces, simulate))
            for (auto& piece : pieces)
                split.push_back(std::move(piece));
        if (!glyph->IsReplaced())
            split.push_back(std::move(glyph));
    }

    GlyphList row;
    for (auto& glyph : split)
    {
        bool closes = glyph->GetKind() == AGlyph::SEPARATOR;
        row.push_back(std::move(glyph));
        if (closes)
        {
            mGlyphs.push_back(std::make_unique<RowGlyph>(std::move(row)));
            row.clear();
        }
    }
    if (!row.empty())
        mGlyphs.push_back(std::make_unique<RowGlyph>(std::move(row)));
    mDirty = false;
}

void Document::Draw(Graphics* g, const IntPoint& offset)
{
    if (!g)
        return;
    mState.mColor = static_cast<int32_t>(g->GetColor().ToInt());
    mState.mFont = mDefaultFont;
    mState.mAlignment = 0;
    mState.mRect = mRect;
    mState.mPen = IntPoint(mRect.mX, mRect.mY);
    mState.mOffset = offset;
    if (mDirty)
        Layout();
    else if (!mState.IsUnbounded())
        mState.NewLine();
    for (auto& glyph : mGlyphs)
        glyph->Draw(g, mState);
    if (mState.IsRevealing())
    {
        if (mState.mSymbolLimit < INT32_MAX)
            ++mState.mSymbolLimit;
        if (mState.mSymbolLimit >= mState.mSymbolCount)
            mState.mSymbolLimit = -1;
        mState.mSymbolCount = -1;
    }
}

// The glyphs a text lays out as in `font`, for measuring.
static GlyphList MeasuredGlyphs(Font* font, const std::wstring& text)
{
    LayoutState state;
    state.mFont = font;
    GlyphList glyphs;
    ParseDocumentText(text, state, glyphs);
    return glyphs;
}

int MeasureTextWidth(Font* font, const std::wstring& text)
{
    if (!font || text.empty())
        return 0;
    return GetGlyphsWidth(MeasuredGlyphs(font, text));
}

int MeasureTextHeight(Font* font, const std::wstring& text)
{
    if (!font || text.empty())
        return 0;
    return GetGlyphsHeight(MeasuredGlyphs(font, text));
}

namespace {

// Plain lines, each measured with its markup as the document would lay it out.
class LineRows : public TokenRows
{
public:
    LineRows(Font* font, int width, std::vector<std::wstring>& lines) : mFont(font), mWidth(width), mLines(lines) {}
    bool Fits(const std::wstring& row) override { return MeasureTextWidth(mFont, row) <= mWidth; }
    bool AtRowStart() const override { return true; }
    void EndRow(const std::wstring& row) override { mLines.push_back(row); }
    bool PlaceTooWide(TextToken& token) override
    {
        // An image wider than the lines cannot be cut: it gets a line of its own.
        if (token.mKind == TextToken::MARKUP)
        {
            mLines.push_back(token.mText);
            return true;
        }
        // The longest prefix that fits (one character at least); the tail is measured
        // again as the token.
        std::wstring& word = token.mText;
        size_t take = 1;
        while (take < word.size() && MeasureTextWidth(mFont, word.substr(0, take + 1)) <= mWidth)
            ++take;
        mLines.push_back(word.substr(0, take));
        word.erase(0, take);
        return word.empty();
    }
    void EndText(const std::wstring& row) override { mLines.push_back(row); }

private:
    Font* mFont;
    int mWidth;
    std::vector<std::wstring>& mLines;
};

} // namespace

int WrapTextToLines(Font* font, int width, std::vector<std::wstring>& lines, const std::wstring& text)
{
    lines.clear();
    if (!font || text.empty() || width < 1)
        return 0;
    std::vector<TextToken> tokens;
    if (TokenizeText(text, tokens) == 0)
        return 0;
    LineRows rows(font, width, lines);
    WrapTokens(tokens, rows);
    return static_cast<int>(lines.size());
}

namespace {

Document& SharedDocument()
{
    static Document document(L"");
    return document;
}

} // namespace

bool DrawDocumentTextInRect(Graphics* g, const Rect& rect, const std::wstring& text)
{
    if (!g)
        return false;
    Document& document = SharedDocument();
    document.SetRect(rect);
    document.SetText(text);
    document.SetFont(g->GetFont());
    document.Draw(g, IntPoint(0, 0));
    return true;
}

bool DrawDocumentText(Graphics* g, int x, int y, const std::wstring& text)
{
    return DrawDocumentTextInRect(g, Rect(x, y, -1, -1), text);
}

void RemoveLastSymbol(std::wstring& text)
{
    while (!text.empty())
    {
        if (text.back() != L'^')
        {
            text.pop_back();
            return;
        }
        size_t open = text.size() >= 2 ? text.rfind(L'^', text.size() - 2) : std::wstring::npos;
        if (open == std::wstring::npos)
        {
            text.pop_back(); // a lone caret is a plain character
            return;
        }
        std::wstring inner = WTrim(text.substr(open + 1, text.size() - open - 2));
        wchar_t first = inner.empty() ? L'\0' : inner[0];
        if (first >= L'a' && first <= L'z')
            first = static_cast<wchar_t>(first - L'a' + L'A');
        text.erase(open);
        // Colour, font and alignment switches are not symbols; an image, a line break
        // or an unknown command (shown as text) is.
        if (first != L'C' && first != L'F' && first != L'A' && first != L'\0')
            return;
    }
}

size_t ReadNextSymbol(std::wstring& symbol, const std::wstring& text, size_t position)
{
    symbol.clear();
    size_t p = position;
    while (p < text.size())
    {
        if (text[p] != L'^')
        {
            symbol += text[p];
            return p + 1;
        }
        size_t close = text.find(L'^', p + 1);
        if (close == std::wstring::npos)
        {
            symbol += text[p];
            return p + 1;
        }
        std::wstring command = text.substr(p, close - p + 1);
        symbol += command;
        p = close + 1;
        std::wstring name;
        std::wstring value;
        if (SplitMarkupCommand(command.substr(1, command.size() - 2), name, value) && name == L"IMAGE")
            return p;
    }
    return p;
}

} // namespace Brio
