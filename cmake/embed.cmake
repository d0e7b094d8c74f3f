# Writes a C++ source that holds a file's bytes as an array.
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DSYMBOL=<name> -DHEADER=<include> -P embed.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
       bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}. Do not edit.\n#include \"${HEADER}\"\n\nnamespace vorn {\n\n"
     "extern const std::uint8_t ${SYMBOL}Data[${size}] = {\n${bytes}\n};\n"
     "const std::span<const std::uint8_t> ${SYMBOL}{${SYMBOL}Data, ${size}};\n\n}  // namespace vorn\n")
