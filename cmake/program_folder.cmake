# An install goes into a program folder of its own (the planner keeps its settings and its
# appointments beside its executable), never loose into a shared prefix: /opt/kolvana unless
# one is given. A build folder configured before this rule holds CMake's old default
# /usr/local, which is replaced, and said so; a prefix given to a build folder made since stays.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /opt/kolvana CACHE PATH "The program folder an install goes into" FORCE)
elseif(NOT DEFINED CACHE{KOLVANA_PROGRAM_FOLDER_RULE} AND EXISTS "${CMAKE_BINARY_DIR}/CMakeCache.txt"
       AND CMAKE_INSTALL_PREFIX STREQUAL "/usr/local")
  set(CMAKE_INSTALL_PREFIX /opt/kolvana CACHE PATH "The program folder an install goes into" FORCE)
  message(NOTICE "The install goes into /opt/kolvana: this build folder was configured before it did, "
                 "and holds CMake's old default /usr/local. cmake --install --prefix FOLDER chooses another.")
endif()
set(KOLVANA_PROGRAM_FOLDER_RULE ON CACHE INTERNAL "The install prefix has been chosen by the program folder rule")
