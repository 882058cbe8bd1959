#include "export/BuildingExport.h"

#include <Ogre.h>
#include <algorithm>
#include <sstream>
#include <nlohmann/json.hpp>

#include "common/Catalogues.h"
#include "common/ExtendedCatalogue.h"
#include "export/BuildingGltf.h"
#include "export/ExportFolder.h"
#include "export/ExportReadme.h"
#include "export/FacadeTangents.h"
#include "export/FormShaders.h"
#include "export/RoomPictures.h"
#include "model/ImportParts.h"

namespace fs = std::filesystem;

namespace {
const float roomWidthMetres = 3.5f;
const char* const fullyTexturedRooms = "VT_DiffuseCube_FullyTexturedRooms";

// As the shaders' headers print them: a float's six significant digits, not its binary tail.
double sixDigits(float value)
{
    std::ostringstream text;
    text << value;
    return std::stod(text.str());
}

nlohmann::json describe(const BuildingToExport& building, const std::string& chosenForm, const std::string& roomSet,
                        const std::vector<ExportedForm>& forms,
                        const std::map<std::string, std::vector<std::string>>& pictures)
{
    nlohmann::json description;
    description["building"] = {{"file", "building.glb"},
                               {"from", building.name},
                               {"rooms", building.roomsText},
                               {"triangles", building.geometry.triangleCount()},
                               {"unit", "metre"},
                               {"facadeCoordinates", "TEXCOORD_1"},
                               {"tangents", "TANGENT, w the handedness"},
                               {"facadeScale", "TEXCOORD_2: units of u and of v per metre along TANGENT and the bitangent"}};
    description["form"] = chosenForm;
    description["roomSet"] = roomSet;
    nlohmann::json pictureFiles = nlohmann::json::object();
    for (const auto& [texture, files] : pictures)
        pictureFiles[texture] = files;
    description["pictures"] = pictureFiles;
    nlohmann::json formList = nlohmann::json::array();
    for (const ExportedForm& form : forms) {
        nlohmann::json entry;
        entry["name"] = form.material;
        entry["rooms"] = form.followsFacade ? "following the facade" : "object space";
        entry["files"] = form.files;
        nlohmann::json parameters = nlohmann::json::object();
        for (const auto& [name, values] : form.parameters) {
            for (float value : values)
                parameters[name].push_back(sixDigits(value));
        }
        entry["parameters"] = parameters;
        nlohmann::json samplers = nlohmann::json::array();
        for (const ExportedForm::Sampler& sampler : form.samplers)
            samplers.push_back({{"name", sampler.name}, {"type", sampler.type}, {"binding", sampler.binding},
                                {"files", sampler.files}});
        entry["samplers"] = samplers;
        formList.push_back(entry);
    }
    description["forms"] = formList;
    return description;
}

bool followsFacade(const std::string& form)
{
    for (const MaterialEntry& row : followingFacadeMaterialRows())
        if (row.materialName == form)
            return row.followsFacade;
    return false;
}

std::uintmax_t folderBytes(const fs::path& folder, int& files)
{
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            bytes += entry.file_size();
            ++files;
        }
    }
    return bytes;
}
}

BuildingToExport builtInBuilding(const std::string& meshName)
{
    Ogre::MeshPtr mesh =
        Ogre::MeshManager::getSingleton().load(meshName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    RawModel raw = readOgreMesh(*mesh);
    if (!raw.hasFacadeCoordinates)
        throw ExportError(meshName + " has no facade coordinates to export");
    return {meshName, std::move(raw.geometry), roomWidthMetres * defaultRoomFrequencies.x,
            "the built-in mesh's facade coordinates"};
}

BuildingToExport importedBuilding(const ImportedBuilding& building)
{
    return {building.fileName, building.geometry, building.metresPerUnit, building.roomsText};
}

std::vector<std::string> exportedForms()
{
    std::vector<std::string> forms = {fullyTexturedRooms};
    for (const ExtendedMaterialEntry& row : extendedMaterialCatalogueRows())
        forms.push_back(row.materialName);
    for (const MaterialEntry& row : followingFacadeMaterialRows())
        forms.push_back(row.materialName);
    return forms;
}

ExportSummary exportBuilding(const BuildingToExport& building, const std::string& chosenForm, const fs::path& target,
                             const std::string& roomSet)
{
    const std::vector<std::string> forms = exportedForms();
    if (std::find(forms.begin(), forms.end(), chosenForm) == forms.end())
        throw ExportError("'" + chosenForm + "' is not a form the export holds");
    ExportFolder folder(target);
    folder.write("building.glb",
                 buildingGlb(building.geometry, facadeTangents(building.geometry),
                             facadeScales(building.geometry, building.metresPerUnit), building.metresPerUnit));
    const std::map<std::string, std::vector<std::string>> pictures = exportRoomPictures(forms, folder);
    std::vector<ExportedForm> shaders;
    for (const std::string& form : forms)
        shaders.push_back(exportFormShaders(form, followsFacade(form), building.metresPerUnit, pictures, folder));
    folder.write("description.json", describe(building, chosenForm, roomSet, shaders, pictures).dump(2) + "\n");
    folder.write("README.md", exportReadme(chosenForm));
    ExportSummary summary;
    summary.bytes = folderBytes(folder.pathOf(""), summary.files);
    folder.commit();
    return summary;
}
