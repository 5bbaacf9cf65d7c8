#pragma once
// Starts the playscript program (PlayMain.cpp) for a test and waits for its end: an
// argument vector, no shell; its output is kept in a file of the run's folder.
#include "PlayFolders.h"
#include "tests/support/SpawnProgram.h"

#include <map>
#include <string>
#include <vector>

namespace Brio {

// A script of tests/e2e/scripts, by its file name.
inline std::string Script(const std::string& name) { return std::string(PLAY_SCRIPTS) + "/" + name; }

// The source tree's demo data, the pictures into `shots`, and only the pictures' frames
// and every tenth drawn: drawing is most of a run's time.
inline std::vector<std::string> DemoArgs(const std::string& shots = SHOT_DIR)
{
    return {std::string("--data=") + BRIO_SOURCE_DIR, "--shots=" + shots, "--sparse"};
}

struct PlayProcess
{
    bool exited = false;     // ended by itself (not by a signal)
    int exitCode = -1;
    int signal = 0;
    std::string output;
    std::map<std::string, std::string> fields; // the last value of each "key: value" line
    std::vector<std::string> shots;

    static PlayProcess Run(const std::string& script, const std::string& home, std::vector<std::string> args)
    {
        PlayProcess run;
        const std::string out = home + "/playscript-output.txt";
        std::filesystem::create_directories(home);
        args.insert(args.begin(), {script, "--home=" + home});
        const ProgramExit exit = SpawnAndWait(PLAYSCRIPT_PROGRAM, std::move(args), out);
        if (!exit.started)
            return run;
        run.exited = exit.exited;
        run.exitCode = exit.exitCode;
        run.signal = exit.signal;
        run.output = PlayFolders::Read(out);
        size_t pos = 0;
        while (pos < run.output.size()) {
            size_t end = run.output.find('\n', pos);
            if (end == std::string::npos)
                end = run.output.size();
            const std::string line = run.output.substr(pos, end - pos);
            pos = end + 1;
            const size_t colon = line.find(": ");
            if (colon == std::string::npos || line.find_first_of(" \t") < colon)
                continue;
            const std::string key = line.substr(0, colon), value = line.substr(colon + 2);
            if (key == "shot")
                run.shots.push_back(value);
            run.fields[key] = value;
        }
        return run;
    }
    bool Ok() const { return exited && exitCode == 0 && Field("result") == "ok"; }
    std::string Field(const std::string& key) const
    {
        auto it = fields.find(key);
        return it == fields.end() ? std::string() : it->second;
    }
};

} // namespace Brio
