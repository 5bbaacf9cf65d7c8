#include "framework/graphics/fonts/DescParser.h"

#include "framework/app/PakInterface.h"
#include "framework/app/StringUtils.h"
#include "platform/system/TextFiles.h"

#include <algorithm>
#include <charconv>

namespace Brio {

namespace {

// Resolved values may nest defined lists inside each other; their total size is
// bounded so that a few lines of "Define" cannot ask for gigabytes.
constexpr size_t kMaxValueNodes = 1u << 16;

bool IsQuote(char c) { return c == '\'' || c == '"'; }
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == ','; }
bool StartsNumber(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+'; }

int Depth(const DataElement& element)
{
    if (!element.mIsList)
        return 0;
    int deepest = 0;
    for (const auto& child : static_cast<const ListDataElement&>(element).mElementVector)
        deepest = std::max(deepest, Depth(*child));
    return deepest + 1;
}

size_t Count(const DataElement& element)
{
    size_t n = 1;
    if (element.mIsList)
        for (const auto& child : static_cast<const ListDataElement&>(element).mElementVector)
            n += Count(*child);
    return n;
}

// Decimal with an optional '-' and an optional fraction; nothing else is a number here.
bool ParseDecimal(const std::string& text, double* out)
{
    size_t i = 0, digits = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            ++digits;
    if (digits == 0 || i != text.size())
        return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), *out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::string UndefinedName(const std::string& name) { return "Unable to Dereference \"" + name + "\""; }

} // namespace

bool IsLiteralToken(const std::string& token) { return !token.empty() && (StartsNumber(token[0]) || IsQuote(token[0])); }

std::string Unquote(const std::string& text)
{
    if (text.empty() || !IsQuote(text[0]))
        return text;
    const char quote = text[0];
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] != quote) {
            result += text[i++];
            continue;
        }
        size_t run = 0;
        while (i < text.size() && text[i] == quote) {
            ++run;
            ++i;
        }
        result.append(run - 1, quote);
    }
    return result;
}

DescParser::~DescParser() = default;

bool DescParser::Error(const std::string& text)
{
    mError = text;
    return false;
}

DataElement* DescParser::FindDefine(const std::string& name)
{
    auto it = mDefineMap.find(StringToUpper(name));
    return it == mDefineMap.end() ? nullptr : it->second.get();
}

void DescParser::SetDefine(const std::string& name, std::unique_ptr<DataElement> value)
{
    mDefineMap[StringToUpper(name)] = std::move(value);
}

bool DescParser::LoadDescriptor(const std::string& fileName)
{
    mError.clear();
    mCurrentLine.clear();
    std::string text;
    if (!ReadDescriptionFile(fileName, kMaxFileSize, &text)) {
        mError = "Unable to read \"" + fileName + "\"";
        return false;
    }
    return LoadDescriptorText(text);
}

bool DescParser::LoadDescriptorText(const std::string& text)
{
    mError.clear();
    mCurrentLine.clear();
    int lineCount = 0;
    size_t at = platform::ByteOrderMarkLength(text);
    bool ok = true;
    while (ok && at < text.size()) {
        bool lineStart = true, indented = false, comment = false;
        bool single = false, dbl = false, escape = false;
        auto add = [&](char c) {
            if (mCurrentLine.empty())
                mCurrentLineNum = lineCount + 1;
            mCurrentLine += c;
        };
        while (at < text.size()) {
            const char c = text[at++];
            if (c == '\r')
                continue;
            if (c == '\n')
                ++lineCount;
            if (lineStart) {
                if (c == ' ' || c == '\t') {
                    indented = true;
                    continue;
                }
                if (c == '\n')
                    continue;
                if ((mCmdSep & CMDSEP_NO_INDENT) && !indented && !mCurrentLine.empty()) {
                    --at; // the unindented line starts the next command
                    break;
                }
                lineStart = false;
                if (c == '#') {
                    comment = true;
                    continue;
                }
            }
            if (c == '\n') {
                lineStart = true;
                indented = false;
                if (comment)
                    comment = false;
                else
                    add(c);
                continue;
            }
            if (comment)
                continue;
            const bool quoted = single || dbl;
            if (c == '\\' && quoted) {
                if (!escape) {
                    escape = true;
                } else {
                    add('\\');
                    add('\\');
                    escape = false;
                }
                continue;
            }
            if ((c == '\'' && !dbl) || (c == '"' && !single)) {
                if (escape) {
                    add('\\');
                    escape = false;
                } else if (c == '\'') {
                    single = !single;
                } else {
                    dbl = !dbl;
                }
                add(c);
                continue;
            }
            if (c == ';' && !quoted && (mCmdSep & CMDSEP_SEMICOLON))
                break;
            if (escape) {
                add('\\');
                escape = false;
            }
            add(c);
        }
        if (mCurrentLine.empty())
            continue;
        ok = ParseDescriptorLine(mCurrentLine);
        if (ok)
            mCurrentLine.clear();
    }
    mCurrentLine.clear();
    mCurrentLineNum = 0;
    return ok;
}

