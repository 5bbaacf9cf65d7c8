#pragma once
// The trash: the heroine throws away the product she carries; the player loses its
// price, the lid animation (picture 3) plays once and the tutorial is told. It draws
// only its own picture and runs none of the station's per-frame step.
// Depends on Equipment and the calls of EquipmentCalls.h.

#include "game/equipment/Equipment.h"

namespace Brio {

class Trash : public Equipment
{
public:
    explicit Trash(const std::wstring& name);
    Trash(const Trash& other);

    bool AcceptProduct(const std::shared_ptr<Product>& product, int trayId) override;
    void Draw(Graphics* g) override;
    void Update() override;
    bool MouseDown(int x, int y, int button, int clickCount) override;
    bool MouseEnter(int x, int y) override;

    using Equipment::AssignFrom;
    virtual Trash& AssignFrom(const Trash& other);
};

} // namespace Brio
