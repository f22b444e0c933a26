#include "runtime/Display.h"

#include "runtime/SdlFixture.h"

namespace Zorvik::Test {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::StartsWith;

// SDL's dummy driver has one display with one mode, whose refresh rate it doesn't know.
using DisplayTest = SdlTest;

TEST_F(DisplayTest, DescribesTheDisplay) {
    ASSERT_EQ(getDisplayCount(), 1U);
    const SharedPtr<Display> display = Display::getDisplay(0);
    EXPECT_EQ(display->getDisplayModeCount(), 1U);
    EXPECT_THAT(display->getDisplayMode(0), FieldsAre(1024, 768, 0));
    EXPECT_THAT(display->getCurrentDisplayMode(), FieldsAre(1024, 768, 0));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(DisplayTest, ReportsIndicesOutOfRange) {
    EXPECT_FALSE(Display::getDisplay(1));
    EXPECT_THAT(Display::getDisplay(0)->getDisplayMode(1), FieldsAre(0, 0, 0));
    EXPECT_THAT(Display::getDisplay(0)->getDisplayMode(UINT32_MAX), FieldsAre(0, 0, 0));
    EXPECT_THAT(log.errors(),
                ElementsAre("Display nr out of bounds. There are only 1 displays available on this device ",
                            "DisplayMode out of bounds:  There are only 1display modes available on this display",
                            StartsWith("Failed getting display mode: -1 ")));
}

TEST_F(DisplayTest, GivesZerosOnceTheDisplayIsGone) {
    const SharedPtr<Display> display = Display::getDisplay(0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(display->getDisplayModeCount(), 0U);
    EXPECT_THAT(display->getCurrentDisplayMode(), FieldsAre(0, 0, 0));
    EXPECT_THAT(log.errors(),
                ElementsAre(StartsWith("Failed getting display modes: "), StartsWith("Failed getting display mode: ")));
}

} // namespace Zorvik::Test
