// Helpers of the object tool's suites: running zelmora-obj as a child process in a folder of its
// own, and reading what it wrote back through the object library.
#pragma once

#include "objects3d/Geometry.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

struct ToolRun {
    int exitCode = -1; // -1 when the tool did not end normally
    std::string output;
    std::string errors;
};

// Runs the tool binary with these arguments, no shell involved.
ToolRun runTool(const std::vector<std::string>& arguments);
// Runs any program: words[0] is its path. Each "NAME=value" of `environment` replaces or adds
// that variable in the child's environment.
ToolRun runChild(std::vector<std::string> words, const std::vector<std::string>& environment = {});

// One body of an object file as the program loads it: points and lines numbered from 0.
struct Body {
    std::vector<Point3d> points;
    std::vector<std::pair<int, int>> lines;
};

// Loads a simple (one body) or compound object file with the object library; a failed load
// fails the test.
std::vector<Body> loadBodies(const std::string& path, bool compound);

// The lines as pairs of end points, in neither order nor direction: what a picture shows.
std::multiset<std::string> drawnLines(const std::vector<Body>& bodies);
std::string drawnLine(Point3d a, Point3d b);
std::string pointText(Point3d point);
std::set<std::string> pointSet(const std::vector<Body>& bodies);

// A fixture with a folder for the files of one test.
class ToolTest : public testing::Test {
  protected:
    std::string path(const std::string& name) const { return folder.file(name); }
    std::string write(const std::string& name, const std::string& content) const {
        return folder.write(name, content);
    }
    std::string read(const std::string& name) const { return folder.read(name); }
    // Runs the tool and expects success.
    ToolRun succeed(const std::vector<std::string>& arguments) const;
    // Runs the tool and expects the exit code with one line on standard error that holds every
    // one of `fragments`.
    void expectRefusal(const std::vector<std::string>& arguments, int exitCode,
                       const std::vector<std::string>& fragments) const;

    const TempFolder folder;
};
