# Fails when a class-wide value of the game can leak from one test (or one scene's run) into the
# next: every static inline field that is not const, in a game folder, must be reset in that
# folder's ClassWideValues.cpp (its ResetClassWideValues()). Run at build time (target
# class_wide_check) and by the tests against fixtures.
#   cmake -DROOT=<tree> -P CheckClassWideValues.cmake
# A field counts as reset when the reset file names it as Class::field (or Class::Inner::field),
# outside a comment. A field is const when it is constexpr, or const itself (for a pointer: const
# after its last '*'). A static inline function is not a field.
if(NOT ROOT)
  message(FATAL_ERROR "CheckClassWideValues: pass -DROOT=<source tree>")
endif()

set(GAME_FOLDERS duel match economy frontend services localisation promo scenes)
set(WORD "[A-Za-z_][A-Za-z0-9_]*")

# The file's lines, comments (//) dropped. CMake lists split at ';' and hold '[' ']' pairs
# together, so those characters are replaced first.
function(read_lines path out)
  file(READ ${path} text)
  string(REPLACE ";" "@SEMI@" text "${text}")
  string(REPLACE "[" "@OPEN@" text "${text}")
  string(REPLACE "]" "@CLOSE@" text "${text}")
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Whether a declaration's type (what stands before the field's name) makes the field const.
function(type_is_const type out)
  set(is FALSE)
  if(type MATCHES "(^|[^A-Za-z0-9_])constexpr([^A-Za-z0-9_]|$)" OR type MATCHES "&")
    set(is TRUE)
  else()
    string(FIND "${type}" "*" star REVERSE)
    if(NOT star EQUAL -1)
      string(SUBSTRING "${type}" ${star} -1 type)
    endif()
    if(type MATCHES "(^|[^A-Za-z0-9_])const([^A-Za-z0-9_]|$)")
      set(is TRUE)
    endif()
  endif()
  set(${out} ${is} PARENT_SCOPE)
endfunction()

set(leaks "")
foreach(folder ${GAME_FOLDERS})
  set(reset_file ${folder}/ClassWideValues.cpp)
  set(resets "")
  if(EXISTS ${ROOT}/${reset_file})
    read_lines(${ROOT}/${reset_file} resets)
  endif()
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(rel ${files})
    read_lines(${ROOT}/${rel} lines)
    set(class "")
    foreach(line ${lines})
      # The class a field belongs to: the last one opened at the start of a line.
      if(line MATCHES "^(class|struct)[ \t]+(${WORD})")
        set(opened ${CMAKE_MATCH_2})
        if(NOT line MATCHES "@SEMI@[ \t\r]*$")  # not a declaration
          set(class ${opened})
        endif()
        continue()
      endif()
      if(NOT line MATCHES "^[ \t]*(static[ \t]+inline|inline[ \t]+static)[ \t]+(.*)$")
        continue()
      endif()
      set(decl "${CMAKE_MATCH_2}")
      # What stands before the initializer: the type and the name (and an array's extent).
      # Template arguments go first (std::function<void(int)> is a field's type).
      set(head "${decl}")
      set(before "")
      while(NOT head STREQUAL before)
        set(before "${head}")
        string(REGEX REPLACE "<[^<>]*>" "" head "${head}")
      endwhile()
      string(REGEX REPLACE "[ \t]*(=|{|@SEMI@).*$" "" head "${head}")
      string(REGEX REPLACE "[ \t]*@OPEN@.*$" "" head "${head}")
      if(head MATCHES "\\(")
        continue()  # a function
      endif()
      if(NOT head MATCHES "^(.*[^A-Za-z0-9_])(${WORD})[ \t\r]*$")
        continue()
      endif()
      set(type "${CMAKE_MATCH_1}")
      set(name "${CMAKE_MATCH_2}")
      type_is_const("${type}" const)
      if(const)
        continue()
      endif()
      if(class)
        set(qualified "${class}::")
      else()
        set(qualified "")
      endif()
      set(found FALSE)
      foreach(reset ${resets})
        if(reset MATCHES "(^|[^A-Za-z0-9_:])(${WORD}::)*${qualified}(${WORD}::)*${name}([^A-Za-z0-9_]|$)")
          set(found TRUE)
          break()
        endif()
      endforeach()
      if(NOT found)
        string(APPEND leaks "  ${rel}: ${qualified}${name} is not reset in ${reset_file}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(leaks)
  message(FATAL_ERROR "Class-wide values: every static inline field of a game folder that is not "
    "const is reset in that folder's ClassWideValues.cpp (ResetClassWideValues), so that each test "
    "starts from the game's starting values. Not reset:\n${leaks}")
endif()
