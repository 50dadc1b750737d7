/*
 * Starts programs with posix_spawn, sending their standard output and error to files in a
 * temporary folder, and returns the exit code and both texts. It loads object files through the
 * object library into Bodies whose points and lines are numbered from 0. It turns bodies into sets
 * of point texts and of undirected line texts, so that outputs can be compared whatever the order
 * of points or lines. The fixture's succeed and expectRefusal run the tool through runTool and
 * check its exit code and standard error.
 */
#include "ToolTestSupport.h"

#include "objects3d/CompoundObject.h"

#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace {

// WireObject keeps points and lines from 1 to the count inclusive, and its line ends are 1-based,
// so each is lowered by one to index body.points; a line from point 1 to point 2 becomes (0, 1).
Body bodyOf(const WireObject& object) {
    Body body;
    for (int16_t i = 1; i <= object.pointCount; ++i) {
        body.points.push_back(object.points[i]);
    }
    for (int16_t i = 1; i <= object.lineCount; ++i) {
        body.lines.emplace_back(object.lines[i].from - 1, object.lines[i].to - 1);
    }
    return body;
}

// Without an '=' the find gives npos and the whole text is the name.
std::string variableName(const std::string& variable) {
    return variable.substr(0, variable.find('='));
}

// This process's environment with the given variables put in.
std::vector<std::string> childEnvironment(const std::vector<std::string>& changes) {
    // An inherited variable is dropped when any change has its name, and then every change is
    // appended; with the change "HOME=/t", the parent's HOME is left out and "HOME=/t" ends the
    // list.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string name = variableName(*variable);
        const bool changed = std::any_of(changes.begin(), changes.end(), [&](const auto& change) {
            return variableName(change) == name;
        });
        if (!changed) {
            variables.emplace_back(*variable);
        }
    }
    variables.insert(variables.end(), changes.begin(), changes.end());
    return variables;
}

} // namespace

std::string pointText(Point3d point) {
    std::ostringstream text;
    // 17 significant digits give each distinct double its own text, so the sets built from these
    // texts do not merge nearby points.
    text.precision(17);
    text << point.x << "," << point.y << "," << point.z;
    return text.str();
}

std::string drawnLine(Point3d a, Point3d b) {
    const std::string from = pointText(a);
    const std::string to = pointText(b);
    // The two end texts go in string order, so a line from a to b and one from b to a give the
    // same text.
    return std::min(from, to) + " " + std::max(from, to);
}

ToolRun runTool(const std::vector<std::string>& arguments) {
    // The binary's path is argv[0], ahead of the caller's arguments.
    std::vector<std::string> words{ZELMORA_OBJ_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return runChild(words);
}

// words is taken by value because argv needs writable char pointers into it; words and variables
// must outlive the posix_spawn call below.
ToolRun runChild(std::vector<std::string> words, const std::vector<std::string>& environment) {
    const TempFolder outputs;
    const std::string outputPath = outputs.file("stdout");
    const std::string errorPath = outputs.file("stderr");
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables = childEnvironment(environment);
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and error each go to a fresh file in the temporary folder, truncated and
    // readable only by the owner.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = -1;
    // posix_spawn takes argv[0] as a path and does no PATH search.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);

    ToolRun run;
    // If the spawn fails, exitCode stays -1 and errors holds only this message.
    if (spawned != 0) {
        run.errors = "cannot start " + words[0];
        return run;
    }
    int status = 0;
    // A child ended by a signal, or a failed wait, leaves exitCode at -1.
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    // Both files are read here, before the TempFolder outputs is destroyed at return.
    run.output = outputs.read("stdout");
    run.errors = outputs.read("stderr");
    return run;
}

std::vector<Body> loadBodies(const std::string& path, bool compound) {
    std::vector<Body> bodies;
    if (compound) {
        CompoundObject object(path);
        // EXPECT_EQ does not stop the test, so a failed load still returns whatever bodies the
        // object holds.
        EXPECT_EQ(object.load(), 0) << path;
        for (int16_t i = 0; i < object.childCount; ++i) {
            bodies.push_back(bodyOf(*object.children[i]));
        }
    } else {
        WireObject object(path);
        EXPECT_EQ(object.load(), 0) << path;
        bodies.push_back(bodyOf(object));
    }
    return bodies;
}

std::multiset<std::string> drawnLines(const std::vector<Body>& bodies) {
    // A multiset: a line drawn twice counts twice. The at() calls throw for a line end past its
    // body's points.
    std::multiset<std::string> lines;
    for (const Body& body : bodies) {
        for (const auto& [from, to] : body.lines) {
            lines.insert(drawnLine(body.points.at(from), body.points.at(to)));
        }
    }
    return lines;
}

std::set<std::string> pointSet(const std::vector<Body>& bodies) {
    // A set: a point found in several bodies or twice in one counts once.
    std::set<std::string> points;
    for (const Body& body : bodies) {
        for (const Point3d& point : body.points) {
            points.insert(pointText(point));
        }
    }
    return points;
}

ToolRun ToolTest::succeed(const std::vector<std::string>& arguments) const {
    ToolRun run = runTool(arguments);
    // The errors text is printed with a wrong exit code; standard error must also be empty.
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    return run;
}

void ToolTest::expectRefusal(const std::vector<std::string>& arguments, int exitCode,
                             const std::vector<std::string>& fragments) const {
    const ToolRun run = runTool(arguments);
    EXPECT_EQ(run.exitCode, exitCode) << run.errors;
    // Everything before the first newline, or the whole text when there is none.
    const std::string firstLine = run.errors.substr(0, run.errors.find('\n'));
    if (exitCode == 1) {
        // With exit code 1, standard error must be exactly that one line followed by a newline.
        EXPECT_EQ(run.errors, firstLine + "\n") << "one line only";
    }
    // rfind from position 0 tests only whether the first line starts with the tool's prefix; the
    // fragments are then looked for in that line alone.
    EXPECT_EQ(firstLine.rfind("zelmora-obj: ", 0), 0u) << run.errors;
    for (const std::string& fragment : fragments) {
        EXPECT_NE(firstLine.find(fragment), std::string::npos)
            << "'" << fragment << "' not in: " << run.errors;
    }
}
