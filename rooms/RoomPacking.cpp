/*
 * Combines the rooms of a set into single images: a cube whose faces are grids of room faces, an
 * atlas of projected pictures, and a map of layer tiles. Each packer fixes one common block size
 * from the largest input, capped by a limit, then brings every source to it and copies it in with
 * place. Projected pictures go through pictureAtUnitDepth on the way, so that all share one depth.
 */
#include "rooms/RoomPacking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "rooms/CubeFaces.h"
#include "rooms/RoomPicture.h"

namespace {
const int smallestLayerTile = 256;
const int largestLayerTile = 1024;

// Copies the picture at its own size, so callers scale it to the block first, and the block must
// lie inside the target's face.
void place(const Ogre::Image& picture, Ogre::Image& target, int x, int y, size_t face = 0)
{
    const Ogre::PixelBox box = target.getPixelBox(face).getSubVolume(
        Ogre::Box(x, y, x + int(picture.getWidth()), y + int(picture.getHeight())));
    Ogre::PixelUtil::bulkPixelConversion(picture.getPixelBox(), box);
}

// The cell, 0 to n - 1, that a direction component in [-1, 1] falls in.
int cellOf(float component, int n)
{
    // A component of exactly 1 would give n, past the last cell, hence the clamp. With n = 2, -0.5
    // gives cell 0 and 0.5 gives cell 1.
    return std::clamp(int(std::floor((component + 1.0f) * 0.5f * float(n))), 0, n - 1);
}

// Which room a block of a packed face holds: the one whose cell matches on the face's two
// other axes.
int roomInBlock(int face, int blockS, int blockT, int n)
{
    // The middle of the block, clear of cell borders where rounding could pick the neighbour: -0.5
    // and 0.5 for n = 2.
    const float sc = -1.0f + (2.0f * float(blockS) + 1.0f) / float(n);
    const float tc = -1.0f + (2.0f * float(blockT) + 1.0f) / float(n);
    const Direction d = cubeFaceDirection(face, sc, tc);
    // The face's own axis, 0 to 2 for x to z: its cell is the same all over the face, so it is not
    // compared.
    const int major = face / 2;
    const int cell[3] = {cellOf(d.x, n), cellOf(d.y, n), cellOf(d.z, n)};
    for (int k = 0; k < n * n; ++k) {
        // Two of the three numbers fix the third, so one k matches. With n = 2, room 3 is (1, 1,
        // 0): an x face finds it by y cell 1 and z cell 0.
        const int q[3] = {k % n, k / n, (k % n + k / n) % n};
        bool matches = true;
        for (int axis = 0; axis < 3; ++axis)
            matches = matches && (axis == major || q[axis] == cell[axis]);
        if (matches)
            return k;
    }
    return 0;
}
}

// The picture as the room programs read it, taken for depth 1, at width x height: each of
// its points looked up where the same room point shows in a picture taken for `depth`.
// At depth 1 a point at depth d shows shrunk towards the middle by 1 / (1 + d): from its
// offset the surface it lies on and its depth follow (the back wall within a quarter of
// the middle), and in the other picture it is shrunk by 1 / (1 + d depth) instead.
Ogre::Image pictureAtUnitDepth(const Ogre::Image& picture, float depth, int width, int height)
{
    if (depth == 1.0f)
        return scaledPicture(picture, width, height);
    const int sourceWidth = int(picture.getWidth()), sourceHeight = int(picture.getHeight());
    // Indexed below as rows of 4 bytes a pixel without gaps, so the picture must be 8-bit RGBA.
    const std::uint8_t* source = picture.getData();
    Ogre::Image mapped(Ogre::PF_BYTE_RGBA, width, height);
    std::uint8_t* out = mapped.getData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float offsetX = (float(x) + 0.5f) / float(width) - 0.5f;
            const float offsetY = (float(y) + 0.5f) / float(height) - 0.5f;
            const float fromMiddle = std::max(std::fabs(offsetX), std::fabs(offsetY));
            const float d = fromMiddle < 0.25f ? 1.0f : 0.5f / std::max(fromMiddle, 1.0e-6f) - 1.0f;
            // For depth 2 and an offset of 0.4, d is 0.25 and stretch 1.25 / 1.5 = 0.833, so the
            // source is read at offset 0.333.
            const float stretch = (1.0f + d) / (1.0f + d * depth);
            // Pixel centres lie at half coordinates, hence the 0.5 taken off; the clamp repeats
            // the border pixels instead of reading outside the source.
            const float sx = std::clamp((0.5f + offsetX * stretch) * float(sourceWidth) - 0.5f, 0.0f, float(sourceWidth - 1));
            const float sy = std::clamp((0.5f + offsetY * stretch) * float(sourceHeight) - 0.5f, 0.0f, float(sourceHeight - 1));
            const int x0 = int(sx), y0 = int(sy);
            const int x1 = std::min(x0 + 1, sourceWidth - 1), y1 = std::min(y0 + 1, sourceHeight - 1);
            const float fx = sx - float(x0), fy = sy - float(y0);
            for (int channel = 0; channel < 4; ++channel) {
                const auto at = [&](int px, int py) { return float(source[(size_t(py) * sourceWidth + px) * 4 + channel]); };
                const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
                const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
                out[(size_t(y) * width + x) * 4 + channel] = std::uint8_t(std::lround(top + (bottom - top) * fy));
            }
        }
    }
    return mapped;
}

