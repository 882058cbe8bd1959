/*
 * Turns the untrusted-file checker's UntrustedFileError into BuildingImportError with the same
 * text, so callers of either step, the check by path and the later read of the checked file, can
 * catch one error type.
 */
#include "model/CheckedFile.h"

#include "model/BuildingModel.h"

CheckedFile checkModelFile(const std::string& path)
{
    try {
        return checkUntrustedFile(path, largestModelFile, "model file");
    } catch (const UntrustedFileError& error) {
        throw BuildingImportError(error.what());
    }
}

std::vector<char> readCheckedFile(const CheckedFile& file, std::uintmax_t most)
{
    try {
        const std::string bytes = readUntrustedFile(file, most);
        return std::vector<char>(bytes.begin(), bytes.end());
    } catch (const UntrustedFileError& error) {
        throw BuildingImportError(error.what());
    }
}
