/*
 * Checks an ordered list of item pointers in which each item carries its own ListSlot, reached by
 * the list through the SlotOf accessor. Removal leaves a gap and keeps the order; closing the gaps
 * shortens the list. Each test starts from the fixture's eight items, ids 0 to 7.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GapList.h"

using namespace engine;

namespace {

struct Item {
    int id = 0;
    ListSlot slot;
    struct SlotOf {
        static ListSlot& Get(Item& i) { return i.slot; }
    };
};
using List = GapList<Item, Item::SlotOf>;

struct GapListTest : ::testing::Test {
    // Declared before the list, so the items and their slots outlive it.
    Item items[8];
    List list;
    GapListTest() {
        for (int i = 0; i < 8; ++i) {
            items[i].id = i;
            list.Add(&items[i]);
        }
    }
    std::vector<int> Ids() const {
        std::vector<int> out;
        for (const Item* i : list.items()) out.push_back(i->id);
        return out;
    }
};

TEST_F(GapListTest, RemovingLeavesGapsThatWalksSkipAndClosingKeepsTheOrder) {
    EXPECT_TRUE(list.Remove(&items[1]));
    EXPECT_TRUE(list.Remove(&items[6]));
    EXPECT_FALSE(list.Remove(&items[6]));  // not listed any more
    EXPECT_EQ(Ids(), (std::vector<int>{0, 2, 3, 4, 5, 7}));
    EXPECT_EQ(list.size(), 6u);
    EXPECT_EQ(list.slotCount(), 8u);
    list.CloseGaps();
    EXPECT_EQ(list.slots().size(), 6u);
    EXPECT_EQ(Ids(), (std::vector<int>{0, 2, 3, 4, 5, 7}));
    // The moved items know their new places: removing and re-adding still works.
    EXPECT_TRUE(list.Remove(&items[7]));
    list.Add(&items[1]);
    list.Add(&items[1]);  // already listed
    EXPECT_EQ(Ids(), (std::vector<int>{0, 2, 3, 4, 5, 1}));
}

TEST_F(GapListTest, GapsCloseOnceTheyAreAQuarterOfTheList) {
    list.Remove(&items[3]);
    list.CloseGapsIfSparse();
    EXPECT_EQ(list.slotCount(), 8u);  // one gap in eight stays
    // The second gap makes two in eight, exactly a quarter, and that is enough: eight places
    // become six.
    list.Remove(&items[0]);
    list.CloseGapsIfSparse();
    EXPECT_EQ(list.slotCount(), 6u);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 4, 5, 6, 7}));
}

TEST_F(GapListTest, AddingDuringAWalkByIndexMovesNothing) {
    list.Remove(&items[2]);
    list.Remove(&items[5]);
    list.Remove(&items[6]);
    std::vector<Item> late(3);
    std::vector<int> seen;
    // Fixed before the walk, so items appended during it are not visited. The late items have id
    // 0; had one filled the gap at 5 or 6, a second 0 would appear in seen.
    const size_t n = list.slotCount();
    for (size_t i = 0; i < n; ++i) {
        if (Item* it = list.slot(i)) seen.push_back(it->id);
        if (i < late.size()) list.Add(&late[i]);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 3, 4, 7}));
    EXPECT_EQ(list.size(), 8u);
}

TEST_F(GapListTest, PopBackTakesTheLastLiveItem) {
    list.Remove(&items[7]);
    // Item 7 is gone, so the result must be 6 and not the gap it left.
    EXPECT_EQ(list.PopBack()->id, 6);
    EXPECT_FALSE(items[6].slot.listed());
    EXPECT_EQ(list.size(), 6u);
}

}  // namespace
