/*
 * Stages an export under a name of its own and remembers the outermost folder it had to make, so
 * the destructor can undo everything until the rename succeeds. The constructor settles the paths,
 * write fills the staging folder, and commit comes last, since pathOf still points at the staging
 * path afterwards.
 */
#include "export/ExportFolder.h"

#include "files/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::string because(const std::error_code& error)
{
    return error.message();
}
}

ExportFolder::ExportFolder(const fs::path& target) : targetPath(fs::absolute(target).lexically_normal())
{
    // A trailing slash leaves an empty file name; "/tmp/out/" becomes "/tmp/out", or the staging
    // folder would land inside the target.
    if (targetPath.filename().empty())
        targetPath = targetPath.parent_path();
    std::error_code error;
    const fs::file_status status = fs::status(targetPath, error);
    if (fs::exists(status)) {
        if (!fs::is_directory(status))
            throw ExportError("'" + targetPath.string() + "' is a file, not a folder");
        if (!fs::is_empty(targetPath, error))
            throw ExportError("'" + targetPath.string() +
                              "' already holds files; export into a new or empty folder");
    }
    // Sharing the target's parent lets commit use a plain rename: "/tmp/out" in process 42 stages
    // in "/tmp/.out.export-42".
    stagingPath = targetPath.parent_path() / ("." + targetPath.filename().string() + ".export-" + std::to_string(::getpid()));
    fs::remove_all(stagingPath, error);
    // Folders made on the way to the target go again if the export fails.
    createdFirst = stagingPath;
    // Must run before the folders are made: if only /a exists, target /a/b/c gives /a/b.
    for (fs::path above = stagingPath.parent_path(); !above.empty() && !fs::exists(above, error) && above != above.parent_path();
         above = above.parent_path())
        createdFirst = above;
    if (!fs::create_directories(stagingPath, error) || error)
        throw ExportError("cannot write into '" + targetPath.parent_path().string() + "': " + because(error));
}

ExportFolder::~ExportFolder()
{
    if (!committed) {
        std::error_code error;
        fs::remove_all(createdFirst, error);
    }
}

fs::path ExportFolder::pathOf(const std::string& name) const
{
    return stagingPath / name;
}

void ExportFolder::write(const std::string& name, const std::string& bytes) const
{
    const fs::path path = pathOf(name);
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    try {
        writeWholeFile(path.string(), bytes);
    } catch (const WholeFileError& cause) {
        throw ExportError(cause.what());
    }
}

void ExportFolder::commit()
{
    std::error_code error;
    // An empty target is replaced; anything else was refused at the start.
    if (fs::exists(targetPath, error))
        fs::remove(targetPath, error);
    fs::rename(stagingPath, targetPath, error);
    // Throwing here leaves committed false, so the destructor still cleans up.
    if (error)
        throw ExportError("cannot move the export into '" + targetPath.string() + "': " + because(error));
    committed = true;
}
