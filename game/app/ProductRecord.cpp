// Reads the configuration record through the pak layer, then the file system.
#include "game/app/ProductRecord.h"

#include "framework/app/StringUtils.h"
#include "libCore/Xml/XmlDocument.h"
#include "platform/system/DebugOutput.h"

#include <tinyxml.h>

namespace Brio {

namespace {

void ReadText(const TiXmlElement* element, const char* attribute, std::string& into)
{
    const char* value = element ? element->Attribute(attribute) : nullptr;
    if (value && *value)
        into = value;
}

void ReadWide(const TiXmlElement* element, const char* attribute, std::wstring& into)
{
    const char* value = element ? element->Attribute(attribute) : nullptr;
    if (value && *value)
        into = StringToWString(value);
}

} // namespace

bool ProductRecord::Load(const std::string& path)
{
    TiXmlDocument document;
    if (!LoadXmlDocumentNarrow(path, document)) {
        platform::DebugOutput(path + ": cannot be read; the built-in configuration is used\n");
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (!root || std::string(root->Value()) != "Config") {
        platform::DebugOutput(path + ": the root element is not \"Config\"; the built-in configuration is used\n");
        return false;
    }
    const TiXmlElement* product = root->FirstChildElement("Product");
    ReadText(product, "name", productName);
    ReadText(product, "version", productVersion);
    ReadWide(product, "title", title);
    ReadText(product, "registry", registryKey);
    const TiXmlElement* entry = root->FirstChildElement("Version");
    const char* text = entry ? entry->GetText() : nullptr;
    version = text && *text ? text : productVersion;
    if (const TiXmlElement* saving = root->FirstChildElement("Saving")) {
        ReadWide(saving, "path", savePath);
        ReadWide(saving, "file", saveFile);
        if (const char* debug = saving->Attribute("debug")) {
            const std::string flag = StringToLower(debug);
            if (flag == "true" || flag == "1" || flag == "yes")
                plainSave = true;
            else if (flag == "false" || flag == "0" || flag == "no")
                plainSave = false;
            else
                platform::DebugOutput(path + ": Saving/debug \"" + debug + "\" is not a flag; kept " +
                    (plainSave ? "true" : "false") + "\n");
        }
    }
    return true;
}

ProductRecord& GetProductRecord()
{
    static ProductRecord record;
    return record;
}

} // namespace Brio
