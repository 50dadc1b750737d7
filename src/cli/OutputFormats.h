// Outputs whose format is fixed: a file named for another format is refused before anything
// runs, rather than written under a name that misleads every program that opens it.
#pragma once

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

struct OutputFormat {
    std::string output;    // what the file holds, as "the recording"
    std::string extension; // lower case, with its dot
    std::string format;    // as "GIF"
};

// One line per accepted extension of each output.
inline const std::vector<OutputFormat> recordingFormats{{"the recording", ".gif", "GIF"},
                                                        {"the recording", ".webp", "WebP"},
                                                        {"the recording", ".mp4", "MP4"}};
inline const std::vector<OutputFormat> pictureFormats{{"the picture", ".png", "PNG"}};
inline const std::vector<OutputFormat> wavefrontFormats{{"the model", ".obj", "Wavefront OBJ"}};

namespace outputFormats {

inline std::string lowerCaseExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// "a, b or c"
inline std::string listed(const std::vector<std::string>& words) {
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    }
    return list;
}

// The recording formats by their extension without the dot, as "gif".
inline std::vector<std::string> recordingExtensionsWithoutDot() {
    std::vector<std::string> names;
    for (const OutputFormat& format : recordingFormats) {
        names.push_back(format.extension.substr(1));
    }
    return names;
}

} // namespace outputFormats

// Refuses a name whose extension (in any case) is none of `formats`'.
class ExtensionValidator : public CLI::Validator {
  public:
    explicit ExtensionValidator(const std::vector<OutputFormat>& formats) {
        func_ = [&formats](const std::string& path) -> std::string {
            const std::string extension = outputFormats::lowerCaseExtension(path);
            std::vector<std::string> extensions;
            std::vector<std::string> names;
            for (const OutputFormat& format : formats) {
                if (format.extension == extension) {
                    return {};
                }
                extensions.push_back(format.extension);
                names.push_back(format.format);
            }
            return formats.front().output + " is a " + outputFormats::listed(names) +
                   ": give the file the extension " + outputFormats::listed(extensions) +
                   (extension.empty() ? " (it has none)" : " (not " + extension + ")");
        };
    }
};
