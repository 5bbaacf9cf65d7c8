#include "particles/ParticleFiles.h"

#include <charconv>
#include <cstring>
#include <set>

#include <tinyxml.h>

#include "framework/app/PakInterface.h"
#include "libCore/Xml/XmlDocument.h"
#include "particles/BinReader.h"
#include "particles/BinWriter.h"

namespace Brio {

namespace {
const char kMagic[4] = {'Z', 'P', 'S', 'I'};

bool Fail(std::string* error, const std::string& name, const std::string& what)
{
    if (error)
        *error = name + ": " + what;
    return false;
}

// Whitespace-separated numbers, exactly `count` of them, in the C locale's form.
bool ParseFloats(const char* text, int count, float* out)
{
    const char* at = text;
    const char* end = text + std::strlen(text);
    for (int i = 0; i < count; ++i) {
        while (at < end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r'))
            ++at;
        if (at < end && *at == '+')
            ++at; // from_chars takes no plus sign
        auto [next, ec] = std::from_chars(at, end, out[i]);
        if (ec != std::errc() || next == at)
            return false;
        at = next;
    }
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r'))
        ++at;
    return at == end;
}

bool ParseUnsigned(const char* text, uint32_t& out)
{
    const char* end = text + std::strlen(text);
    auto [next, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && next == end && next != text;
}

ParticleFileResult ReadWholeFile(const std::string& path, std::string& bytes, std::string* error)
{
    PFILE* file = PakFOpen(path.c_str(), "rb");
    if (!file)
        return ParticleFileResult::Missing;
    bytes.clear();
    char buffer[4096];
    size_t got;
    while ((got = PakFRead(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, got);
        if (bytes.size() > kMaxParticleFileBytes) {
            PakFClose(file);
            Fail(error, path, "larger than " + std::to_string(kMaxParticleFileBytes) + " bytes");
            return ParticleFileResult::Refused;
        }
    }
    PakFClose(file);
    return ParticleFileResult::Loaded;
}
} // namespace

bool ReadParticleEffect(const uint8_t* data, size_t size, const std::string& name, ParticleEffectData& out,
    std::string* error)
{
    BinReader in(data, size);
    char magic[4] = {};
    for (char& c : magic) {
        uint8_t byte;
        in.ReadU8(byte);
        c = static_cast<char>(byte);
    }
    if (!in.Ok() || std::memcmp(magic, kMagic, sizeof kMagic) != 0)
        return Fail(error, name, "not a particle effect file (no \"ZPSI\" signature)");
    uint16_t version = 0, count = 0;
    in.ReadU16(version);
    in.ReadU16(count);
    if (!in.Ok())
        return Fail(error, name, "the header is cut short");
    if (version != kParticleEffectVersion)
        return Fail(error, name, "format version " + std::to_string(version) + " (this program reads version 1)");
    if (count < 1 || count > kMaxEffectEmitters)
        return Fail(error, name, "emitter count " + std::to_string(count) + " outside 1 to 16");

    int fieldCount = 0;
    const ParticleField* fields = ParticleFields(&fieldCount);
    const int floatCount = ParticleFloatCount();
    ParticleEffectData effect;
    for (int e = 0; e < count; ++e) {
        const std::string where = "emitter " + std::to_string(e) + ": ";
        ParticleParams params;
        if (!in.ReadString(params.mImageId, kMaxParticleImageId))
            return Fail(error, name, where + "the image id is cut short or longer than 64 bytes");
        uint8_t blend = 0;
        uint16_t floats = 0;
        in.ReadU8(blend);
        in.ReadU32(params.mSeed);
        in.ReadU16(floats);
        if (!in.Ok())
            return Fail(error, name, where + "the record is cut short");
        params.mBlend = blend;
        if (floats != floatCount)
            return Fail(error, name,
                where + "holds " + std::to_string(floats) + " values, version 1 has " + std::to_string(floatCount));
        if (in.Remaining() < size_t(floats) * 4)
            return Fail(error, name, where + "the values are cut short");
        for (int f = 0; f < fieldCount; ++f)
            for (int i = 0; i < fields[f].mCount; ++i)
                in.ReadF32(params.*(fields[f].mMembers[i]));
        std::string fault;
        if (!ValidateParticleParams(params, &fault))
            return Fail(error, name, where + fault);
        effect.mEmitters.push_back(std::move(params));
    }
    if (in.Remaining() != 0)
        return Fail(error, name, std::to_string(in.Remaining()) + " bytes follow the last emitter");
    out = std::move(effect);
    return true;
}

std::vector<uint8_t> WriteParticleEffect(const ParticleEffectData& effect)
{
    if (effect.mEmitters.empty() || effect.mEmitters.size() > size_t(kMaxEffectEmitters))
        return {};
    int fieldCount = 0;
    const ParticleField* fields = ParticleFields(&fieldCount);
    BinWriter out;
    out.WriteBytes(kMagic, sizeof kMagic);
    out.WriteU16(kParticleEffectVersion);
    out.WriteU16(static_cast<uint16_t>(effect.mEmitters.size()));
    for (const ParticleParams& params : effect.mEmitters) {
        if (!ValidateParticleParams(params, nullptr))
            return {};
        out.WriteString(params.mImageId);
        out.WriteU8(static_cast<uint8_t>(params.mBlend));
        out.WriteU32(params.mSeed);
        out.WriteU16(static_cast<uint16_t>(ParticleFloatCount()));
        for (int f = 0; f < fieldCount; ++f)
            for (int i = 0; i < fields[f].mCount; ++i)
                out.WriteF32(params.*(fields[f].mMembers[i]));
    }
    return out.TakeBytes();
}

bool ReadParticleXml(const std::string& bytes, const std::string& name, ParticleParams& out, std::string* error)
{
    TiXmlDocument document;
    if (!ParseXmlDocumentBytes(bytes, document, false, nullptr, name))
        return Fail(error, name, "not well-formed XML");
    const TiXmlElement* root = document.RootElement();
    if (!root || std::strcmp(root->Value(), "ParticleSystem") != 0)
        return Fail(error, name, "the root element is not ParticleSystem");

    ParticleParams params;
    bool haveVersion = false, haveImage = false;
    for (const TiXmlAttribute* a = root->FirstAttribute(); a; a = a->Next()) {
        const std::string attribute = a->Name();
        const char* value = a->Value();
        if (attribute == "version") {
            uint32_t version = 0;
            if (!ParseUnsigned(value, version) || version != kParticleXmlVersion)
                return Fail(error, name, std::string("ParticleSystem version \"") + value + "\" (this program reads 1)");
            haveVersion = true;
        } else if (attribute == "image") {
            params.mImageId = value;
            haveImage = true;
        } else if (attribute == "blend") {
            if (std::strcmp(value, "additive") == 0)
                params.mBlend = ParticleParams::BLEND_ADDITIVE;
            else if (std::strcmp(value, "normal") == 0)
                params.mBlend = ParticleParams::BLEND_NORMAL;
            else
                return Fail(error, name, std::string("ParticleSystem blend \"") + value + "\" is neither additive nor normal");
        } else if (attribute == "seed") {
            if (!ParseUnsigned(value, params.mSeed))
                return Fail(error, name, std::string("ParticleSystem seed \"") + value + "\" is not a whole number");
        } else {
            return Fail(error, name, "ParticleSystem has an unknown attribute " + attribute);
        }
    }
    if (!haveVersion)
        return Fail(error, name, "ParticleSystem has no version");
    if (!haveImage)
        return Fail(error, name, "ParticleSystem has no image");

    int fieldCount = 0;
    const ParticleField* fields = ParticleFields(&fieldCount);
    std::set<std::string> seen;
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string element = child->Value();
        if (!seen.insert(element).second)
            return Fail(error, name, "element " + element + " appears twice");
        bool knownElement = false;
        for (int f = 0; f < fieldCount; ++f)
            knownElement = knownElement || element == fields[f].mElement;
        if (!knownElement)
            return Fail(error, name, "unknown element " + element);
        for (const TiXmlAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
            const ParticleField* field = nullptr;
            for (int f = 0; f < fieldCount && !field; ++f)
                if (element == fields[f].mElement && std::strcmp(a->Name(), fields[f].mAttribute) == 0)
                    field = &fields[f];
            if (!field)
                return Fail(error, name, "element " + element + " has an unknown attribute " + a->Name());
            float values[4] = {};
            if (!ParseFloats(a->Value(), field->mCount, values))
                return Fail(error, name,
                    "element " + element + " attribute " + a->Name() + ": \"" + a->Value() + "\" is not "
                        + std::to_string(field->mCount) + (field->mCount == 1 ? " number" : " numbers"));
            for (int i = 0; i < field->mCount; ++i)
                params.*(field->mMembers[i]) = values[i];
        }
    }
    std::string fault;
    if (!ValidateParticleParams(params, &fault))
        return Fail(error, name, fault);
    out = std::move(params);
    return true;
}

ParticleFileResult LoadParticleEffectFile(const std::string& path, ParticleEffectData& out, std::string* error)
{
    std::string bytes;
    ParticleFileResult read = ReadWholeFile(path, bytes, error);
    if (read != ParticleFileResult::Loaded)
        return read;
    if (!ReadParticleEffect(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path, out, error))
        return ParticleFileResult::Refused;
    return ParticleFileResult::Loaded;
}

ParticleFileResult LoadParticleXmlFile(const std::string& path, ParticleParams& out, std::string* error)
{
    std::string bytes;
    ParticleFileResult read = ReadWholeFile(path, bytes, error);
    if (read != ParticleFileResult::Loaded)
        return read;
    if (!ReadParticleXml(bytes, path, out, error))
        return ParticleFileResult::Refused;
    return ParticleFileResult::Loaded;
}

} // namespace Brio
