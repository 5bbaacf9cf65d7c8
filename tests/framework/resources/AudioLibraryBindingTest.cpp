// Binding the sound library: where it is opened from, what a missing library or
// function does, and the two generations of the library.
#include "framework/resources/AudioLibraryBinding.h"
#include "framework/resources/AudioMusicInterface.h"
#include "platform/paths/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Brio;

std::string Stub(const char* name) { return std::string(BRIO_AUDIO_STUBS) + "/" + name; }

TEST(AudioLibraryBinding, MissingLibraryOrFunctionEndsTheProgramWithItsMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        std::string folder;
        const char* message;
    };
    const Case cases[] = {
        {"/nonexistent-folder", "Error: Can't find libbrio_audio\\.so\\."},
        {Stub("no_level"), "Error: BrioAudio_ChannelGetLevel function not found in libbrio_audio\\.so"},
        {Stub("no_volumes"), "Error: Neither BrioAudio_SetGlobalVolumes or BrioAudio_SetVolume found in libbrio_audio\\.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EXIT(LoadAudioLibrary(c.folder), testing::ExitedWithCode(1), c.message);
    }
}

TEST(AudioLibraryBinding, AcceptsTheOlderGenerationWithoutConfiguration)
{
    LoadAudioLibrary(Stub("older"));
    ASSERT_NE(gAudioLibrary, nullptr);
    EXPECT_FALSE(gAudioLibrary->mVersion2);
    EXPECT_NE(gAudioLibrary->BrioAudio_Init, nullptr);
    EXPECT_EQ(gAudioLibrary->BrioAudio_Init2, nullptr);
    EXPECT_NE(gAudioLibrary->BrioAudio_MusicLoad, nullptr);
    EXPECT_EQ(gAudioLibrary->BrioAudio_MusicLoad2, nullptr);
    EXPECT_EQ(gAudioLibrary->BrioAudio_ChannelGetLength, nullptr);
    ReleaseAudioLibrary();
    EXPECT_EQ(gAudioLibrary, nullptr);
}

TEST(AudioLibraryBinding, OpensTheProgramsOwnCopyNeverOneInTheCurrentFolder)
{
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(Stub("no_level")); // a broken copy here must not be used
    for (const char* folder : {".", ""}) {
        SCOPED_TRACE(folder);
        LoadAudioLibrary(folder);
        ASSERT_NE(gAudioLibrary, nullptr);
        EXPECT_TRUE(gAudioLibrary->mVersion2);
        EXPECT_EQ(gAudioLibrary->mModule->Path(), platform::ExecutableFolder() + "/" + kAudioLibraryFile);
        ReleaseAudioLibrary();
    }
    std::filesystem::current_path(before);
}

TEST(AudioLibraryBinding, MusicInterfacesShareOneLibrary)
{
    auto first = std::make_unique<AudioMusicInterface>(nullptr);
    AudioLibraryBinding* shared = gAudioLibrary;
    auto second = std::make_unique<AudioMusicInterface>(nullptr);
    EXPECT_EQ(gAudioLibrary, shared);
    EXPECT_EQ(gAudioLibraryRefCount.load(), 2);
    EXPECT_TRUE(first->IsInitialised());
    first.reset();
    EXPECT_EQ(gAudioLibrary, shared);
    second.reset();
    EXPECT_EQ(gAudioLibrary, nullptr);
    EXPECT_EQ(gAudioLibraryRefCount.load(), 0);
}

} // namespace
