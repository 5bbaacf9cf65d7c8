#include "framework/resources/XMLParser.h"

#include "framework/app/PakInterface.h"
#include "framework/app/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cwchar>

namespace Brio {

namespace {

constexpr size_t kReadBufferSize = 16384;

// White space as the C library's byte test knows it (tab to carriage return, space); a
// wide letter whose low byte happens to be a tab stays a letter.
bool IsXmlSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

bool EndsWith(const std::wstring& text, const wchar_t* tail)
{
    size_t n = std::wcslen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// A name that reads back unchanged as an end tag's name.
bool IsPlainName(const std::wstring& name)
{
    for (wchar_t c : name)
        if (c <= L' ' || c == L'/' || c == L'>' || c == L'<' || c == L'"')
            return false;
    return true;
}

bool IsEntityNameChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'#';
}

// The code point of "#65" or "#x41"; -1 for anything else or a value that is no
// character (surrogates, beyond U+10FFFF, zero).
long NumericReference(const std::wstring& name)
{
    if (name.size() < 2 || name[0] != L'#')
        return -1;
    size_t at = 1;
    int base = 10;
    if (name[1] == L'x' || name[1] == L'X') {
        base = 16;
        at = 2;
    }
    if (at >= name.size())
        return -1;
    long value = 0;
    for (; at < name.size(); ++at) {
        wchar_t c = name[at];
        int digit;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (base == 16 && c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else if (base == 16 && c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        else
            return -1;
        value = value * base + digit;
        if (value > 0x10FFFF)
            return -1;
    }
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        return -1;
    return value;
}

} // namespace

std::wstring DecodeXmlEntities(const std::wstring& text)
{
    if (text.find(L'&') == std::wstring::npos)
        return text;
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c != L'&') {
            out += c;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && IsEntityNameChar(text[end]))
            ++end;
        if (end >= text.size() || text[end] != L';' || end == i + 1) {
            out += c; // no entity starts here
            continue;
        }
        std::wstring name = text.substr(i + 1, end - i - 1);
        i = end;
        if (name == L"lt")
            out += L'<';
        else if (name == L"amp")
            out += L'&';
        else if (name == L"gt")
            out += L'>';
        else if (name == L"quot")
            out += L'"';
        else if (name == L"apos")
            out += L'\'';
        else if (name == L"nbsp")
            out += L' ';
        else if (name == L"cr")
            out += L'\n';
        else if (long code = NumericReference(name); code > 0)
            out += static_cast<wchar_t>(code);
        else
            out += L'&';
    }
    return out;
}

namespace {
// The read buffer of the last parser this thread let go, for its next one: every
// document gets a parser of its own, and a fresh 16 KB each time is the largest
// allocation of reading a small file.
thread_local std::unique_ptr<uint8_t[]> tSpareReadBuffer;
} // namespace

XMLParser::XMLParser() = default;

XMLParser::~XMLParser()
{
    CloseFile();
    if (mReadBuffer && !tSpareReadBuffer)
        tSpareReadBuffer = std::move(mReadBuffer);
}

void XMLParser::CloseFile()
{
    if (mFile)
        PakFClose(mFile);
    mFile = nullptr;
}

bool XMLParser::Fail(const std::wstring& text)
{
    mHasFailed = true;
    mErrorText = text;
    return false;
}

bool XMLParser::OpenFile(const std::string& fileName)
{
    CloseFile();
    mFile = PakFOpen(fileName.c_str(), "r");
    if (!mFile) {
        mLineNum = 0;
        return Fail(L"Unable to open file " + StringToWString(fileName));
    }
    if (!mReadBuffer)
        mReadBuffer = tSpareReadBuffer ? std::move(tSpareReadBuffer) : std::make_unique<uint8_t[]>(kReadBufferSize);
    mReadPos = mReadLength = 0;
    mInputEnded = false;
    mBufferedText.clear();
    mPendingEnd = false;

    // The mark stays in the stream; the decoders drop it themselves.
    mEncoding = Encoding::Bytes;
    if (FillBuffer() && mReadLength >= 2) {
        const uint8_t* b = mReadBuffer.get();
        if ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))
            mEncoding = Encoding::Utf16;
        else if (mReadLength >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
            mEncoding = Encoding::Utf8;
    }

    mFileName = fileName;
    mSection.clear();
    mDepth = 0;
    mLineNum = 1;
    mHasFailed = false;
    mErrorText.clear();
    mFirstChar = true;
    mByteSwap = false;
    return true;
}

bool XMLParser::FillBuffer()
{
    if (mReadPos < mReadLength)
        return true;
    if (mInputEnded || !mFile)
        return false;
    mReadLength = PakFRead(mReadBuffer.get(), 1, kReadBufferSize, mFile);
    mReadPos = 0;
    if (mReadLength == 0) {
        mInputEnded = true;
        return false;
    }
    return true;
}

