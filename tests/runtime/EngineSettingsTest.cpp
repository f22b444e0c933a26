#include "runtime/EngineSettings.h"

#include "support/Files.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {

TEST(EngineSettings, TheDefaultsNameAnExistingFileForEverySlot) {
    const LogCapture log;
    EngineSettings settings;
    settings.loadConfig(sourcePath("config.ini"));
    EXPECT_EQ(settings.mainScript, "../../Scripts/main.as");

    for (int slot = 0; slot < RendererSettings::SLOT_COUNT; ++slot) {
        const String file = concat("Assets/Materials/", RendererSettings::keyOf(RendererSettings::Slot(slot)), ".zmat");
        EXPECT_EQ(settings.renderer.materials[slot], "../../" + file);
        EXPECT_NE(readFile(sourcePath(file)), "") << file;
    }
}

TEST(EngineSettings, WhatIsAbsentStaysEmpty) {
    const LogCapture log;
    TempDir dir;
    EngineSettings settings;
    settings.loadConfig(dir.write("config.ini", "MainScript = a.as\n[GL4Deferred]\nPickingMat = p\nLUTMat = l\n"));

    EXPECT_EQ(settings.mainScript, "");
    EXPECT_EQ(settings.renderer.materials[RendererSettings::PickingMat], "p");
    EXPECT_EQ(settings.renderer.materials[RendererSettings::LUTMat], "l");
    EXPECT_EQ(settings.renderer.materials[RendererSettings::UnlitMat], "");
}

} // namespace Zorvik::Test
