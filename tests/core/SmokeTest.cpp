/*
 * Starts the demo, renders five frames of 16 ms and expects exactly one grid entity.
 */
#include <gtest/gtest.h>

#include "TestDemo.h"

TEST(Smoke, StartsAndRendersTheDefaultScene)
{
    TestDemo demo;
    ASSERT_TRUE(demo.start());
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(demo.renderFrame(0.016f));
    EXPECT_EQ(demo.grid.gridEntities.size(), 1u);
}
