#pragma once
// The heroine beside her decoration station: one animation per state (idle,
// working, calling, loosing), all but loosing looping; loosing stops on its last
// frame. The state names of the XML are looked up in a small character tree.
// Depends on ImageObject and the station's animation records.

#include "game/equipment/stations/StationAnimationRecord.h"
#include "game/objects/ImageObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

enum MiraState : int32_t { MIRA_IDLE = 0, MIRA_WORKING = 1, MIRA_CALLING = 2, MIRA_LOOSING = 3, MIRA_NO_STATE = 4 };

// One node of a text-to-value tree: a character, the value of the text that ends
// here and the children, in the order they were added.
class TextTreeBase
{
public:
    explicit TextTreeBase(wchar_t character = 0) : mCharacter(character) {}
    TextTreeBase(const TextTreeBase&) = delete;
    TextTreeBase& operator=(const TextTreeBase&) = delete;
    virtual ~TextTreeBase() = default;
    wchar_t mCharacter;
    std::vector<std::unique_ptr<TextTreeBase>> mChildren;
};

template <class T>
class TextTree
{
public:
    struct Node : TextTreeBase
    {
        Node(wchar_t character, T v) : TextTreeBase(character), value(v) {}
        T value;
    };

    explicit TextTree(T defaultValue) : mRoot(0, defaultValue), mDefault(defaultValue) {}
    TextTree(const TextTree&) = delete;
    TextTree& operator=(const TextTree&) = delete;

    // The node a text ends on; null when the text leaves the tree.
    Node* Find(const std::wstring& text)
    {
        Node* node = &mRoot;
        for (wchar_t c : text) {
            Node* next = Child(node, c);
            if (!next)
                return nullptr;
            node = next;
        }
        return node;
    }
    // Adds the nodes a text lacks, each with the tree's default value.
    Node* Insert(const std::wstring& text)
    {
        Node* node = &mRoot;
        for (wchar_t c : text) {
            Node* next = Child(node, c);
            if (!next) {
                node->mChildren.push_back(std::make_unique<Node>(c, mDefault));
                next = static_cast<Node*>(node->mChildren.back().get());
            }
            node = next;
        }
        return node;
    }
    void Set(const std::wstring& text, T value)
    {
        if (!text.empty())
            Insert(text)->value = value;
    }
    // The default for a text that is not in the tree or only begins one.
    T Lookup(const std::wstring& text)
    {
        Node* node = Find(text);
        return node ? node->value : mDefault;
    }
    T GetDefault() const { return mDefault; }

private:
    // The child of `node` for character `c`; null when it has none.
    static Node* Child(Node* node, wchar_t c)
    {
        for (auto& child : node->mChildren)
            if (child->mCharacter == c)
                return static_cast<Node*>(child.get());
        return nullptr;
    }
    Node mRoot;
    T mDefault;
};

class MiraAnimation : public ImageObject
{
public:
    MiraAnimation();
    MiraAnimation(const MiraAnimation& other);
    MiraAnimation& operator=(const MiraAnimation&) = delete;
    ~MiraAnimation() override = default;

    // Any letter case; MIRA_NO_STATE for other names and for prefixes of the four.
    static MiraState LookupState(const std::wstring& name);

    // The image part, the state and the four records.
    virtual void AssignFrom(const MiraAnimation& other);
    // A value past 3 is ignored; the current state again restarts its animation.
    virtual void SetState(unsigned state);
    virtual int GetState() const { return mState; }
    // One animation per state, in state order. A state whose image does not resolve
    // keeps its place with an empty animation (and is logged), so the later states
    // still show their own.
    virtual void ReloadImages();
    virtual void PlayLooseAnimation() { SetState(MIRA_LOOSING); }
    virtual void ApplyState();

    void Update() override;
    // Reads the "MiraAnimation" child of the station's element; false without one.
    bool LoadExtra(const TiXmlElement* element) override;

    const std::array<StationAnimationRecord, 4>& GetRecords() const { return mRecords; }

private:
    MiraState mState = MIRA_IDLE;
    std::array<StationAnimationRecord, 4> mRecords;
};

} // namespace Brio
