// Glyph kinds of the rich-text document, the tokenizer and the wrapping rules.
#include "libCore/scenes/AGlyph.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

#include <algorithm>

namespace Brio {

namespace {

int FontWidth(Font* font, const std::wstring& text) { return font && !text.empty() ? font->StringWidth(text) : 0; }

// Whether a glyph at the pen, width w wide, shows inside a bounded rectangle.
bool ShowsInRect(const LayoutState& s, int w)
{
    if (s.IsUnbounded())
        return true;
    IntPoint topLeft(s.mOffset.mX, LayoutState::SaturatedAdd(s.mOffset.mY, -static_cast<int64_t>(s.mLineHeight)));
    IntPoint bottomRight(LayoutState::SaturatedAdd(s.mOffset.mX, w), s.mOffset.mY);
    return s.Fits(topLeft) || s.Fits(bottomRight);
}

// The reveal's share of a glyph of `length` symbols: how many of them show (all when
// no reveal runs).
int RevealShare(LayoutState& s, int length)
{
    if (!s.IsRevealing())
        return length;
    int64_t remaining = static_cast<int64_t>(s.mSymbolLimit) - s.mSymbolCount;
    s.mSymbolCount += length;
    if (remaining <= 0)
        return 0;
    return static_cast<int>(std::min<int64_t>(remaining, length));
}

} // namespace

int TokenizeText(const std::wstring& text, std::vector<TextToken>& tokens)
{
    tokens.clear();
    tokens.reserve(text.size() / 4 + 1);
    size_t p = 0;
    while (p < text.size())
    {
        size_t q = text.find_first_of(L" ^", p);
        if (q == std::wstring::npos)
        {
            tokens.push_back({text.substr(p), TextToken::WORD});
            break;
        }
        if (q > p)
            tokens.push_back({text.substr(p, q - p), TextToken::WORD});
        if (text[q] == L' ')
        {
            size_t end = text.find_first_not_of(L' ', q);
            if (end == std::wstring::npos)
                end = text.size();
            tokens.push_back({text.substr(q, end - q), TextToken::SPACES});
            p = end;
            continue;
        }
        size_t close = text.find(L'^', q + 1);
        if (close == std::wstring::npos)
        {
            // A caret never closed is plain text, as the markup parser reads it.
            tokens.push_back({text.substr(q), TextToken::WORD});
            break;
        }
        tokens.push_back({text.substr(q, close - q + 1), TextToken::MARKUP});
        p = close + 1;
    }
    return static_cast<int>(tokens.size());
}

void BreakWordPieces(std::vector<std::wstring>& pieces, const std::wstring& word, LayoutState& state)
{
    size_t s = 0;
    size_t i = 0;
    while (i < word.size())
    {
        int w = FontWidth(state.mFont, word.substr(s, i - s + 1));
        if (!state.FitsX(w) && i > s)
        {
            pieces.push_back(word.substr(s, i - s));
            pieces.push_back(L"\n");
            state.NewLine();
            s = i;
        }
        else
            ++i; // a lone character too wide for an empty row is taken anyway
    }
    std::wstring tail = word.substr(s);
    if (!tail.empty())
    {
        pieces.push_back(tail);
        state.AdvanceX(FontWidth(state.mFont, tail));
    }
}

void WrapTokens(std::vector<TextToken>& tokens, TokenRows& rows)
{
    // Tokens s to i - 1 make up the row; it grows in place and is cut back when
    // token i does not fit, so it is empty whenever i == s.
    size_t s = 0;
    size_t i = 0;
    std::wstring row;
    while (i < tokens.size())
    {
        const size_t kept = row.size();
        row += tokens[i].mText;
        if (rows.Fits(row))
        {
            ++i;
            continue;
        }
        row.resize(kept);
        if (i > s)
        {
            rows.EndRow(row);
            s = tokens[i].mKind == TextToken::SPACES ? i + 1 : i;
            i = s;
            row.clear();
        }
        else if (!rows.AtRowStart())
            rows.EndRow(row); // a fresh row either takes the token or cuts it
        else if (rows.PlaceTooWide(tokens[i]))
            s = i = i + 1;
    }
    if (!row.empty())
        rows.EndText(row);
}

namespace {

// Pieces with "\n" between the rows, the state's pen moved as drawing would.
class PenRows : public TokenRows
{
public:
    PenRows(std::vector<std::wstring>& pieces, LayoutState& state) : mPieces(pieces), mState(state) {}
    bool Fits(const std::wstring& row) override { return mState.FitsX(FontWidth(mState.mFont, row)); }
    bool AtRowStart() const override { return mState.mPen.mX == mState.mRect.mX; }
    void EndRow(const std::wstring& row) override
    {
        if (!row.empty())
            mPieces.push_back(row);
        mPieces.push_back(L"\n");
        mState.NewLine();
    }
    bool PlaceTooWide(TextToken& token) override
    {
        BreakWordPieces(mPieces, token.mText, mState);
        return true;
    }
    void EndText(const std::wstring& row) override
    {
        mPieces.push_back(row);
        mState.AdvanceX(FontWidth(mState.mFont, row));
    }

private:
    std::vector<std::wstring>& mPieces;
    LayoutState& mState;
};

} // namespace

void WrapTextPieces(const std::wstring& text, std::vector<std::wstring>& pieces, LayoutState& state)
{
    if (text.empty())
        return;
    int whole = FontWidth(state.mFont, text);
    if (state.IsUnbounded() || state.FitsX(whole))
    {
        state.AdvanceX(whole);
        return;
    }
    std::vector<TextToken> tokens;
    if (TokenizeText(text, tokens) == 0)
        return;
    PenRows rows(pieces, state);
    WrapTokens(tokens, rows);
}

void CharGlyph::Draw(Graphics* g, LayoutState& state)
{
    if (!g || mReplaced)
        return;
    if (mWidth < 0)
        mWidth = FontWidth(state.mFont, mText);
    g->DrawString(mText, LayoutState::SaturatedAdd(state.mPen.mX, state.mOffset.mX),
        LayoutState::SaturatedAdd(state.mPen.mY, state.mOffset.mY));
    state.AdvanceX(mWidth);
}

int CharGlyph::GetWidth(LayoutState& state) { return FontWidth(state.mFont, mText); }

void TextGlyph::Draw(Graphics* g, LayoutState& state)
{
    if (!g || mReplaced)
        return;
    if (mWidth < 0)
        mWidth = FontWidth(state.mFont, mText);
    if (!ShowsInRect(state, mWidth))
        return;
    int x = LayoutState::SaturatedAdd(state.mPen.mX, state.mOffset.mX);
    int y = LayoutState::SaturatedAdd(state.mPen.mY, state.mOffset.mY);
    int shown = RevealShare(state, static_cast<int>(mText.size()));
    if (shown <= 0)
        return;
    g->DrawString(shown < static_cast<int>(mText.size()) ? mText.substr(0, shown) : mText, x, y);
    state.AdvanceX(mWidth);
}

int TextGlyph::GetWidth(LayoutState& state) { return FontWidth(state.mFont, mText); }

bool TextGlyph::Split(GlyphList& pieces, LayoutState& state)
{
    std::vector<std::wstring> texts;
    WrapTextPieces(mText, texts, state);
    if (texts.empty())
        return false;
    for (const std::wstring& piece : texts)
    {
        if (piece == L"\n")
            pieces.push_back(std::make_unique<SeparatorGlyph>(0));
        else
            pieces.push_back(std::make_unique<TextGlyph>(piece));
    }
    mReplaced = true;
    return true;
}

void ColorGlyph::Draw(Graphics* g, LayoutState& state)
{
    if (g)
        g->SetColor(Color::ColorFromPacked(static_cast<uint32_t>(mColor)));
    state.mColor = mColor;
}

void ImageGlyph::Draw(Graphics* g, LayoutState& state)
{
    if (!g || !mImage || mReplaced)
        return;
    int w = mImage->GetWidth();
    if (!ShowsInRect(state, w))
        return;
    if (RevealShare(state, 1) <= 0)
        return;
    g->DrawImageAt(mImage, LayoutState::SaturatedAdd(state.mPen.mX, state.mOffset.mX),
        LayoutState::SaturatedAdd(state.mPen.mY, static_cast<int64_t>(state.mOffset.mY) - mImage->GetHeight()));
    state.AdvanceX(w);
}

int ImageGlyph::GetWidth(LayoutState&) { return mImage ? mImage->GetWidth() : 0; }

int ImageGlyph::GetHeight() { return mImage ? mImage->GetHeight() : 0; }

bool ImageGlyph::Split(GlyphList& pieces, LayoutState& state)
{
    if (!mImage || mReplaced)
        return false;
    int w = mImage->GetWidth();
    if (state.IsUnbounded() || state.Fits(IntPoint(w, 0)))
    {
        state.AdvanceX(w);
        return false;
    }
    state.NewLine();
    if (state.Fits(IntPoint(w, 0)))
        state.AdvanceX(w);
    else
        state.NewLine();
    pieces.push_back(std::make_unique<SeparatorGlyph>(0));
    return true;
}

void FontGlyph::Draw(Graphics* g, LayoutState& state)
{
    if (g)
        g->SetFont(mFont);
    state.mFont = mFont;
}

int FontGlyph::GetWidth(LayoutState& state)
{
    state.mFont = mFont;
    return 0;
}

int FontGlyph::GetHeight() { return mFont ? mFont->GetHeight() : 0; }

bool FontGlyph::Split(GlyphList&, LayoutState& state)
{
    state.mFont = mFont;
    return false;
}

void AlignGlyph::Draw(Graphics*, LayoutState& state) { state.mAlignment = mAlignment; }

RowGlyph::RowGlyph(GlyphList glyphs) : AGlyph(ROW), mGlyphs(std::move(glyphs))
{
    LayoutState probe;
    for (auto& glyph : mGlyphs)
        glyph->Draw(nullptr, probe);
    mAlignment = probe.mAlignment;
}

void RowGlyph::Draw(Graphics* g, LayoutState& state)
{
    if (!g || mReplaced)
        return;
    if (!state.IsUnbounded())
    {
        if (mWidth < 0)
        {
            LayoutState measure = state;
            mWidth = GetWidth(measure);
        }
        int alignment = mAlignment != -1 ? mAlignment : state.mAlignment;
        const Rect& r = state.mRect;
        if (alignment == 0)
            state.mPen.mX = r.mX;
        else if (alignment == 1)
            state.mPen.mX = LayoutState::SaturatedAdd(r.mX, static_cast<int64_t>(r.mWidth) - mWidth);
        else if (alignment == 2)
            state.mPen.mX = LayoutState::SaturatedAdd(r.mX, (static_cast<int64_t>(r.mWidth) - mWidth) / 2);
    }
    for (auto& glyph : mGlyphs)
        glyph->Draw(g, state);
}

int RowGlyph::GetWidth(LayoutState& state)
{
    int64_t sum = 0;
    for (auto& glyph : mGlyphs)
        sum += glyph->GetWidth(state);
    return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int RowGlyph::GetHeight() { return GetGlyphsHeight(mGlyphs); }

void SeparatorGlyph::Draw(Graphics*, LayoutState& state) { state.NewLine(); }

bool SeparatorGlyph::Split(GlyphList&, LayoutState& state)
{
    state.NewLine();
    return false;
}

int GetGlyphsWidth(const GlyphList& glyphs)
{
    LayoutState state;
    int64_t sum = 0;
    for (const auto& glyph : glyphs)
        sum += glyph->GetWidth(state);
    return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int GetGlyphsHeight(const GlyphList& glyphs)
{
    int height = 0;
    for (const auto& glyph : glyphs)
        height = std::max(height, glyph->GetHeight());
    return height;
}

void InsertLineBreaks(LayoutState& state, GlyphList& glyphs)
{
    if (state.IsUnbounded())
        return;
    size_t rowStart = 0;
    size_t i = 0;
    int64_t sum = 0;
    size_t space = SIZE_MAX;
    Font* spaceFont = state.mFont;
    while (i < glyphs.size())
    {
        AGlyph& glyph = *glyphs[i];
        if (glyph.GetKind() == AGlyph::SEPARATOR)
        {
            sum = 0;
            rowStart = i + 1;
            space = SIZE_MAX;
            ++i;
            continue;
        }
        Font* before = state.mFont;
        sum += glyph.GetWidth(state);
        if (glyph.GetKind() == AGlyph::CHAR && static_cast<CharGlyph&>(glyph).GetText() == L" ")
        {
            space = i;
            spaceFont = state.mFont;
        }
        if (state.FitsX(static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX))))
        {
            ++i;
            continue;
        }
        // Break after the last space of this row, else before the glyph that overflowed;
        // a row keeps at least one glyph so that the walk always moves on.
        size_t at = space != SIZE_MAX ? space + 1 : i;
        Font* resumeFont = space != SIZE_MAX ? spaceFont : before;
        if (at <= rowStart)
        {
            if (i + 1 >= glyphs.size())
                break;
            at = i + 1;
            resumeFont = state.mFont;
        }
        glyphs.insert(glyphs.begin() + static_cast<std::ptrdiff_t>(at), std::make_unique<SeparatorGlyph>(0));
        state.mFont = resumeFont;
        rowStart = at + 1;
        i = at + 1;
        sum = 0;
        space = SIZE_MAX;
    }
}

} // namespace Brio
