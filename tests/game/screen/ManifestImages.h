#pragma once
// An image source for the demo-data tests: a blank picture (40 by 30 a cel, with the
// manifest's rows) for every id the manifests read list, nothing for any other id.
#include "framework/app/StringUtils.h"
#include "game/objects/ImageSource.h"
#include "tests/game/food/FoodTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace Brio {

struct ManifestImages : ImageSource
{
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        auto row = rows.find(WStringToString(id));
        if (row == rows.end())
            return nullptr;
        auto image = testing_food::CelImage(40, 30 * row->second, row->second);
        kept.push_back(image);
        return image;
    }
    void Read(const std::string& manifest)
    {
        std::ifstream in(manifest);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty()) << manifest;
        const std::regex entry(R"re(<(SetDefaults|Image)\s[^>]*>)re");
        const std::regex id(R"re(\bid="([^"]*)")re"), prefix(R"re(idprefix="([^"]*)")re");
        const std::regex celRows(R"re(\brows="([0-9]+)")re");
        std::string idPrefix;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it) {
            const std::string tag = (*it)[0].str();
            std::smatch m;
            if ((*it)[1] == "SetDefaults")
                idPrefix = std::regex_search(tag, m, prefix) ? m[1].str() : "";
            else if (std::regex_search(tag, m, id)) {
                std::smatch r;
                rows[idPrefix + m[1].str()] = std::regex_search(tag, r, celRows) ? std::stoi(r[1].str()) : 1;
            }
        }
    }
    std::map<std::string, int> rows;
    std::vector<std::shared_ptr<Image>> kept;
};

} // namespace Brio
