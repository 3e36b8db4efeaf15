#pragma once

#include <gtest/gtest.h>

#include "JuceHostSupport.h"

#include <memory>

/** A test over the built formats, one case per format (Case has a `format` member). The formats
    are scanned once for the whole suite, as a host keeps its plug-in list. */
template <typename Case>
class HostedPluginTest : public ::testing::TestWithParam<Case>
{
protected:
    static void SetUpTestSuite()    { loader = std::make_unique<PluginLoader>(); }
    static void TearDownTestSuite() { loader.reset(); }

    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        juce::String error;
        auto instance = loader->createInstance (this->GetParam().format, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    static inline std::unique_ptr<PluginLoader> loader;
};
