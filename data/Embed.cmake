# Writes a C++ source holding delivered text files (the SQL scripts, the report
# layouts), so the program can create them without finding the source tree at
# run time. Called with -DOUT=<file.cpp> -DFILES=<a;b;c> -DFUNCTION=<name>
# and -DSTRIP=<ending dropped from the names>.
set(body "// Generated from data/; do not edit.\n#include \"data/DeliveredScripts.h\"\n\nnamespace data {\n\nconst std::vector<EmbeddedScript>& ${FUNCTION}() {\n    static const std::vector<EmbeddedScript> files = {\n")
foreach(f IN LISTS FILES)
  get_filename_component(name "${f}" NAME)
  if(STRIP)
    string(LENGTH "${name}" n)
    string(LENGTH "${STRIP}" k)
    math(EXPR at "${n} - ${k}")
    if(at GREATER 0)
      string(SUBSTRING "${name}" ${at} -1 tail)
      if(tail STREQUAL STRIP)
        string(SUBSTRING "${name}" 0 ${at} name)
      endif()
    endif()
  endif()
  file(READ "${f}" text)
  string(APPEND body "        {\"${name}\", R\"KVSQL(${text})KVSQL\"},\n")
endforeach()
string(APPEND body "    };\n    return files;\n}\n\n}  // namespace data\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
