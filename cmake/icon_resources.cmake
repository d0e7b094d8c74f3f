# Writes resource statements that carry an .ico file's images unchanged: one RT_ICON per image, numbered from
# FIRST_ID, and the icon group GROUP_ID that lists them. Both go in as raw data, since the ICON statement would
# number the images by itself.
#   cmake -DINPUT=<file.ico> -DOUTPUT=<file.rc> -DGROUP_ID=<id> -DFIRST_ID=<id> -P icon_resources.cmake
file(READ "${INPUT}" hex HEX)

# The little-endian number of `size` bytes at byte `offset` (an expression).
function(read_number offset size out)
  set(value 0)
  math(EXPR last "${size} - 1")
  foreach(index RANGE ${last} 0 -1)
    math(EXPR digit "(${offset} + ${index}) * 2")
    string(SUBSTRING "${hex}" ${digit} 2 byte)
    math(EXPR value "${value} * 256 + 0x${byte}")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

function(hex_word value out)
  math(EXPR word "${value}" OUTPUT_FORMAT HEXADECIMAL)
  set(${out} ${word} PARENT_SCOPE)
endfunction()

read_number(2 2 type)
read_number(4 2 count)
if(NOT type EQUAL 1 OR count EQUAL 0)
  message(FATAL_ERROR "${INPUT} is not an icon file")
endif()

# The group: reserved 0, type 1, the count, then per image width, height, colour count, reserved, planes, bit
# count, size and resource id. Planes and bit count come from the image's own bitmap header, since icon files
# often leave them 0 in their directory.
set(group "0, 1, ${count}")
set(icons "")
math(EXPR last "${count} - 1")
foreach(image RANGE ${last})
  math(EXPR entry "6 + ${image} * 16")
  read_number(${entry} 2 widthAndHeight)
  read_number("${entry} + 2" 2 coloursAndReserved)
  read_number("${entry} + 8" 4 size)
  read_number("${entry} + 12" 4 start)
  read_number("${start} + 12" 2 planes)
  read_number("${start} + 14" 2 bits)
  math(EXPR id "${FIRST_ID} + ${image}")
  hex_word(${widthAndHeight} widthAndHeight)
  hex_word(${coloursAndReserved} coloursAndReserved)
  string(APPEND group ",\n  ${widthAndHeight}, ${coloursAndReserved}, ${planes}, ${bits}, ${size}L, ${id}")

  math(EXPR odd "${size} % 2")
  if(odd)
    message(FATAL_ERROR "${INPUT}: image ${image} has an odd size, which raw 16-bit resource data cannot hold")
  endif()
  # Raw data is written in 16-bit little-endian words, so each pair of bytes is swapped into one word.
  math(EXPR first "${start} * 2")
  math(EXPR digits "${size} * 2")
  string(SUBSTRING "${hex}" ${first} ${digits} bytes)
  string(REGEX REPLACE "(..)(..)" "0x\\2\\1," words "${bytes}")
  string(REPEAT "0x....," 12 line)
  string(REGEX REPLACE "(${line})" "\\1\n  " words "${words}")
  string(REGEX REPLACE ",[\n ]*$" "" words "${words}")
  string(APPEND icons "${id} 3\n{\n  ${words}\n}\n\n")
endforeach()

file(WRITE "${OUTPUT}" "// Generated from ${INPUT}. Do not edit.\n\n${icons}${GROUP_ID} 14\n{\n  ${group}\n}\n")
