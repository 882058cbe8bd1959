/*
 * Turns the text of a room set's JSON description into a RoomSetDescription, or throws
 * RoomSetError at the first thing wrong, so a caller gets no half-read result.
 * parseRoomSetDescription works from the root down: at each object it checks the type with expect,
 * then the keys with allowOnly, and only then reads the values. Whatever the text leaves out stays
 * at its default in the result. The disk is not touched here, so a file that is named may still be
 * missing.
 */
#include "rooms/RoomSetDescription.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "rooms/RoomSetError.h"

namespace {
using Json = nlohmann::json;

const char* typeName(const Json& value)
{
    return value.type_name();
}

// `where` follows the quoted key directly, so it is either empty or starts with a space: a stray
// key gives "unknown key 'size' in room 'hall'".
void allowOnly(const Json& object, const std::string& where, std::initializer_list<const char*> keys)
{
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* allowed : keys)
            known = known || key == allowed;
        if (!known)
            throw RoomSetError("its " + std::string(roomSetDescriptionFile) + " has an unknown key '" + key + "'" +
                               where);
    }
}

// Returns the reference it was given, so that get or items can be chained onto the check; it is
// valid only while the parsed tree lives.
const Json& expect(const Json& value, Json::value_t type, const std::string& what)
{
    // The parser stores a number written without a fraction as an integer type, so comparing types
    // would refuse a depth of 1; number_float here accepts every kind of number.
    const bool ok = type == Json::value_t::number_float ? value.is_number() : value.type() == type;
    if (!ok) {
        const char* wanted = type == Json::value_t::object   ? "an object"
                             : type == Json::value_t::array  ? "a list"
                             : type == Json::value_t::string ? "a string"
                                                             : "a number";
        throw RoomSetError("its " + std::string(roomSetDescriptionFile) + " gives " + what + " as " +
                           typeName(value) + ", not " + wanted);
    }
    return value;
}

// A file of the set is named by its plain name inside the folder.
std::string fileName(const Json& value, const std::string& what)
{
    const std::string name = expect(value, Json::value_t::string, what).get<std::string>();
    // A JSON string can hold an escaped zero character, at which a C path would end early, so it
    // is refused like a slash.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        throw RoomSetError("its " + std::string(roomSetDescriptionFile) + " names '" + name + "' for " + what +
                           ", not a file of the folder");
    return name;
}
}

RoomSetDescription parseRoomSetDescription(const std::string& text)
{
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& error) {
        throw RoomSetError("its " + std::string(roomSetDescriptionFile) + " is not JSON (" + error.what() + ")");
    }
    expect(root, Json::value_t::object, "the whole description");
    allowOnly(root, "", {"rooms", "layers", "source"});
    RoomSetDescription description;
    if (root.contains("source"))
        description.source = expect(root["source"], Json::value_t::string, "\"source\"").get<std::string>();
    if (root.contains("rooms")) {
        for (const auto& [room, settings] : expect(root["rooms"], Json::value_t::object, "\"rooms\"").items()) {
            const std::string where = " in room '" + room + "'";
            expect(settings, Json::value_t::object, "room '" + room + "'");
            allowOnly(settings, where, {"depth"});
            // A room given as an empty object is accepted and gets no entry in depths.
            if (!settings.contains("depth"))
                continue;
            const double depth = expect(settings["depth"], Json::value_t::number_float, "the depth" + where).get<double>();
            if (!std::isfinite(depth) || depth <= 0 || depth > 1000)
                throw RoomSetError("its " + std::string(roomSetDescriptionFile) + " gives the depth" + where + " as " +
                                   settings["depth"].dump() + ", not a number above 0 (up to 1000)");
            description.depths[room] = float(depth);
        }
    }
    if (root.contains("layers")) {
        const Json& layers = expect(root["layers"], Json::value_t::object, "\"layers\"");
        allowOnly(layers, " in \"layers\"", {"curtain", "blind", "cutouts"});
        // layers is const, and the const operator[] must not be given a missing key, so contains
        // has to come first.
        if (layers.contains("curtain"))
            description.curtain = fileName(layers["curtain"], "the curtain");
        if (layers.contains("blind"))
            description.blind = fileName(layers["blind"], "the blind");
        if (layers.contains("cutouts")) {
            std::vector<std::string> names;
            for (const Json& name : expect(layers["cutouts"], Json::value_t::array, "\"cutouts\""))
                names.push_back(fileName(name, "a cut-out"));
            if (names.size() > 4)
                throw RoomSetError("its " + std::string(roomSetDescriptionFile) + " lists " +
                                   std::to_string(names.size()) + " cut-outs, more than the 4 a set holds");
            // An empty list still sets the optional, which keeps it distinct from a missing
            // "cutouts" key.
            description.cutouts = names;
        }
    }
    return description;
}
