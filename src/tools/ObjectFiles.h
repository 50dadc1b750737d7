// Object files as the tool sees them: a simple object file holds one body, a compound object file
// up to fifteen. Reading and writing go through the object library's own load and save; the tool
// adds the checks that turn a failure into one line a user can act on.
#pragma once

#include "objects3d/CompoundObject.h"
#include "tools/WireFrame.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class ObjectKind { simple, compound };

constexpr Real largestFileValue = 0x1.fffffffffep+126; // (2 - 2^-39) * 2^126, the most Real48 holds

struct ObjectFile {
    ObjectKind kind = ObjectKind::simple;
    std::vector<WireFrame> bodies; // a simple object file has exactly one
};

std::string kindName(ObjectKind kind);   // "simple", "compound"
std::string kindSuffix(ObjectKind kind); // "3d2", "3ds"
std::optional<ObjectKind> parseKind(const std::string& name);

// The kind named by the file's extension (.3d2 or .3ds, in any letter case); none for others.
std::optional<ObjectKind> kindFromName(const std::string& path);
// The kind asked for with --kind, else the extension's; refuses a name that tells nothing.
ObjectKind chooseKind(const std::string& path, std::optional<ObjectKind> asked);
// For commands that handle one kind only: a name with the other kind's extension is refused.
void requireKind(const std::string& path, ObjectKind needed);

// Refuses files that are missing, broken or of the other kind, naming the file and the fault.
ObjectFile readObjectFile(const std::string& path, ObjectKind kind);
// Refuses content beyond the format's limits; the file is replaced only by a complete write.
void writeObjectFile(const std::string& path, const ObjectFile& content);

std::size_t totalPoints(const ObjectFile& content);
std::size_t totalLines(const ObjectFile& content);

// The content as the program holds it after loading it: location is the centroid the program
// turns the object about.
std::unique_ptr<Object3d> makeLibraryObject(const ObjectFile& content, const std::string& name);
