# Rules on the sources that the compiler does not check, each run as a test:
#   cmake -DSOURCE_DIR=<src> -DRULE=<rule> -P source_rules.cmake
# document_views  the document knows no window: no file under document/ includes a
#                 header of views/ (what it needs of them reaches it through its own
#                 interfaces, DocumentEvents.h and DocumentDialogs.h).

# Fails naming every line of `files` that matches `pattern`.
function(forbid message pattern)
  set(found "")
  foreach(file IN LISTS ARGN)
    file(STRINGS "${file}" lines REGEX "${pattern}")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
      string(APPEND found "\n  ${name}: ${line}")
    endforeach()
  endforeach()
  if(found)
    message(FATAL_ERROR "${message}:${found}")
  endif()
endfunction()

if(RULE STREQUAL "document_views")
  file(GLOB_RECURSE files "${SOURCE_DIR}/document/*.h" "${SOURCE_DIR}/document/*.cpp")
  forbid("src/document/ includes a header of src/views/" "^[ \t]*#[ \t]*include[ \t]*[\"<]views/" ${files})
else()
  message(FATAL_ERROR "unknown rule '${RULE}'")
endif()
