# Writes the fragment program and the program script that hold the room grid's defaults
# (@ROOMS_PER_UNIT@, @STOREYS_PER_UNIT@) into the run directory, with the values the top
# CMakeLists.txt gives them. Run after the programs are copied, over their copies.
foreach(file Vantorel.program Vantorel.frag)
  configure_file(${SOURCE}/${file} ${TARGET}/${file} @ONLY)
endforeach()
