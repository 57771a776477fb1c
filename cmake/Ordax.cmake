# ordax_library(<folder> [USES <folder>...]): the library of all sources in src/<folder>.
function(ordax_library folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" USES)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    add_library(ordax_${folder} STATIC ${sources})
    target_include_directories(ordax_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    list(TRANSFORM arg_USES PREPEND ordax_)
    target_link_libraries(ordax_${folder} PUBLIC ${arg_USES})
endfunction()

function(ordax_executable name folder main)
    add_executable(${name} ${main})
    target_link_libraries(${name} PRIVATE ordax_${folder})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ORDAX_PROGRAM_DIR})
    install(TARGETS ${name} DESTINATION ${ORDAX_INSTALL_DIR})
    set_property(GLOBAL APPEND PROPERTY ORDAX_EXECUTABLES ${name})
endfunction()

# ordax_program(<NAME> <folder> <function> <access>): an executable whose main runs that function.
# The tests get the same list, to run chains of programs in one process.
function(ordax_program name folder function access)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/program_main.cpp.in main/${name}.cpp @ONLY)
    ordax_executable(${name} ${folder} ${CMAKE_CURRENT_BINARY_DIR}/main/${name}.cpp)
    set_property(GLOBAL APPEND_STRING PROPERTY ORDAX_PROGRAM_TABLE "{\"${name}\", {${function}, Access::${access}}},\n")
endfunction()

# Puts the files of sample/ into a library, so that an installed ordax needs none of them.
function(ordax_embed_sample target)
    file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sample/*.csv)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})
    foreach(file IN LISTS files)
        cmake_path(GET file STEM name)
        file(READ ${file} content)
        string(APPEND entries "{\"${name}\", R\"csv(${content})csv\"},\n")
    endforeach()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/sample_files.cpp.in sample_files.cpp @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/sample_files.cpp)
endfunction()
