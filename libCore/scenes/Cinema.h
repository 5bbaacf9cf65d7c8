#pragma once
// The cut-scene objects of a cinema layer: each wraps one widget kept out of the
// widget tree (an animated image, a label or an invisible script) and is drawn and
// updated by the layer's ZBuffer. Depends on libCore/controls.

#include "libCore/scenes/AZObj.h"
#include "libCore/scenes/ActionContext.h"

#include <memory>
#include <string>

class TiXmlElement;

namespace Brio {

class GUIAniImage;
class GUILabel;

class ACinema : public AZObj
{
public:
    // The layer's time step is not used by these objects: their widgets count ticks.
    void Update(float /*dt*/) override {}
    virtual ~ACinema() = default;
};

class AniCinema : public ACinema
{
public:
    // Null gives an object without a widget.
    explicit AniCinema(const TiXmlElement* element);
    ~AniCinema() override;
    void Draw(Graphics* g) override;
    void Update(float dt) override;
    GUIAniImage* GetWidget() const { return mWidget.get(); }
    // False when the animated image reader refused the element (no image, no cels or
    // no "Ani"): such an object would draw nothing, and the factory leaves it out.
    bool IsReadable() const { return mReadable; }

private:
    std::unique_ptr<GUIAniImage> mWidget;
    bool mReadable = false;
};

class LabelCinema : public ACinema
{
public:
    explicit LabelCinema(const TiXmlElement* element);
    ~LabelCinema() override;
    void Draw(Graphics* g) override;
    void Update(float dt) override;
    GUILabel* GetWidget() const { return mWidget.get(); }

private:
    std::unique_ptr<GUILabel> mWidget;
};

class ScriptCinema : public ACinema
{
public:
    // An invisible widget whose "EXECUTE" event queues its command at the next draw.
    class GUIScript : public ActionContext
    {
    public:
        void Draw(Graphics* g) override;
        void OnEvent(const std::wstring& text) override;

        int mId = -1;
        std::wstring mCommand;
        std::wstring mPendingEvent;
    };

    explicit ScriptCinema(const TiXmlElement* element);
    void Draw(Graphics* g) override;
    void Update(float dt) override;
    GUIScript* GetWidget() const { return mWidget.get(); }

private:
    std::unique_ptr<GUIScript> mWidget;
};

} // namespace Brio
