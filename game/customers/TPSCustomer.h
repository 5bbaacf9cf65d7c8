#pragma once
// The customer of the play screens where the heroine walks: a click sends her to
// bring the menu, take the order or collect the money; its order (the customer's one
// queue of parts) holds bakery products the heroine hands over one by one (Treat); the
// bubble is dressed with the single or the double bubble template. It can be dragged
// to another seat.
// Depends on the customer core and the bakery products.

#include "game/customers/Customer.h"

#include <deque>
#include <memory>
#include <string>

namespace Brio {

class BakeryProduct;

class TPSCustomer : public Customer
{
public:
    using ProductPtr = std::shared_ptr<BakeryProduct>;
    using TpsOrderPart = std::deque<ProductPtr>;

    TPSCustomer();

    virtual void AssignFrom(const Customer& other);
    virtual void AppendOrderPart(const TpsOrderPart& part);
    virtual ProductPtr GetOrderItem(size_t i) const;
    virtual TpsOrderPart GetTpsOrderPart(size_t i) const;
    virtual TpsOrderPart GetOrderItems() const;
    // GetOrderItems' products appended to a list, for a bubble laid out again and again.
    void AppendOrderItems(std::vector<std::shared_ptr<Product>>& out) const;
    virtual TpsOrderPart GetFrontOrderPart() const;
    virtual TpsOrderPart GetChildOrderItems() const;
    virtual bool Treat(const ProductPtr& product);
    // Whether Treat would find an entry for the product (here or in a child).
    virtual bool WouldTake(const ProductPtr& product) const;
    virtual void PushFrontTpsOrderPart(const TpsOrderPart& part);
    virtual void RefreshBubble();
    virtual bool ApplySpecialOrder(const ProductPtr& entry, const ProductPtr& product, const std::wstring& name);
    // The first entry of the part that the product equals; its name is copied out.
    virtual ItemPart::iterator FindOrderEntry(ItemPart& part, const ProductPtr& product, std::wstring& name);
    virtual bool IsLeaving() const;
    // AsFood for the third-person order: a copy when the product is a bakery product.
    static ProductPtr AsBakeryProduct(const std::shared_ptr<Product>& product);
    // A pair stands under one bubble at the pair's place: the wide one, from the moment
    // it sits down, until one of the two is left to serve.
    static bool TakesDoubleBubble(const Customer& customer);

    bool Drag(int x, int y) override;
    // The front part is done: it goes, with the child's.
    bool AdvanceOrderPart() override;
    void SetState(int state, bool temporary) override;
    void Serve() override;
    void TakeMoney() override;
    float GetOrderValue() const override;
    bool CopyOrderFrom(const CustomerPtr& other) override;
    bool GiveHeldItem(size_t index) override;

    // The bakery products of every order part, front part first.
    std::deque<TpsOrderPart> GetTpsOrderParts() const;

private:
    void AddProductToBox(const ProductPtr& product);
    void SendHeroine(const wchar_t* action, const IntPoint& at, int layer);
    static TpsOrderPart ProductsOf(const ItemPart& part);
};

using TPSCustomerPtr = std::shared_ptr<TPSCustomer>;

} // namespace Brio
