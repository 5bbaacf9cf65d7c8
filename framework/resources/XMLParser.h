#pragma once
// The framework's own streaming XML reader. It opens one file through the pak layer
// and hands out one element at a time: a start tag with its attributes, an end tag, a
// run of text or a processing instruction. It keeps the path of open elements and the
// current line for error messages. Small on purpose: no DTDs, namespaces or CDATA;
// the named entities of the data and numeric character references are decoded.
//
// Files with a byte-order mark are read as UTF-8 or UTF-16 (either order); files
// without one are 8-bit text, one character per byte.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Brio {

struct PFILE;

// The order of std::less on wide strings; the first characters are compared inline,
// which settles nearly every comparison of attribute names without a library call.
// Transparent, so literal names are looked up without making a string of them.
struct XMLNameLess
{
    using is_transparent = void;
    bool operator()(std::wstring_view a, std::wstring_view b) const
    {
        if (!a.empty() && !b.empty() && a[0] != b[0])
            return a[0] < b[0];
        return a < b;
    }
};

using XMLParamMap = std::map<std::wstring, std::wstring, XMLNameLess>;

// The values of a fixed list of attribute names, found in one walk of an element's
// attributes instead of one map search per name. Names keep their place in the list.
template <size_t N> class XMLAttributeSet
{
public:
    explicit XMLAttributeSet(const wchar_t* const (&names)[N])
    {
        for (size_t i = 0; i < N; ++i)
            mSorted[i] = {names[i], i};
        std::sort(mSorted.begin(), mSorted.end());
    }

    // values[i] points at the value of names[i], or is null when the element lacks it.
    void Find(const XMLParamMap& attributes, const std::wstring* (&values)[N]) const
    {
        for (const std::wstring*& value : values)
            value = nullptr;
        size_t at = 0;
        for (auto it = attributes.begin(); it != attributes.end() && at < N;) {
            const std::wstring& name = mSorted[at].first;
            int order = !it->first.empty() && it->first[0] != name[0] ? (it->first[0] < name[0] ? -1 : 1)
                                                                      : it->first.compare(name);
            if (order == 0)
                values[mSorted[at++].second] = &it->second;
            if (order <= 0)
                ++it;
            else
                ++at;
        }
    }

private:
    std::array<std::pair<std::wstring, size_t>, N> mSorted;
};

struct XMLElement
{
    enum Type { TYPE_NONE = 0, TYPE_START = 1, TYPE_END = 2, TYPE_ELEMENT = 3, TYPE_INSTRUCTION = 4, TYPE_COMMENT = 5 };

    int mType = TYPE_NONE;
    std::wstring mSection;     // the enclosing elements' names joined with "/"
    std::wstring mValue;       // tag name, text, or an instruction's target
    std::wstring mInstruction; // the rest of an instruction after its target
    XMLParamMap mAttributes;   // a repeated name keeps its last value
};

class XMLParser
{
public:
    // Every element record gets a copy of the section, so its length is bounded: a file
    // nested deeper (or with longer names) fails with "Elements Nested Too Deep", and
    // reading stays linear in the size of the file however it nests.
    static constexpr int kMaxDepth = 256;
    static constexpr size_t kMaxSectionLength = 4096;

    XMLParser();
    virtual ~XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // False (with "Unable to open file ..." as the error) when the file cannot be read.
    bool OpenFile(const std::string& fileName);
    // True when an element was read; false at the end of the input or on a failure,
    // which HasFailed tells apart. Reading on after a failure continues where it stopped.
    bool ReadXmlElement(XMLElement* element);

    bool HasFailed() const { return mHasFailed; }
    std::wstring GetErrorText() const { return mErrorText; }
    std::string GetFileName() const { return mFileName; }
    int GetLineNumber() const { return mLineNum; }

    // Inserts the pair or replaces the value of a present name; true when it was new.
    static bool StoreAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value);

private:
    enum { kEnd = -1, kError = -2 };

    bool Fail(const std::wstring& text);
    void CloseFile();
    int ReadByte();
    int PeekByte();
    bool FillBuffer();
    // The common case, a plain byte of 8-bit text already in the buffer, is taken here
    // without the general path's calls.
    int NextRawChar()
    {
        if (mEncoding == Encoding::Bytes && mReadPos < mReadLength && mBufferedText.empty() && mFile) {
            uint8_t c = mReadBuffer[mReadPos];
            if (c != '\r') {
                ++mReadPos;
                return c;
            }
        }
        return NextRawCharSlow();
    }
    int NextRawCharSlow();
    int ReadByteChar();
    int ReadUtf8Char();
    int ReadUtf16Unit();
    int ReadUtf16Char();

    std::string mFileName;
    std::wstring mErrorText;
    int mLineNum = 0;
    PFILE* mFile = nullptr;
    bool mHasFailed = false;
    std::vector<wchar_t> mBufferedText; // pushed back; the last character is read first
    bool mPendingEnd = false; // a self-closed start element's end comes next
    std::wstring mSection;
    int mDepth = 0; // the number of names in mSection
    std::wstring mAttributeName;  // working buffers of ReadXmlElement
    std::wstring mAttributeValue;

    enum class Encoding { Bytes, Utf8, Utf16 };
    Encoding mEncoding = Encoding::Bytes;
    bool mFirstChar = false;
    bool mByteSwap = false;

    std::unique_ptr<uint8_t[]> mReadBuffer;
    size_t mReadPos = 0;
    size_t mReadLength = 0;
    bool mInputEnded = false;
};

// Decodes "&lt;", "&amp;", "&gt;", "&quot;", "&apos;", "&nbsp;" (a plain space), "&cr;"
// (a line feed) and numeric references ("&#65;", "&#x41;"). Any other name made of
// letters and digits becomes a single "&"; a "&" that starts no such name stays.
std::wstring DecodeXmlEntities(const std::wstring& text);

} // namespace Brio
