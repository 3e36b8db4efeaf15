#include "TwoValueSliderFixture.h"

#include <thread>

// The parameter changes below come from another thread, as host automation does; the
// ThreadSanitizer stage runs these too.

namespace
{
    using Thumbs = std::pair<float, float>;

    Thumbs thumbsOf (const juce::Slider& slider)
    {
        return { (float) slider.getMinValue(), (float) slider.getMaxValue() };
    }
}

TEST_F (TwoValueSliderFixture, ChangesOffTheMessageThreadReachTheSliderAsOneUpdate)
{
    attach();
    std::vector<Thumbs> shown;
    slider.onValueChange = [&] { shown.push_back (thumbsOf (slider)); };

    std::thread automation ([this]
    {
        for (const auto v : { 0.1f, 0.2f, 0.3f })
        {
            setParam (minID, v);
            setParam (maxID, 1.0f - v);
        }
    });
    automation.join();

    EXPECT_EQ (thumbsOf (slider), Thumbs (0.0f, 1.0f)); // nothing shown before the message loop runs
    dispatchPendingMessages();

    EXPECT_EQ (shown, (std::vector<Thumbs> { { 0.3f, 1.0f }, { 0.3f, 0.7f } }));
}

TEST_F (TwoValueSliderFixture, MaxChangedOffTheMessageThreadStaysShownAfterAMinChangeOnIt)
{
    attach();
    std::thread automation ([this] { setParam (maxID, 0.6f); });
    automation.join();

    // The max update is still pending when the min changes here.
    setParam (minID, 0.2f);
    EXPECT_EQ (thumbsOf (slider), Thumbs (0.2f, 0.6f));

    dispatchPendingMessages();
    EXPECT_EQ (thumbsOf (slider), Thumbs (0.2f, 0.6f));
}
