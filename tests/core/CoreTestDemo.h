#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "TestDemo.h"

// The started test application with the core tests' own materials (resources/materials)
// added to the resources, so a test can point a catalogue row at a material that
// declares a chosen subset of the live parameters.
class CoreTestDemo : public TestDemo {
protected:
    void prepareResourceLoading() override;
};

// Every engine test starts one application and renders through it.
class StartedDemo : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(demo.start()); }

    CoreTestDemo demo;
};

// The caption an overlay element shows, as the bytes it was given.
std::string captionOf(const std::string& elementName);

// Holds the keys for the given frames, then releases them (the release reaches the
// listeners with the next captured frame).
void holdKeys(TestDemo& demo, const std::vector<OIS::KeyCode>& keys, int frames, float dt);
