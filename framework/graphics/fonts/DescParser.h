#pragma once
// A reader of the line-oriented description language: a file is a sequence of
// commands, each a list of tokens (bare words, numbers, quoted strings, nested lists
// in parentheses) whose first token names the command. The parser knows no commands:
// it hands each one, tokenised, to HandleCommand, and converts values for it,
// resolving the names made with "Define".

#include "framework/graphics/fonts/DataElement.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

// True when the token is a literal (a number, a sign or a quoted string) rather than
// the name of a defined value.
bool IsLiteralToken(const std::string& token);
// The text without its quoting: the first character of every run of the opening quote
// character is dropped ('it''s' gives it's). Unquoted text comes back unchanged.
std::string Unquote(const std::string& text);

class DescParser
{
public:
    enum CommandSeparator {
        CMDSEP_SEMICOLON = 1,  // ';' outside quotes ends a command
        CMDSEP_NO_INDENT = 2,  // a line starting without indentation starts a command
    };
    // Files larger than this are refused: a description is a few kilobytes of text.
    static constexpr size_t kMaxFileSize = 8u << 20;
    // Deeper lists than this are refused so that hostile input cannot exhaust the stack.
    static constexpr int kMaxListDepth = 64;

    DescParser() = default;
    DescParser(const DescParser&) = delete;
    DescParser& operator=(const DescParser&) = delete;
    virtual ~DescParser();

    // Records the text as the error; false. Every error of the parser goes through it.
    virtual bool Error(const std::string& text);
    // The value defined under the name (compared in upper case), or null.
    virtual DataElement* FindDefine(const std::string& name);
    // Runs one command (the command's name first); false on an error.
    virtual bool HandleCommand(const ListDataElement& params) = 0;

    // Reads and runs every command of the file; the first failing command stops it.
    // True when the file could be read and every command succeeded.
    bool LoadDescriptor(const std::string& fileName);
    // The same over a text already in memory.
    bool LoadDescriptorText(const std::string& text);
    // Tokenises one command and runs it; true for an empty command.
    bool ParseDescriptorLine(const std::string& text);
    // The tokeniser. With allowClose a ')' ends the list; pos (optional) is where it
    // starts and, on return, where it stopped.
    bool ParseToList(const std::string& text, ListDataElement& list, bool allowClose, size_t* pos = nullptr);

    bool GetValues(const ListDataElement& source, ListDataElement& target);
    bool DataToString(const DataElement* element, std::string* out);
    bool DataToList(const DataElement* element, ListDataElement* out);
    bool DataToStringVector(const DataElement* element, std::vector<std::string>* out);
    bool DataToIntVector(const DataElement* element, std::vector<int>* out);
    bool DataToDoubleVector(const DataElement* element, std::vector<double>* out);
    static std::string DataElementToString(const DataElement* element);

    int mCmdSep = CMDSEP_SEMICOLON;
    std::string mError;
    int mCurrentLineNum = 0;  // line of the command being run; 0 when no file is read
    std::string mCurrentLine; // the command being assembled or run
    std::map<std::string, std::unique_ptr<DataElement>> mDefineMap; // upper-case name -> value

protected:
    // Upper-cases the name and stores the value under it, replacing an earlier one.
    void SetDefine(const std::string& name, std::unique_ptr<DataElement> value);

private:
    bool ParseList(const std::string& text, ListDataElement& list, bool allowClose, size_t* pos, int depth);
    bool GetValuesAt(const ListDataElement& source, ListDataElement& target, int depth, size_t& nodes);
};

// Reads a whole description file through the file layer, at most maxSize bytes;
// false when it cannot be opened or read, or is larger.
bool ReadDescriptionFile(const std::string& fileName, size_t maxSize, std::string* out);

} // namespace Brio
