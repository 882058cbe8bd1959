#include "FormRooms.h"
#include "RoomEdges.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreRenderTexture.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "meshes/GridFace.h"

namespace {

const Ogre::String kGroup = "PictureLabels";

bool defines(const std::string& list, const std::string& name)
{
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (item == name)
            return true;
    return false;
}

float parameter(const Ogre::Pass& pass, const std::string& name)
{
    const Ogre::GpuProgramParametersSharedPtr params = pass.getFragmentProgramParameters();
    const Ogre::GpuConstantDefinition* found = params->_findNamedConstantDefinition(name);
    if (!found)
        throw std::runtime_error(pass.getParent()->getParent()->getName() + " has no parameter " + name);
    return *params->getFloatPointer(found->physicalIndex);
}

// The room map's rooms lie n x n, n = ceil(sqrt(roomCount)), in the cube's faces or the atlas.
float roomsAcross(int roomCount)
{
    return std::ceil(std::sqrt(float(roomCount)) - 0.001f);
}

// The room cells behind a flat facade: whole rooms across and storeys up, those it cuts
// included.
struct RoomCells {
    int first, last, bottom, top;
};
RoomCells roomCellsOf(const FacadeRooms& laid)
{
    return {int(std::floor(laid.acrossBegin + 1e-4)), int(std::ceil(laid.acrossEnd - 1e-4)),
            int(std::floor(laid.upBegin + 1e-4)), int(std::ceil(laid.upEnd - 1e-4))};
}

// The room cube map keeps each room a texel inside its cell (|direction| <= 0.99 across a
// face): the faces are split there, so the clamped coordinates run on linearly in each piece.
const float kCellClamp = 0.99f;
const float kBreaks[] = {0.0f, 0.5f * (1.0f - kCellClamp), 0.5f * (1.0f + kCellClamp), 1.0f};

// A surface of a room in room coordinates (x across, y up, z from 0 at the back wall to 1
// at the glass): origin + s a + t b, s and t 0 to 1, its normal a x b into the room. The
// textured forms give it its row of the atlas and a light of its kind (RoomForms.frag,
// texturedRoom).
struct Surface {
    Ogre::Vector3 origin, a, b;
    int axis;  // the one the surface is square to
    RoomSurface kind;
    float light;
};
const Surface kSurfaces[] = {
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, RoomSurface::wall, 0.78f},    // back wall
    {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0, RoomSurface::wall, 0.9f},     // left wall
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0, RoomSurface::wall, 0.9f},     // right wall
    {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, RoomSurface::floor, 0.85f},   // floor
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 1, RoomSurface::ceiling, 1.0f},  // ceiling
};

// The textured forms keep a surface's coordinates this far inside its tile of the atlas:
// each surface is split there, so the clamped coordinates run on linearly in each piece.
const float kTileInset = 0.004f;
const float kTileBreaks[] = {0.0f, kTileInset, 1.0f - kTileInset, 1.0f};

// A surface's tile in the room atlas, in tiles, and a tile's size: the fully textured rooms'
// wall, floor and ceiling side by side; the texture-randomised rooms' kVariants variants
// across, wall, floor and ceiling down, the variant the cell picks for the surface.
struct AtlasTile {
    Ogre::Vector2 at, size;
};
AtlasTile atlasTile(RoomPictures pictures, const Surface& s, int across, int up)
{
    if (pictures == RoomPictures::variantTiles)
        return {{float(variantTile(across, up, -1, s.kind)), float(int(s.kind))}, {1.0f / float(kVariants), 1.0f / 3.0f}};
    return {{float(int(s.kind)), 0.0f}, {1.0f / 3.0f, 1.0f}};
}

// The atlas coordinates of a room point on a surface, in its tile (a wall's across its width
// and down from the ceiling, a floor's and a ceiling's across and towards the glass),
// homogeneous with q = 1.
Ogre::Vector3 tileCoordinates(const Ogre::Vector3& p, const Surface& s, const AtlasTile& tile)
{
    Ogre::Vector2 uv = s.axis == 1 ? Ogre::Vector2(p.x, p.z) : Ogre::Vector2(s.axis == 0 ? p.z : p.x, 1.0f - p.y);
    uv.x = std::clamp(uv.x, kTileInset, 1.0f - kTileInset);
    uv.y = std::clamp(uv.y, kTileInset, 1.0f - kTileInset);
    const Ogre::Vector2 at = (uv + tile.at) * tile.size;
    return Ogre::Vector3(at.x, at.y, 1.0f);
}

