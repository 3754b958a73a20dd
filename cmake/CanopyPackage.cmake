# The engine and the framework as an installed CMake package, `find_package(Canopy CONFIG)`.
#
# Every module under src/platform/ (the engine) and every framework module (the other folders of
# src/ except game/, content/ and app/) is installed: its static library, its headers under
# include/canopy/<layer>/<module>/ (so they are included as in the tree, "platform/core/Scene.h"),
# and an imported target Canopy::platform_<module> or Canopy::framework_<module>. Canopy::framework
# links all of them. The game's modules and the programs stay in the tree.
#
# canopy_module() calls canopy_package_module() for each library; canopy_install_package(), at the
# end of the top-level CMakeLists.txt, writes the install rules once every module exists.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CANOPY_PACKAGE_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/canopy)
set(CANOPY_PACKAGE_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Canopy)

# The name a module's library has in the package, or "" when the module is not part of it.
function(canopy_package_export_name folder out)
  file(RELATIVE_PATH rel ${CANOPY_SOURCE_ROOT} ${folder})
  string(REPLACE "/" "_" flat "${rel}")
  if(rel MATCHES "^platform/")
    set(${out} ${flat} PARENT_SCOPE)
  elseif(rel MATCHES "^(game|content|app)(/|$)" OR rel MATCHES "^\\.\\.")
    set(${out} "" PARENT_SCOPE)
  else()
    set(${out} framework_${flat} PARENT_SCOPE)
  endif()
endfunction()

# Marks the library `target` of the current folder as part of the package when its folder is.
function(canopy_package_module target)
  canopy_package_export_name(${CMAKE_CURRENT_SOURCE_DIR} export_name)
  if(NOT export_name OR EMSCRIPTEN)
    return()
  endif()
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
  add_library(Canopy::${export_name} ALIAS ${target})
  set_property(GLOBAL APPEND PROPERTY CANOPY_PACKAGE_TARGETS ${target})
endfunction()

# The include directory of a module library: the source tree while building, the package's
# include/canopy once installed.
function(canopy_module_includes target scope)
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${CANOPY_SOURCE_ROOT}>
                                                $<INSTALL_INTERFACE:${CANOPY_PACKAGE_INCLUDEDIR}>)
endfunction()

function(canopy_install_package)
  if(EMSCRIPTEN)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY CANOPY_PACKAGE_TARGETS)
  list(SORT targets)

  # Canopy::framework: the whole package in one name.
  add_library(canopy_framework INTERFACE)
  target_link_libraries(canopy_framework INTERFACE ${targets})
  set_target_properties(canopy_framework PROPERTIES EXPORT_NAME framework)
  add_library(Canopy::framework ALIAS canopy_framework)

  # Our wrappers of header-only and config-less dependencies travel with the package: Asio's
  # allocation choice must be the same in the libraries and in whoever includes net/.
  set_target_properties(canopy_asio PROPERTIES EXPORT_NAME asio)
  set_target_properties(canopy_stb PROPERTIES EXPORT_NAME stb)

  install(TARGETS ${targets} canopy_framework canopy_asio canopy_stb EXPORT CanopyTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
)
  set(names "")
  foreach(target IN LISTS targets)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH rel ${CANOPY_SOURCE_ROOT} ${dir})
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    install(FILES ${headers} DESTINATION ${CANOPY_PACKAGE_INCLUDEDIR}/${rel})
    get_target_property(name ${target} EXPORT_NAME)
    list(APPEND names ${name})
  endforeach()
  install(EXPORT CanopyTargets NAMESPACE Canopy:: DESTINATION ${CANOPY_PACKAGE_CMAKEDIR})

  # While the major version is 0 a minor step may change the interface.
  if(PROJECT_VERSION_MAJOR EQUAL 0)
    set(compatibility SameMinorVersion)
  else()
    set(compatibility SameMajorVersion)
  endif()
  string(REPLACE ";" " " CANOPY_PACKAGE_COMPONENTS "${names}")
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/CanopyConfig.cmake.in
                                ${PROJECT_BINARY_DIR}/package/CanopyConfig.cmake
                                INSTALL_DESTINATION ${CANOPY_PACKAGE_CMAKEDIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/CanopyConfigVersion.cmake
                                   VERSION ${PROJECT_VERSION} COMPATIBILITY ${compatibility})
  install(FILES ${PROJECT_BINARY_DIR}/package/CanopyConfig.cmake
                ${PROJECT_BINARY_DIR}/package/CanopyConfigVersion.cmake
          DESTINATION ${CANOPY_PACKAGE_CMAKEDIR})
endfunction()
