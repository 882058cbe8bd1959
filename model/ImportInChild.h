#pragma once

#include <iosfwd>
#include <string>

#include "model/BuildingModel.h"
#include "model/ImportParts.h"

// How long and how much memory the import of one file may take. Beyond them the file is
// refused, as is any file on which the reader ends its process.
struct ImportLimits {
    double seconds = 120;
    double megabytes = 2048;
};

// The defaults above, or VANTOREL_IMPORT_SECONDS and VANTOREL_IMPORT_MB; a value that is
// not a positive number is named on `errors` and the default kept.
ImportLimits importLimitsFromEnvironment(std::ostream& errors);

// importBuilding(path) in a child process (files/LimitedChild.h): the building comes back
// through a pipe. The parent kills the child at the time limit, or when the resident
// memory it has added to the parent's passes the memory limit (watched every 10 ms, so it
// holds under AddressSanitizer too; elsewhere the child's address space is held to the
// same growth).
// A signal, an assertion or either limit becomes a BuildingImportError naming it. The
// child leaves the engine and the display untouched: with a window open (the panel), an
// OGRE mesh is read into buffers in system memory, never through the driver.
ImportedBuilding importBuildingInChild(const std::string& path, const ImportLimits& limits);

// readAssimpFile of the checked file in a child, held and told as importBuildingInChild: the
// file's triangles, surfaces and lights as the library read them, unplaced.
RawModel readAssimpFileInChild(const std::string& path, const ImportLimits& limits);
