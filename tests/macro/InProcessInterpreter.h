// The interpreter in the test's own process, set up as the shell does it, on a small desktop,
// with fresh registry and line tables; macro errors are collected.
#pragma once

#include "funclib/funcLib.h"
#include "macro/p3dA.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Surface.h"
#include "tables/linetbl.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class InProcessInterpreter : public testing::Test {
  protected:
    void SetUp() override {
        FUNCTbl = FUNC::create("FT");
        PARMTbl = PARM::create("PT");
        ANIMTbl = ANIM::create("AT");
        init_3da(".", 64, 48);
        setMacroErrorListener([this](const std::string& message) { errors.push_back(message); });
    }

    void TearDown() override {
        setMacroErrorListener(nullptr);
        ANIMTbl.reset();
        PARMTbl.reset();
        FUNCTbl.reset();
    }

    // Stores the line under its number, counts the lines and fetches line 1, as the shell does.
    void storeLine(int16_t number, const std::string& line) {
        ANIMTbl->current->LINE.assign(line);
        ANIMTbl->writeByKey(number);
        ANIMTbl->updateStatus();
        linesInMacro = lowWord(ANIMTbl->tbNumRows);
        macro = ANIMTbl->bringByKey(1) ? ANIMTbl->current->LINE.str() : std::string();
    }

    void step() {
        Canvas canvas(desktop, font);
        do_3da(canvas, 64, 48);
    }

    Surface desktop{64, 48};
    Font font;
    std::vector<std::string> errors;
};
