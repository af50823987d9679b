# The scan of bots/ against a table of folders made in a scratch folder:
#   cmake -DSOURCE=<source tree> -DWORK=<scratch folder> -P ScanCases.cmake
# Each case is folders (a trailing / marks an empty folder, a name without / a plain file,
# and name/file.ext a folder with that file), then the bots found, their unit functions,
# and the start of the fault, if any.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE}/cmake/BotFolders.cmake)

set(failures 0)
function(check label entries want_names want_units want_error)
  set(dir ${WORK}/${label})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  foreach(entry IN LISTS entries)
    if(entry MATCHES "/$")
      file(MAKE_DIRECTORY ${dir}/${entry})
    else()
      file(WRITE ${dir}/${entry} "")
    endif()
  endforeach()
  arena_scan_bot_folders(${dir} names units error)
  string(FIND "${error}" "${want_error}" at)
  if(NOT names STREQUAL want_names OR NOT units STREQUAL want_units OR (want_error AND NOT at EQUAL 0)
     OR (NOT want_error AND error))
    message(SEND_ERROR "${label}: found [${names}] [${units}] \"${error}\"; expected [${want_names}] [${want_units}] \"${want_error}\"")
  endif()
  file(REMOVE_RECURSE ${dir})
endfunction()

check(two "my-bot/MyBot.cpp;step_bot/Step.cpp;step_bot/CMakeLists.txt" "my-bot;step_bot" "InitUnitMyBot;InitUnitStepBot" "")
check(parts "a-b_cd/x.cpp" "a-b_cd" "InitUnitABCd" "")
check(plain-file "notes.txt;zentrax/Z.cpp" "zentrax" "InitUnitZentrax" "")
check(digit-first "1bot/x.cpp" "" "" "bots/1bot: a bot folder's name starts with a letter")
check(space "my bot/x.cpp" "" "" "bots/my bot: a bot folder's name starts with a letter")
check(same-unit "my-bot/a.cpp;my_bot/b.cpp" "my-bot" "InitUnitMyBot" "bots/my_bot: another bot folder's unit function is also InitUnitMyBot()")
check(no-sources "bare/Header.h" "" "" "bots/bare: a bot folder holds its .cpp files")
check(empty-folder "empty/" "" "" "bots/empty: a bot folder holds its .cpp files")
