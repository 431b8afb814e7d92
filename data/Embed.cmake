# Writes a C++ source holding every delivered SQL script, so the program can
# create its databases without finding the source tree at run time.
# Called with -DOUT=<file.cpp> -DSCRIPTS=<a;b;c>.
set(body "// Generated from data/sql; do not edit.\n#include \"data/DeliveredScripts.h\"\n\nnamespace data {\n\nconst std::vector<EmbeddedScript>& EmbeddedScripts() {\n    static const std::vector<EmbeddedScript> scripts = {\n")
foreach(f IN LISTS SCRIPTS)
  get_filename_component(name "${f}" NAME)
  string(REGEX REPLACE "\\.sql$" "" name "${name}")
  file(READ "${f}" text)
  string(APPEND body "        {\"${name}\", R\"KVSQL(${text})KVSQL\"},\n")
endforeach()
string(APPEND body "    };\n    return scripts;\n}\n\n}  // namespace data\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