int roomsAcross(size_t rooms)
{
    // Five rooms give 3, as 2 x 2 is too few; no rooms give 1.
    int n = 1;
    while (size_t(n * n) < rooms)
        ++n;
    return n;
}

PackedCube packCubeMapRooms(const std::vector<CubeMapRoom>& rooms)
{
    PackedCube packed;
    if (rooms.empty())
        return packed;
    const int n = roomsAcross(rooms.size());
    int largest = 0;
    for (const CubeMapRoom& room : rooms)
        largest = std::max(largest, int(room.faces[0].getWidth()));
    // Divided with rounding down, so that n blocks never pass largestPackedSide.
    packed.roomSize = std::min(largest, largestPackedSide / n);
    const int side = packed.roomSize * n;
    packed.faces.create(Ogre::PF_BYTE_RGBA, side, side, 1, 6);
    for (int face = 0; face < 6; ++face) {
        for (int blockT = 0; blockT < n; ++blockT) {
            for (int blockS = 0; blockS < n; ++blockS) {
                const CubeMapRoom& room = rooms[size_t(roomInBlock(face, blockS, blockT, n)) % rooms.size()];
                place(scaledPicture(room.faces[face], packed.roomSize, packed.roomSize), packed.faces,
                      blockS * packed.roomSize, blockT * packed.roomSize, face);
            }
        }
    }
    return packed;
}

PackedPictures packProjectedRooms(const std::vector<ProjectedRoom>& rooms)
{
    PackedPictures packed;
    if (rooms.empty())
        return packed;
    const int n = roomsAcross(rooms.size());
    int width = 0;
    int height = 0;
    for (const ProjectedRoom& room : rooms) {
        width = std::max(width, int(room.picture.getWidth()));
        height = std::max(height, int(room.picture.getHeight()));
    }
    // One factor for both sides keeps the block's proportions. Width and height are separate
    // maxima: pictures of 1024 x 512 and 512 x 1024 make blocks of 1024 x 1024 before shrinking.
    const float shrink = std::min({1.0f, float(largestPackedSide) / float(n * width),
                                   float(largestPackedSide) / float(n * height)});
    packed.pictureWidth = std::max(1, int(float(width) * shrink));
    packed.pictureHeight = std::max(1, int(float(height) * shrink));
    packed.atlas.create(Ogre::PF_BYTE_RGBA, packed.pictureWidth * n, packed.pictureHeight * n);
    for (int k = 0; k < n * n; ++k) {
        const ProjectedRoom& room = rooms[size_t(k) % rooms.size()];
        place(pictureAtUnitDepth(room.picture, room.depth, packed.pictureWidth, packed.pictureHeight), packed.atlas,
              k % n * packed.pictureWidth, k / n * packed.pictureHeight);
    }
    return packed;
}

Ogre::Image packLayers(const RoomLayers& layers, const Ogre::Image& generated)
{
    const int generatedTile = int(generated.getWidth()) / 3;
    int largest = smallestLayerTile;
    const auto grow = [&](const Ogre::Image& picture) {
        largest = std::max({largest, int(picture.getWidth()), int(picture.getHeight())});
    };
    if (layers.curtain)
        grow(*layers.curtain);
    if (layers.blind)
        grow(*layers.blind);
    for (const Ogre::Image& cutout : layers.cutouts)
        grow(cutout);
    const int tile = std::min(largest, largestLayerTile);

    Ogre::Image map(Ogre::PF_BYTE_RGBA, tile * 3, tile * 2);
    for (int slot = 0; slot < 6; ++slot) {
        const int column = slot % 3;
        const int row = slot / 3;
        const Ogre::Image* own = nullptr;
        // Column 2 holds the curtain and the blind; in the others, row * 2 + column numbers the
        // cut-outs 0 to 3. With 3 cut-outs the last tile repeats the first.
        if (column == 2)
            own = row == 0 ? (layers.curtain ? &*layers.curtain : nullptr) : (layers.blind ? &*layers.blind : nullptr);
        else if (!layers.cutouts.empty())
            own = &layers.cutouts[size_t(row * 2 + column) % layers.cutouts.size()];
        if (own) {
            place(scaledPicture(*own, tile, tile), map, column * tile, row * tile);
            continue;
        }
        // A layer the set lacks keeps the program's own tile, cut out of the generated map and
        // scaled like the rest.
        Ogre::Image theirs(Ogre::PF_BYTE_RGBA, generatedTile, generatedTile);
        Ogre::PixelUtil::bulkPixelConversion(
            generated.getPixelBox().getSubVolume(Ogre::Box(column * generatedTile, row * generatedTile,
                                                           (column + 1) * generatedTile, (row + 1) * generatedTile)),
            theirs.getPixelBox());
        place(scaledPicture(theirs, tile, tile), map, column * tile, row * tile);
    }
    return map;
}

int roomMipLevels(int roomSize)
{
    int levels = 0;
    // 512 gives 5, as 512 >> 5 is 16; 100 gives 3, the first level at or under 16 being 12.
    while ((roomSize >> levels) > 16)
        ++levels;
    return levels;
}

size_t textureBytes(size_t width, size_t height, int faces, int mipLevels)
{
    size_t bytes = 0;
    // Level 0 is the full size, so mipLevels + 1 levels are summed. A long thin texture's short
    // side stays at 1 once it is halved away.
    for (int level = 0; level <= mipLevels; ++level)
        bytes += std::max<size_t>(1, width >> level) * std::max<size_t>(1, height >> level) * 4 * size_t(faces);
    return bytes;
}
