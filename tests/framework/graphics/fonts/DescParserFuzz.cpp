// Feeds arbitrary text to the description parser with a command handler that defines
// names and converts every parameter in every way the font descriptions do.
#include "framework/graphics/fonts/DescParser.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class FuzzParser : public Brio::DescParser
{
public:
    bool HandleCommand(const Brio::ListDataElement& params) override
    {
        for (size_t i = 1; i < params.size(); ++i) {
            const Brio::DataElement* p = params.at(i);
            std::string text;
            std::vector<std::string> strings;
            std::vector<int> ints;
            std::vector<double> doubles;
            Brio::ListDataElement list;
            DataToString(p, &text);
            DataToStringVector(p, &strings);
            DataToIntVector(p, &ints);
            DataToDoubleVector(p, &doubles);
            DataToList(p, &list);
            DataElementToString(p);
        }
        if (params.size() == 3 && !params.at(1)->mIsList) {
            const std::string& name = static_cast<const Brio::SingleDataElement*>(params.at(1))->mString;
            if (params.at(2)->mIsList) {
                auto value = std::make_unique<Brio::ListDataElement>();
                if (!GetValues(*static_cast<const Brio::ListDataElement*>(params.at(2)), *value))
                    return false;
                SetDefine(name, std::move(value));
            } else {
                SetDefine(name, params.at(2)->Duplicate());
            }
        }
        return params.size() != 2; // some commands fail, so that failing paths run too
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    FuzzParser parser;
    parser.LoadDescriptorText(text);
    FuzzParser byIndent;
    byIndent.mCmdSep = Brio::DescParser::CMDSEP_NO_INDENT | Brio::DescParser::CMDSEP_SEMICOLON;
    byIndent.LoadDescriptorText(text);
    return 0;
}
