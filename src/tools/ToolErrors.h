// How the object tool gives up: a problem with a file or its content ends it with exit code 1,
// a command line it cannot follow with exit code 2. Each carries one line for the user that
// names what is wrong.
#pragma once

#include <stdexcept>

struct FileProblem : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct UsageProblem : std::runtime_error {
    using std::runtime_error::runtime_error;
};