int XMLParser::ReadByte()
{
    if (!FillBuffer())
        return kEnd;
    return mReadBuffer[mReadPos++];
}

int XMLParser::PeekByte()
{
    if (!FillBuffer())
        return kEnd;
    return mReadBuffer[mReadPos];
}

int XMLParser::ReadByteChar()
{
    int c = ReadByte();
    // Text mode on the system the data was written for reads CR LF as LF.
    if (c == '\r' && PeekByte() == '\n')
        c = ReadByte();
    return c;
}

int XMLParser::ReadUtf8Char()
{
    for (;;) {
        int lead = ReadByteChar();
        if (lead < 0)
            return kEnd;
        bool first = mFirstChar;
        mFirstChar = false;
        if (lead < 0x80)
            return lead;
        int length;
        uint32_t value;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
        } else {
            return kError; // a continuation byte, or a form no character needs
        }
        int second = -1;
        for (int i = 1; i < length; ++i) {
            int next = PeekByte();
            if (next < 0 || (next & 0xC0) != 0x80)
                return kError;
            ReadByte();
            if (i == 1)
                second = next;
            value = (value << 6) | (next & 0x3F);
        }
        if ((length == 2 && (lead & 0x1E) == 0) || (length == 3 && (lead & 0x0F) == 0 && (second & 0x20) == 0) ||
            (length == 4 && (lead & 0x07) == 0 && (second & 0x30) == 0))
            return kError; // overlong
        if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF || value > 0x10FFFF)
            return kError;
        if (value == 0xFEFF && first)
            continue; // the byte-order mark
        return static_cast<int>(value);
    }
}

int XMLParser::ReadUtf16Unit()
{
    int a = ReadByte();
    if (a < 0)
        return kEnd;
    int b = ReadByte();
    if (b < 0)
        return kEnd;
    int unit = a | (b << 8);
    if (mByteSwap)
        unit = ((unit & 0xFF) << 8) | (unit >> 8);
    return unit;
}

