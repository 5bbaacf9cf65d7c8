// The depth-ordered draw list: order of drawing, duplicates, visibility, re-sorting.
#include "libCore/ZBuffer.h"
#include "libCore/scenes/AZObj.h"

#include <gtest/gtest.h>

#include <string>

using namespace Brio;

namespace {

struct Probe : AZObj
{
    Probe(char name, double z, std::string& log) : name(name), z(z), log(log) {}
    void Draw(Graphics*) override { log += name; }
    void Update(float) override { ++updates; }
    double GetZOrder() const override { return z; }
    char name;
    double z;
    std::string& log;
    int updates = 0;
};

} // namespace

TEST(ZBuffer, DrawsDeepestFirstAndKeepsInsertionOrderForEqualDepths)
{
    struct Case { double za, zb, zc; const char* order; };
    const Case cases[] = {
        {0, 0, 0, "ABC"},
        {1, 5, 1, "BAC"},   // depth 5 behind depth 1 whatever the insertion order
        {-1, 0, 2, "CBA"},
        {3, 3, -2, "ABC"},
    };
    for (const Case& c : cases) {
        std::string log;
        Probe a('A', c.za, log), b('B', c.zb, log), cc('C', c.zc, log);
        ZBuffer list;
        list.Insert(&a);
        list.Insert(&b);
        list.Insert(&cc);
        list.Draw(nullptr);
        EXPECT_EQ(log, c.order) << c.za << " " << c.zb << " " << c.zc;
    }
}

TEST(ZBuffer, IgnoresNullAndDuplicatesAndRemovesAndClears)
{
    std::string log;
    Probe a('A', 0, log), b('B', 0, log);
    ZBuffer list;
    list.Insert(nullptr);
    list.Insert(&a);
    list.Insert(&a);
    list.Insert(&b);
    list.Draw(nullptr);
    EXPECT_EQ(log, "AB");

    list.Remove(&a);
    log.clear();
    list.Draw(nullptr);
    EXPECT_EQ(log, "B");

    list.Clear();
    log.clear();
    list.Draw(nullptr);
    list.Update(1.0f);
    EXPECT_EQ(log, "");
    EXPECT_EQ(b.updates, 0);
}

TEST(ZBuffer, InvisibleObjectIsUpdatedNotDrawn)
{
    std::string log;
    Probe a('A', 0, log), b('B', 0, log);
    b.mVisible = false;
    ZBuffer list;
    list.Insert(&a);
    list.Insert(&b);
    list.Update(0.5f);
    list.Draw(nullptr);
    EXPECT_EQ(log, "A");
    EXPECT_EQ(a.updates, 1);
    EXPECT_EQ(b.updates, 1);
}

TEST(ZBuffer, DepthChangeIsPickedUpAfterAnUpdateOnlyWhenFlagged)
{
    std::string log;
    Probe a('A', 0, log), b('B', 1, log);
    ZBuffer list;
    list.Insert(&a);
    list.Insert(&b);
    list.Draw(nullptr);
    EXPECT_EQ(log, "BA");

    // The flag set: the next draw after an update re-sorts.
    a.z = 9;
    list.Update(0);
    log.clear();
    list.Draw(nullptr);
    EXPECT_EQ(log, "AB");

    // Both flags cleared: the order stays as it was sorted.
    a.mZChanged = b.mZChanged = false;
    b.z = 20;
    list.Update(0);
    log.clear();
    list.Draw(nullptr);
    EXPECT_EQ(log, "AB");
}
