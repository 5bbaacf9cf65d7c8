// The two particle file kinds: a round trip through BinWriter and BinReader, hostile
// binary and XML input refused with a message naming the file and the fault, and the
// template table and effect engine reading folders of them.
#include "particles/BinReader.h"
#include "particles/BinWriter.h"
#include "particles/ParticleFiles.h"
#include "particles/ParticleTemplateTable.h"
#include "particles/TParticles.h"

#include "framework/graphics/Graphics.h"
#include "platform/system/DebugOutput.h"
#include "tests/particles/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

namespace Brio {
namespace {

ParticleParams Sample(const char* image, float rate)
{
    ParticleParams p = test::StillParams();
    p.mImageId = image;
    p.mEmitRate = rate;
    p.mBlend = ParticleParams::BLEND_NORMAL;
    p.mSeed = 0xDEADBEEF;
    p.mLifeMin = 0.25f;
    p.mLifeMax = 1.5f;
    p.mGravityX = -12.5f;
    p.mStartGreen = 17.0f;
    p.mEndAlpha = 3.0f;
    p.mPathSpeed = 0.9f;
    return p;
}

void ExpectSameParams(const ParticleParams& a, const ParticleParams& b)
{
    EXPECT_EQ(a.mImageId, b.mImageId);
    EXPECT_EQ(a.mBlend, b.mBlend);
    EXPECT_EQ(a.mSeed, b.mSeed);
    int count = 0;
    const ParticleField* fields = ParticleFields(&count);
    for (int f = 0; f < count; ++f)
        for (int i = 0; i < fields[f].mCount; ++i)
            EXPECT_EQ(a.*(fields[f].mMembers[i]), b.*(fields[f].mMembers[i])) << fields[f].mElement << " " << fields[f].mAttribute;
}

TEST(BinFormat, WriterAndReaderAgreeAndTheReaderStopsAtTheEnd)
{
    BinWriter w;
    w.WriteU8(0xAB);
    w.WriteU16(0xBEEF);
    w.WriteU32(0x01020304);
    w.WriteI32(-7);
    w.WriteF32(-2.5f);
    EXPECT_TRUE(w.WriteString("SPARK"));
    EXPECT_FALSE(w.WriteString(std::string(70000, 'x')));
    const std::vector<uint8_t>& bytes = w.Bytes();
    ASSERT_EQ(bytes.size(), 1u + 2 + 4 + 4 + 4 + 2 + 5);
    EXPECT_EQ(bytes[1], 0xEF); // little-endian
    EXPECT_EQ(bytes[3], 0x04);

    BinReader r(bytes.data(), bytes.size());
    uint8_t u8;
    uint16_t u16;
    uint32_t u32;
    int32_t i32;
    float f;
    std::string s;
    EXPECT_TRUE(r.ReadU8(u8) && r.ReadU16(u16) && r.ReadU32(u32) && r.ReadI32(i32) && r.ReadF32(f));
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(u32, 0x01020304u);
    EXPECT_EQ(i32, -7);
    EXPECT_EQ(f, -2.5f);
    EXPECT_FALSE(BinReader(r).ReadString(s, 4)); // longer than allowed
    EXPECT_TRUE(r.ReadString(s, 64));
    EXPECT_EQ(s, "SPARK");
    EXPECT_FALSE(r.ReadU8(u8));
    EXPECT_FALSE(r.Ok());
    EXPECT_FALSE(r.ReadU16(u16)); // a failed reader stays failed
}

TEST(ParticleEffectFile, RoundTripThroughWriterAndReader)
{
    ParticleEffectData effect;
    effect.mEmitters = {Sample("IMAGE_PARTICLE_SPARK", 40.0f), Sample("IMAGE_PARTICLE_GLOW", 7.5f)};
    std::vector<uint8_t> bytes = WriteParticleEffect(effect);
    ASSERT_FALSE(bytes.empty());
    ParticleEffectData back;
    std::string error;
    ASSERT_TRUE(ReadParticleEffect(bytes.data(), bytes.size(), "x.psi", back, &error)) << error;
    ASSERT_EQ(back.mEmitters.size(), 2u);
    ExpectSameParams(back.mEmitters[0], effect.mEmitters[0]);
    ExpectSameParams(back.mEmitters[1], effect.mEmitters[1]);
    EXPECT_EQ(WriteParticleEffect(back), bytes);

    ParticleParams invalid = Sample("lower case", 1.0f);
    EXPECT_TRUE(WriteParticleEffect({{invalid}}).empty());
    EXPECT_TRUE(WriteParticleEffect({}).empty());
}

TEST(ParticleEffectFile, HostileInputIsRefusedWithTheFileAndTheFault)
{
    ParticleEffectData effect;
    effect.mEmitters = {Sample("IMAGE_PARTICLE_SPARK", 40.0f)};
    const std::vector<uint8_t> good = WriteParticleEffect(effect);
    auto with = [&](size_t at, std::vector<uint8_t> patch) {
        std::vector<uint8_t> b = good;
        for (size_t i = 0; i < patch.size(); ++i)
            b[at + i] = patch[i];
        return b;
    };
    const size_t floatsAt = 8 + 2 + 20 + 1 + 4 + 2; // header, id, blend, seed, count
    std::vector<uint8_t> nan = with(floatsAt, {0x00, 0x00, 0xC0, 0x7F});
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    struct Case { const char* what; std::vector<uint8_t> bytes; const char* fault; };
    const Case cases[] = {
        {"empty", {}, "signature"},
        {"wrong signature", with(0, {'P', 'N', 'G', ' '}), "signature"},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 6), "cut short"},
        {"unknown version", with(4, {2, 0}), "version 2"},
        {"no emitters", with(6, {0, 0}), "emitter count 0"},
        {"huge emitter count", with(6, {0xFF, 0xFF}), "emitter count 65535"},
        {"id longer than the file", with(8, {0xFF, 0x7F}), "image id"},
        {"id too long", with(8, {65, 0}), "image id"},
        {"bad id characters", with(10, {'i', 'm'}), "character"},
        {"bad blend", with(8 + 2 + 20, {9}), "blend 9"},
        {"wrong value count", with(8 + 2 + 20 + 1 + 4, {3, 0}), "holds 3 values"},
        {"values cut", std::vector<uint8_t>(good.begin(), good.end() - 3), "cut short"},
        {"not a number", nan, "outside"},
        {"rate out of range", with(floatsAt, {0x00, 0x00, 0x80, 0x7F}), "Emission rate"},
        {"trailing bytes", trailing, "1 bytes follow"},
    };
    for (const Case& c : cases) {
        ParticleEffectData out;
        out.mEmitters = {Sample("IMAGE_KEPT", 1.0f)};
        std::string error;
        EXPECT_FALSE(ReadParticleEffect(c.bytes.data(), c.bytes.size(), "Data/Particles/particle07.psi", out, &error))
            << c.what;
        EXPECT_EQ(error.rfind("Data/Particles/particle07.psi: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
        ASSERT_EQ(out.mEmitters.size(), 1u) << c.what; // what the caller held is kept
        EXPECT_EQ(out.mEmitters[0].mImageId, "IMAGE_KEPT");
    }
}

const char kGoodXml[] = R"(<?xml version="1.0"?>
<ParticleSystem version="1" image="IMAGE_PARTICLE_SPARK" blend="normal" seed="99">
  <Emission rate="120" lifetime="0.75" delay="0.2" fps="30"/>
  <Particle life="0.4 0.9" speed="+30 90" direction="270" spread="45" drag="0.5"/>
  <Gravity value="0 -40.5"/>
  <Size start="12" end="2" variance="0.25"/>
  <Color start="255 240 200 255" end="255 120 20 0"/>
  <Emitter area="4 2" pathSpeed="1.5"/>
</ParticleSystem>
)";

TEST(ParticleXml, ReadsEveryField)
{
    ParticleParams p;
    std::string error;
    ASSERT_TRUE(ReadParticleXml(kGoodXml, "good.xml", p, &error)) << error;
    EXPECT_EQ(p.mImageId, "IMAGE_PARTICLE_SPARK");
    EXPECT_EQ(p.mBlend, ParticleParams::BLEND_NORMAL);
    EXPECT_EQ(p.mSeed, 99u);
    EXPECT_EQ(p.mEmitRate, 120.0f);
    EXPECT_EQ(p.mLifetime, 0.75f);
    EXPECT_EQ(p.mStartDelay, 0.2f);
    EXPECT_EQ(p.mFps, 30.0f);
    EXPECT_EQ(p.mLifeMin, 0.4f);
    EXPECT_EQ(p.mLifeMax, 0.9f);
    EXPECT_EQ(p.mSpeedMin, 30.0f);
    EXPECT_EQ(p.mGravityY, -40.5f);
    EXPECT_EQ(p.mSizeVariance, 0.25f);
    EXPECT_EQ(p.mStartGreen, 240.0f);
    EXPECT_EQ(p.mEndBlue, 20.0f);
    EXPECT_EQ(p.mAreaY, 2.0f);
    EXPECT_EQ(p.mPathSpeed, 1.5f);

    // Only the version and the image are required.
    ASSERT_TRUE(ReadParticleXml("<ParticleSystem version='1' image='IMAGE_A'/>", "min.xml", p, &error)) << error;
    ExpectSameParams(p, [] { ParticleParams d; d.mImageId = "IMAGE_A"; return d; }());
}

TEST(ParticleXml, BrokenDescriptionsAreRefusedWithTheFileAndTheFault)
{
    struct Case { const char* xml; const char* fault; };
    const Case cases[] = {
        {"", "not well-formed"},
        {"<ParticleSystem version='1' image='IMAGE_A'>", "not well-formed"},
        {"<Particles version='1' image='IMAGE_A'/>", "root element"},
        {"<ParticleSystem image='IMAGE_A'/>", "no version"},
        {"<ParticleSystem version='2' image='IMAGE_A'/>", "version \"2\""},
        {"<ParticleSystem version='1'/>", "no image"},
        {"<ParticleSystem version='1' image='../../etc'/>", "character"},
        {"<ParticleSystem version='1' image='IMAGE_A' blend='screen'/>", "blend \"screen\""},
        {"<ParticleSystem version='1' image='IMAGE_A' seed='-1'/>", "seed"},
        {"<ParticleSystem version='1' image='IMAGE_A' colour='1'/>", "unknown attribute colour"},
        {"<ParticleSystem version='1' image='IMAGE_A'><Sparkle/></ParticleSystem>", "unknown element Sparkle"},
        {"<ParticleSystem version='1' image='IMAGE_A'><Size/><Size/></ParticleSystem>", "Size appears twice"},
        {"<ParticleSystem version='1' image='IMAGE_A'><Size start='big'/></ParticleSystem>", "Size attribute start"},
        {"<ParticleSystem version='1' image='IMAGE_A'><Size begin='1'/></ParticleSystem>", "unknown attribute begin"},
        {"<ParticleSystem version='1' image='IMAGE_A'><Color start='1 2 3'/></ParticleSystem>", "4 numbers"},
        {"<ParticleSystem version='1' image='IMAGE_A'><Color start='1 2 3 4 5'/></ParticleSystem>", "4 numbers"},
        {"<ParticleSystem version='1' image='IMAGE_A'><Particle life='2 1'/></ParticleSystem>", "shortest life"},
        {"<ParticleSystem version='1' image='IMAGE_A'><Emission rate='1e30'/></ParticleSystem>", "Emission rate"},
        {"<ParticleSystem version='1' image='IMAGE_A'><Emission rate='nan'/></ParticleSystem>", "Emission rate"},
        {"<ParticleSystem version='1' image='IMAGE_A'><Size start='-4'/></ParticleSystem>", "Size start"},
    };
    for (const Case& c : cases) {
        ParticleParams out = test::StillParams();
        std::string error;
        EXPECT_FALSE(ReadParticleXml(c.xml, "Data/NewParticles/particle05.xml", out, &error)) << c.xml;
        EXPECT_EQ(error.rfind("Data/NewParticles/particle05.xml: ", 0), 0u) << c.xml << ": " << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.xml << ": " << error;
        EXPECT_EQ(out.mImageId, "IMAGE_TEST_DOT") << c.xml; // left as it was
    }
}

// A folder of particle files on disk, read through the pak layer's file-system path.
class ParticleFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* root = std::getenv("BRIO_TEST_ROOT");
        folder = std::filesystem::path(root ? root : "/tmp") / ("particles-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        previousSink = platform::SetDebugSink([this](const std::string& line) { log += line; });
    }
    void TearDown() override
    {
        platform::SetDebugSink(previousSink);
        TParticles::StopEngine();
        std::filesystem::remove_all(folder);
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    void WriteEffect(const std::string& name, const ParticleEffectData& effect)
    {
        std::vector<uint8_t> bytes = WriteParticleEffect(effect);
        Write(name, std::string(bytes.begin(), bytes.end()));
    }
    ParticleImageLookup Lookup()
    {
        return [](const std::string& id) -> std::shared_ptr<Image> {
            return id == "IMAGE_PARTICLE_SPARK" ? test::MakeDisc(8) : nullptr;
        };
    }

    std::filesystem::path folder;
    std::string log;
    platform::DebugSink previousSink;
};

TEST_F(ParticleFolder, TemplateTableGivesNullOutsideItsTableAndForRefusedFiles)
{
    Write("particle06.xml", kGoodXml);
    Write("particle09.xml", "<ParticleSystem version='1' image='IMAGE_PARTICLE_SPARK'><Size start='x'/></ParticleSystem>");
    Write("particle10.xml", "<ParticleSystem version='1' image='IMAGE_UNKNOWN'/>");
    Write("particle31.xml", kGoodXml);
    Write("particle32.xml", kGoodXml); // past the table: never read
    ParticleTemplateTable table(Lookup(), folder.string());
    EXPECT_EQ(table.Load(), 2);
    EXPECT_NE(table.Get(6), nullptr);
    EXPECT_NE(table.Get(31), nullptr);
    for (int n : {-1, 0, 9, 10, 32, 1000, std::numeric_limits<int>::min()})
        EXPECT_EQ(table.Get(n), nullptr) << n;
    EXPECT_EQ(table.Clone(32), nullptr);

    auto copy = table.Clone(6);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), table.Get(6));
    EXPECT_EQ(copy->GetPoolSize(), 500);
    EXPECT_EQ(copy->GetStartDelay(), 0.2f);

    ASSERT_EQ(table.Errors().size(), 2u);
    EXPECT_NE(log.find("particle09.xml: element Size attribute start"), std::string::npos) << log;
    EXPECT_NE(log.find("particle10.xml: image IMAGE_UNKNOWN is not a known resource"), std::string::npos) << log;

    table.Clear();
    EXPECT_EQ(table.Get(6), nullptr);
    EXPECT_TRUE(copy->IsValid()); // a copy outlives the table
}

