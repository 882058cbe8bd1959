/*
 * Tests the reading of room sets and pictures by writing files into a scratch folder, reading them
 * back and comparing the colours, the names or the exact words of a refusal. The fixture class
 * starts one renderer for the whole suite and gives each test a folder of its own. Bad input is
 * mostly kept as a table, badSetCases, that one test runs through, each row spoiling a fresh
 * folder in one way. The other tests take the cases that need more: odd names, a file swapped
 * between check and read, picture forms, the decoding child's limits, and the cutting, naming and
 * counting of rooms.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "MaterialRenderer.h"
#include "PictureFindings.h"
#include "PngFixtures.h"
#include "files/UntrustedFile.h"
#include "rooms/PictureDecoder.h"
#include "rooms/CubeFaces.h"
#include "rooms/RoomPicture.h"
#include "rooms/RoomSet.h"
#include <memory>
#include "ScratchFolder.h"

// Reading a user's room set: what loads, and what is refused with one line naming the file
// and its cause while the rest of the set goes on.

namespace {
namespace fs = std::filesystem;

// The engine's picture codecs come with a running engine: one for the whole binary.
class RoomSetReading : public ::testing::Test {
protected:
    // Runs once before the suite's first test, and its pair once after the last, so the tests
    // share this renderer and none may stop it.
    static void SetUpTestSuite() { renderer = startMaterialRenderer(64, 64, "room_set_tests.log"); }
    static void TearDownTestSuite() { stopMaterialRenderer(renderer); }

    void SetUp() override
    {
        // The test's own name is part of the folder's name, so two tests of this suite do not
        // write into the same folder.
        scratch = std::make_unique<ScratchFolder>(
            "room_set_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        folder = scratch->path();
    }
    // Lets the ScratchFolder go at the end of the test. The member folder is only a path and is
    // not to be used after this.
    void TearDown() override { scratch.reset(); }

    static MaterialRenderer renderer;
    std::unique_ptr<ScratchFolder> scratch;
    fs::path folder;
};
MaterialRenderer RoomSetReading::renderer;

// An opaque colour. Callers pass products such as x * 8, which over 32 pixels ends at 248 and so
// still fits a byte.
Rgba flat(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {r, g, b, 255}; }

// Writes the six files of a room, such as good_posx.png. Each face is one flat colour whose red is
// 40 times its number, 0 to 200, so no two faces are alike.
void writeCubeRoom(const fs::path& folder, const std::string& room, int size, PngForm form = PngForm::rgb)
{
    for (int face = 0; face < 6; ++face)
        writePng((folder / (room + "_" + kCubeFaceNames[face] + ".png")).string(), size, size, form,
                 [&](int, int) { return flat(std::uint8_t(40 * face), 100, 200); });
}

size_t linesOf(const std::string& text)
{
    // Counts line ends, so a last line without its newline would not be counted.
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

// A folder made bad in one way, beside a good room "good" unless the whole set is refused.
struct BadSetCase {
    // Shown with a failure through SCOPED_TRACE, to tell which row failed.
    const char* what;
    // Spoils the folder, which exists when this is called and already holds the good room if
    // besideAGoodRoom is set.
    std::function<void(const fs::path& folder)> make;
    // Part of the message is enough; the test searches for it.
    const char* cause;     // in the one stderr line, or in the set's error
    // True: readRoomSet has to throw. False: it has to return the set with only the good room in
    // it.
    bool wholeSetRefused;
    // False only for the empty folder, where a good room would make the set usable.
    bool besideAGoodRoom = true;
};

// Built on the first call and kept, so the reference stays valid. A new row needs no other change:
// the test runs through them all.
const std::vector<BadSetCase>& badSetCases()
{
    static const std::vector<BadSetCase> cases = {
        {"a missing folder", [](const fs::path& folder) { fs::remove_all(folder); }, "it cannot be found", true},
        {"a file, not a folder",
         [](const fs::path& folder) {
             // The folder has to go before a plain file can take its name.
             fs::remove_all(folder);
             writeFile(folder.string(), "not a folder");
         },
         "it is not a folder", true},
        {"an empty folder", [](const fs::path&) {}, "it holds no room that can be used", true, false},
        {"a missing face",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             // All six faces are written first, so the missing one is the only thing wrong.
             fs::remove(folder / "bad_negz.png");
         },
         "room 'bad' left out: its face negz is missing", false},
        {"faces of two sizes",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             writePng((folder / "bad_posy.png").string(), 64, 64, PngForm::rgb, [](int, int) { return flat(1, 2, 3); });
         },
         "its face 'bad_posy.png' is 64 x 64, its face 'bad_posx.png' 32 x 32: a room's faces are of one size", false},
        {"a face that is not square",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             // At 32 x 16 this face also differs in size from the other five. The expected words
             // settle which of the two causes is reported.
             writePng((folder / "bad_negx.png").string(), 32, 16, PngForm::rgb, [](int, int) { return flat(1, 2, 3); });
         },
         "its face 'bad_negx.png' is 32 x 16, not square", false},
        {"junk bytes",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             writeFile((folder / "bad_posx.png").string(), std::string(300, '\x17'));
         },
         "'bad_posx.png' it is neither a PNG nor a JPEG picture", false},
        {"a PNG cut short",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             const std::string whole = pngBytes(32, 32, PngForm::rgb, [](int x, int y) { return flat(x * 8, y * 8, 0); });
             // Half the file still has the PNG signature, so it counts as a PNG and fails in the
             // decoding, not as an unknown format.
             writeFile((folder / "bad_posz.png").string(), whole.substr(0, whole.size() / 2));
         },
         "'bad_posz.png' it cannot be decoded as PNG (the file ends before its picture does (cut short?))", false},
        {"a 1 x 1 face",
         [](const fs::path& folder) { writeCubeRoom(folder, "bad", 1); },
         "'bad_posx.png' it is 1 x 1 pixels, under the 16 x 16 a room picture needs", false},
        {"a 16384 x 16384 face, refused by its header",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             // The header of a huge picture and no pixels: decoding would fail, and is never tried.
             std::string header = pngBytes(16, 16, PngForm::rgb, [](int, int) { return flat(0, 0, 0); }).substr(0, 33);
             // Signature and IHDR chunk together are 33 bytes. Width stands at bytes 16 to 19 and
             // height at 20 to 23, high byte first, so 00 00 40 00 is 16384. The CRC is left as it
             // was for 16 x 16, so the expected cause also needs the size to be judged before the
             // CRC.
             header[16] = 0, header[17] = 0, header[18] = 0x40, header[19] = 0;
             header[20] = 0, header[21] = 0, header[22] = 0x40, header[23] = 0;
             writeFile((folder / "bad_posx.png").string(), header);
         },
         "'bad_posx.png' it is 16384 x 16384 pixels, over the 4096 x 4096 a picture may hold", false},
        {"a PNG whose header says 2147483647 x 1, said as the file says it",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             std::string header = pngBytes(16, 16, PngForm::rgb, [](int, int) { return flat(0, 0, 0); }).substr(0, 33);
             // 7f ff ff ff is 2147483647, the largest width PNG allows. The message has to repeat
             // it unchanged, without overflow or rounding.
             header[16] = 0x7f, header[17] = char(0xff), header[18] = char(0xff), header[19] = char(0xff);
             header[20] = 0, header[21] = 0, header[22] = 0, header[23] = 1;
             writeFile((folder / "bad_posx.png").string(), header);
         },
         "'bad_posx.png' it is 2147483647 x 1 pixels, over the 4096 x 4096 a picture may hold", false},
        {"a 1-bit grey PNG whose transparent sample is out of range, which libpng only warns of",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             // A 1-bit sample is 0 or 1, so a transparent sample of 2 is out of range while the
             // rest of the picture is sound.
             writeFile((folder / "bad_posx.png").string(), oneBitGreyPng(32, 32, 2));
         },
         "'bad_posx.png' it cannot be decoded as PNG (tRNS chunk has out-of-range samples for bit_depth)", false},
        {"a progressive JPEG of 380 scans, each a pass over the whole picture",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             // The PNG goes so that the JPEG is the only file for this face. The other JPEG rows
             // do the same.
             fs::remove(folder / "bad_posz.png");
             writeFile((folder / "bad_posz.jpg").string(),
                       jpegBytes(32, 32, JpegForm::manyScans, [](int x, int y) { return flat(x * 8, y * 8, 50); }));
         },
         "'bad_posz.jpg' it cannot be decoded as JPEG (more than 256 scans)", false},
        {"a FIFO",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             fs::remove(folder / "bad_posx.png");
             // A failed ASSERT_EQ returns from this lambda only, which has to return void for it.
             // The test itself would carry on.
             ASSERT_EQ(mkfifo((folder / "bad_posx.png").c_str(), 0600), 0);
         },
         "'bad_posx.png' it is a named pipe, not a picture", false},
        {"a link to a device",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             fs::remove(folder / "bad_posx.png");
             // /dev/zero gives bytes without end, so a reader that trusted the name and read to
             // the end would not finish.
             fs::create_symlink("/dev/zero", folder / "bad_posx.png");
         },
         "'bad_posx.png' it is a character device, not a picture", false},
        {"a link to a file of the kernel's",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             fs::remove(folder / "bad_posx.png");
             // Files in /proc count as regular files and report a size of 0 although they have
             // content, so neither type nor size gives them away.
             fs::create_symlink("/proc/self/status", folder / "bad_posx.png");
         },
         "'bad_posx.png' it is a file of the kernel's /proc or /sys, not a picture", false},
        {"a 0-byte face",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             writeFile((folder / "bad_posy.png").string(), "");
         },
         "'bad_posy.png' the file is empty", false},
        {"a JPEG whose scan data ended the old codec (an assertion)",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             fs::remove(folder / "bad_negy.png");
             writeFile((folder / "bad_negy.jpg").string(), jpegThatEndedTheOldCodec);
         },
         "'bad_negy.jpg' it cannot be decoded as JPEG (Corrupt JPEG data: bad Huffman code)", false},
        {"a progressive JPEG cut in its scans",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             fs::remove(folder / "bad_posz.png");
             const std::string whole =
                 jpegBytes(32, 32, JpegForm::progressive, [](int x, int y) { return flat(x * 8, y * 8, 50); });
             // FF DA marks the start of a scan. Coded data put a 00 after an FF byte, so the pair
             // does not turn up inside the pixels.
             const size_t firstScan = whole.find("\xff\xda");
             // Keeps all headers and half of what follows the first scan's start. With that start
             // at 600 in a file of 1000 bytes, 800 are kept.
             writeFile((folder / "bad_posz.jpg").string(), whole.substr(0, firstScan + (whole.size() - firstScan) / 2));
         },
         "'bad_posz.jpg' it cannot be decoded as JPEG (Premature end of JPEG file)", false},
        {"a PNG with a broken CRC",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             // The pixels are sound and would decode; the checksum alone tells that something is
             // wrong.
             writeFile((folder / "bad_negz.png").string(),
                       brokenCrc(pngBytes(32, 32, PngForm::rgb, [](int x, int) { return flat(x * 8, 0, 0); }), "IDAT"));
         },
         "'bad_negz.png' it cannot be decoded as PNG (IDAT: CRC error)", false},
        {"a PNG whose data inflate past its declared size",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             // 40 rows of pixels where the header says 32.
             const std::string rows(40 * (1 + 32 * 3), '\0');
             // The rows come to 40 * 97 = 3880 bytes where the header allows 32 * 97 = 3104.
             // rewrittenChunk makes length and CRC fit again, so the surplus rows are the only
             // thing wrong.
             writeFile((folder / "bad_negz.png").string(),
                       rewrittenChunk(pngBytes(32, 32, PngForm::rgb, [](int, int) { return flat(0, 0, 0); }), "IDAT",
                                      [&](const std::string&) { return zlibPacked(rows); }));
         },
         "'bad_negz.png' it cannot be decoded as PNG (IDAT: Too much image data)", false},
        {"a palette PNG with a palette shorter than its indices",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             // Four colours used, two in the palette.
             const std::string png = pngBytes(32, 32, PngForm::palette,
                                              [](int x, int y) { return flat(x < 16 ? 10 : 200, y < 16 ? 10 : 200, 0); });
             // Six bytes are two entries of three. Indices go by first appearance: top left 0, top
             // right 1, and row 16 starts with 2, the first without an entry and so the one the
             // message names.
             writeFile((folder / "bad_posx.png").string(),
                       rewrittenChunk(png, "PLTE", [](const std::string& entries) { return entries.substr(0, 6); }));
         },
         "'bad_posx.png' it cannot be decoded as PNG (a pixel names palette entry 2, its palette holds 2)", false},
        {"a PNG that made the old codec loop",
         [](const fs::path& folder) {
             writeCubeRoom(folder, "bad", 32);
             writeFile((folder / "bad_posx.png").string(), pngThatLoopedTheOldCodec);
         },
         "'bad_posx.png' it cannot be decoded as PNG (bad adaptive filter value)", false},
        {"a cross whose faces are not square",
         [](const fs::path& folder) {
             // A width of 64 makes faces of 16, which would need a height of 48.
             writePng((folder / "bad_cross.png").string(), 64, 40, PngForm::rgb, [](int, int) { return flat(1, 2, 3); });
         },
         "room 'bad' left out: 'bad_cross.png' is 64 x 40, not a horizontal cross of 4 x 3 square faces", false},
        {"a description with an unknown key",
         [](const fs::path& folder) { writeFile((folder / "rooms.json").string(), R"({"rooms": {}, "colour": 1})"); },
         "its rooms.json has an unknown key 'colour'", true},
        {"a depth of the wrong type",
         [](const fs::path& folder) {
             // The room "good" has sound pictures here, yet a fault in the description refuses the
             // whole set, as in the rows below.
             writeFile((folder / "rooms.json").string(), R"({"rooms": {"good": {"depth": "deep"}}})");
         },
         "its rooms.json gives the depth in room 'good' as string, not a number", true},
        {"a depth of 0",
         [](const fs::path& folder) {
             writeFile((folder / "rooms.json").string(), R"({"rooms": {"good": {"depth": 0}}})");
         },
         "its rooms.json gives the depth in room 'good' as 0, not a number above 0", true},
        {"a depth of NaN",
         [](const fs::path& folder) {
             // JSON has no NaN, so the parsing fails and the check of the depth's value is not
             // reached.
             writeFile((folder / "rooms.json").string(), R"({"rooms": {"good": {"depth": NaN}}})");
         },
         "its rooms.json is not JSON", true},
        {"a description 14 bytes over its limit, said in bytes",
         [](const fs::path& folder) {
             // The JSON text is 13 characters long, so the padding brings the file to 1048576 + 14
             // = 1048590 bytes. Spaces after the value are valid JSON, which leaves the size as
             // the only cause.
             writeFile((folder / "rooms.json").string(), R"({"rooms": {}})" + std::string((1 << 20) + 14 - 13, ' '));
         },
         "its rooms.json: it holds 1048590 bytes, more than the 1048576 bytes (1 MiB) a room set description may hold",
         true},
        {"a description that is a link to itself",
         [](const fs::path& folder) { fs::create_symlink("rooms.json", folder / "rooms.json"); },
         "its rooms.json: its links lead round in a loop", true},
        {"a layer named outside the folder",
         [](const fs::path& folder) {
             writeFile((folder / "rooms.json").string(), R"({"layers": {"curtain": "../../etc/passwd"}})");
         },
         "names '../../etc/passwd' for the curtain, not a file of the folder", true},
    };
    return cases;
}
}  // namespace

// Runs each row on a fresh folder. A refused set has to throw with the cause and write nothing to
// the stream; otherwise one line names the folder and the cause, and the good room is still there.
TEST_F(RoomSetReading, ABadFileIsOneLineAndTheRestGoesOn)
{
    for (const BadSetCase& bad : badSetCases()) {
        SCOPED_TRACE(bad.what);
        // The row before may have left a file, a pipe or links here, or no folder at all.
        // remove_all takes a link away without following it, so /dev/zero and /proc are not
        // touched.
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (bad.besideAGoodRoom)
            writeCubeRoom(folder, "good", 32);
        bad.make(folder);
        std::ostringstream errors;
        if (bad.wholeSetRefused) {
            try {
                readRoomSet(folder.string(), errors);
                // Reached only if readRoomSet did not throw.
                ADD_FAILURE() << "the set was read";
            } catch (const RoomSetError& error) {
                EXPECT_NE(std::string(error.what()).find(bad.cause), std::string::npos) << error.what();
            }
            // The exception carries the cause, so a line on the stream as well would tell the user
            // twice.
            EXPECT_EQ(errors.str(), "");
            continue;
        }
        const RoomSet set = readRoomSet(folder.string(), errors);
        EXPECT_EQ(linesOf(errors.str()), 1u) << errors.str();
        EXPECT_NE(errors.str().find(folder.string()), std::string::npos) << errors.str();
        EXPECT_NE(errors.str().find(bad.cause), std::string::npos) << errors.str();
        // Has to be an ASSERT: with no room in the set, the next line would read past the end.
        ASSERT_EQ(set.cubeMapRooms.size(), 1u);
        EXPECT_EQ(set.cubeMapRooms[0].name, "good");
    }
}

// A folder and a room named with a newline and bytes that are not UTF-8: the refusal of the
// room's bad face is still one line, the names escaped as everywhere a name is shown.
TEST_F(RoomSetReading, ANameOfAnyBytesStaysOnItsOneLine)
{
    // The byte ff does not occur in valid UTF-8, and the newline would split the message if it
    // were written as it is.
    const fs::path set = folder / "two\nlines \xff";
    fs::create_directories(set);
    writeCubeRoom(set, "good", 32);
    writeCubeRoom(set, "r\x1b\xfe", 32);
    // Replaces the good face posx, so the odd name has to appear in a refusal.
    writeFile((set / "r\x1b\xfe_posx.png").string(), "not a picture");
    std::ostringstream errors;
    const RoomSet read = readRoomSet(set.string(), errors);
    EXPECT_EQ(read.cubeMapRooms.size(), 1u);
    EXPECT_EQ(linesOf(errors.str()), 1u) << errors.str();
    // The doubled backslashes stand for single ones in the output: the message shows a backslash
    // and an n, not a line break.
    EXPECT_NE(errors.str().find("two\\nlines \\xff': room 'r\\x1b\\xfe' left out: 'r\\x1b\\xfe_posx.png' it is "
                                "neither a PNG nor a JPEG picture"),
              std::string::npos)
        << errors.str();
}

// The folder itself, as --rooms names it: what is wrong with it, in words a user can act on.
TEST_F(RoomSetReading, TheFolderIsRefusedForWhatItIs)
{
    // The two links name each other. A link may be made before its target exists, so the order
    // does not matter.
    fs::create_symlink("loop_b", folder / "loop_a");
    fs::create_symlink("loop_a", folder / "loop_b");
    writeFile((folder / "plain").string(), "text");
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {folder / "nowhere", "it cannot be found"},
        {folder / "loop_a", "its links lead round in a loop"},
        {folder / "plain", "it is not a folder"},
    };
    for (const auto& [path, cause] : cases) {
        SCOPED_TRACE(path.filename().string());
        std::ostringstream errors;
        try {
            readRoomSet(path.string(), errors);
            ADD_FAILURE() << "read as a set";
        } catch (const RoomSetError& error) {
            // Compares the whole text, not a part of it as the table's test does, so any word
            // added to the message fails here.
            EXPECT_EQ(std::string(error.what()), cause);
        }
    }
}

// A file swapped for a named pipe between its check and its reading: the reader opens it
// without waiting for a writer and refuses it at once, never hanging the program.
TEST_F(RoomSetReading, AFileSwappedForAPipeAfterItsCheckIsRefusedAtOnce)
{
    const fs::path path = folder / "face.png";
    writePng(path.string(), 16, 16, PngForm::rgb, [](int, int) { return flat(1, 2, 3); });
    // The check sees a regular file, and its result is what the reader gets after the swap below.
    const UntrustedFile checked = checkUntrustedFile(path.string(), largestPictureFileBytes, "picture");
    fs::remove(path);
    // The pipe takes the path that was just checked. If it could not be made, the rest would test
    // nothing, hence the ASSERT.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Reads on a second thread, so that a reader stuck on the pipe does not hold up the test
    // itself. The exception is turned into its text, to be compared at the end.
    auto reading = std::async(std::launch::async, [&] {
        try {
            readUntrustedFile(checked, largestPictureFileBytes);
            return std::string("read");
        } catch (const UntrustedFileError& error) {
            return std::string(error.what());
        }
    });
    // The future from std::async waits for its thread when it is destroyed. Leaving with the
    // reader still blocked would hang, so the pipe is opened for writing before FAIL returns.
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let the blocked open go, so that the test ends.
        const int writer = ::open(path.c_str(), O_WRONLY);
        ::close(writer);
        FAIL() << "the reader waited on the pipe for 10 s";
    }
    EXPECT_EQ(reading.get(), "it is not a regular file");
}

// Grey, palette and 16-bit files are what many tools write: each reads as the colours it holds,
// and a palette file its transparency (a cut-out or a curtain).
TEST_F(RoomSetReading, EveryPngFormReadsAsItsColours)
{
    // Three flat areas: the left half, the upper right and the lower right. Outside the grey in
    // the left half the channels differ, so swapped channels show.
    const auto colourAt = [](int x, int y) {
        return x < 8 ? Rgba{200, 200, 200, 255} : Rgba{std::uint8_t(y < 8 ? 30 : 90), 140, 250, 255};
    };
    // A cut-out's hole, a curtain's half and a wall.
    const auto alphaAt = [](int x, int y) {
        // Alpha 0, 128 and 255, one in each area. The left half keeps its 200 under alpha 0, so a
        // reader that blackens hidden colours fails.
        return x < 8 ? Rgba{200, 200, 200, 0} : Rgba{std::uint8_t(y < 8 ? 30 : 90), 140, 250, std::uint8_t(y < 8 ? 128 : 255)};
    };
    // The grey form stores only the first channel, so the three have to be equal for the
    // comparison to hold.
    const auto greyAt = [](int x, int) { return x < 8 ? Rgba{200, 200, 200, 255} : Rgba{60, 60, 60, 255}; };
    struct FormCase {
        PngForm form;
        std::function<Rgba(int, int)> colour;
    };
    // Only rgba and paletteAlpha store alpha, so they alone get alphaAt. The others have to read
    // back as opaque.
    const std::vector<FormCase> forms = {{PngForm::rgb, colourAt},     {PngForm::rgba, alphaAt},
                                         {PngForm::grey, greyAt},      {PngForm::palette, colourAt},
                                         {PngForm::paletteAlpha, alphaAt}, {PngForm::rgb16, colourAt}};
    for (const FormCase& form : forms) {
        SCOPED_TRACE(int(form.form));
        const std::string path = (folder / "picture.png").string();
        writePng(path, 16, 16, form.form, form.colour);
        const Ogre::Image picture = readRoomPicture(path);
        // Whatever form the file has, the reader gives 8-bit RGBA, so callers deal with one
        // format.
        ASSERT_EQ(picture.getFormat(), Ogre::PF_BYTE_RGBA);
        // One pixel from each of the three areas.
        for (const auto& [x, y] : {std::pair{2, 2}, {12, 3}, {13, 12}}) {
            const Ogre::ColourValue seen = picture.getColourAt(x, y, 0);
            const Rgba wanted = form.colour(x, y);
            // Less than one step of 255, so this allows for float rounding but not for a value
            // that is one off.
            EXPECT_NEAR(seen.r * 255, wanted[0], 0.6) << x << ", " << y;
            EXPECT_NEAR(seen.g * 255, wanted[1], 0.6) << x << ", " << y;
            EXPECT_NEAR(seen.b * 255, wanted[2], 0.6) << x << ", " << y;
            EXPECT_NEAR(seen.a * 255, wanted[3], 0.6) << x << ", " << y;
        }
    }
}

// JPEGs as cameras and tools write them, CMYK (Adobe's inverted inks) included: each reads
// as the colours it holds, within what JPEG's compression changes.
TEST_F(RoomSetReading, EveryJpegFormReadsAsItsColours)
{
    // Blocks of 8 x 8, as JPEG codes them, so that compression keeps each colour near.
    const auto colourAt = [](int x, int y) {
        return x < 8 ? Rgba{200, 200, 200, 255} : Rgba{std::uint8_t(y < 8 ? 30 : 90), 140, 250, 255};
    };
    const auto greyAt = [](int x, int) { return x < 8 ? Rgba{200, 200, 200, 255} : Rgba{60, 60, 60, 255}; };
    struct FormCase {
        JpegForm form;
        std::function<Rgba(int, int)> colour;
    };
    // The form manyScans is absent because it is refused; badSetCases has a row for it.
    const std::vector<FormCase> forms = {{JpegForm::baseline, colourAt},
                                         {JpegForm::progressive, colourAt},
                                         {JpegForm::grey, greyAt},
                                         {JpegForm::cmyk, colourAt},
                                         {JpegForm::tablesFirst, colourAt}};
    for (const FormCase& form : forms) {
        SCOPED_TRACE(int(form.form));
        const std::string path = (folder / "picture.jpg").string();
        writeFile(path, jpegBytes(16, 16, form.form, form.colour));
        const Ogre::Image picture = readRoomPicture(path);
        ASSERT_EQ(picture.getFormat(), Ogre::PF_BYTE_RGBA);
        for (const auto& [x, y] : {std::pair{2, 2}, {12, 3}, {13, 12}}) {
            const Ogre::ColourValue seen = picture.getColourAt(x, y, 0);
            const Rgba wanted = form.colour(x, y);
            // JPEG loses some detail even at quality 95, so 8 steps are allowed. Inverted inks
            // would be much further off: 30 would read as 225.
            EXPECT_NEAR(seen.r * 255, wanted[0], 8) << x << ", " << y;
            EXPECT_NEAR(seen.g * 255, wanted[1], 8) << x << ", " << y;
            EXPECT_NEAR(seen.b * 255, wanted[2], 8) << x << ", " << y;
            // JPEG holds no alpha, so the reader has to fill in full opacity, exactly.
            EXPECT_EQ(seen.a, 1.0f);
        }
    }
}

// The child that decodes: a picture past the time limit is refused, its child killed, and
// the next picture goes on in a new one; one child a picture reads the same as one for all.
TEST_F(RoomSetReading, TheDecodingChildHoldsToItsLimits)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        paths.push_back((folder / ("p" + std::to_string(i) + ".png")).string());
        // Red is 0, 50 and 100, so a result can be matched to its file.
        writePng(paths.back(), 16, 16, PngForm::rgb, [&](int, int) { return flat(std::uint8_t(50 * i), 7, 9); });
    }
    // The bad file is the middle one, so that a picture still has to be read after a refusal.
    writeFile(paths[1], "not a picture");
    PictureLimits limits;
    // The two settings have to give the same results.
    for (size_t perChild : {size_t(0), size_t(1)}) {
        limits.picturesPerChild = perChild;
        const std::vector<PictureRead> reads = readPicturesInChild(paths, limits);
        ASSERT_EQ(reads.size(), 3u);
        ASSERT_TRUE(reads[0].image && reads[2].image) << reads[0].refusal << reads[2].refusal;
        // Red 100 belongs to the third file: the refusal before it leaves the results in the order
        // of the paths.
        EXPECT_NEAR(reads[2].image->getColourAt(3, 3, 0).r * 255, 100, 0.6);
        EXPECT_EQ(reads[1].refusal, "it is neither a PNG nor a JPEG picture");
    }
    // A microsecond is too short for any decoding. picturesPerChild is still 1 from the loop's
    // last round.
    limits.seconds = 1e-6;
    for (const PictureRead& read : readPicturesInChild(paths, limits)) {
        EXPECT_FALSE(read.image);
        // The text repeats the limit as a stream prints it by default, so 1e-6 reads 1e-06. Even
        // the file that is no picture is refused for time here.
        EXPECT_EQ(read.refusal, "its decoding took longer than 1e-06 s");
    }
}

// A horizontal cross is cut into GL's faces: +y above, then -x +z +x -z, then -y below.
TEST_F(RoomSetReading, ACrossIsCutIntoItsSixFaces)
{
    const int side = 16;
    // The cells of the cross by colour, read off as (column, row).
    const auto cellColour = [](int column, int row) { return flat(std::uint8_t(60 * column), std::uint8_t(100 * row), 77); };
    // The whole picture is 64 x 48. Integer division turns a pixel into its cell: x = 40 is in
    // column 2.
    writePng((folder / "hall_cross.png").string(), 4 * side, 3 * side, PngForm::rgb,
             [&](int x, int y) { return cellColour(x / side, y / side); });
    std::ostringstream errors;
    const RoomSet set = readRoomSet(folder.string(), errors);
    ASSERT_EQ(set.cubeMapRooms.size(), 1u) << errors.str();
    // The cell of each face as column and row, in the order of GL's faces: +x, -x, +y, -y, +z, -z.
    // So +x is read from column 2 of the middle row.
    const int cells[6][2] = {{2, 1}, {0, 1}, {1, 0}, {1, 2}, {1, 1}, {3, 1}};
    for (int face = 0; face < 6; ++face) {
        // Each cell has one flat colour, so its middle pixel tells which cell the face came from,
        // not which way round it is.
        const Ogre::ColourValue seen = set.cubeMapRooms[0].faces[face].getColourAt(side / 2, side / 2, 0);
        const Rgba wanted = cellColour(cells[face][0], cells[face][1]);
        EXPECT_NEAR(seen.r * 255, wanted[0], 0.6) << kCubeFaceNames[face];
        EXPECT_NEAR(seen.g * 255, wanted[1], 0.6) << kCubeFaceNames[face];
    }
}

// A description gives each picture its depth and names the layers; more than 16 rooms of
// a kind leave the rest out, one line each.
TEST_F(RoomSetReading, TheDescriptionAndTheLimitOfSixteen)
{
    // Numbers from 100 to 117 have the same length, so sorting by name keeps them in order of
    // number.
    for (int room = 0; room < 18; ++room)
        writePng((folder / ("r" + std::to_string(100 + room) + "_projected.png")).string(), 32, 24, PngForm::rgb,
                 [&](int, int) { return flat(std::uint8_t(room * 10), 0, 0); });
    writePng((folder / "drape.png").string(), 32, 32, PngForm::rgba, [](int x, int) { return Rgba{255, 0, 0, std::uint8_t(x * 8)}; });
    // Only r101 is given a depth. r100 has no entry, so it shows the depth a room has without one,
    // 1.
    writeFile((folder / "rooms.json").string(),
              R"({"rooms": {"r101": {"depth": 2.5}}, "layers": {"curtain": "drape.png"}, "source": "test"})");
    std::ostringstream errors;
    const RoomSet set = readRoomSet(folder.string(), errors);
    ASSERT_EQ(set.projectedRooms.size(), 16u);
    // The second room is r101, so the rooms come sorted by name, not in whatever order the folder
    // lists them.
    EXPECT_EQ(set.projectedRooms[1].name, "r101");
    EXPECT_FLOAT_EQ(set.projectedRooms[1].depth, 2.5f);
    EXPECT_FLOAT_EQ(set.projectedRooms[0].depth, 1.0f);
    EXPECT_TRUE(set.layers.curtain.has_value());
    EXPECT_EQ(set.source, "test");
    // Of 18 rooms the first 16, r100 to r115, stay. r116 and r117 get a line each.
    EXPECT_EQ(linesOf(errors.str()), 2u) << errors.str();
    EXPECT_NE(errors.str().find("pre-projected room 'r116' left out: a set holds at most 16"), std::string::npos)
        << errors.str();
}