// The textured forms' light on a room point: its surface's, dimmer by 0.35 at the back wall,
// one room depth in. Linear in the point, so the rasteriser interpolates it exactly.
Ogre::Vector3 tileLight(const Ogre::Vector3& p, const Surface& s)
{
    return Ogre::Vector3(s.light * (1.0f - 0.35f * (1.0f - p.z)));
}

// The cube map's lookup of a room point, as the cube-map form makes it: the point seen from
// the room's middle, turned over as the cell chose, shrunk into the room's cell of the cube.
Ogre::Vector3 cubeDirection(const Ogre::Vector3& p, int axis, const RoomChoices& c, int roomCount)
{
    Ogre::Vector3 d = p * 2.0f - Ogre::Vector3(1.0f);
    if (c.mirrorX)
        d.x = -d.x;
    if (c.mirrorZ)
        d.z = -d.z;
    const float across = roomsAcross(roomCount);
    const float i = std::fmod(float(c.room), across), j = std::floor(float(c.room) / across);
    const Ogre::Vector3 cell(i, j, std::fmod(i + j, across));
    for (int k = 0; k < 3; ++k)
        d[k] = k == axis ? (d[k] < 0 ? -1.0f : 1.0f)
                         : (std::clamp(d[k], -kCellClamp, kCellClamp) + 1.0f + 2.0f * cell[k]) / across - 1.0f;
    return d;
}

// The pre-projected picture's coordinates of a room point, homogeneous (s, t, q): the point
// at depth d behind the glass shows at its place shrunk towards the middle by 1 / (1 + d),
// the picture camera one room depth in front of the glass; then mirrored as the cell chose,
// in its place of the n x n atlas.
Ogre::Vector3 pictureCoordinates(const Ogre::Vector3& p, const RoomChoices& c, int roomCount)
{
    const float q = 1.0f + (1.0f - p.z);
    float s = 0.5f * q + (p.x - 0.5f);
    const float t = 0.5f * q - (p.y - 0.5f);
    if (c.pictureMirrored)
        s = q - s;
    const float across = roomsAcross(roomCount);
    const float i = std::fmod(float(c.room), across), j = std::floor(float(c.room) / across);
    return Ogre::Vector3(s + i * q, t + j * q, across * q);
}

// The light a room's pictures are multiplied by, the night forms' (RoomForms.frag,
// roomLight): warm bulbs or cool tubes where the lights are on, a glimmer where they are off.
Ogre::Vector3 roomLightOf(const RoomChoices& c, bool night)
{
    if (!night)
        return Ogre::Vector3(1.0f);
    if (!c.lit)
        return Ogre::Vector3(0.03f, 0.035f, 0.06f);
    return c.cool ? Ogre::Vector3(0.8f, 0.98f, 1.35f) : Ogre::Vector3(1.4f, 1.02f, 0.62f);
}

// The layer map's tiles: 3 x 2, the cut-outs in the first two columns, the curtain and the
// blind in the third.
Ogre::Vector3 layerCoordinates(float u, float v, float column, float row)
{
    return Ogre::Vector3((u + column) / 3.0f, (v + row) / 2.0f, 0.0f);
}

// One of FormRooms.material's materials reading the form's own picture; texelsPerRoom, for
// a picture read at the rooms' level: the texels of one room's picture (a cube face's cell,
// a layer's tile).
std::string withPicture(const std::string& material, const FormLook& look, const Ogre::TexturePtr& picture,
                        const Ogre::Vector2& texelsPerRoom = Ogre::Vector2::ZERO)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    const std::string name = material + "/" + look.material;
    if (!materials.resourceExists(name, kGroup)) {
        Ogre::MaterialPtr copy = materials.getByName(material, kGroup)->clone(name);
        Ogre::Pass* pass = copy->getTechnique(0)->getPass(0);
        pass->getTextureUnitState(0)->setTexture(picture);
        copy->load();
        if (texelsPerRoom != Ogre::Vector2::ZERO)
            pass->getFragmentProgramParameters()->setNamedConstant("texelsPerRoom", texelsPerRoom);
    }
    return name;
}

Ogre::Matrix4 worldToRoom(const RoomFrame& f)
{
    const Ogre::Vector3 across = f.along / f.width, up = f.up / f.storey, in = -f.normal / f.depth;
    return Ogre::Matrix4(across.x, across.y, across.z, f.firstRoom - f.minS / f.width,  //
                         up.x, up.y, up.z, -f.base / f.storey,                          //
                         in.x, in.y, in.z, f.plane / f.depth,                           //
                         0, 0, 0, 1);
}