bool DescParser::ParseDescriptorLine(const std::string& text)
{
    ListDataElement list;
    if (!ParseToList(text, list, false, nullptr))
        return false;
    if (list.empty())
        return true;
    if (list.at(0)->mIsList)
        return Error("Missing Command");
    return HandleCommand(list);
}

bool DescParser::ParseToList(const std::string& text, ListDataElement& list, bool allowClose, size_t* pos)
{
    return ParseList(text, list, allowClose, pos, 0);
}

bool DescParser::ParseList(const std::string& text, ListDataElement& list, bool allowClose, size_t* pos, int depth)
{
    if (depth > kMaxListDepth)
        return Error("Lists Nested Too Deeply");
    size_t i = pos ? *pos : 0;
    bool single = false, dbl = false, escape = false;
    SingleDataElement* token = nullptr;
    auto add = [&](char c) {
        if (!token) {
            list.push_back(std::make_unique<SingleDataElement>());
            token = static_cast<SingleDataElement*>(list.mElementVector.back().get());
        }
        token->mString += c;
    };
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (escape) {
            add(c);
            escape = false;
            continue;
        }
        if (c == '\\') {
            escape = true;
            continue;
        }
        if ((c == '\'' && !dbl) || (c == '"' && !single)) {
            if (c == '\'')
                single = !single;
            else
                dbl = !dbl;
            add(c);
            continue;
        }
        if (single || dbl) {
            add(c);
            continue;
        }
        if (c == ')') {
            if (!allowClose)
                return Error("Unexpected List End");
            if (pos)
                *pos = i;
            return true;
        }
        if (c == '(') {
            if (token)
                return Error("Unexpected List Start");
            auto child = std::make_unique<ListDataElement>();
            size_t inner = i + 1;
            if (!ParseList(text, *child, true, &inner, depth + 1))
                return false;
            list.push_back(std::move(child));
            i = inner; // at the ')' that closed it
            continue;
        }
        if (IsSeparator(c)) {
            token = nullptr;
            continue;
        }
        add(c);
    }
    if (pos)
        *pos = i;
    if (single)
        return Error("Unterminated Single Quotes");
    if (dbl)
        return Error("Unterminated Double Quotes");
    if (allowClose)
        return Error("Unterminated List");
    return true;
}

bool DescParser::GetValues(const ListDataElement& source, ListDataElement& target)
{
    size_t nodes = 0;
    return GetValuesAt(source, target, 0, nodes);
}

