#pragma once

#include <stdexcept>

// A room set that cannot be used at all; what() is the cause, without the folder's name.
class RoomSetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