class Builder {
public:
    Builder(const std::string& name) : object(name) {}

    void begin(const std::string& material, int facade, int queue)
    {
        const Ogre::MaterialPtr found = Ogre::MaterialManager::getSingleton().getByName(material);
        if (!found)
            throw std::runtime_error("no material " + material);
        object.begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST, found->getGroup());
        partFacade.push_back(facade);
        partQueue.push_back(queue);
        corners = 0;
    }
    void vertex(const Ogre::Vector3& position, const Ogre::Vector3& normal)
    {
        object.position(position);
        object.normal(normal);
        ++corners;
    }
    void vertex(const Ogre::Vector3& position, const Ogre::Vector3& picture, const Ogre::Vector3& light)
    {
        object.position(position);
        object.textureCoord(picture);
        object.textureCoord(light);
        ++corners;
    }
    // The last four vertices, counter-clockwise seen from the front.
    void quad()
    {
        const uint32_t first = corners - 4;
        object.triangle(first, first + 1, first + 2);
        object.triangle(first, first + 2, first + 3);
    }
    // OGRE discards a part left empty (a facade whose rooms have no cloth or no cut-out):
    // so is its owner, or every later part would be given the one before it.
    void end()
    {
        if (!object.end()) {
            partFacade.pop_back();
            partQueue.pop_back();
        }
    }

    Ogre::ManualObject object;
    std::vector<int> partFacade, partQueue;
    uint32_t corners = 0;
};

// A layer's rectangle x0..x1 across and y0..y1 up at depth z (room coordinates), its tile
// coordinates running linearly from (u0, v0) to (u1, v1) over it. The form keeps them a
// little inside the tile, so filtering never reaches the next one: the rectangle is split
// where they reach that border and clamped beyond it.
struct Span {
    float begin, end;
};
// x0, x1, y0, y1.
struct Span4 {
    float x0, x1, y0, y1;
};
const float kTileBorder = 0.002f;

std::vector<float> clampBreaks(Span place, Span tile)
{
    std::vector<float> breaks{place.begin};
    for (float border : {kTileBorder, 1.0f - kTileBorder}) {
        const float f = (border - tile.begin) / (tile.end - tile.begin);
        if (f > 0 && f < 1)
            breaks.push_back(place.begin + f * (place.end - place.begin));
    }
    breaks.push_back(place.end);
    std::sort(breaks.begin(), breaks.end());
    return breaks;
}

template <typename At>
void addLayerQuad(Builder& build, const At& at, Span4 rect, Span4 tile, float z, Ogre::Vector2 cell,
                  const Ogre::Vector3& light)
{
    const Span across{rect.x0, rect.x1}, up{rect.y0, rect.y1};
    const Span u{tile.x0, tile.x1}, v{tile.y0, tile.y1};
    auto along = [](Span place, Span coordinate, float p) {
        const float f = (p - place.begin) / (place.end - place.begin);
        return std::clamp(coordinate.begin + f * (coordinate.end - coordinate.begin), kTileBorder, 1.0f - kTileBorder);
    };
    const std::vector<float> xs = clampBreaks(across, u), ys = clampBreaks(up, v);
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            for (const auto& [x, y] : {std::pair{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}})
                build.vertex(at(Ogre::Vector3(x, y, z)),
                             layerCoordinates(along(across, u, x), along(up, v, y), cell.x, cell.y), light);
            build.quad();
        }
}

// The layer map holds 3 x 2 tiles.
std::string layerMaterial(const std::string& material, const FormLook& look)
{
    return withPicture(material, look, look.layers,
                       Ogre::Vector2(float(look.layers->getWidth()) / 3.0f, float(look.layers->getHeight()) / 2.0f));
}

// The cube map holds n x n rooms on each face.
std::string cubeRoomsMaterial(const FormLook& look)
{
    return withPicture("FormRooms/CubeRooms", look, look.rooms,
                       Ogre::Vector2(float(look.rooms->getWidth()) / roomsAcross(look.choices.roomCount)));
}

