# Rules on the sources that the compiler does not check, each run as a test:
#   cmake -DSOURCE_DIR=<src> -DRULE=<rule> -P source_rules.cmake
# document_views  the document knows no window: no file under document/ includes a
#                 header of views/ (what it needs of them reaches it through its own
#                 interfaces, DocumentEvents.h and DocumentDialogs.h).
# profile_ranges  every integer setting is read within its range (GetProfileIntIn,
#                 GetProfileColorRef): no file but the profile's own calls
#                 GetProfileInt, which gives the stored integer as it is.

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
elseif(RULE STREQUAL "profile_ranges")
  file(GLOB_RECURSE files "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
  list(FILTER files EXCLUDE REGEX "/platform/Profile\\.(h|cpp)$")
  forbid("a setting is read without its range (use GetProfileIntIn or GetProfileColorRef)"
         "GetProfileInt[ \t]*\\(" ${files})
else()
  message(FATAL_ERROR "unknown rule '${RULE}'")
endif()
