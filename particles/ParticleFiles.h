#pragma once
// The particle engine's two file kinds, read through the pak layer like every data file.
//
// XML descriptions ("Data/NewParticles/particleNN.xml"), one emitter a file:
//   <ParticleSystem version="1" image="IMAGE_ID" blend="additive|normal" seed="0">
//     <Emission rate="50" lifetime="0" delay="0" fps="0"/>
//     <Particle life="min max" speed="min max" direction="0" spread="360" drag="0"/>
//     <Gravity value="x y"/>
//     <Size start="8" end="8" variance="0"/>
//     <Color start="r g b a" end="r g b a"/>
//     <Emitter area="x y" pathSpeed="1"/>
//   </ParticleSystem>
// Every element and attribute but the root's version and image may be left out (the
// defaults of ParticleParams). Unknown or repeated elements and attributes, numbers
// that do not parse, wrong counts and values out of range refuse the file.
//
// Binary effect files ("Data/Particles/particleNN.psi"), written by BinWriter, all
// numbers little-endian, one or more emitters a file:
//   offset 0  4 bytes  "ZPSI"
//          4  u16      format version, 1
//          6  u16      emitter count, 1 to 16
//   then each emitter:
//             u16 + n  image id, 1 to 64 bytes of A-Z, 0-9 and _
//             u8       blend: 0 normal, 1 additive
//             u32      seed (0: from the global generator)
//             u16      float count, ParticleFloatCount() in version 1
//             f32 x n  the fields of ParticleFields() in their order
//   and nothing after the last emitter.
// Every count and length is checked against the bytes left before it is used.

#include <cstdint>
#include <string>
#include <vector>

#include "particles/ParticleParams.h"

namespace Brio {

constexpr uint16_t kParticleEffectVersion = 1;
constexpr int kParticleXmlVersion = 1;
constexpr int kMaxEffectEmitters = 16;
constexpr size_t kMaxParticleFileBytes = 1 << 20;

struct ParticleEffectData
{
    std::vector<ParticleParams> mEmitters;
};

// Both readers leave `out` as it was on failure and set `error` to "<name>: <fault>".
bool ReadParticleEffect(const uint8_t* data, size_t size, const std::string& name, ParticleEffectData& out,
    std::string* error);
bool ReadParticleXml(const std::string& bytes, const std::string& name, ParticleParams& out, std::string* error);

// The binary form of valid emitters; empty when one of them is not valid or there
// are none or too many.
std::vector<uint8_t> WriteParticleEffect(const ParticleEffectData& effect);

enum class ParticleFileResult { Loaded, Missing, Refused };
// A file through the pak layer: Missing when no such file exists (no error text),
// Refused with the error when it cannot be read or its content is refused.
ParticleFileResult LoadParticleEffectFile(const std::string& path, ParticleEffectData& out, std::string* error);
ParticleFileResult LoadParticleXmlFile(const std::string& path, ParticleParams& out, std::string* error);

} // namespace Brio
