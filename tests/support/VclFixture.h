// A fixture for tests of screens: scripted dialogs and modal forms installed, and the application
// left as it was found (forms freed, handler, cursor, captions and beeps reset).
#pragma once

#include <gtest/gtest.h>

#include "support/FormDriver.h"
#include "support/ScriptedDialogs.h"

class VclFixture : public ::testing::Test {
protected:
    void TearDown() override;

    ScriptedDialogs dialogs;
    ModalScripts modals;
};