// The curtain or blind and the cut-out of each room behind one flat facade.
void addLayers(Builder& build, const FormLook& look, const FacadeRooms& laid, const Ogre::Vector3& frequencies, int r)
{
    const FormChoices& form = look.choices;
    const RoomFrame& f = laid.frame;
    // The cloth a little behind the glass; the cut-out's plane alphaPlaneDistance facade
    // units behind it, frequencies.z rooms to the unit: both in room depths.
    const float clothDepth = 0.04f, cutoutDepth = look.alphaPlaneDistance * frequencies.z;
    const RoomCells cells = roomCellsOf(laid);
    auto choicesOf = [&](int across, int up) { return roomChoices(across, up, -1, form); };
    auto world = [&](int across, int up, const Ogre::Vector3& p) { return f.at(across + p.x, up + p.y, 1.0 - p.z); };

    // The curtain pair drawn in from both sides, or the blind let down from the top.
    build.begin(layerMaterial("FormRooms/Cloth", look), r, Ogre::RENDER_QUEUE_MAIN + 1);
    for (int across = cells.first; across < cells.last; ++across)
        for (int up = cells.bottom; up < cells.top; ++up) {
            const RoomChoices c = choicesOf(across, up);
            if (c.closed <= 0)
                continue;
            const Ogre::Vector3 light = roomLightOf(c, form.night);
            auto at = [&](const Ogre::Vector3& p) { return world(across, up, p); };
            const float z = 1.0f - clothDepth;
            if (c.blind) {
                // The slats hang from the bottom rail, at 1 - closed.
                addLayerQuad(build, at, {0, 1, 1 - c.closed, 1}, {0, 1, 1, 1 - c.closed}, z, {2, 1}, light);
            } else {
                // Each panel from its side of the window to half the closed share.
                const float width = 0.5f * c.closed;
                addLayerQuad(build, at, {0, width, 0, 1}, {0, 1, 1, 0}, z, {2, 0}, light);
                addLayerQuad(build, at, {1 - width, 1, 0, 1}, {1, 0, 1, 0}, z, {2, 0}, light);
            }
        }
    build.end();

    // The cut-out across the whole room at its depth: where the ray meets that plane
    // inside the room, it shows.
    build.begin(layerMaterial("FormRooms/Cutout", look), r, Ogre::RENDER_QUEUE_MAIN + 2);
    for (int across = cells.first; across < cells.last; ++across)
        for (int up = cells.bottom; up < cells.top; ++up) {
            const RoomChoices c = choicesOf(across, up);
            if (c.cutout >= 4)
                continue;
            const Ogre::Vector3 light = roomLightOf(c, form.night);
            auto at = [&](const Ogre::Vector3& p) { return world(across, up, p); };
            addLayerQuad(build, at, {0, 1, 0, 1}, {0, 1, 1, 0}, 1.0f - cutoutDepth,
                         {float(c.cutout % 2), float(c.cutout / 2)}, light);
        }
    build.end();
}

// The form's rooms are drawn in several layers, each blended over the last: in a target of
// half floats, so only the picture read back is rounded to bytes, once, as the mapped
// render's is. (Rounded at each layer, the dark rooms at night lost their blinds' slats.)
Ogre::RenderTexture* fineTarget(MaterialRenderer& renderer)
{
    return offscreenTarget(renderer, "FormRooms/Target", renderer.target->getWidth(), renderer.target->getHeight(),
                           Ogre::PF_FLOAT16_RGBA);
}

Ogre::Image renderFine(MaterialRenderer& renderer)
{
    Ogre::RenderTexture* target = fineTarget(renderer);
    target->update();
    Ogre::Image image(Ogre::PF_FLOAT32_RGB, target->getWidth(), target->getHeight());
    target->copyContentsToMemory(Ogre::Box(0, 0, image.getWidth(), image.getHeight()), image.getPixelBox());
    return image;
}

// As the GPU writes a byte: the nearest of 0, 1/255 ... 1.
Ogre::ColourValue roundedToBytes(Ogre::ColourValue c)
{
    for (int k = 0; k < 3; ++k)
        c[k] = std::round(std::clamp(c[k], 0.0f, 1.0f) * 255.0f) / 255.0f;
    return c;
}

}  // namespace

namespace {
std::string programDefines(const std::string& material)
{
    Ogre::Pass* pass = parameterPass(material);
    if (!pass || !pass->hasFragmentProgram())
        throw std::runtime_error(material + " has no fragment program");
    return pass->getFragmentProgram()->getParameter("preprocessor_defines");
}
}  // namespace

bool drawnInOwnPictures(const std::string& material)
{
    const std::string list = programDefines(material);
    return defines(list, "CUBE_MAP_ROOMS") || defines(list, "PROJECTED_ROOM_IMAGES") ||
           defines(list, "VARIATION_TEXTURES") || defines(list, "FULL_TEXTURES");
}

