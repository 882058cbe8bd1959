/*
 * Swaps the user's room set into the engine's materials and turns the outcome into text for the
 * log and the information page. Copies of the extended materials are made first and named as
 * exempt, then the set is read and applied. Failures of the set or the engine become a message,
 * not an exception for the caller.
 */
#include "rooms/UserRooms.h"

#include <OgreMaterial.h>
#include <OgreMaterialManager.h>
#include <chrono>
#include <ostream>
#include <set>

#include "common/ExtendedCatalogue.h"
#include "rooms/RoomSetMaterials.h"
#include "files/OneLineText.h"

std::string useUserRooms(const std::string& folder, std::ostream& errors)
{
    std::set<std::string> keepOwnRooms;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    for (const ExtendedMaterialEntry& row : extendedMaterialCatalogueRows()) {
        const Ogre::MaterialPtr form = materials.getByName(row.materialName);
        const std::string copy = row.materialName + generatedRoomsSuffix;
        // Cloned before applyRoomSet changes any material, so the copy still has the program's own
        // pictures. The existence test lets a second call reuse the copy.
        if (form && !materials.resourceExists(copy))
            form->clone(copy);
        keepOwnRooms.insert(copy);
    }
    // The time reported covers reading and applying the set, not the cloning above.
    const auto start = std::chrono::steady_clock::now();
    try {
        const RoomSet set = readRoomSet(folder, errors);
        const RoomSetInUse inUse = applyRoomSet(set, keepOwnRooms);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string summary = roomSetSummary(set, inUse);
        errors << "VantorelDemo: --rooms '" << oneLineText(folder) << "': " << summary << "; read in " << seconds << " s"
               << std::endl;
        // Folder names can hold line breaks, hence oneLineText.
        return oneLineText(set.name) + ": " + summary;
    } catch (const RoomSetError& error) {
        errors << "VantorelDemo: --rooms '" << oneLineText(folder) << "' left out: " << oneLineText(error.what())
               << "; the program's own rooms are shown" << std::endl;
        return "the program's own (" + oneLineText(folder) + " left out)";
    } catch (const Ogre::Exception& error) {
        errors << "VantorelDemo: --rooms '" << oneLineText(folder) << "' left out: the engine could not take it ("
               << oneLineText(error.getDescription()) << "); the program's own rooms are shown" << std::endl;
        return "the program's own (" + oneLineText(folder) + " left out)";
    }
}
