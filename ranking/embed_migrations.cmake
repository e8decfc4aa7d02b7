# Writes the migration scripts into one C++ file, so the program carries its schema with it.
# Called with -DOUTPUT=file.cpp -DSOURCE_DIR=folder of NNNN_name.sql files.
file(GLOB scripts "${SOURCE_DIR}/*.sql")
list(SORT scripts)
set(body "")
foreach(script IN LISTS scripts)
  get_filename_component(name "${script}" NAME)
  string(REGEX MATCH "^[0-9]+" version "${name}")
  if(version STREQUAL "")
    message(FATAL_ERROR "migration ${name} does not start with its number")
  endif()
  math(EXPR version "${version}")
  file(READ "${script}" sql)
  string(APPEND body "      {${version}, \"${name}\", R\"migration(${sql})migration\"},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made by ranking/embed_migrations.cmake from ranking/migrations/.
#include \"ranking/service/migrations.h\"

namespace ranking {

const std::vector<Migration>& builtInMigrations() {
  static const std::vector<Migration> migrations{
${body}  };
  return migrations;
}

}  // namespace ranking
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
