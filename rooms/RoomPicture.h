#pragma once

#include <OgreImage.h>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rooms/PictureDecoder.h"

// A room picture's mip levels go down to 16 pixels: no side may be smaller.
const int shortestPictureSide = 16;

// How long one picture's decoding may take, and how much memory the decoding child may
// add. Beyond them the picture is refused, as is any on which the decoder ends its process.
struct PictureLimits {
    double seconds = 30;
    double megabytes = 1024;
    // Pictures decoded by one child before the next starts; 0: one child for all of them
    // (a new one only after a picture that stopped the last).
    size_t picturesPerChild = 0;
};

// The defaults above, or VANTOREL_PICTURE_SECONDS and VANTOREL_PICTURE_MB; a value that is
// not a positive number is named on `errors` and the default kept.
PictureLimits pictureLimitsFromEnvironment(std::ostream& errors);

struct EnginePixelsFree {
    void operator()(Ogre::uchar* pixels) const;
};

// A picture file read, or the cause it was refused for (without the file's name). An engine
// image has no move and a set's pictures are large: the pixels are held apart, as the engine
// frees them, so that takePicture hands them on without a copy.
struct PictureRead {
    std::unique_ptr<Ogre::uchar, EnginePixelsFree> pixels;
    std::optional<Ogre::Image> image; // 8-bit RGBA, over `pixels` (it does not own them)
    std::string refusal;
};

// `into` becomes the picture, taking its pixels; `read` keeps none. takePicture must find one.
void takePicture(PictureRead& read, Ogre::Image& into);
// `into` becomes a copy of the picture of its own.
void copyPicture(const PictureRead& read, Ogre::Image& into);

// Each file checked (files/UntrustedFile.h), its header checked and decoded (decodePicture)
// in a child process (files/LimitedChild.h): the pixels come back through a pipe. The
// parent kills the child at the time limit of a picture, or when the resident memory it
// has added passes the memory limit (watched every 10 ms; elsewhere than under
// AddressSanitizer the child's address space is held to the same growth). A signal, an
// assertion or a limit refuses the picture it met and a new child goes on with the rest.
// One answer per path, in their order.
std::vector<PictureRead> readPicturesInChild(const std::vector<std::string>& paths, const PictureLimits& limits);

// One picture file checked and decoded in this process, as 8-bit RGBA; throws
// RoomPictureError (the file's checks included). For what runs in the child, and tests.
Ogre::Image readRoomPicture(const std::string& path);

// The picture at another size (bilinear), still RGBA.
Ogre::Image scaledPicture(const Ogre::Image& picture, int width, int height);
