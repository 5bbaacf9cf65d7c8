#include "libCore/TextManager.h"

#include "framework/app/StringUtils.h"
#include "libCore/Xml/XmlDocument.h"
#include "platform/system/DebugOutput.h"

#include <tinyxml.h>

namespace Brio {

namespace {

std::wstring DecodeText(const std::string& utf8)
{
    std::wstring text = Utf8ToWString(utf8);
    // A backslash-n written in the file is a line break.
    for (size_t at = text.find(L"\\n"); at != std::wstring::npos; at = text.find(L"\\n", at + 1))
        text.replace(at, 2, L"\n");
    return text;
}

bool ReadEntries(const TiXmlDocument& document, TextEntries& entries)
{
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return false;
    for (const TiXmlElement* text = root->FirstChildElement("Text"); text; text = text->NextSiblingElement("Text")) {
        const TiXmlAttribute* attribute = text->FirstAttribute();
        if (!attribute)
            continue;
        std::wstring id = DecodeText(attribute->NameTStr());
        std::wstring value = DecodeText(attribute->ValueStr());
        if (!id.empty() && !value.empty())
            entries.emplace_back(std::move(id), std::move(value));
    }
    return true;
}

} // namespace

TextManager& TextManager::Get()
{
    static TextManager instance;
    return instance;
}

TextManager::TextManager() = default;
TextManager::~TextManager() = default;

bool TextManager::ReadTextsFile(const std::string& fileName, TextEntries& entries)
{
    entries.clear();
    TiXmlDocument document;
    if (!LoadXmlDocumentNarrow(fileName, document))
        return false;
    return ReadEntries(document, entries);
}

bool TextManager::ReadTextsBytes(const std::string& bytes, const std::string& name, TextEntries& entries)
{
    entries.clear();
    TiXmlDocument document;
    if (!ParseXmlDocumentBytes(bytes, document, false, nullptr, name))
        return false;
    return ReadEntries(document, entries);
}

void TextManager::Store(const TextEntries& entries)
{
    ForgetMissedIds();
    for (const auto& [id, text] : entries)
        mTexts[id] = text;
}

bool TextManager::Load(const std::string& fileName)
{
    TextEntries entries;
    if (!ReadTextsFile(fileName, entries)) {
        platform::DebugOutput(fileName + ": the strings file could not be read; the texts loaded so far stay\n");
        return false;
    }
    Store(entries);
    return true;
}

bool TextManager::Load(const std::wstring& fileName) { return Load(WStringToString(fileName)); }

const std::wstring& TextManager::GetText(const std::wstring& id) const
{
    auto it = mTexts.find(id);
    if (it != mTexts.end() && !it->second.empty())
        return it->second;
    if (it == mTexts.end() && !id.empty()) {
        std::lock_guard<std::mutex> hold(mMissedLock);
        return *mMissedIds.insert(id).first;
    }
    return mDefaultText;
}

void TextManager::ForgetMissedIds()
{
    std::lock_guard<std::mutex> hold(mMissedLock);
    mMissedIds.clear();
}

std::wstring TextManager::GetText(const std::string& id) const { return GetText(StringToWString(id)); }

void TextManager::Clear()
{
    mTexts.clear();
    ForgetMissedIds();
}

void TextManager::Unload(const std::string& fileName)
{
    if (mTexts.empty())
        return;
    TextEntries entries;
    ReadTextsFile(fileName, entries);
    ForgetMissedIds();
    for (const auto& entry : entries)
        mTexts.erase(entry.first);
}

void TextManager::Unload(const std::wstring& fileName) { Unload(WStringToString(fileName)); }

void TextManager::RemoveText(const std::wstring& id)
{
    if (mTexts.empty())
        return;
    mTexts.erase(id);
    ForgetMissedIds();
}

} // namespace Brio
