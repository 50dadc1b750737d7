// A Windows directory with a simple and a compound object, and the checker run over a macro in
// it: what the checker's suites share.
#pragma once

#include "macro/MacroCheck.h"
#include "support/ObjectFiles.h"
#include "support/TempFolder.h"

#include <ostream>
#include <string>
#include <vector>

// cube.3d2, a simple object; orbit.3ds, a compound object of two children.
class CheckFolder {
  public:
    CheckFolder() {
        writeCube(folder.file("cube.3d2"), 50);
        writeTwoChildCompound(folder.file("orbit.3ds"), 100);
    }
    std::vector<Diagnostic> check(const std::string& macro) const {
        DiskFiles files;
        return checkMacro(MacroText::fromBytes(macro), files, folder.path().string());
    }
    const TempFolder& windows() const { return folder; }

  private:
    TempFolder folder;
};

// Where a diagnostic stands and which rule it names: what a table of cases pins.
struct Finding {
    int line;
    int column;
    Severity severity;
    std::string rule;
    bool operator==(const Finding&) const = default;
};

inline std::vector<Finding> findingsOf(const std::vector<Diagnostic>& diagnostics) {
    std::vector<Finding> findings;
    for (const Diagnostic& diagnostic : diagnostics) {
        findings.push_back(
            {diagnostic.line, diagnostic.column, diagnostic.severity, diagnostic.rule});
    }
    return findings;
}

inline std::ostream& operator<<(std::ostream& out, const Finding& finding) {
    return out << finding.line << ":" << finding.column << ":"
               << (finding.severity == Severity::error ? "error" : "warning") << ":"
               << finding.rule;
}

inline std::ostream& operator<<(std::ostream& out, const Diagnostic& diagnostic) {
    return out << diagnostic.line << ":" << diagnostic.column << ": " << diagnostic.message << " ["
               << diagnostic.rule << "]";
}
