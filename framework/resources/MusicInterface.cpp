#include "framework/resources/MusicInterface.h"

namespace Brio {

bool MusicInterface::LoadTrack(int, const std::string&) { return false; }
void MusicInterface::PlayMusic(int, int, bool) {}
void MusicInterface::StopMusic(int) {}
void MusicInterface::PauseMusic(int) {}
void MusicInterface::ResumeMusic(int) {}
void MusicInterface::StopAllMusic() { StopAllMusic(true, true, true); }
void MusicInterface::UnloadMusic(int) {}
void MusicInterface::UnloadAllMusic() { UnloadAllMusic(true, true, true); }
void MusicInterface::PauseAllMusic() { PauseAllMusic(true, true, true); }
void MusicInterface::ResumeAllMusic() { ResumeAllMusic(true, true, true); }
void MusicInterface::FadeIn(int, int, double, bool) {}
void MusicInterface::FadeOut(int, bool, double) {}
void MusicInterface::FadeOutAll(bool, double) {}
void MusicInterface::SetSongVolume(int, double) {}
void MusicInterface::SetSongMaxVolume(int, double) {}
bool MusicInterface::IsPlaying(int) { return false; }

void MusicInterface::GetPlaying(const int* ids, size_t count, bool* playing)
{
    for (size_t i = 0; i < count; ++i)
        playing[i] = IsPlaying(ids[i]);
}
void MusicInterface::SetVolume(double) {}
void MusicInterface::SetMusicAmplify(int, double) {}
void MusicInterface::Update() {}
bool MusicInterface::IsFading(int) { return false; }
bool MusicInterface::IsFadingIn(int) { return false; }
bool MusicInterface::IsFadingOut(int) { return false; }

bool MusicInterface::LoadMusic(int, const std::string&, int) { return false; }
bool MusicInterface::LoadSample(int id, const std::string& fileName) { return LoadMusic(id, fileName, 1); }

bool MusicInterface::StartSample(int id, const std::string& fileName, bool noLoop, double fadeInSpeed)
{
    if (!LoadSample(id, fileName))
        return false;
    if (fadeInSpeed > 0)
        FadeIn(id, 0, fadeInSpeed, noLoop);
    else
        PlayMusic(id, 0, noLoop);
    return true;
}
bool MusicInterface::PreloadSample(const std::string&) { return false; }
bool MusicInterface::LoadStream(int id, const std::string& fileName) { return LoadMusic(id, fileName, 2); }
void MusicInterface::RestartOutput(bool) {}
void MusicInterface::StopAllMusic(bool, bool, bool) {}
void MusicInterface::UnloadAllMusic(bool, bool, bool) {}
void MusicInterface::PauseAllMusic(bool, bool, bool) {}
void MusicInterface::ResumeAllMusic(bool, bool, bool) {}
void MusicInterface::FadeOutAllModules(bool, double) {}
void MusicInterface::FadeOutAllSamples(bool, double) {}
void MusicInterface::FadeOutAllStreams(bool, double) {}
void MusicInterface::SetLoop(int, bool) {}
void MusicInterface::SetSampleVolume(double) {}
void MusicInterface::SetModuleVolume(double) {}
void MusicInterface::SetStreamVolume(double) {}
double MusicInterface::GetMasterVolume() { return 0.0; }
double MusicInterface::GetSampleVolume() { return 0.0; }
double MusicInterface::GetModuleVolume() { return 0.0; }
double MusicInterface::GetStreamVolume() { return 0.0; }
void MusicInterface::SetCallback(AudioMusicInterfaceCallback*) {}

} // namespace Brio