FormLook formLook(const std::string& material)
{
    Ogre::Pass* pass = parameterPass(material);
    const std::string list = programDefines(material);
    FormLook look;
    look.material = material;
    look.choices.cubeMap = defines(list, "CUBE_MAP_ROOMS");
    if (look.choices.cubeMap)
        look.pictures = RoomPictures::cubeFaces;
    else if (defines(list, "PROJECTED_ROOM_IMAGES"))
        look.pictures = RoomPictures::projected;
    else if (defines(list, "VARIATION_TEXTURES"))
        look.pictures = RoomPictures::variantTiles;
    else if (defines(list, "FULL_TEXTURES"))
        look.pictures = RoomPictures::surfaceTiles;
    else
        throw std::runtime_error(material + " draws neither cube-map rooms, pre-projected pictures nor a room atlas (" +
                                 list + ")");
    look.choices.night = defines(list, "NIGHT");
    look.choices.layers = defines(list, "DEPTH_LAYERS");
    if (look.pictures == RoomPictures::cubeFaces || look.pictures == RoomPictures::projected)
        look.choices.roomCount = int(parameter(*pass, "roomCount"));
    if (look.choices.night)
        look.choices.lightThreshold = parameter(*pass, "lightThreshold");
    if (look.choices.layers)
        look.alphaPlaneDistance = parameter(*pass, "alphaPlaneDistance");
    look.rooms = pass->getTextureUnitState("rooms")->_getTexturePtr();
    look.sky = pass->getTextureUnitState("reflection")->_getTexturePtr();
    look.glassReflects = look.choices.night ? 0.1f : 0.12f;
    if (look.choices.layers)
        look.layers = pass->getTextureUnitState("layers")->_getTexturePtr();
    return look;
}

FormRooms createFormRooms(const BuildingRooms& rooms, const FormLook& look, const std::string& name,
                          const Ogre::Vector3& frequencies)
{
    const FormChoices& form = look.choices;
    Builder build(name);
    for (int r = 0; r < int(rooms.laid.size()); ++r) {
        const FacadeRooms& laid = rooms.laid[r];
        const RoomFrame& f = laid.frame;
        MeshPart front{"", {}, {}};
        GridFace face{f.at(0, 0, 0), f.along * f.width, f.up * f.storey, laid.acrossBegin, laid.acrossEnd,
                      laid.upBegin, laid.upEnd, 1, 1, true};
        face.clippedWindows = true;
        addGridFace(front, face);
        build.begin("PolygonedBuilding/Facade", r, Ogre::RENDER_QUEUE_MAIN);
        for (const MeshVertex& v : front.vertices)
            build.vertex(v.position, Ogre::Vector3(v.uv.x, v.uv.y, 0), Ogre::Vector3(1.0f));
        for (size_t i = 0; i < front.indices.size(); i += 3)
            build.object.triangle(front.indices[i], front.indices[i + 1], front.indices[i + 2]);
        build.end();

        const RoomCells cells = roomCellsOf(laid);
        // The room cell the mapped form finds behind a point of this facade: rooms across,
        // storeys up, and one cell in from the facade's plane.
        auto choicesOf = [&](int across, int up) { return roomChoices(across, up, -1, form); };
        auto world = [&](int across, int up, const Ogre::Vector3& p) { return f.at(across + p.x, up + p.y, 1.0 - p.z); };

        const RoomPictures pictures = look.pictures;
        build.begin(pictures == RoomPictures::cubeFaces ? cubeRoomsMaterial(look)
                                                        : withPicture("FormRooms/Pictures", look, look.rooms),
                    r, Ogre::RENDER_QUEUE_MAIN);
        const std::vector<float> breaks =
            pictures == RoomPictures::cubeFaces      ? std::vector<float>(std::begin(kBreaks), std::end(kBreaks))
            : pictures == RoomPictures::projected ? std::vector<float>{0, 1}
                                                  : std::vector<float>(std::begin(kTileBreaks), std::end(kTileBreaks));
        for (int across = cells.first; across < cells.last; ++across)
            for (int up = cells.bottom; up < cells.top; ++up) {
                const RoomChoices c = choicesOf(across, up);
                const Ogre::Vector3 light = roomLightOf(c, form.night);
                for (const Surface& s : kSurfaces) {
                    for (size_t i = 0; i + 1 < breaks.size(); ++i)
                        for (size_t j = 0; j + 1 < breaks.size(); ++j) {
                            const float s0 = breaks[i], s1 = breaks[i + 1], t0 = breaks[j], t1 = breaks[j + 1];
                            for (const auto& [a, b] : {std::pair{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}}) {
                                const Ogre::Vector3 p = s.origin + s.a * a + s.b * b;
                                switch (pictures) {
                                case RoomPictures::cubeFaces:
                                    build.vertex(world(across, up, p), cubeDirection(p, s.axis, c, form.roomCount),
                                                 light);
                                    break;
                                case RoomPictures::projected:
                                    build.vertex(world(across, up, p), pictureCoordinates(p, c, form.roomCount), light);
                                    break;
                                case RoomPictures::surfaceTiles:
                                case RoomPictures::variantTiles:
                                    build.vertex(world(across, up, p),
                                                 tileCoordinates(p, s, atlasTile(pictures, s, across, up)),
                                                 light * tileLight(p, s));
                                    break;
                                }
                            }
                            build.quad();
                        }
                }
            }
        build.end();

        if (form.layers)
            addLayers(build, look, laid, frequencies, r);

        // The glass over the whole facade, behind the facade's own depth bias: it shows in
        // the windows only, reflecting as the forms' glass does (RoomForms.frag).
        const std::string glass = withPicture("FormRooms/Glass", look, look.sky);
        Ogre::MaterialManager::getSingleton()
            .getByName(glass, kGroup)
            ->getTechnique(0)
            ->getPass(0)
            ->getFragmentProgramParameters()
            ->setNamedConstant("reflects", look.glassReflects);
        build.begin(glass, r, Ogre::RENDER_QUEUE_MAIN + 3);
        const Ogre::Vector3 corners[] = {f.at(laid.acrossBegin, laid.upBegin, 0), f.at(laid.acrossEnd, laid.upBegin, 0),
                                         f.at(laid.acrossEnd, laid.upEnd, 0), f.at(laid.acrossBegin, laid.upEnd, 0)};
        for (const Ogre::Vector3& corner : corners)
            build.vertex(corner, f.normal);
        build.quad();
        build.end();
    }
    FormRooms made{name, {}, {}, {}, {}};
    if (form.cubeMap)
        made.levelled.push_back(cubeRoomsMaterial(look));
    if (form.layers)
        made.levelled.insert(made.levelled.end(),
                             {layerMaterial("FormRooms/Cloth", look), layerMaterial("FormRooms/Cutout", look)});
    for (const FacadeRooms& laid : rooms.laid)
        made.worldToRoom.push_back(worldToRoom(laid.frame));
    made.partFacade = build.partFacade;
    made.partQueue = build.partQueue;
    build.object.convertToMesh(name, kGroup);
    return made;
}

