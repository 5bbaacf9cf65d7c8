// Feeds arbitrary bytes to the template and difficulty readers, element by element.
#include "game/customers/CustomerRecords.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument document;
    if (!Brio::ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    Brio::CustomerTables tables;
    if (const TiXmlElement* root = document.FirstChildElement("Customers")) {
        for (const TiXmlElement* e = root->FirstChildElement("Customer"); e; e = e->NextSiblingElement("Customer")) {
            auto customerTemplate = std::make_shared<Brio::CustomerTemplate>();
            if (customerTemplate->Load(e, L"fuzz"))
                tables.AddTemplate(customerTemplate);
        }
    }
    if (const TiXmlElement* root = document.FirstChildElement("Difficulties")) {
        for (const TiXmlElement* e = root->FirstChildElement("Property"); e; e = e->NextSiblingElement("Property")) {
            auto properties = std::make_shared<Brio::CustomerProperties>();
            properties->Load(e);
            properties->AddDifficulty(*properties);
        }
    }
    return 0;
}
