#include "app/StartUpClock.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {
// How long the process had run when this file's statics were made, from its start time
// in /proc (clock ticks since boot) and the boot clock; 0 where that cannot be read.
double secondsBeforeStaticInit()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command's name, in parentheses, may hold spaces: count the fields after it.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // The start time is field 22 of the line; the fields after the name start at 3.
    for (int n = 3; n < 22 && fields >> field; ++n) {
    }
    unsigned long long ticks = 0;
    if (!(fields >> ticks))
        return 0;
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return 0;
    const double started = double(ticks) / double(sysconf(_SC_CLK_TCK));
    const double seconds = double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - started;
    return seconds > 0 ? seconds : 0;
}

const double beforeStaticInit = secondsBeforeStaticInit();
const std::chrono::steady_clock::time_point staticInit = std::chrono::steady_clock::now();

double secondsSinceProcessStart()
{
    const std::chrono::duration<double> since = std::chrono::steady_clock::now() - staticInit;
    return beforeStaticInit + since.count();
}
}

void StartUpParts::mark(const std::string& part)
{
    parts.push_back({part, secondsSinceProcessStart()});
}

std::string StartUpParts::line() const
{
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    out << "Start-up:";
    double from = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        out << (i == 0 ? " " : ", ") << parts[i].name << " " << parts[i].endsAt - from << " s";
        from = parts[i].endsAt;
    }
    out << "; " << from << " s after the process started";
    return out.str();
}
