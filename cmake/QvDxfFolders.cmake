# The DXF folders of quorvane/io depend one way: the reader (dxf_read/) and the
# writer (dxf_write/) never include each other, and the folders below both
# (what one record needs in both directions, extension data, complex objects,
# clip boundaries, multileaders, kept records) include neither. Included from
# the top level it registers the check as a test; run with -P it checks:
#   cmake -DQV_SOURCE_DIR=<repository root> -P cmake/QvDxfFolders.cmake
if(NOT CMAKE_SCRIPT_MODE_FILE)
  if(QV_BUILD_TESTS)
    add_test(NAME dxf_folder_layering
             COMMAND ${CMAKE_COMMAND} -DQV_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR} -P
                     ${CMAKE_CURRENT_LIST_FILE})
  endif()
  return()
endif()

set(io "${QV_SOURCE_DIR}/quorvane/io")
set(faults "")

# qv_forbid(<folder> <folders it may not include>...)
function(qv_forbid folder)
  file(GLOB_RECURSE sources "${io}/${folder}/*.cpp" "${io}/${folder}/*.hpp")
  if(NOT sources)
    set(faults "${faults}\n  quorvane/io/${folder}/ holds no sources" PARENT_SCOPE)
    return()
  endif()
  set(found "${faults}")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"quorvane/io/")
    foreach(other IN LISTS ARGN)
      foreach(line IN LISTS includes)
        if(line MATCHES "\"quorvane/io/${other}/")
          file(RELATIVE_PATH rel "${QV_SOURCE_DIR}" "${source}")
          set(found "${found}\n  ${rel}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(faults "${found}" PARENT_SCOPE)
endfunction()

qv_forbid(dxf_read dxf_write)
qv_forbid(dxf_write dxf_read)
foreach(lower IN ITEMS dxf_shared dxf_ext dxf_cplx dxf_clip dxf_mleader dxf_raw)
  qv_forbid(${lower} dxf_read dxf_write)
endforeach()

if(faults)
  message(FATAL_ERROR "DXF folders include across their layering:${faults}")
endif()
message(STATUS "DXF folders keep their layering")
