// Names of parameterised tests whose parameter is text (a macro, a file name, bytes): ctest and
// --gtest_filter show these instead of the parameter's bytes.
#pragma once

#include <string>
#include <string_view>

// Letters and digits as they are, a blank as '_', any other character by its name ("#1.9" gives
// "Hash1Dot9"), so that distinct texts get distinct names; the empty text is "Empty".
std::string testNameOf(std::string_view text);
