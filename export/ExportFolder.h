#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

// An export that fails for a reason the user can act on (a folder that cannot be written,
// a full disk); what() is one line.
class ExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder an export is written into. Everything goes into a hidden folder beside the
// target first and is renamed into place at the end, so a failed export leaves nothing
// behind. A target that holds files already is refused, not mixed into.
class ExportFolder {
public:
    // Throws ExportError when the target holds files or its parent cannot be written.
    explicit ExportFolder(const std::filesystem::path& target);
    ~ExportFolder(); // removes what was written unless committed
    ExportFolder(const ExportFolder&) = delete;
    ExportFolder& operator=(const ExportFolder&) = delete;

    // Where name lands while the export is written (sub-folders are made).
    std::filesystem::path pathOf(const std::string& name) const;
    // Writes the whole file, or throws ExportError naming it and the cause (e.g. no space).
    void write(const std::string& name, const std::string& bytes) const;
    // Moves the written files into the target.
    void commit();

    const std::filesystem::path& target() const { return targetPath; }

private:
    std::filesystem::path targetPath;
    std::filesystem::path stagingPath;
    std::filesystem::path createdFirst; // the outermost folder this export made
    bool committed = false;
};
