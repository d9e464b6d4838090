# brindlemark_headers(target folder): the headers of `folder` (a path from the project root)
# become visible, under that same path, to `target` and to whatever links it, and to nothing
# else. Each header is linked into a folder of the build tree that is the target's alone, and
# that folder is the target's include folder: a target whose links do not reach a library
# cannot name that library's headers, in quotes or in angle brackets. A header added later is
# linked at the next build, which configures again when the folder's headers change.
function(brindlemark_headers target folder)
  set(exposed ${PROJECT_BINARY_DIR}/layer_headers/${target})
  file(REMOVE_RECURSE ${exposed})
  file(MAKE_DIRECTORY ${exposed}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/${folder} ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  foreach(header ${headers})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}/${header} ${exposed}/${folder}/${header} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${exposed})
  else()
    target_include_directories(${target} PUBLIC ${exposed})
  endif()
endfunction()
