#pragma once
// The fuzz input as a file of its own for readers that only take a path: one name per
// process, written for each input and removed again when the input is done, so that a
// long run leaves nothing behind in the temporary folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

class FuzzInputFile
{
public:
    FuzzInputFile(const char* stem, const uint8_t* data, size_t size) : m_path(PathFor(stem))
    {
        if (std::FILE* file = std::fopen(m_path.c_str(), "wb")) {
            std::fwrite(data, 1, size, file);
            std::fclose(file);
        }
    }
    ~FuzzInputFile() { std::remove(m_path.c_str()); }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    const std::string& Path() const { return m_path; }

private:
    static std::string PathFor(const char* stem)
    {
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder && *folder ? folder : "/tmp") + "/" + stem + std::to_string(getpid()) + ".xml";
    }

    std::string m_path;
};
