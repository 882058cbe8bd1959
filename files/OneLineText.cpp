/*
 * Turns outside text into one printable line in a single walk from left to right. ASCII bytes are
 * decided one by one; from 0x80 up the UTF-8 decoder is asked, and the length it returns says how
 * far to step. A byte that starts no valid sequence is escaped alone and the walk resumes at the
 * next one, so the loop advances on any input.
 */
#include "files/OneLineText.h"

#include <cstdint>
#include <cstdio>

namespace {
std::string escaped(const char* format, unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The length of the UTF-8 sequence at `at`, or 0 when it is not one (overlong forms,
// surrogates and code points past U+10FFFF included).
size_t sequenceAt(const std::string& text, size_t at, std::uint32_t& point)
{
    const auto byte = [&](size_t i) { return std::uint8_t(text[i]); };
    const std::uint8_t lead = byte(at);
    size_t length;
    std::uint32_t least;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, point = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, point = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, point = lead & 0x07, least = 0x10000;
    else
        return 0;
    // Checked before the loop below, which may then read every continuation byte without passing
    // the end.
    if (at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        // Six bits from each byte: C3 A9 starts as 0x03 and becomes 0x03 << 6 | 0x29 = 0xE9.
        point = point << 6 | (byte(at + i) & 0x3F);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}
}

std::string oneLineText(const std::string& text)
{
    std::string shown;
    shown.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const std::uint8_t c = std::uint8_t(text[at]);
        if (c < 0x80) {
            if (c == '\n')
                shown += "\\n";
            else if (c == '\r')
                shown += "\\r";
            else if (c == '\t')
                shown += "\\t";
            else if (c == '\\')
                shown += "\\\\";
            else if (c < 0x20 || c == 0x7F)
                shown += escaped("\\x%02x", c);
            else
                shown += char(c);
            ++at;
            continue;
        }
        std::uint32_t point = 0;
        const size_t length = sequenceAt(text, at, point);
        if (length == 0) {
            shown += escaped("\\x%02x", c);
            ++at;
        } else if (point <= 0x9F) {
            shown += escaped("\\u%04x", point);
            at += length;
        } else {
            shown.append(text, at, length);
            at += length;
        }
    }
    return shown;
}
