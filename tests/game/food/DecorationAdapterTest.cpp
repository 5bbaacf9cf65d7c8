// The special cake decoration behind the cake-decoration control's interface: a
// template's clone is a copy of its own, and the calls reach the decoration.
#include "game/food/SpecialCakeDecorationAdapter.h"

#include "FoodTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace Brio;
using namespace Brio::testing_food;

TEST(SpecialCakeDecorationAdapter, ClonesAreCopiesAndCallsReachTheDecoration)
{
    TiXmlDocument doc;
    doc.Parse("<Heart maxRadius='20'><Segments><Rose x='0' y='0'/><Rose x='50' y='0'/></Segments>"
              "<Defaults><Cursor>Rose</Cursor></Defaults></Heart>");
    auto shared = std::make_shared<SpecialCakeDecoration>();
    ASSERT_TRUE(shared->ReadXml(doc.RootElement()));
    const SpecialCakeDecorationAdapter decorationTemplate(shared);

    std::shared_ptr<CakeDecoration> copy = decorationTemplate.Clone();
    auto* adapter = dynamic_cast<SpecialCakeDecorationAdapter*>(copy.get());
    ASSERT_NE(adapter, nullptr);
    EXPECT_NE(adapter->GetShared(), shared);
    EXPECT_EQ(copy->GetCursorName(), L"Rose");

    auto cursor = CelImage(2, 2);
    copy->SetSoundName(L"SOUND_DAB");
    copy->Paint(1, 1, L"Rose", IntPoint(), cursor.get());
    EXPECT_TRUE(adapter->Get().GetSegments()[0].painted);
    EXPECT_FALSE(shared->GetSegments()[0].painted); // the template is untouched
    EXPECT_EQ(adapter->Get().GetSoundName(), L"SOUND_DAB");
    copy->SetAllMarkerImages(cursor.get(), IntPoint(3, 4));
    EXPECT_EQ(adapter->Get().GetSegments()[1].markerImage, cursor.get());
    copy->UnpaintAll();
    EXPECT_FALSE(adapter->Get().GetSegments()[0].painted);
}
