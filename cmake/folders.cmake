# wordmere_folder_sources(SOURCES_VAR DIRS_VAR FOLDER...): the *.cpp files of the calling
# folder's subfolders FOLDER... ("." for the calling folder itself) and the folders as include
# directories, for a library whose parts stand in a folder each and name their headers by file
# name.
function(wordmere_folder_sources sources_var dirs_var)
  set(sources)
  set(dirs)
  foreach(folder ${ARGN})
    if(folder STREQUAL ".")
      set(dir ${CMAKE_CURRENT_SOURCE_DIR})
    else()
      set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    endif()
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
    list(APPEND dirs ${dir})
  endforeach()
  set(${sources_var} ${sources} PARENT_SCOPE)
  set(${dirs_var} ${dirs} PARENT_SCOPE)
endfunction()