bool DescParser::GetValuesAt(const ListDataElement& source, ListDataElement& target, int depth, size_t& nodes)
{
    if (depth > kMaxListDepth)
        return Error("Lists Nested Too Deeply");
    for (const auto& element : source.mElementVector) {
        if (element->mIsList) {
            auto child = std::make_unique<ListDataElement>();
            ++nodes;
            if (!GetValuesAt(static_cast<const ListDataElement&>(*element), *child, depth + 1, nodes))
                return false;
            target.push_back(std::move(child));
            continue;
        }
        const std::string& text = static_cast<const SingleDataElement&>(*element).mString;
        if (text.empty())
            continue;
        if (IsQuote(text[0])) {
            target.push_back(std::make_unique<SingleDataElement>(Unquote(text)));
            ++nodes;
        } else if (StartsNumber(text[0])) {
            target.push_back(std::make_unique<SingleDataElement>(text));
            ++nodes;
        } else {
            const DataElement* value = FindDefine(text);
            if (!value)
                return Error(UndefinedName(text));
            if (depth + Depth(*value) > kMaxListDepth)
                return Error("Lists Nested Too Deeply");
            nodes += Count(*value);
            if (nodes > kMaxValueNodes)
                return Error("Value Too Large");
            target.push_back(value->Duplicate());
        }
        if (nodes > kMaxValueNodes)
            return Error("Value Too Large");
    }
    return true;
}

bool DescParser::DataToString(const DataElement* element, std::string* out)
{
    out->clear();
    if (!element || element->mIsList)
        return false;
    const std::string& text = static_cast<const SingleDataElement*>(element)->mString;
    if (const DataElement* value = FindDefine(text)) {
        if (value->mIsList)
            return false;
        *out = Unquote(static_cast<const SingleDataElement*>(value)->mString);
        return true;
    }
    *out = Unquote(text);
    return true;
}

bool DescParser::DataToList(const DataElement* element, ListDataElement* out)
{
    out->mElementVector.clear();
    if (!element)
        return false;
    if (element->mIsList)
        return GetValues(static_cast<const ListDataElement&>(*element), *out);
    const DataElement* value = FindDefine(static_cast<const SingleDataElement*>(element)->mString);
    if (!value || !value->mIsList)
        return false;
    *out = static_cast<const ListDataElement&>(*value);
    return true;
}

bool DescParser::DataToStringVector(const DataElement* element, std::vector<std::string>* out)
{
    out->clear();
    if (!element)
        return false;
    ListDataElement resolved;
    const ListDataElement* list = &resolved;
    if (element->mIsList) {
        if (!GetValues(static_cast<const ListDataElement&>(*element), resolved))
            return false;
    } else {
        const std::string& name = static_cast<const SingleDataElement*>(element)->mString;
        const DataElement* value = FindDefine(name);
        if (!value)
            return Error(UndefinedName(name));
        if (!value->mIsList)
            return false;
        list = static_cast<const ListDataElement*>(value);
    }
    for (const auto& item : list->mElementVector) {
        if (item->mIsList) {
            out->clear();
            return false;
        }
        out->push_back(static_cast<const SingleDataElement&>(*item).mString);
    }
    return true;
}

bool DescParser::DataToIntVector(const DataElement* element, std::vector<int>* out)
{
    out->clear();
    std::vector<std::string> texts;
    if (!DataToStringVector(element, &texts))
        return false;
    for (const std::string& text : texts) {
        int value = 0;
        if (!StringToInt(text, &value))
            return false;
        out->push_back(value);
    }
    return true;
}

bool DescParser::DataToDoubleVector(const DataElement* element, std::vector<double>* out)
{
    out->clear();
    std::vector<std::string> texts;
    if (!DataToStringVector(element, &texts))
        return false;
    for (const std::string& text : texts) {
        double value = 0.0;
        if (!ParseDecimal(text, &value))
            return false;
        out->push_back(value);
    }
    return true;
}

std::string DescParser::DataElementToString(const DataElement* element)
{
    if (!element)
        return std::string();
    if (!element->mIsList)
        return static_cast<const SingleDataElement*>(element)->mString;
    std::string text = "(";
    const auto& children = static_cast<const ListDataElement*>(element)->mElementVector;
    for (size_t i = 0; i < children.size(); ++i) {
        if (i)
            text += ", ";
        text += DataElementToString(children[i].get());
    }
    return text + ")";
}

bool ReadDescriptionFile(const std::string& fileName, size_t maxSize, std::string* out)
{
    return PakReadFile(fileName, maxSize, out);
}

} // namespace Brio
