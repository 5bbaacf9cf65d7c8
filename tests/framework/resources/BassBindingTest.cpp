// Binding the sound library: where it is opened from, what a missing library or
// function does, and the two generations of the library.
#include "framework/resources/BASS_INSTANCE.h"
#include "framework/resources/BassMusicInterface.h"
#include "platform/paths/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Brio;

std::string Stub(const char* name) { return std::string(BRIO_AUDIO_STUBS) + "/" + name; }

TEST(BassBinding, MissingLibraryOrFunctionEndsTheProgramWithItsMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        std::string folder;
        const char* message;
    };
    const Case cases[] = {
        {"/nonexistent-folder", "Error: Can't find libbrio_audio\\.so\\."},
        {Stub("no_level"), "Error: BASS_ChannelGetLevel function not found in libbrio_audio\\.so"},
        {Stub("no_volumes"), "Error: Neither BASS_SetGlobalVolumes or BASS_SetVolume found in libbrio_audio\\.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EXIT(LoadBassLibrary(c.folder), testing::ExitedWithCode(1), c.message);
    }
}

TEST(BassBinding, AcceptsTheOlderGenerationWithoutConfiguration)
{
    LoadBassLibrary(Stub("older"));
    ASSERT_NE(gBass, nullptr);
    EXPECT_FALSE(gBass->mVersion2);
    EXPECT_NE(gBass->BASS_Init, nullptr);
    EXPECT_EQ(gBass->BASS_Init2, nullptr);
    EXPECT_NE(gBass->BASS_MusicLoad, nullptr);
    EXPECT_EQ(gBass->BASS_MusicLoad2, nullptr);
    EXPECT_EQ(gBass->BASS_ChannelGetLength, nullptr);
    ReleaseBassLibrary();
    EXPECT_EQ(gBass, nullptr);
}

TEST(BassBinding, OpensTheProgramsOwnCopyNeverOneInTheCurrentFolder)
{
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(Stub("no_level")); // a broken copy here must not be used
    for (const char* folder : {".", ""}) {
        SCOPED_TRACE(folder);
        LoadBassLibrary(folder);
        ASSERT_NE(gBass, nullptr);
        EXPECT_TRUE(gBass->mVersion2);
        EXPECT_EQ(gBass->mModule->Path(), platform::ExecutableFolder() + "/" + kAudioLibraryFile);
        ReleaseBassLibrary();
    }
    std::filesystem::current_path(before);
}

TEST(BassBinding, MusicInterfacesShareOneLibrary)
{
    auto first = std::make_unique<BassMusicInterface>(nullptr);
    BASS_INSTANCE* shared = gBass;
    auto second = std::make_unique<BassMusicInterface>(nullptr);
    EXPECT_EQ(gBass, shared);
    EXPECT_EQ(gBassRefCount.load(), 2);
    EXPECT_TRUE(first->IsInitialised());
    first.reset();
    EXPECT_EQ(gBass, shared);
    second.reset();
    EXPECT_EQ(gBass, nullptr);
    EXPECT_EQ(gBassRefCount.load(), 0);
}

} // namespace
