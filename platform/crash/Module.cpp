// Module lookup, safe memory reads and the frame-pointer walk. Everything here may run
// inside the fault handler: no allocation, only calls that are safe there in practice.
#include "platform/crash/Fault.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstring>

namespace platform {

namespace {

using Ehdr = ElfW(Ehdr);
using Phdr = ElfW(Phdr);

// The program's own path, for the loader's empty name of the main executable.
char g_programPath[4096] = {};

} // namespace

void RememberProgramPath()
{
    ssize_t n = readlink("/proc/self/exe", g_programPath, sizeof(g_programPath) - 1);
    g_programPath[n > 0 ? n : 0] = '\0';
}

bool ReadMemory(uintptr_t address, void* out, size_t size)
{
    // The kernel checks the source range for us: an unmapped page gives EFAULT
    // instead of a second fault inside the handler.
    iovec local{out, size};
    iovec remote{reinterpret_cast<void*>(address), size};
    ssize_t n = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    return n == static_cast<ssize_t>(size);
}

bool LookupModule(uintptr_t address, const char** modulePath, int* segment, uintptr_t* offset)
{
    *modulePath = "";
    *segment = 0;
    *offset = 0;
    Dl_info info{};
    link_map* map = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(address), &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map)
        return false;
    const char* path = info.dli_fname;
    if (!path || !*path)
        path = map->l_name;
    if ((!path || !*path) && g_programPath[0])
        path = g_programPath;
    *modulePath = path ? path : "";
    uintptr_t linked = address - static_cast<uintptr_t>(map->l_addr);
    *offset = linked;

    // The loadable segments are described by the program headers that the first
    // segment maps along with the ELF header.
    Ehdr header;
    uintptr_t base = reinterpret_cast<uintptr_t>(info.dli_fbase);
    if (!ReadMemory(base, &header, sizeof(header)) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return true;
    int loadIndex = 0;
    for (int i = 0; i < header.e_phnum && i < 64; ++i) {
        Phdr ph;
        if (!ReadMemory(base + header.e_phoff + static_cast<uintptr_t>(i) * sizeof(Phdr), &ph, sizeof(ph)))
            break;
        if (ph.p_type != PT_LOAD)
            continue;
        ++loadIndex;
        if (linked >= ph.p_vaddr && linked < ph.p_vaddr + ph.p_memsz) {
            *segment = loadIndex;
            break;
        }
    }
    return true;
}

int WalkFramePointers(uintptr_t pc, uintptr_t fp, FaultFrame* frames, int maxFrames, MemoryReader read)
{
    int count = 0;
    while (count < maxFrames) {
        FaultFrame& frame = frames[count++];
        frame = FaultFrame();
        frame.pc = pc;
        frame.frame = fp;
        // A return address is looked up inside the call it returns from.
        if (LookupModule(count == 1 ? pc : pc - 1, &frame.module, &frame.segment, &frame.offset) && count > 1)
            frame.offset += 1;

        // A frame holds the caller's frame pointer and, above it, the return address.
        uintptr_t saved[2];
        if (fp == 0 || fp % sizeof(uintptr_t) != 0 || !read(fp, saved, sizeof(saved)))
            break;
        uintptr_t nextFp = saved[0];
        if (nextFp == 0 || nextFp % sizeof(uintptr_t) != 0 || nextFp <= fp)
            break;
        uintptr_t probe[2];
        if (!read(nextFp, probe, sizeof(probe)))
            break;
        pc = saved[1];
        fp = nextFp;
    }
    return count;
}

uint64_t CurrentThreadId() { return static_cast<uint64_t>(syscall(SYS_gettid)); }

} // namespace platform
