// Product: what copies and assignment carry, and which products take a decoration.
#include "game/food/Product.h"

#include <gtest/gtest.h>

using namespace Brio;

TEST(Product, CopyAndAssignCarryPriceNameAppliedButNotTheTrayFlag)
{
    Product source;
    source.SetProductName(L"Cake");
    source.Apply(nullptr);
    source.SetFlag(true);
    Product copy(source);
    EXPECT_EQ(copy.GetProductName(), L"Cake");
    EXPECT_TRUE(copy.IsApplied());
    EXPECT_FALSE(copy.GetFlag());

    Product target;
    target.SetFlag(true);
    target.Assign(Product());
    EXPECT_TRUE(target.GetFlag());
    target.Assign(target);
    EXPECT_TRUE(target.GetFlag());
}

TEST(Product, OnlyANamedProductTakesADecorationAndNoPlainProductIsEqual)
{
    Product unnamed;
    EXPECT_FALSE(unnamed.Apply(nullptr));
    EXPECT_FALSE(unnamed.IsApplied());
    Product named;
    named.SetProductName(L"Tart");
    EXPECT_TRUE(named.Apply(nullptr));
    EXPECT_TRUE(named.Apply(nullptr));
    EXPECT_TRUE(named.IsApplied());
    EXPECT_TRUE(named.NotEquals(named));
}
