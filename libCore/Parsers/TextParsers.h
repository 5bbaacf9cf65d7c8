#pragma once
// Values from data text: splitting helpers, rectangles, colours and points, and the
// {kind:name} variable substitution of localised texts. Numbers follow the rules of
// ValueParsing.h: malformed text reads as 0 or the given default, never as an error.

#include "framework/app/commands/ValueParsing.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Brio {

// Cuts the text (up to a first NUL) at every separator character; runs of separators
// count as one and no piece is empty. Both return the number of pieces.
int SplitWStringTokens(std::vector<std::wstring>& list, const std::wstring& text, const std::wstring& separators);
// Each piece through ParseIntOr with default 0.
int SplitIntTokens(std::vector<int>& list, const std::wstring& text, const std::wstring& separators);
// The non-empty pieces between separator characters, in order.
void SplitAnyOf(std::vector<std::wstring>& list, const std::wstring& text, const std::wstring& separators);
void SplitAnyOf(std::vector<std::string>& list, const std::string& text, const std::string& separators);

// "x y width height" (spaces or commas); fewer than four numbers give (0, 0, 0, 0).
// Always true.
bool ParseRect(const std::wstring& text, Rect& rect);
bool ParseRectNarrow(std::string_view text, Rect& rect);
// Exactly four numbers "red green blue alpha", not clamped; otherwise false and the
// colour is left as it was.
bool ParseColorList(const std::wstring& text, Color& color);
bool ParseColorListNarrow(std::string_view text, Color& color);
// 0xAARRGGBB (or its decimal value) with the alpha byte exactly as written: 0xFF0000
// is red with alpha 0. False for empty text.
bool ParsePackedColor(const std::wstring& text, Color& color);
bool ParsePackedColorNarrow(std::string_view text, Color& color);
// "x y" or "x,y"; the default for empty text or fewer than two pieces.
IntPoint ParsePointOr(const std::wstring& text, const IntPoint& fallback);
IntPoint ParsePointOrNarrow(std::string_view text, const IntPoint& fallback);

// Replaces every {kind:name} by the value of name (spaces removed) in the table, or by
// "ERROR VAR: name" when the table lacks it. A piece left open ends the output before
// its brace. False only for empty text.
bool SubstituteVariables(std::wstring& out, const std::wstring& text, const std::map<std::wstring, std::wstring>& variables);

} // namespace Brio
