# The room grid's defaults, written once: a C++ header (common/RoomGrid.h, under
# GENERATED_SOURCE_DIR) and, by the media step, the fragment programs and their program script
# take them from here. The program's build and the fuzz builds include this file.
set(ROOMS_PER_UNIT 2.99)    # along a facade and in depth
set(STOREYS_PER_UNIT 7.99)  # up a facade
set(ROOM_WIDTH_METRES 3.5)  # a built-in building's room at those frequencies
set(GENERATED_SOURCE_DIR ${CMAKE_BINARY_DIR}/generated_source)
configure_file(${CMAKE_CURRENT_LIST_DIR}/RoomGrid.h.in ${GENERATED_SOURCE_DIR}/common/RoomGrid.h @ONLY)
