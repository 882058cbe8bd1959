#include "model/ImportInChild.h"

#include "files/LimitedChild.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <new>
#include <type_traits>
#include <vector>
#include <ostream>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

// The child's exit statuses besides 0: a signal met in the import library or in the
// engine's mesh reader, as base + signal number (childOutOfMemory: the memory limit).
const int libraryStopped = 64;
const int engineStopped = 96;
const int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// What the child writes on stderr is kept, up to this, and passed on when it ends.
const rlim_t mostSaid = 1 << 20;

enum class Reply : std::uint8_t { building, refused };

std::string signalName(int signal)
{
    const char* abbreviation = sigabbrev_np(signal);
    return abbreviation ? std::string("SIG") + abbreviation : "signal " + std::to_string(signal);
}

// --- the child ---

bool inObject(void* address, const char* name)
{
    Dl_info info{};
    return dladdr(address, &info) && info.dli_fname && std::strstr(info.dli_fname, name);
}

// Whose code the signal came from, told by the exit status: the parent cannot walk the
// child's stack.
void onFatalSignal(int signal)
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    for (int i = 0; i < count; ++i) {
        if (inObject(frames[i], "libassimp"))
            _exit(libraryStopped + signal);
        if (inObject(frames[i], "libOgreMain"))
            _exit(engineStopped + signal);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void holdChild(const ImportLimits& limits, int said)
{
    if (said >= 0 && ::dup2(said, STDERR_FILENO) >= 0) {
        // Past the cap a write fails instead of ending the child.
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit most = {mostSaid, mostSaid};
        setrlimit(RLIMIT_FSIZE, &most);
    }
    void* warm[1];
    backtrace(warm, 1); // loads the unwinder now, not in the signal handler
    for (int signal : fatalSignals)
        std::signal(signal, onFatalSignal);
    holdChildMemory(limits.megabytes);
}

// The building's fields in the order they go through the pipe: the one list the child
// writes and the parent reads.
template <typename Building, typename Field>
void eachField(Building& b, Field&& field)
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
    field(b.geometry.positions);
    field(b.geometry.normals);
    field(b.geometry.textureCoordinates);
    field(b.geometry.facadeCoordinates);
    field(b.geometry.indices);
}

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

// A list as its length, then its values; a plain value as its bytes.
template <typename T>
bool writeField(int fd, const T& value)
{
    if constexpr (std::is_same_v<T, std::string>) {
        return writeField(fd, std::vector<char>(value.begin(), value.end()));
    } else if constexpr (IsVector<T>::value) {
        const std::uint64_t count = value.size();
        return writeAll(fd, &count, sizeof count) && writeAll(fd, value.data(), value.size() * sizeof(value[0]));
    } else {
        static_assert(std::is_trivially_copyable_v<T>);
        return writeAll(fd, &value, sizeof value);
    }
}

bool writeBuilding(int fd, const ImportedBuilding& b)
{
    const Reply reply = Reply::building;
    bool written = writeAll(fd, &reply, 1);
    eachField(b, [&](const auto& value) { written = written && writeField(fd, value); });
    return written;
}

bool writeRefusal(int fd, const std::string& cause)
{
    const Reply reply = Reply::refused;
    return writeAll(fd, &reply, 1) && writeField(fd, cause);
}

[[noreturn]] void runChild(int fd, int said, const std::string& path, const ImportLimits& limits)
{
    holdChild(limits, said);
    bool written = false;
    try {
        const ImportedBuilding building = importBuilding(path);
        written = writeBuilding(fd, building);
    } catch (const BuildingImportError& error) {
        written = writeRefusal(fd, error.what());
    } catch (const std::bad_alloc&) {
        _exit(childOutOfMemory);
    } catch (const std::exception& error) {
        written = writeRefusal(fd, std::string("it cannot be read (") + error.what() + ")");
    }
    // No destructors, no exit handlers: they belong to the parent.
    _exit(written ? 0 : 1);
}

// --- the parent ---

