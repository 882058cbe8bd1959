/*
 * Answers the commands that only print: each builds its whole text first and passes it to
 * printed(), which gives the exit status.
 */
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "phases/BenchmarkListing.h"
#include "commands/Commands.h"
#include "commands/ProgramCatalogue.h"
#include "demo/DemoKeys.h"
#include "demo/OverlayTexts.h"

namespace {
// A listing or the usage on stdout, without a display; a failed write is told.
int printed(const std::string& text)
{
    // The flush comes before the stream is tested, so an error that shows only when the buffer is
    // written out still counts.
    if (std::cout << text << std::flush)
        return EXIT_SUCCESS;
    std::cerr << "VantorelDemo: could not write the list on stdout" << std::endl;
    return resultsNotWritten;
}
}

int runListing(ProgramOptions& options)
{
    std::ostringstream listing;
    // The key list needs no catalogue, so it is answered before one is opened.
    if (options.listKeys) {
        writeKeyListing(listing, programKeyBindings());
        return printed(listing.str());
    }
    const ProgramCatalogue catalogue = openProgramCatalogue(options);
    // Without listed phases, the remaining listing is the ratios.
    if (options.listedPhases)
        writePhaseListing(listing, catalogue.phases, catalogue.ratios, *options.listedPhases);
    else
        writeRatioListing(listing, catalogue.ratios);
    return printed(listing.str());
}

int runHelp(ProgramOptions&)
{
    return printed(programOptionsUsage());
}

int runVersion(ProgramOptions&)
{
    return printed(std::string("VantorelDemo ") + vantorelVersion + "\n");
}