Ogre::Image renderFormRooms(PictureScene& scene, const FormRooms& rooms, const PolygonPictures& polygon,
                            const ComparisonCamera& camera)
{
    MaterialRenderer& renderer = scene.renderer;
    renderer.cameraNode->setFixedYawAxis(true);
    Ogre::Image composed = polygon.polygon;
    const size_t width = composed.getWidth();
    std::vector<int> seen(polygon.facadeAt);
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    for (int facade : seen) {
        if (facade < 0)
            continue;
        for (const std::string& material : rooms.levelled)
            Ogre::MaterialManager::getSingleton()
                .getByName(material, kGroup)
                ->getTechnique(0)
                ->getPass(0)
                ->getFragmentProgramParameters()
                ->setNamedConstant("worldToRoom", rooms.worldToRoom[facade]);
        showMesh(renderer, rooms.mesh);
        lookAt(renderer, camera.eye, camera.target);
        const unsigned parts = unsigned(renderer.entity->getNumSubEntities());
        if (parts != rooms.partFacade.size())
            throw std::runtime_error(rooms.mesh + " has " + std::to_string(parts) + " parts, not " +
                                     std::to_string(rooms.partFacade.size()));
        for (unsigned k = 0; k < parts; ++k) {
            Ogre::SubEntity* part = renderer.entity->getSubEntity(k);
            part->setVisible(rooms.partFacade[k] == facade);
            part->setRenderQueueGroup(uint8_t(rooms.partQueue[k]));
        }
        const Ogre::Image alone = renderFine(renderer);
        for (size_t i = 0; i < polygon.facadeAt.size(); ++i) {
            if (polygon.facadeAt[i] == facade)
                composed.setColourAt(roundedToBytes(alone.getColourAt(i % width, i / width, 0)), i % width, i / width,
                                     0);
        }
    }
    return composed;
}