class ChildReader {
public:
    ChildReader(pid_t child, int fd, int said, const ImportLimits& limits)
        : child(child), fd(fd), said(said), limits(limits), baseline(residentMegabytes("self")), deadline(Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits.seconds)))
    {
    }
    ~ChildReader()
    {
        ::close(fd);
        if (child > 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        passOnWhatTheChildSaid();
        if (said >= 0)
            ::close(said);
    }

    void read(void* data, size_t size)
    {
        if (!readWatched(fd, data, size, [this] { watch(); }))
            throw BuildingImportError(howTheChildEnded());
    }

    template <typename T>
    std::vector<T> readVector(size_t most)
    {
        std::uint64_t count = 0;
        read(&count, sizeof count);
        if (count > most)
            throw BuildingImportError("its import sent " + std::to_string(count) + " values, more than expected");
        std::vector<T> values(static_cast<size_t>(count));
        read(values.data(), values.size() * sizeof(T));
        return values;
    }

    std::string readText()
    {
        const std::vector<char> text = this->readVector<char>(size_t(1) << 20);
        return std::string(text.begin(), text.end());
    }

    // What writeField wrote.
    template <typename T>
    void readField(T& value)
    {
        if constexpr (std::is_same_v<T, std::string>)
            value = readText();
        else if constexpr (IsVector<T>::value)
            value = readVector<typename T::value_type>(size_t(1) << 32);
        else
            read(&value, sizeof value);
    }

    // The child has said all; it exits at once.
    void finish()
    {
        int status = 0;
        ::waitpid(child, &status, 0);
        child = -1;
    }

private:
    void watch()
    {
        if (Clock::now() > deadline)
            stop("it took longer than " + limitText(limits.seconds) + " s");
        if (addedMegabytes() > limits.megabytes)
            stop("it needed more than " + limitText(limits.megabytes) + " MB of memory");
    }

    [[noreturn]] void stop(const std::string& cause)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        child = -1;
        throw BuildingImportError(cause);
    }

    // The library's assertion text is dropped when the line names its stop: one line a file.
    void passOnWhatTheChildSaid()
    {
        struct stat file {};
        if (said < 0 || stoppedInLibraryOrEngine || ::fstat(said, &file) != 0 || file.st_size <= 0)
            return;
        std::vector<char> text(std::min<size_t>(size_t(file.st_size), mostSaid));
        const ssize_t got = ::pread(said, text.data(), text.size(), 0);
        if (got > 0) {
            std::fflush(stderr);
            writeAll(STDERR_FILENO, text.data(), size_t(got));
        }
    }

    double addedMegabytes() const { return residentMegabytes(std::to_string(child)) - baseline; }

    std::string howTheChildEnded()
    {
        int status = 0;
        ::waitpid(child, &status, 0);
        child = -1;
        if (WIFSIGNALED(status))
            return "the import stopped on it (" + signalName(WTERMSIG(status)) + ")";
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == childOutOfMemory)
            return "it needed more than " + limitText(limits.megabytes) + " MB of memory";
        stoppedInLibraryOrEngine = code > libraryStopped && code < engineStopped + 32;
        if (code > libraryStopped && code < engineStopped)
            return "the import library stopped on it (" + signalName(code - libraryStopped) + ")";
        if (code > engineStopped && code < engineStopped + 32)
            return "the engine's mesh reader stopped on it (" + signalName(code - engineStopped) + ")";
        return "the import ended without an answer (exit status " + std::to_string(code) + ")";
    }

    pid_t child;
    int fd;
    // The child's stderr, or -1 when it writes to the parent's.
    int said;
    bool stoppedInLibraryOrEngine = false;
    ImportLimits limits;
    // The memory limit is on what the import adds: the child starts with the parent's pages.
    double baseline;
    Clock::time_point deadline;
};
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
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw BuildingImportError(std::string("its import could not start (") + std::strerror(errno) + ")");
    // A larger pipe: two million triangles are a quarter of a gigabyte.
    ::fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
    const int said = ::memfd_create("import-stderr", MFD_CLOEXEC);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        if (said >= 0)
            ::close(said);
        throw BuildingImportError(std::string("its import could not start (") + std::strerror(error) + ")");
    }
    if (child == 0) {
        ::close(ends[0]);
        runChild(ends[1], said, path, limits);
    }
    ::close(ends[1]);
    ChildReader reader(child, ends[0], said, limits);
    Reply reply{};
    reader.read(&reply, 1);
    if (reply == Reply::refused) {
        const std::string cause = reader.readText();
        reader.finish();
        throw BuildingImportError(cause);
    }
    ImportedBuilding b;
    eachField(b, [&](auto& value) { reader.readField(value); });
    if (b.rooms != RoomSource::fileCoordinates)
        b.rooms = RoomSource::derivedFromFacades;
    reader.finish();
    return b;
}
