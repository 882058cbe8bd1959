#include "model/ImportInChild.h"

#include "files/LimitedChild.h"

#include <csignal>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <functional>
#include <new>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace {
// The child's exit statuses besides 0: a signal met in the import library or in the
// engine's mesh reader, as base + signal number (childOutOfMemory: the memory limit).
const int libraryStopped = 64;
const int engineStopped = 96;
const int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

enum class Reply : std::uint8_t { model, refused };

// --- the child ---

bool inObject(void* address, const char* name)
{
    // dli_fname is the path of the loaded object holding the address; matching part of it allows
    // for version suffixes.
    Dl_info info{};
    return dladdr(address, &info) && info.dli_fname && std::strstr(info.dli_fname, name);
}

// Whose code the signal came from, told by the exit status: the parent cannot walk the
// child's stack.
void onFatalSignal(int signal)
{
    // Frames run from the innermost outward, so the nearest of the two libraries is named. After
    // an abort the C library's own frames match neither and are passed over.
    void* frames[64];
    const int count = backtrace(frames, 64);
    for (int i = 0; i < count; ++i) {
        if (inObject(frames[i], "libassimp"))
            _exit(libraryStopped + signal);
        if (inObject(frames[i], "libOgreMain"))
            _exit(engineStopped + signal);
    }
    // Neither library is on the stack: with the default action restored, the raised signal ends
    // the child, and the parent sees the signal itself in the wait status.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void tellWhoseStop()
{
    void* warm[1];
    backtrace(warm, 1); // loads the unwinder now, not in the signal handler
    for (int signal : fatalSignals)
        std::signal(signal, onFatalSignal);
}

// The fields of each part of a model in the order they go through the pipe: the one list
// the child writes and the parent reads. A part without a list goes as its bytes.
template <typename T>
struct Fields {
    static constexpr bool listed = false;
};
struct Listed {
    static constexpr bool listed = true;
};

template <>
struct Fields<BuildingGeometry> : Listed {
    template <typename Geometry, typename Field>
    static void each(Geometry& g, Field&& field)
    {
        field(g.positions);
        field(g.normals);
        field(g.textureCoordinates);
        field(g.facadeCoordinates);
        field(g.indices);
    }
};

template <>
struct Fields<ImportedBuilding> : Listed {
    template <typename Building, typename Field>
    static void each(Building& b, Field&& field)
    {
        field(b.path);
        field(b.fileName);
        field(b.roomsText);
        field(b.normalsText);
        field(b.rooms);
        field(b.metresPerUnit);
        field(b.placedScale);
        field(b.placedOffset);
        field(b.boundsMin);
        field(b.boundsMax);
        field(b.orbitTarget);
        field(b.orbitRadius);
        field(b.geometry);
    }
};

template <>
struct Fields<SurfacePart> : Listed {
    template <typename Surface, typename Field>
    static void each(Surface& s, Field&& field)
    {
        field(s.firstIndex);
        field(s.indexCount);
        field(s.baseColour);
        field(s.texture);
    }
};

template <>
struct Fields<RawModel> : Listed {
    template <typename Model, typename Field>
    static void each(Model& m, Field&& field)
    {
        field(m.geometry);
        field(m.hasFacadeCoordinates);
        field(m.metresPerUnit);
        field(m.missingTextureCoordinates);
        field(m.missingNormals);
        field(m.surfaces);
        field(m.lights);
    }
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

// A listed part field by field; a list as its length, then its values; a plain value as its bytes.
template <typename T>
bool writeField(int fd, const T& value)
{
    if constexpr (Fields<T>::listed) {
        bool written = true;
        Fields<T>::each(value, [&](const auto& field) { written = written && writeField(fd, field); });
        return written;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return writeField(fd, std::vector<char>(value.begin(), value.end()));
    } else if constexpr (IsVector<T>::value) {
        const std::uint64_t count = value.size();
        bool written = writeAll(fd, &count, sizeof count);
        if constexpr (std::is_trivially_copyable_v<typename T::value_type>) {
            written = written && writeAll(fd, value.data(), value.size() * sizeof(value[0]));
        } else {
            for (const auto& item : value)
                written = written && writeField(fd, item);
        }
        return written;
    } else {
        static_assert(std::is_trivially_copyable_v<T>);
        return writeAll(fd, &value, sizeof value);
    }
}

bool writeRefusal(int fd, const std::string& cause)
{
    const Reply reply = Reply::refused;
    return writeAll(fd, &reply, 1) && writeField(fd, cause);
}

template <typename Answer>
int answerInChild(int fd, const std::function<Answer()>& read)
{
    tellWhoseStop();
    try {
        const Answer answer = read();
        const Reply reply = Reply::model;
        return writeAll(fd, &reply, 1) && writeField(fd, answer) ? 0 : 1;
    } catch (const BuildingImportError& error) {
        return writeRefusal(fd, error.what()) ? 0 : 1;
    } catch (const std::bad_alloc&) {
        throw; // the memory limit, told by the runner
    } catch (const std::exception& error) {
        return writeRefusal(fd, std::string("it cannot be read (") + error.what() + ")") ? 0 : 1;
    }
}

// --- the parent ---

std::string whoseStop(int status)
{
    if (status > libraryStopped && status < engineStopped)
        return "the import library stopped on it (" + signalName(status - libraryStopped) + ")";
    if (status > engineStopped && status < engineStopped + 32)
        return "the engine's mesh reader stopped on it (" + signalName(status - engineStopped) + ")";
    return "";
}

// What writeField wrote.
class AnswerReader {
public:
    explicit AnswerReader(LimitedChild& child) : child(child) {}

    std::string readText()
    {
        const std::vector<char> text = this->readVector<char>(size_t(1) << 20);
        return std::string(text.begin(), text.end());
    }

    template <typename T>
    void readField(T& value)
    {
        if constexpr (Fields<T>::listed)
            Fields<T>::each(value, [&](auto& field) { readField(field); });
        else if constexpr (std::is_same_v<T, std::string>)
            value = readText();
        else if constexpr (IsVector<T>::value)
            value = readVector<typename T::value_type>(size_t(1) << 32);
        else
            child.read(&value, sizeof value);
    }

private:
    template <typename T>
    std::vector<T> readVector(size_t most)
    {
        std::uint64_t count = 0;
        child.read(&count, sizeof count);
        if (count > most)
            throw BuildingImportError("its import sent " + std::to_string(count) + " values, more than expected");
        std::vector<T> values;
        if constexpr (std::is_trivially_copyable_v<T>) {
            values.resize(static_cast<size_t>(count));
            child.read(values.data(), values.size() * sizeof(T));
        } else {
            // One at a time: no more is taken here than the child has sent.
            for (std::uint64_t i = 0; i < count; ++i)
                readField(values.emplace_back());
        }
        return values;
    }

    LimitedChild& child;
};

// read() in a child held to the limits, its answer sent back through the pipe.
template <typename Answer>
Answer readInChild(const ImportLimits& limits, const std::function<Answer()>& read)
{
    ChildOptions options;
    options.limits = {limits.seconds, limits.megabytes};
    options.words = {"it", "its import", "the import"};
    // The library's warnings and assertion texts, passed on unless the line names its stop.
    options.mostSaid = 1 << 20;
    options.ownStatus = whoseStop;
    try {
        LimitedChild child(options, [&](int fd) { return answerInChild(fd, read); });
        AnswerReader answer(child);
        Reply reply{};
        child.read(&reply, 1);
        if (reply == Reply::refused) {
            const std::string cause = answer.readText();
            child.finish();
            throw BuildingImportError(cause);
        }
        Answer model;
        answer.readField(model);
        child.finish();
        return model;
    } catch (const ChildStopped& stopped) {
        throw BuildingImportError(stopped.what());
    }
}
}

ImportLimits importLimitsFromEnvironment(std::ostream& errors)
{
    ImportLimits limits;
    limits.seconds = limitFromEnvironment("VANTOREL_IMPORT_SECONDS", limits.seconds, errors);
    limits.megabytes = limitFromEnvironment("VANTOREL_IMPORT_MB", limits.megabytes, errors);
    return limits;
}

ImportedBuilding importBuildingInChild(const std::string& path, const ImportLimits& limits)
{
    ImportedBuilding b = readInChild<ImportedBuilding>(limits, [&] { return importBuilding(path); });
    if (b.rooms != RoomSource::fileCoordinates)
        b.rooms = RoomSource::derivedFromFacades;
    return b;
}

RawModel readAssimpFileInChild(const std::string& path, const ImportLimits& limits)
{
    return readInChild<RawModel>(limits, [&] { return readAssimpFile(checkModelFile(path), modelFormatOf(path)); });
}
