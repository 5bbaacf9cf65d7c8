#pragma once
// The pieces of a rich-text document: runs of text, colour, font and alignment
// switches, images, line breaks and the rows that group them, with the rules that
// wrap text and images into a rectangle (breaks at U+0020 only, over-long words cut
// into the longest prefixes that fit), align whole rows, clip whole glyphs and reveal
// a text symbol by symbol. Measures with Font and Image, draws through Graphics.

#include "libCore/scenes/LayoutState.h"

#include <memory>
#include <string>
#include <vector>

namespace Brio {

class Graphics;
class Image;
class AGlyph;

using GlyphList = std::vector<std::unique_ptr<AGlyph>>;

struct TextToken
{
    enum Kind { WORD = 0, SPACES = 1, MARKUP = 2 };
    std::wstring mText;
    int mKind = WORD;
};

// Words, runs of spaces and "^...^" tokens; a caret without a closing caret starts a
// word that runs to the end. Returns the number of tokens.
int TokenizeText(const std::wstring& text, std::vector<TextToken>& tokens);
// The row model a wrap walk fills: the glyph layout's pen, or a list of plain lines.
class TokenRows
{
public:
    virtual ~TokenRows() = default;
    // The row's text so far would fit where the row started.
    virtual bool Fits(const std::wstring& row) = 0;
    // Nothing stands on the current row before the walk's text.
    virtual bool AtRowStart() const = 0;
    // Closes the current row after its text (empty when only earlier content stands on it).
    virtual void EndRow(const std::wstring& row) = 0;
    // A token too wide for a whole row: places what it can; true when none is left,
    // else the token keeps its remainder and is tried again on a fresh row.
    virtual bool PlaceTooWide(TextToken& token) = 0;
    // The last, unfinished row.
    virtual void EndText(const std::wstring& row) = 0;
};

// The one token walk of every wrapper: rows grow a token at a time, break before the
// token that does not fit, and drop the run of spaces at a break.
void WrapTokens(std::vector<TextToken>& tokens, TokenRows& rows);
// The pieces a text glyph wraps into from the state's pen ("\n" marks a line break);
// none when the text fits whole. Moves the pen as drawing would.
void WrapTextPieces(const std::wstring& text, std::vector<std::wstring>& pieces, LayoutState& state);
// A word too long for a row, cut into the longest prefixes that fit (at least one
// character each).
void BreakWordPieces(std::vector<std::wstring>& pieces, const std::wstring& word, LayoutState& state);

class AGlyph
{
public:
    enum Kind { CHAR = 1, TEXT = 2, COLOR = 3, IMAGE = 4, FONT = 5, ALIGN = 6, ROW = 7, SEPARATOR = 8 };

    explicit AGlyph(int kind) : mKind(kind) {}
    AGlyph(const AGlyph&) = delete;
    AGlyph& operator=(const AGlyph&) = delete;
    virtual ~AGlyph() = default;

    // A null Graphics only updates the state.
    virtual void Draw(Graphics* g, LayoutState& state) = 0;
    virtual int GetWidth(LayoutState& /*state*/) { return 0; }
    virtual int GetHeight() { return 0; }
    // Pieces to put before this glyph while the layout simulates the pen; true when
    // there are some (a glyph that replaced itself by them is marked replaced).
    virtual bool Split(GlyphList& /*pieces*/, LayoutState& /*state*/) { return false; }

    int GetKind() const { return mKind; }
    bool IsReplaced() const { return mReplaced; }

protected:
    int mKind;
    bool mReplaced = false;
};

class CharGlyph : public AGlyph
{
public:
    explicit CharGlyph(const std::wstring& text) : AGlyph(CHAR), mText(text) {}
    void Draw(Graphics* g, LayoutState& state) override;
    int GetWidth(LayoutState& state) override;
    const std::wstring& GetText() const { return mText; }

private:
    std::wstring mText;
    int mWidth = -1;
};

class TextGlyph : public AGlyph
{
public:
    explicit TextGlyph(const std::wstring& text) : AGlyph(TEXT), mText(text) {}
    void Draw(Graphics* g, LayoutState& state) override;
    int GetWidth(LayoutState& state) override;
    bool Split(GlyphList& pieces, LayoutState& state) override;
    const std::wstring& GetText() const { return mText; }

private:
    std::wstring mText;
    int mWidth = -1;
};

class ColorGlyph : public AGlyph
{
public:
    explicit ColorGlyph(int32_t packed) : AGlyph(COLOR), mColor(packed) {}
    void Draw(Graphics* g, LayoutState& state) override;
    int32_t GetColor() const { return mColor; }

private:
    int32_t mColor;
};

class ImageGlyph : public AGlyph
{
public:
    explicit ImageGlyph(Image* image) : AGlyph(IMAGE), mImage(image) {}
    void Draw(Graphics* g, LayoutState& state) override;
    int GetWidth(LayoutState& state) override;
    int GetHeight() override;
    bool Split(GlyphList& pieces, LayoutState& state) override;

private:
    Image* mImage; // not owned
};

class FontGlyph : public AGlyph
{
public:
    explicit FontGlyph(Font* font) : AGlyph(FONT), mFont(font) {}
    void Draw(Graphics* g, LayoutState& state) override;
    int GetWidth(LayoutState& state) override;
    int GetHeight() override;
    bool Split(GlyphList& pieces, LayoutState& state) override;
    Font* GetFont() const { return mFont; }

private:
    Font* mFont; // not owned
};

class AlignGlyph : public AGlyph
{
public:
    explicit AlignGlyph(int alignment) : AGlyph(ALIGN), mAlignment(alignment) {}
    void Draw(Graphics* g, LayoutState& state) override;
    int GetAlignment() const { return mAlignment; }

private:
    int mAlignment;
};

class RowGlyph : public AGlyph
{
public:
    explicit RowGlyph(GlyphList glyphs);
    void Draw(Graphics* g, LayoutState& state) override;
    int GetWidth(LayoutState& state) override;
    int GetHeight() override;
    const GlyphList& GetGlyphs() const { return mGlyphs; }
    int GetAlignment() const { return mAlignment; }

private:
    GlyphList mGlyphs;
    int mWidth = -1;
    int mAlignment = -1;
};

class SeparatorGlyph : public AGlyph
{
public:
    explicit SeparatorGlyph(int value = 0) : AGlyph(SEPARATOR), mValue(value) {}
    void Draw(Graphics* g, LayoutState& state) override;
    bool Split(GlyphList& pieces, LayoutState& state) override;
    int GetValue() const { return mValue; }

private:
    int mValue;
};

// Sum of the widths with one fresh state passed along; largest height (0 when empty).
int GetGlyphsWidth(const GlyphList& glyphs);
int GetGlyphsHeight(const GlyphList& glyphs);
// Puts separators into a list of character glyphs after the last space that still
// fits in the state's width. Nothing in an unbounded state.
void InsertLineBreaks(LayoutState& state, GlyphList& glyphs);

} // namespace Brio
