#pragma once

#include <string>

#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "common/sound_manager.h"
#include "data/data_center.h"
#include "engine/app/application.h"
#include "engine/platform/file_utils.h"
#include "ui/localize_manager.h"

// A reset engine and window framework over in-memory files only (nothing on disk is found), with a
// running application so the device language can be asked.
class UiTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchRoots(
            {std::string(IDLE_TEST_FIXTURES_DIR) + "/ui/no-such-root"});
        DataCenter::GetInstance()->LoadStringResConfig(true);
    }

    // Makes the string table of a language code ("Eng", "Sim", ...) hold the given rows
    // ("<S id=.../>...") and loads every table again.
    static void SetStrings(const std::string& code, const std::string& rows) {
        SetFile("Config/StringResConfig-" + code + ".xml", "<root>" + rows + "</root>");
        DataCenter::GetInstance()->LoadStringResConfig(true);
    }

    engine::Application m_app;
};
