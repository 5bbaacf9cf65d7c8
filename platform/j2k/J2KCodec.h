#pragma once
// The interface of the JPEG 2000 codec library, which the image loader opens at run
// time and binds by name. Plain C so that any library with these nine functions
// can take its place. The header names no codec internals.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The library's version; loaders accept 0x120000 and later.
#define J2K_CODEC_VERSION 0x120500u
#define J2K_CODEC_LIBRARY_NAME "libj2k-codec.so"

// How the codec reads a file it did not open: seek to an absolute position (0 on
// success), read up to count bytes (returns the number read), close (the opener
// closes its own file, so this may do nothing).
typedef struct J2K_Callbacks
{
    int (*seek)(void* handle, int64_t position);
    int (*read)(void* buffer, int count, void* handle);
    void (*close)(void* handle);
} J2K_Callbacks;

typedef unsigned (*J2K_getVersion_t)(void);
// A codec handle for a picture read through the callbacks, or null.
typedef void* (*J2K_OpenCustom_t)(void* handle, const J2K_Callbacks* callbacks);
typedef void* (*J2K_OpenFile_t)(const char* path);
typedef void (*J2K_Close_t)(void* image);
// 0 on success.
typedef int (*J2K_GetInfo_t)(void* image, int* width, int* height, int* components);
typedef int (*J2K_GetResolutionDimensions_t)(void* image, int level, int* width, int* height);
// Decodes into *buffer (size bytes, rows pitch bytes apart), allocating nothing;
// options "bpp=4" gives 32-bit BGRA words, "rl=N" drops N resolution levels.
typedef int (*J2K_Decode_t)(void* image, unsigned char** buffer, int* size, const char* options, int* pitch);
typedef int (*J2K_getLastError_t)(void);
typedef const char* (*J2K_getErrorStr_t)(int code);

enum J2K_Error
{
    J2K_OK = 0,
    J2K_ERR_ARGUMENT = 1,
    J2K_ERR_READ = 2,
    J2K_ERR_FORMAT = 3,
    J2K_ERR_DECODE = 4,
    J2K_ERR_SIZE = 5,
    J2K_ERR_MEMORY = 6
};

#ifdef __cplusplus
}
#endif