TEST_F(ParticleFolder, EngineHasAGlobalEffectOnlyWhileRunning)
{
    EXPECT_EQ(GetGlobalSingleEffect(), nullptr);
    EXPECT_EQ(CreateEffect(2, 0), nullptr);

    ParticleParams trail = Sample("IMAGE_PARTICLE_SPARK", 100.0f);
    WriteEffect("particle00.psi", {{trail}});
    WriteEffect("particle02.psi", {{trail, trail}});
    Write("particle03.psi", "ZPSI garbage");
    ASSERT_TRUE(TParticles::StartEngine(Lookup(), folder.string()));
    EXPECT_NE(log.find("particle03.psi: "), std::string::npos) << log;

    TParticles::SingleEffect* global = GetGlobalSingleEffect();
    ASSERT_NE(global, nullptr);
    global->MoveTo(50, 60);
    global->Update(0.01f);
    EXPECT_EQ(global->GetLiveCount(), 1);
    global->Hide();
    auto frame = test::MakeImage(100, 100, 0xFF000000);
    Graphics g(frame.get());
    global->Render(&g);
    EXPECT_EQ(frame->GetBits()[60 * 100 + 50], 0xFF000000u);
    global->Show();
    global->Render(&g);
    EXPECT_NE(frame->GetBits()[60 * 100 + 50], 0xFF000000u);

    for (int unknown : {1, 3, 99, 100, -1})
        EXPECT_EQ(CreateEffect(unknown, 0), nullptr) << unknown;
    std::shared_ptr<TParticles::SingleEffect> shoes = CreateEffect(2, 0);
    ASSERT_TRUE(shoes);
    EXPECT_EQ(shoes->GetEmitterCount(), 2);
    shoes->Start();
    shoes->SetPosition(20, 20);
    shoes->Step(0.01f);
    EXPECT_EQ(shoes->GetLiveCount(), 2);

    // An attached effect is stepped by the scene until it has finished.
    std::shared_ptr<TParticles::SingleEffect> attached = CreateEffect(0, 1);
    attached->Start();
    TParticles::GetGlobalScene()->Update(0.01f);
    EXPECT_EQ(attached->GetLiveCount(), 1);
    EXPECT_EQ(shoes->GetLiveCount(), 2); // not attached: left to its owner

    TParticles::StopEngine();
    EXPECT_EQ(GetGlobalSingleEffect(), nullptr);
    EXPECT_EQ(CreateEffect(2, 0), nullptr);
    shoes->Step(0.01f); // an effect outlives the engine
}

// The demo's files, written by the Python tool, read by the game's readers.
TEST(DemoParticles, EveryFileTheToolWroteLoads)
{
    const std::string data = std::string(BRIO_SOURCE_DIR) + "/data";
    auto anyParticleImage = [](const std::string& id) -> std::shared_ptr<Image> {
        return id.rfind("IMAGE_PARTICLE_", 0) == 0 ? test::MakeDisc(8) : nullptr;
    };
    ParticleTemplateTable table(anyParticleImage, data + "/NewParticles");
    EXPECT_EQ(table.Load(), 11);
    EXPECT_TRUE(table.Errors().empty()) << table.Errors().front();
    TParticles::Scene scene(anyParticleImage, data + "/Particles");
    EXPECT_EQ(scene.Load(), 5);
    EXPECT_TRUE(scene.Errors().empty()) << scene.Errors().front();
    for (int index : {0, 2, 3, 4, 5})
        EXPECT_TRUE(scene.Knows(index)) << index;
    EXPECT_NE(scene.GetGlobalEffect(), nullptr);
}

} // namespace
} // namespace Brio
