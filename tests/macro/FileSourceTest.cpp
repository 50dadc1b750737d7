// The object files an animation asked the disk for: the files to follow for a reload.
#include "macro/FileSource.h"

#include "platform/RecordFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Paths are recorded once each, in the order first asked, whether or not the read succeeds; the
// missing file sets fileNotFound and is still listed. CUBE.3D2 counts as a separate path, while
// the second read of cube adds nothing. forgetPathsAsked empties the list.
TEST(DiskFiles, RecordEveryPathAskedOnceInOrder) {
    TempFolder folder;
    const std::string cube = folder.write("cube.3d2", "wire");
    const std::string missing = folder.file("missing.3d2");
    const std::string otherCase = folder.file("CUBE.3D2");
    DiskFiles files;
    uint16_t error = 0;

    EXPECT_TRUE(files.read(cube, 100, error));
    EXPECT_FALSE(files.read(missing, 100, error));
    EXPECT_EQ(error, ioError::fileNotFound);
    EXPECT_TRUE(files.read(otherCase, 100, error));
    EXPECT_TRUE(files.read(cube, 100, error));

    EXPECT_EQ(files.pathsAsked(), (std::vector<std::string>{cube, missing, otherCase}));
    files.forgetPathsAsked();
    EXPECT_TRUE(files.pathsAsked().empty());
}

} // namespace
