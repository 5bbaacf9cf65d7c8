#pragma once
// A text with inline "^NAME:value^" markup (FONT, COLOR, IMAGE, ALIGN, ENDLINE) turned
// into glyphs, laid out in rows inside a rectangle and drawn through Graphics, with an
// optional symbol-by-symbol reveal; and free helpers that measure, wrap and draw
// marked-up texts. Fonts come from the application's font table, images from its
// resource manager (both replaceable, for tools and tests).

#include "libCore/scenes/AGlyph.h"

#include <functional>
#include <string>
#include <vector>

namespace Brio {

class Font;
class Image;

class IDocument
{
public:
    IDocument() = default;
    IDocument(const IDocument&) = delete;
    IDocument& operator=(const IDocument&) = delete;
    virtual ~IDocument() = default;
    virtual void Draw(Graphics* g, const IntPoint& offset) = 0;
    virtual void SetRect(const Rect& rect) = 0;
};

class Document : public IDocument
{
public:
    explicit Document(const std::wstring& text);
    ~Document() override;

    void Draw(Graphics* g, const IntPoint& offset) override;
    // A zero width or height makes the document unbounded.
    void SetRect(const Rect& rect) override;
    void SetText(const std::wstring& text);
    void SetFont(Font* font);
    void SetSymbolBySymbol(bool on);
    // 0 while the document cannot be laid out (no default font).
    int GetLineCount();
    int GetHeight();
    void ClearGlyphs();

    const std::wstring& GetText() const { return mText; }
    const GlyphList& GetGlyphs() const { return mGlyphs; }
    const LayoutState& GetState() const { return mState; }
    bool IsDirty() const { return mDirty; }

private:
    void Layout();

    GlyphList mGlyphs;
    std::wstring mText;
    Rect mRect;
    LayoutState mState;
    bool mDirty = true;
    Font* mDefaultFont = nullptr; // not owned
};

// How markup resolves FONT and IMAGE ids. Unset functions fall back to the
// application (no application: nothing is found).
struct MarkupResources
{
    std::function<Font*(const std::wstring&)> mFont;
    std::function<Image*(const std::wstring&)> mImage;
};
void SetMarkupResources(MarkupResources resources);
const MarkupResources& GetMarkupResources();

// Name and value of "NAME:value" (name trimmed and upper-cased, value trimmed); false
// when the inner text is shorter than two characters or the name is empty.
bool SplitMarkupCommand(const std::wstring& command, std::wstring& name, std::wstring& value);
// Appends the glyph of one command, if it makes one; false when it makes none.
bool CreateCommandGlyph(const std::wstring& command, LayoutState& state, GlyphList& glyphs);
// Appends the glyphs of a marked-up text; returns the list's size. A caret never
// closed, and everything after it, is plain text.
int ParseDocumentText(const std::wstring& text, LayoutState& state, GlyphList& glyphs);

int MeasureTextWidth(Font* font, const std::wstring& text);
int MeasureTextHeight(Font* font, const std::wstring& text);
// Lines of at most `width` pixels, broken at spaces and inside over-long words.
int WrapTextToLines(Font* font, int width, std::vector<std::wstring>& lines, const std::wstring& text);
bool DrawDocumentTextInRect(Graphics* g, const Rect& rect, const std::wstring& text);
bool DrawDocumentText(Graphics* g, int x, int y, const std::wstring& text);
// Drops the last visible symbol (a character or an image), with the colour, font and
// alignment commands that trail it.
void RemoveLastSymbol(std::wstring& text);
// The next visible symbol from position (commands before it included); returns the
// position after it.
size_t ReadNextSymbol(std::wstring& symbol, const std::wstring& text, size_t position);

} // namespace Brio
