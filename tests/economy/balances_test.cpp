// The saved balances near their limits: rewards and prices are added in 64 bits and the balance is
// held between 0 and the int limit, whatever the amounts.
#include <gtest/gtest.h>

#include <limits>

#include "common/globals.h"
#include "common/saved_keys.h"
#include "economy/balances.h"
#include "tests/economy/economy_fixture.h"

namespace {

constexpr int kIntLimit = std::numeric_limits<int>::max();

class Balances : public EconomyFixture {};

TEST_F(Balances, SumsAreHeldBetweenZeroAndTheIntLimit) {
    struct Case {
        int saved, chips, powers;
        int chipsAfter, powersAfter;
    };
    const Case cases[] = {
        {2'147'483'600, 100, 0, kIntLimit, 10},           // one video on a near-full balance
        {kIntLimit, kIntLimit, kIntLimit, kIntLimit, kIntLimit},
        {100, -250, -20, 0, 0},                           // never below 0
        {100, 25, 1, 125, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.saved << " + " << c.chips);
        launchWith(c.saved, 10);
        addToSavedBalances(c.chips, c.powers);
        EXPECT_EQ(store_->getInt(saved_key::Chips_Total), c.chipsAfter);
        EXPECT_EQ(Chips_Total, c.chipsAfter);
        EXPECT_EQ(store_->getInt(saved_key::Power_Total), c.powersAfter);
        EXPECT_EQ(Power_Total, c.powersAfter);
    }
}

TEST_F(Balances, APowerPackOnAFullPowerCountIsHeldAtTheLimit) {
    launchWith(5000, kIntLimit - 1);
    ASSERT_TRUE(buyPowers(3000, 3));
    EXPECT_EQ(Power_Total, kIntLimit);
    EXPECT_EQ(store_->getInt(saved_key::Power_Total), kIntLimit);
    EXPECT_EQ(Chips_Total, 2000);
}

}  // namespace
