#pragma once
// The framework's own streaming XML reader. It opens one file through the pak layer
// and hands out one element at a time: a start tag with its attributes, an end tag, a
// run of text or a processing instruction. It keeps the path of open elements and the
// current line for error messages. Small on purpose: no DTDs, namespaces or CDATA;
// the named entities of the data and numeric character references are decoded.
//
// Files with a byte-order mark are read as UTF-8 or UTF-16 (either order); files
// without one are 8-bit text, one character per byte.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

struct PFILE;

// Looked up by literal names without making a string of them.
using XMLParamMap = std::map<std::wstring, std::wstring, std::less<>>;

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
    int NextRawChar();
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
    std::wstring mSection;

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
