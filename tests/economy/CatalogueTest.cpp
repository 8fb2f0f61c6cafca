// Every row of the catalogue, followed from its shop card through the stored index to the match:
// a row added to the table alone must show up everywhere an item is counted or indexed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "duel/BowControl.h"
#include "economy/Catalogue.h"
#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "economy/ShopPanelScript.h"
#include "frontend/UIControl.h"
#include "scenes/Art.h"
#include "scenes/DuelTemplates.h"
#include "support/MatchScene.h"

namespace {

// One of the two lists, and where the shop and the store keep it.
struct List {
    const char* what;
    const CatalogueItem* items;
    int count;
    const char* tab;  // the shop tab that shows it
    const char* tap;  // its entries' names, followed by the index
    const char* usedKey;
    std::vector<eng::Ref<eng::Object>> ShopPanelScript::*entries;
    std::vector<int32_t> ShopPanelScript::*prices;
};
const List kBowList{"bow",
                    kBows,
                    kBowCount,
                    "SwitchTabs0",
                    "BuyOrUseBow",
                    SaveKeys::usedBow,
                    &ShopPanelScript::bowItems,
                    &ShopPanelScript::bowPrices};
const List kArrowList{"arrow",
                      kArrows,
                      kArrowCount,
                      "SwitchTabs1",
                      "BuyOrUseArrow",
                      SaveKeys::usedArrow,
                      &ShopPanelScript::arrowItems,
                      &ShopPanelScript::arrowPrices};

class CatalogueTest : public MatchSceneTest {
protected:
    static std::string Text(eng::Object* entry, const char* part, const char* label) {
        eng::Object* p = entry->FindChild(part);
        eng::Object* l = p ? p->FindChild(label) : nullptr;
        return l && l->Get<eng::UILabel>() ? l->Get<eng::UILabel>()->text : "<none>";
    }

    // Each row's card shows its name, what it adds and its price; buying it with coins enough for
    // the whole list stores its index, which the store reads back in range; then the match loads.
    // check(i) looks at the match fighting with row i.
    template <class Check>
    void FollowEveryRow(const List& list, Check check) {
        settings->SetInt(SaveKeys::coins, SavedValues::kMaxAmount);
        const SavedValues::Range range = SavedValues::RangeOf(list.usedKey);
        EXPECT_EQ(range.lo, 0);
        EXPECT_EQ(range.hi, list.count - 1) << "the stored " << list.what << " index covers the list";
        for (int i = 0; i < list.count; ++i) {
            const CatalogueItem& row = list.items[i];
            SCOPED_TRACE(std::string(list.what) + " " + std::to_string(i) + " " + row.name);
            ShopPanelScript* shop = OpenShop();
            ASSERT_EQ(static_cast<int>((shop->*list.entries).size()), list.count);
            ASSERT_EQ(static_cast<int>((shop->*list.prices).size()), list.count);
            EXPECT_EQ((shop->*list.prices)[i], row.price);
            eng::Object* entry = (shop->*list.entries)[i].get();
            EXPECT_EQ(Text(entry, "Face", "Name"), row.name);
            std::string adds = "+";  // built in steps: GCC 12 warns wrongly on "+" + std::string
            adds += std::to_string(row.damage);
            EXPECT_EQ(Text(entry, "Face", "Damage"), adds);
            // A bow's shot power as the factor it gives a pull; arrows add none.
            char shot[16];
            std::snprintf(shot, sizeof shot, "\u00D7%.1f", row.power);
            EXPECT_EQ(Text(entry, "Face", "ShotPower"), row.power > 0 ? shot : "-");
            EXPECT_EQ(Text(entry, "Price", "PriceLabel"), std::to_string(row.price));

            const int32_t coins = settings->GetInt(SaveKeys::coins);
            Tap(list.tab);
            Tap(list.tap + std::to_string(i));
            // Row 0 is equipped from the start: nothing is paid or written, the absent key reads 0.
            EXPECT_EQ(settings->GetInt(SaveKeys::coins), coins - (i == 0 ? 0 : row.price));
            EXPECT_EQ(SavedValues::ReadInt(*settings, list.usedKey, 0), i);

            LoadMatch();
            check(i);
        }
    }
};

}  // namespace

TEST_F(CatalogueTest, EveryBowIsSoldStoredAndFoughtWithAsItsRowSays) {
    FollowEveryRow(kBowList, [&](int i) {
        PlayerControl* player = engine->FindComponent<PlayerControl>();
        ASSERT_TRUE(player);
        EXPECT_EQ(player->usedBow, i);
        EXPECT_EQ(PlayerControl::damageToDeal, kBows[i].damage + kArrows[0].damage);
        EXPECT_FLOAT_EQ(BowControl::bowPower, kBows[i].power);
        EXPECT_EQ(player->bow->object().ChildAt(0)->Get<eng::PictureRenderer>()->picture, art::BowPicture(i));
        EXPECT_EQ(duel::BowStringMaterial().color, art::WeaponColors().at(i));
        // Its own picture, not a neighbour's.
        if (i > 0) {
            EXPECT_NE(art::BowPicture(i), art::BowPicture(i - 1));
        }
    });
}

TEST_F(CatalogueTest, EveryArrowIsSoldStoredAndFoughtWithAsItsRowSays) {
    FollowEveryRow(kArrowList, [&](int i) {
        PlayerControl* player = engine->FindComponent<PlayerControl>();
        ASSERT_TRUE(player);
        EXPECT_EQ(player->usedArrow, i);
        EXPECT_EQ(PlayerControl::damageToDeal, kBows[0].damage + kArrows[i].damage);
        BowControl* bow = player->bow.get();
        EXPECT_EQ(bow->usedArrow, i);
        ASSERT_GT(static_cast<int>(bow->arrowsSprites.size()), i);
        EXPECT_EQ(bow->arrowsSprites[i], art::ArrowPicture(i));
        EXPECT_EQ(duel::TrailMaterial().color, art::WeaponColors().at(i));
        if (i > 0) {
            EXPECT_NE(art::ArrowPicture(i), art::ArrowPicture(i - 1));
        }
    });
}