int XMLParser::ReadUtf16Char()
{
    for (;;) {
        int unit = ReadUtf16Unit();
        if (unit < 0)
            return kEnd;
        if (mFirstChar) {
            mFirstChar = false;
            if (unit == 0xFEFF)
                continue;
            if (unit == 0xFFFE) {
                mByteSwap = true;
                continue;
            }
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return kError; // a low surrogate without its high one
        if (unit < 0xD800 || unit > 0xDBFF)
            return unit;
        int low = ReadUtf16Unit();
        if (low < 0xDC00 || low > 0xDFFF)
            return kError; // a high surrogate without its low one
        return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
}

int XMLParser::NextRawCharSlow()
{
    if (!mBufferedText.empty()) {
        wchar_t c = mBufferedText.back();
        mBufferedText.pop_back();
        return static_cast<int>(c);
    }
    if (!mFile)
        return kEnd;
    switch (mEncoding) {
    case Encoding::Utf8:
        return ReadUtf8Char();
    case Encoding::Utf16:
        return ReadUtf16Char();
    case Encoding::Bytes:
        break;
    }
    return ReadByteChar();
}

bool XMLParser::StoreAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value)
{
    auto [it, inserted] = element->mAttributes.insert_or_assign(name, value);
    (void)it;
    return inserted;
}

bool XMLParser::ReadXmlElement(XMLElement* element)
{
    if (mPendingEnd) {
        mPendingEnd = false;
        element->mType = XMLElement::TYPE_END;
        element->mSection = mSection;
        element->mInstruction.clear();
        element->mAttributes.clear();
        size_t slash = mSection.rfind(L'/');
        element->mValue.assign(mSection, slash == std::wstring::npos ? 0 : slash + 1, std::wstring::npos);
        if (slash == std::wstring::npos)
            mSection.clear();
        else
            mSection.resize(slash);
        --mDepth;
        if (element->mValue.find(L'&') != std::wstring::npos)
            element->mValue = DecodeXmlEntities(element->mValue);
        return true;
    }
    for (;;) {
        element->mType = XMLElement::TYPE_NONE;
        element->mSection = mSection;
        element->mValue.clear();
        element->mInstruction.clear();
        element->mAttributes.clear();

        bool inQuote = false;
        bool hadSpace = false;
        bool quoteClosed = false;
        bool inAttribute = false; // the tag name is complete; attributes follow
        bool afterEquals = false;
        bool bareSlash = false; // the last character taken into the tag was a '/' outside quotes
        // Working buffers that keep their capacity from element to element; the map
        // gets copies of exactly the right size.
        std::wstring& attributeName = mAttributeName;
        std::wstring& attributeValue = mAttributeValue;
        attributeName.clear();
        attributeValue.clear();

        // Set when this element's text had any '&'; only then are entities looked for.
        bool ampersand = false;
        auto hasAmpersand = [&ampersand](const std::wstring& text) {
            return ampersand && std::find(text.begin(), text.end(), L'&') != text.end();
        };
        auto endAttribute = [&] {
            if (hasAmpersand(attributeName))
                attributeName = DecodeXmlEntities(attributeName);
            if (hasAmpersand(attributeValue))
                attributeValue = DecodeXmlEntities(attributeValue);
            element->mAttributes.insert_or_assign(attributeName, attributeValue);
            attributeName.clear();
            attributeValue.clear();
            afterEquals = false;
        };

        bool finished = false;
        while (!finished) {
            // White space before an element only counts lines: skip runs of it in the buffer.
            if (element->mType == XMLElement::TYPE_NONE && mEncoding == Encoding::Bytes && mBufferedText.empty() &&
                mFile) {
                while (mReadPos < mReadLength) {
                    uint8_t b = mReadBuffer[mReadPos];
                    if (b != ' ' && (b < '\t' || b > '\r'))
                        break;
                    if (b == '\n')
                        ++mLineNum;
                    ++mReadPos;
                }
            }
            // In a start tag, inside quotes every character but the quote, a line end and a
            // carriage return is only appended, and outside them every printable one that
            // is no markup: take such runs of plain bytes straight from the buffer.
            if (!hadSpace && element->mType == XMLElement::TYPE_START && mEncoding == Encoding::Bytes &&
                mBufferedText.empty() && mFile && mReadPos < mReadLength) {
                const uint8_t* begin = mReadBuffer.get() + mReadPos;
                const uint8_t* end = mReadBuffer.get() + mReadLength;
                const uint8_t* stop = begin;
                // An '&' is noted on the way: a search of its own would cost a call a run.
                bool sawAmpersand = false;
                if (inQuote) {
                    while (stop < end && *stop != '"' && *stop != '\n' && *stop != '\r')
                        sawAmpersand |= *stop++ == '&';
                } else {
                    while (stop < end && *stop > ' ' && *stop != '"' && *stop != '<' && *stop != '>' && *stop != '/' &&
                           *stop != '?' && *stop != '=')
                        sawAmpersand |= *stop++ == '&';
                }
                if (stop != begin) {
                    if (sawAmpersand)
                        ampersand = true;
                    std::wstring& target =
                        !inAttribute ? element->mValue : (afterEquals ? attributeValue : attributeName);
                    // Widened byte by byte in place (an append of the byte range would
                    // build a temporary string first).
                    size_t at = target.size();
                    target.resize(at + static_cast<size_t>(stop - begin));
                    for (const uint8_t* p = begin; p != stop; ++p)
                        target[at++] = static_cast<wchar_t>(*p);
                    mReadPos += static_cast<size_t>(stop - begin);
                    bareSlash = false;
                    continue;
                }
            }
            int raw = NextRawChar();
            if (raw == kError)
                return Fail(L"Illegal Character");
            if (raw < 0) {
                if (element->mType != XMLElement::TYPE_NONE)
                    Fail(L"Unexpected End of File");
                return false;
            }
            wchar_t c = static_cast<wchar_t>(raw);
            if (c == L'\n')
                ++mLineNum;
            else if (c == L'&')
                ampersand = true;

            int& type = element->mType;
            if (type == XMLElement::TYPE_COMMENT) {
                element->mInstruction += c;
                if (c == L'>' && EndsWith(element->mInstruction, L"-->")) {
                    element->mInstruction.resize(element->mInstruction.size() - 3);
                    finished = true;
                }
                continue;
            }
            if (type == XMLElement::TYPE_INSTRUCTION) {
                std::wstring& target =
                    (!element->mInstruction.empty() || IsXmlSpace(c)) ? element->mInstruction : element->mValue;
                target += c;
                if (c == L'>' && EndsWith(target, L"?>")) {
                    target.resize(target.size() - 2);
                    finished = true;
                }
                continue;
            }

            bool append = false;
            if (c == L'"') {
                inQuote = !inQuote;
                if (type == XMLElement::TYPE_NONE || type == XMLElement::TYPE_ELEMENT) {
                    append = true;
                } else {
                    if (!inQuote)
                        quoteClosed = true;
                    continue;
                }
            } else if (inQuote) {
                append = true;
            } else if (c == L'<') {
                if (type == XMLElement::TYPE_ELEMENT) {
                    mBufferedText.push_back(c);
                    finished = true;
                } else if (type == XMLElement::TYPE_NONE) {
                    type = XMLElement::TYPE_START;
                } else {
                    return Fail(L"Unexpected '<'");
                }
                continue;
            } else if (c == L'>') {
                if (type == XMLElement::TYPE_START) {
                    bool insertEnd = false;
                    if (inAttribute && attributeName == L"/" && attributeValue.empty() && bareSlash) {
                        insertEnd = true; // "<name attr="x" />"
                        attributeName.clear();
                    } else if (!attributeName.empty()) {
                        if (bareSlash) {
                            std::wstring& last = afterEquals ? attributeValue : attributeName;
                            last.pop_back();
                            insertEnd = true; // "<name attr="x"/>" or "<name flag/>"
                        }
                        if (!attributeName.empty())
                            endAttribute();
                        attributeName.clear();
                        attributeValue.clear();
                    } else if (!inAttribute && bareSlash && !element->mValue.empty() &&
                               element->mValue.back() == L'/') {
                        element->mValue.pop_back(); // "<name/>"
                        insertEnd = true;
                    }
                    if (insertEnd && IsPlainName(element->mValue)) {
                        // The end element is returned by the next call as reading "</name>"
                        // back would give it; other names (quoted parts can put any
                        // character in them) are read back for real.
                        mPendingEnd = true;
                    } else if (insertEnd) {
                        mBufferedText.push_back(L'>');
                        for (auto it = element->mValue.rbegin(); it != element->mValue.rend(); ++it)
                            mBufferedText.push_back(*it);
                        mBufferedText.push_back(L'/');
                        mBufferedText.push_back(L'<');
                    }
                    if (mDepth >= kMaxDepth || mSection.size() + 1 + element->mValue.size() > kMaxSectionLength) {
                        mPendingEnd = false;
                        mBufferedText.clear();
                        return Fail(L"Elements Nested Too Deep");
                    }
                    if (!mSection.empty())
                        mSection += L'/';
                    mSection += element->mValue;
                    ++mDepth;
                    finished = true;
                } else if (type == XMLElement::TYPE_END) {
                    size_t slash = mSection.rfind(L'/');
                    if (slash == std::wstring::npos && mSection.empty())
                        return Fail(L"Unexpected End");
                    size_t openAt = slash == std::wstring::npos ? 0 : slash + 1;
                    if (mSection.compare(openAt, std::wstring::npos, element->mValue) != 0)
                        return Fail(L"End '" + element->mValue + L"' Doesn't Match Start '" + mSection.substr(openAt) +
                                    L"'");
                    if (slash == std::wstring::npos)
                        mSection.clear();
                    else
                        mSection.resize(slash);
                    --mDepth;
                    finished = true;
                } else {
                    return Fail(L"Unexpected '>'");
                }
                continue;
            } else if (c == L'/' && type == XMLElement::TYPE_START && element->mValue.empty()) {
                type = XMLElement::TYPE_END;
                continue;
            } else if (c == L'?' && type == XMLElement::TYPE_START && element->mValue.empty()) {
                type = XMLElement::TYPE_INSTRUCTION;
                continue;
            } else if (IsXmlSpace(c)) {
                if (!element->mValue.empty())
                    hadSpace = true;
                const std::wstring& name = element->mValue;
                if (type == XMLElement::TYPE_START && name.size() == 3 && name[0] == L'!' && name[1] == L'-' &&
                    name[2] == L'-')
                    type = XMLElement::TYPE_COMMENT;
                continue;
            } else if (c <= 32) {
                return Fail(L"Illegal Character");
            } else {
                append = true;
            }

            if (!append)
                continue;
            if (type == XMLElement::TYPE_NONE)
                type = XMLElement::TYPE_ELEMENT;
            if (type == XMLElement::TYPE_ELEMENT || type == XMLElement::TYPE_END) {
                if (hadSpace) {
                    element->mValue += L' ';
                    hadSpace = false;
                }
                element->mValue += c;
                continue;
            }
            // A start tag: its name, then attributes.
            if (hadSpace) {
                if (!inAttribute) {
                    inAttribute = true;
                    afterEquals = false;
                } else if (!afterEquals ? (c != L'=') : (!attributeValue.empty() || quoteClosed)) {
                    if (!attributeName.empty())
                        endAttribute();
                    attributeName.clear();
                    attributeValue.clear();
                    afterEquals = false;
                }
                hadSpace = false;
            }
            bareSlash = (c == L'/' && !inQuote);
            if (!inAttribute) {
                element->mValue += c;
            } else if (c == L'=' && !inQuote) {
                afterEquals = true;
                quoteClosed = false;
            } else if (afterEquals) {
                attributeValue += c;
            } else {
                attributeName += c;
            }
        }

        if (!attributeName.empty())
            endAttribute();
        if (hasAmpersand(element->mValue))
            element->mValue = DecodeXmlEntities(element->mValue);
        if (element->mType != XMLElement::TYPE_COMMENT)
            return true;
    }
}

} // namespace Brio
