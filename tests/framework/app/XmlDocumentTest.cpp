#include "framework/app/XmlDocument.h"
#include "tests/framework/app/XmlTreeDepth.h"

#include "framework/app/PakInterface.h"
#include "framework/app/PakKeystream.h"
#include "platform/file/AtomicFile.h"
#include "tests/framework/app/PakTestSupport.h"
#include "tools/pakwriter/PakWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace Brio {
namespace {

namespace fs = std::filesystem;
using namespace testing_support;

std::string Compact(const TiXmlDocument& document)
{
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    document.Accept(&printer);
    return printer.Str();
}

// A process that starts replacing the file and ends before it commits.
void InterruptedSave(const fs::path& path)
{
    pid_t pid = fork();
    if (pid == 0) {
        platform::AtomicFileWriter file;
        file.Open(path.string());
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

void MakeSave(TiXmlDocument& document, int players)
{
    document.Clear();
    // Text is 8-bit: whatever the declaration says, "\xE9" is one character.
    document.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root("PlayerManagerDocument");
    for (int i = 0; i < players; ++i) {
        TiXmlElement player("Player");
        SetXmlAttributeWString(&player, L"name", L"Player " + std::to_wstring(i));
        SetXmlAttributeInt(&player, L"level", i * 3);
        SetXmlAttributeFloat(&player, L"money", 1.005f * static_cast<float>(i));
        SetXmlAttributeBool(&player, L"relaxed", i % 2 == 1);
        SetXmlAttributeWString(&player, L"nick", L"Ren\u00e9");
        AddXmlText(&player, L"caf\u00e9 & <notes>");
        root.InsertEndChild(player);
    }
    document.InsertEndChild(root);
}

std::string Nested(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text;
}

TEST(XmlDocument, TheNestingScanFollowsTheLibrarysGrammar)
{
    // Markup characters inside quotes, comments, sections, unknown nodes and character
    // references open or close nothing; a mismatched end tag or a repeated attribute ends
    // the parse. The scan's depth is the depth the library builds, error or not.
    const char* cases[] = {
        "<a><b><c/></b><d></d></a>",
        "<a x=\"<b><b><b>\" y='<c>'><d/></a>",
        "<a><!-- <b><b><b> --><e/></a>",
        "<a><![CDATA[<b><b>]]><f/></a>",
        "<?xml version=\"1.0 > <b><b>\" ?><a><g/></a>",
        "<?xml foo=\"x\"><a><b><c/></b></a>\"?>",
        "<!DOCTYPE a [<b>]><a><h/></a>",
        "<a>text > with <b>bits</b> &amp; more</a>",
        "<a x=y><b/></a>",
        "<a x=\"unclosed><b><b><b>",
        "<a><b><c>",
        "<a/><b><c/></b>",
        "</a><a><b/></a>",
        "text<a><b/></a>",
        // A reference reaches to the next ";", over an end tag or a closing quote.
        "<a><b>&#x</b></a>x41;<c><d><e/></d></c></b></a>",
        "<a><b>&#</b></a>#65;<c><d/></c></b></a>",
        "<a x=\"&#x\"/><b><b>x;\"><c><d/></c></a>",
        "<a x='&#'><b><b>#9;'><c><d/></c></a>",
        "<?xml version=\"&#x\"?><b><b>x;\"?><a><b/></a>",
        // References that fail stop the parse where they stand.
        "<a><b>&#xg</b></a>;<c><d/></c>",
        "<a><b>&#1x;</b><c><d/></c></a>",
        "<a>&#x",
        "<a x=\"&#12\"><b/></a>",
        // End tags name their element; attributes are not repeated.
        "<a><b></a><c><d/></c></b></a>",
        "<ab><c></c></a><d><e/></d></ab>",
        "<a><b></b ><c><d/></c></a>",
        "<a x='1' x='2'><b><c/></b></a>",
        "<a x='1' y='2'><b><c/></b></a>",
        "<\xe9\xe8 \xff=1><\x7f></\x7f></\xe9\xe8>",
        "<a><?xml version='1'?><b/></a>",
        "<a>\n<!unknown <b> ><b></b></a>",
    };
    for (const char* text : cases) {
        TiXmlDocument document;
        document.Parse(text, nullptr, TIXML_ENCODING_LEGACY);
        EXPECT_EQ(ScanXmlNesting(text), TreeDepth(&document)) << text;
    }
    EXPECT_EQ(ScanXmlNesting(Nested(300).c_str()), kMaxXmlNesting + 1) << "counting stops past the limit";
    EXPECT_EQ(ScanXmlNesting(""), 0);
}

TEST(XmlDocument, AttributesAndNodesAreBoundedWithTheFilesName)
{
    auto element = [](size_t attributes) {
        std::string text = "<e";
        for (size_t i = 0; i < attributes; ++i)
            text += " a" + std::to_string(i) + "='1'";
        return text + "/>";
    };
    auto file = [&](size_t elements, size_t attributes) {
        std::string text = "<Root>";
        for (size_t i = 0; i < elements; ++i)
            text += element(attributes);
        return text + "</Root>";
    };
    struct Case
    {
        std::string text;
        const char* refusal; // null when the file is read
    } cases[] = {
        {file(1, kMaxXmlAttributesPerElement), nullptr},
        {file(1, kMaxXmlAttributesPerElement + 1), "an element has more than 256 attributes"},
        {file(kMaxXmlAttributesPerFile / 100, 100), nullptr},
        {file(kMaxXmlAttributesPerFile / 100 + 1, 100), "it has more than 100000 attributes"},
        {file(kMaxXmlNodesPerFile - 1, 0), nullptr},
        {file(kMaxXmlNodesPerFile, 0), "it has more than 100000 elements and texts"},
    };
    for (const Case& c : cases) {
        TiXmlDocument document;
        DebugCapture log;
        EXPECT_EQ(ParseXmlDocumentBytes(c.text, document, false, nullptr, "Data/Screens/layout.xml"), !c.refusal)
            << c.refusal;
        if (c.refusal) {
            EXPECT_NE(log.Text().find("\"Data/Screens/layout.xml\": " + std::string(c.refusal)), std::string::npos)
                << log.Text();
            EXPECT_EQ(document.FirstChild(), nullptr);
        }
    }
}

TEST(XmlDocument, DeepNestingIsRefusedWithTheFilesName)
{
    TiXmlDocument document;
    EXPECT_TRUE(ParseXmlDocumentBytes(Nested(kMaxXmlNesting), document, false, nullptr, "Strings.xml"));
    EXPECT_EQ(TreeDepth(&document), kMaxXmlNesting);

    // As deep as a file that crashed the library's recursive parser; the scrambled save
    // is refused the same way.
    fs::path dir = ScratchFolder();
    const std::string deep = "<Strings>" + Nested(200000) + "</Strings>";
    DebugCapture log;
    EXPECT_FALSE(ParseXmlDocumentBytes(deep, document, false, nullptr, "Data/Resources/Strings.xml"));
    EXPECT_NE(log.Text().find("\"Data/Resources/Strings.xml\": its elements are nested more than 256 levels deep"),
        std::string::npos)
        << log.Text();
    EXPECT_EQ(document.FirstChild(), nullptr);

    // The save nests through character references, which reach over the end tags.
    std::string referenced = "<PlayerManagerDocument>";
    for (int i = 0; i < 200000; ++i)
        referenced += "<Player name=\"&#x\"/>x;\"><a>&#x</a>x;";
    const uint32_t state[4] = {1, 2, 3, 4};
    TiXmlDocument loaded;
    {
        std::string bytes = referenced;
        uint32_t words[4] = {1, 2, 3, 4};
        PakKeystreamXor(reinterpret_cast<const uint8_t*>(bytes.data()), reinterpret_cast<uint8_t*>(&bytes[0]),
            bytes.size(), words);
        WriteFile(dir / "SaveSlots.tdv", bytes);
    }
    EXPECT_FALSE(LoadXmlDocument((dir / "SaveSlots.tdv").wstring(), loaded, true, state));
    EXPECT_NE(log.Text().find("SaveSlots.tdv\": its elements are nested"), std::string::npos) << log.Text();
}

TEST(XmlDocument, ScrambledSavesRoundTripOnlyWithTheirState)
{
    fs::path dir = ScratchFolder();
    std::wstring path = (dir / "SaveSlots.tdv").wstring();
    TiXmlDocument saved;
    MakeSave(saved, 3);
    ASSERT_TRUE(SaveXmlDocumentToFile(path, saved, true, nullptr));
    EXPECT_EQ(fs::file_size(dir / "SaveSlots.tdv"), Compact(saved).size());
    EXPECT_EQ(ReadFile(dir / "SaveSlots.tdv").find("Player"), std::string::npos);

    TiXmlDocument loaded;
    ASSERT_TRUE(LoadXmlDocument(path, loaded, true, nullptr));
    EXPECT_EQ(Compact(loaded), Compact(saved));
    DebugCapture log;
    EXPECT_FALSE(LoadXmlDocument(path, loaded, false, nullptr)) << "a scrambled file read as plain";

    const uint32_t own[4] = {5, 6, 7, 8};
    ASSERT_TRUE(SaveXmlDocument(path, saved, true, own));
    EXPECT_TRUE(LoadXmlDocument(path, loaded, true, own));
    EXPECT_EQ(Compact(loaded), Compact(saved));
    EXPECT_FALSE(LoadXmlDocument(path, loaded, true, nullptr));

    // A plain save is indented XML a person can read.
    ASSERT_TRUE(SaveXmlDocumentToFile(path, saved, false, nullptr));
    std::string text = ReadFile(dir / "SaveSlots.tdv");
    EXPECT_NE(text.find("\n    <Player name=\"Player 1\" level=\"3\" money=\"1.00\" relaxed=\"true\" nick=\"Ren\xE9\">"),
        std::string::npos)
        << text;
    EXPECT_TRUE(LoadXmlDocument(path, loaded));

    WriteFile(dir / "bom.xml", "\xEF\xBB\xBF<a t=\"\xC3\xA9\"/>");
    ASSERT_TRUE(LoadXmlDocument((dir / "bom.xml").wstring(), loaded));
    EXPECT_STREQ(loaded.RootElement()->Attribute("t"), "\xC3\xA9") << "UTF-8 keeps its bytes";

    WriteFile(dir / "empty.xml", "");
    EXPECT_FALSE(LoadXmlDocument((dir / "empty.xml").wstring(), loaded));
    EXPECT_FALSE(LoadXmlDocument((dir / "missing.xml").wstring(), loaded));
}

TEST(XmlDocument, AFailedSaveLeavesTheOldFileWhole)
{
    fs::path dir = ScratchFolder();
    std::wstring path = (dir / "SaveSlots.tdv").wstring();
    TiXmlDocument small, large;
    MakeSave(small, 2);
    MakeSave(large, 200);
    ASSERT_TRUE(SaveXmlDocumentToFile(path, small, true, nullptr));
    std::string before = ReadFile(dir / "SaveSlots.tdv");

    for (bool scramble : {true, false}) {
        platform::AtomicFileWriter::FailWritesAfterForTesting(100);
        DebugCapture log;
        EXPECT_FALSE(SaveXmlDocumentToFile(path, large, scramble, nullptr));
        EXPECT_NE(log.Text().find("SaveSlots.tdv"), std::string::npos) << log.Text();
        EXPECT_EQ(ReadFile(dir / "SaveSlots.tdv"), before);
    }
    EXPECT_FALSE(SaveXmlDocumentToFile((dir / "no/such/folder/x.xml").wstring(), small));
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

TEST(XmlDocument, SavesArePrivateAndLoadingLeavesTheFolderAlone)
{
    fs::path dir = ScratchFolder();
    std::wstring path = (dir / "SaveSlots.tdv").wstring();
    TiXmlDocument save;
    MakeSave(save, 2);
    ASSERT_TRUE(SaveXmlDocumentToFile(path, save, true, nullptr));
    EXPECT_EQ(fs::status(dir / "SaveSlots.tdv").permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write);

    // Only the game's savers sweep what an interrupted save left beside their files; a
    // document read (data above all) lists no folder and removes nothing.
    InterruptedSave(dir / "SaveSlots.tdv");
    auto files = [&] {
        size_t count = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            count += entry.is_regular_file();
        return count;
    };
    EXPECT_EQ(files(), 2u);
    TiXmlDocument loaded;
    ASSERT_TRUE(LoadXmlDocument(path, loaded, true, nullptr));
    EXPECT_EQ(Compact(loaded), Compact(save));
    EXPECT_EQ(files(), 2u);
}

TEST(XmlDocument, DocumentsLoadFromArchiveMembers)
{
    fs::path dir = ScratchFolder();
    PakWriter writer;
    writer.AddMember("data\\resources\\config.xml", "<Config><Product name=\"Bakery\"/></Config>");
    PakInterface pak;
    std::string error;
    InterruptedSave(dir / "main.pak"); // a packing run stopped half-way: the next one clears up
    ASSERT_TRUE(writer.WriteTo((dir / "main.pak").string(), &error)) << error;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    ASSERT_TRUE(pak.AddPakFile((dir / "main.pak").string()));
    ASSERT_EQ(GetPakInterface(), &pak);

    TiXmlDocument document;
    ASSERT_TRUE(LoadXmlDocument(L"Data/Resources/Config.xml", document));
    const TiXmlElement* product = FindXmlElementByPath(&document, L"Config/Product");
    ASSERT_NE(product, nullptr);
    EXPECT_STREQ(product->Attribute("name"), "Bakery");
}

TEST(XmlDocument, PathLookupsAndChildChecks)
{
    TiXmlDocument document;
    document.Parse("<Screen><Layers><Layer id=\"a\"/><Layer id=\"b\"/><Other/></Layers><Keys/></Screen>");
    ASSERT_FALSE(document.Error());
    const TiXmlElement* screen = document.RootElement();
    struct Case
    {
        const wchar_t* path;
        const char* expected; // element name, or null
    };
    const Case cases[] = {{L"Screen/Layers", "Layers"}, {L"Screen/Layers/", "Layer"}, {L"//Screen//Keys", "Keys"},
        {L"///", "Screen"}, {L"Screen/Nothing", nullptr}, {L"", nullptr}};
    for (const Case& c : cases) {
        const TiXmlElement* found = FindXmlElementByPath(&document, c.path);
        EXPECT_EQ(found ? found->Value() : std::string("<null>"), c.expected ? c.expected : "<null>");
    }
    EXPECT_EQ(FindXmlElementByPath(static_cast<const TiXmlNode*>(nullptr), L"Screen"), nullptr);

    const TiXmlElement* layers = FindXmlElementByPath(screen, L"Layers");
    EXPECT_EQ(CountXmlChildElements(layers, L"Layer"), 2);
    EXPECT_EQ(CountXmlChildElements(nullptr, L"Layer"), 0);
    EXPECT_TRUE(HasXmlChildElements(screen, L"Layers, Keys\tLayers"));
    EXPECT_FALSE(HasXmlChildElements(screen, L"Layers,Missing"));
    EXPECT_FALSE(HasXmlChildElements(screen, L" ,\t"));
    EXPECT_TRUE(RequireXmlAttribute(layers->FirstChildElement(), L"id"));
    EXPECT_FALSE(RequireXmlAttribute(layers, L"id"));

    TiXmlElement element("E");
    EXPECT_TRUE(SetXmlAttributeDouble(&element, L"d", 2.0 / 3.0));
    EXPECT_TRUE(SetXmlAttributeFloat(&element, L"f", -0.125f));
    EXPECT_STREQ(element.Attribute("d"), "0.67");
    EXPECT_STREQ(element.Attribute("f"), "-0.12");
    EXPECT_FALSE(SetXmlAttributeInt(nullptr, L"x", 1));
    EXPECT_FALSE(AddXmlText(&element, L""));
}

// Every source file of the program, with its path from the source folder.
std::vector<std::pair<std::string, std::string>> ProgramSources()
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* part : {"framework", "game", "libCore", "particles", "platform", "swtri", "tools"}) {
        const fs::path root = fs::path(BRIO_SOURCE_DIR) / part;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            files.emplace_back(fs::relative(entry.path(), BRIO_SOURCE_DIR).string(), text);
        }
    }
    return files;
}

TEST(XmlDocument, TheProgramParsesXmlOnlyThroughTheGuardedEntry)
{
    // A call that makes the library parse: a file load, a parse of a text, or a stream
    // read into a node, on whatever the code has named with one of the library's types.
    static const std::regex declared(R"(\bTiXml[A-Za-z]+\s*[*&]?\s*(?:const\s*)?[*&]?\s*([A-Za-z_]\w*)\s*[;=,({)])");
    size_t scanned = 0;
    for (const auto& [path, text] : ProgramSources()) {
        ++scanned;
        if (path == "framework/app/XmlDocument.cpp")
            continue;
        std::set<std::string> names;
        for (std::sregex_iterator it(text.begin(), text.end(), declared), end; it != end; ++it)
            names.insert((*it)[1].str());
        static const std::regex temporary(R"(\bTiXmlDocument\s*[({][^;]*?[)}]\s*\.\s*(Parse|LoadFile)\s*\()");
        EXPECT_FALSE(std::regex_search(text, temporary)) << path;
        for (const std::string& name : names) {
            const std::regex parse(
                "\\b" + name + R"(\s*(\.|->)\s*(Parse|LoadFile)\s*\(|>>\s*)" + name + "\\b");
            EXPECT_FALSE(std::regex_search(text, parse)) << path << ": " << name;
        }
    }
    EXPECT_GT(scanned, 500u);
}

TEST(XmlDocument, NoFrameworkFileReachesUpIntoTheStudioLibrary)
{
    for (const auto& [path, text] : ProgramSources()) {
        if (path.rfind("framework/", 0) == 0 || path.rfind("platform/", 0) == 0) {
            EXPECT_EQ(text.find("#include \"libCore/"), std::string::npos) << path;
        }
    }
}

} // namespace
} // namespace Brio
